#!/usr/bin/env python3
"""The inspector and the stop signals on a real terminal (tmux).

Usage: inspector_terminal.py TAV_BINARY

An interactive shell runs in a tmux pane and starts a fit between two
readings of the terminal's settings (stty -g).  The fit's first evaluation
waits until the file "go" exists, so that keys can be typed at a known
moment: the test waits until the terminal's input queue holds them all.

1. A key pressed with a command typed behind it ("touch LEAKED", Enter)
   opens the menu at the first check point; the keys behind it are
   discarded, not read as menu keys.  The menu starts on a line of its own
   although the progress line had just been drawn.  The lower bound of the
   standard deviation is picked and raised to 3, above the estimate
   sqrt(2) it would reach; the fit resumes and ends at the new bound.  The
   same with the program on standard input (-i): the menu's lines come
   from the terminal all the same.
2. A command typed during the fit, then Ctrl-C (SIGINT from the terminal,
   which itself flushes what waits in the input queue).
3. A command typed during the fit, then SIGINT sent to tav alone: tav
   itself must throw the waiting keys away.
After each run tav's status, as the shell reports it, is as expected (0;
then 130 = 128 + SIGINT, tav ending by the signal, which also makes the
shell abandon the rest of that command line: the status and the settings
are read by the next one),
the line the program wrote to a file before the fit is there,
the settings read after tav equal those read before, and nothing typed
during the run reached the shell: no LEAKED file exists, and the next
command the shell reads is exactly the one typed after the run.  Only the
ends of waits are timed (generously); nothing asserted depends on the
machine's speed.
"""

import fcntl
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

# x = 1..5 under a normal law: the estimates are m = 3, sd = sqrt(2); with
# sd at least 3 they are m = 3, sd = 3.  The direction-set search has a
# check point before each line search, the first before any evaluation: the
# key typed while m's first line search waits is seen at the next one,
# before sd's first line search, with sd still at its start 8.
PROGRAM = """TAV
  gate: FILE
  log: FILE
  n: INTEGER
  OPENWRITE(log, "user.txt")
  WRITELN(log, "written before the model run")
  PRINT_COUNTS = FALSE
  PRINT_DATA_STATS = FALSE
  PRINT_SE = FALSE
  CREATE_OBS = 5
  DATA x = D_IDX END
  n = 0
  MODEL
    BEGIN
      n = n + 1
      IF n = 1 THEN
        OPENWRITE(gate, "waiting")
        CLOSE(gate)
        WHILE NOT EXISTS("go") DO SLEEP(20) END
      END
    END,
    DATA
      PDF NORMAL (x)
        PARAM m LOW = -10 HIGH = 10 START = -5 END
        PARAM sd LOW = 0.1 HIGH = 10 START = 8 END
      END
    END
  RUN FULL
  END
  WRITELN("sd at the new bound: ", ABS(sd.1.1 - 3) < 0.0001)
END
"""

MENU = "e(X)it (R)esume (O)ne_step (P)ick_sym (C)hange_sym (S)earch_syms (H)elp:"
WAIT = 60


def main():
    tav = os.path.abspath(sys.argv[1])
    if shutil.which("tmux") is None:
        print("tmux is not installed (tools/setup-deps installs it)")
        return 1
    work = tempfile.mkdtemp(prefix="tav-inspector-")
    sockets = []
    failures = []
    env = {k: v for k, v in os.environ.items() if not k.startswith("TAV")}
    env.update(TZ="UTC", LC_ALL="C", HOME=work)

    def tmux(*args, check=True, socket=None):
        socket = socket or sockets[-1]
        return subprocess.run(["tmux", "-L", socket, "-f", "/dev/null"] + list(args), env=env,
                              capture_output=True, text=True, check=check)

    def screen():
        return tmux("capture-pane", "-p", "-t", "t").stdout

    def keys(*words):
        tmux("send-keys", "-t", "t", *words)

    def typed(text):
        # -l: the text as it is, no key names
        tmux("send-keys", "-t", "t", "-l", text)

    def wait_for(pattern, what):
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            text = screen()
            if re.search(pattern, text, re.M):
                return text
            time.sleep(0.05)
        failures.append("%s never showed:\n%s" % (what, screen()))
        return None

    def new_shell():
        # A tmux server of its own for each shell: a server being killed may
        # still hold its socket when the next one would start.
        if sockets:
            tmux("kill-server", check=False)
        sockets.append("tav-inspector-%d-%d" % (os.getpid(), len(sockets)))
        tmux("new-session", "-d", "-s", "t", "-x", "150", "-y", "50", "-c", work,
             "bash --noprofile --rcfile %s -i" % rcfile)
        wait_for(r"^\$ ?$", "the shell's prompt")

    def path(name):
        return os.path.join(work, name)

    def wait_for_file(name):
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            if os.path.exists(path(name)):
                return True
            time.sleep(0.02)
        failures.append("%s never appeared:\n%s" % (name, screen()))
        return False

    def queued_keys():
        tty = tmux("display-message", "-p", "-t", "t", "#{pane_tty}").stdout.strip()
        fd = os.open(tty, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            raw = fcntl.ioctl(fd, termios.FIONREAD, struct.pack("i", 0))
            return struct.unpack("i", raw)[0]
        finally:
            os.close(fd)

    def type_during_fit(text):
        # The keys are typed while the fit's first evaluation waits, and the
        # test goes on once the terminal holds every one of them.
        typed(text)
        keys("Enter")
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            if queued_keys() >= len(text) + 1:
                return True
            time.sleep(0.02)
        failures.append("the typed keys never reached the terminal")
        return False

    def start_fit(program="slow.tav"):
        for name in ("before.txt", "after.txt", "LEAKED", "waiting", "go", "user.txt"):
            if os.path.exists(path(name)):
                os.remove(path(name))
        typed("stty -g > before.txt; %s -q %s" % (tav, program))
        keys("Enter")
        return wait_for_file("waiting")

    def tav_pid():
        shell = tmux("display-message", "-p", "-t", "t", "#{pane_pid}").stdout.strip()
        with open("/proc/%s/task/%s/children" % (shell, shell)) as f:
            children = f.read().split()
        return int(children[0]) if len(children) == 1 else None

    def check_after(run, status):
        if wait_for(r"^\$ ?$", run + ": the end of tav") is None:
            return
        typed("echo EXIT=$?; stty -g > after.txt")
        keys("Enter")
        if wait_for(r"^EXIT=\d+$", run + ": tav's status") is None:
            return
        if not re.search(r"^EXIT=%d$" % status, screen(), re.M):
            failures.append("%s: exit status is not %d:\n%s" % (run, status, screen()))
        # Anything left in the terminal's input would now be read by the
        # shell, before the marker command typed next.
        wait_for(r"^\$ ?$", run + ": the prompt after tav")
        typed("echo MARK-$((6 * 7))")
        keys("Enter")
        shown = wait_for(r"^MARK-42$", run + ": the marker command")
        if shown is not None:
            lines = shown.splitlines()
            if "$ echo MARK-$((6 * 7))" not in lines:
                failures.append("%s: the shell read typed keys with the marker:\n%s" % (run, shown))
        if os.path.exists(os.path.join(work, "LEAKED")):
            failures.append(run + ": a command typed during the fit reached the shell")
        kept = open(path("user.txt")).read() if os.path.exists(path("user.txt")) else None
        if kept != "written before the model run\n":
            failures.append("%s: the file written before the fit holds %r" % (run, kept))
        before = open(os.path.join(work, "before.txt")).read()
        after = open(os.path.join(work, "after.txt")).read()
        if not before.strip() or before != after:
            failures.append("%s: terminal settings changed:\n  %s  %s" % (run, before, after))

    rcfile = os.path.join(work, "shellrc")
    try:
        with open(rcfile, "w") as f:
            f.write("PS1='$ '\nHISTFILE=/dev/null\n")
        with open(path("slow.tav"), "w") as f:
            f.write(PROGRAM)

        # 1: a key with a command typed behind it; the menu; the bound.  Once
        # with the program in a file and once with it on standard input (-i),
        # where the menu's lines must still come from the terminal.
        for number, (program, run) in enumerate(
                [("slow.tav", "the inspector run"),
                 ("-i < slow.tav", "the inspector run with -i")]):
            new_shell()
            tmux("pipe-pane", "-o", "-t", "t", "cat >> %s" % path("pane%d.log" % number))
            if start_fit(program) and type_during_fit("ptouch LEAKED"):
                # The progress line is first drawn a quarter of a second after
                # the fit began, at the end of an evaluation: the first one
                # lasts longer than that, so the line is on the screen when the
                # menu opens.
                time.sleep(0.3)
                open(path("go"), "w").close()
                menu = wait_for(re.escape(MENU) + "$", "the menu")
                if menu is not None:
                    # The bytes the pane received: the progress line drawn (the
                    # first evaluation took long), then erased before the menu.
                    end = time.monotonic() + WAIT
                    raw = b""
                    while MENU.encode() not in raw and time.monotonic() < end:
                        raw = open(path("pane%d.log" % number), "rb").read()
                        time.sleep(0.02)
                    context = raw.find(b"In direct iteration 1")
                    drawn = raw.rfind(b"\r\x1b[KModel 1 Run 1: ", 0, context)
                    if drawn < 0 or b"\r\x1b[K" not in raw[drawn + 3:context]:
                        failures.append("the progress line was not drawn and erased before the "
                                        "menu: %r" % raw[-400:])
                    lines = menu.splitlines()
                    if "In direct iteration 1" not in lines:
                        failures.append("the context is not on a line of its own:\n" + menu)
                    shown = [l for l in lines if l.strip()]
                    if not shown or shown[-1] != MENU or lines.count(MENU) != 1:
                        failures.append("keys typed behind the first were read by the menu:\n" + menu)
                    typed("P")
                    wait_for(r"Symbol: ?$", "the symbol prompt")
                    typed("sd.LOW")
                    keys("Enter")
                    wait_for(r"^sd\.LOW\{REAL\} = 0\.10+$", "the picked bound")
                    typed("c")
                    wait_for(r"New value: ?$", "the value prompt")
                    typed("3")
                    keys("Enter")
                    wait_for(r"^sd\.LOW\{REAL\} = 3\.0+$", "the changed bound")
                    typed("r")
                    done = wait_for(r"^sd at the new bound: (TRUE|FALSE)$", "the fit's end")
                    if done is not None and "sd at the new bound: TRUE" not in done:
                        failures.append("the fit did not end at the new bound:\n" + done)
                check_after(run, 0)

        # 2: Ctrl-C at the terminal.
        new_shell()
        if start_fit() and type_during_fit("touch LEAKED"):
            keys("C-c")
            check_after("Ctrl-C", 128 + signal.SIGINT)

        # 3: SIGINT to tav alone.
        new_shell()
        if start_fit() and type_during_fit("touch LEAKED"):
            pid = tav_pid()
            if pid is None:
                failures.append("tav's process was not found")
            else:
                os.kill(pid, signal.SIGINT)
                check_after("SIGINT to tav", 128 + signal.SIGINT)
    finally:
        for socket in sockets:
            tmux("kill-server", check=False, socket=socket)
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
