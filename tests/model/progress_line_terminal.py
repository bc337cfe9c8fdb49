#!/usr/bin/env python3
"""The progress line of a fit, checked on a real terminal (tmux).

Usage: progress_line_terminal.py TAV_BINARY

A fit slowed down by a pause in its pre-iteration statements runs in a tmux
pane: while it runs the pane shows the line "Model 1 Run 1: ... evaluations,
log-likelihood ..."; when the run ends the line is gone and the reports
stand where they would without it.  The bytes written to the pane show the
line drawn on standard error with a carriage return and erased with ESC [K.
With standard output redirected to a file, in batch mode, or with no
terminal at all, nothing of it is written.  Only the ends of waits are timed
(generously); nothing asserted depends on the machine's speed.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

PROGRAM = """TAV
  PRINT_COUNTS = FALSE
  PRINT_DATA_STATS = FALSE
  PRINT_BASIC = FALSE
  CREATE_OBS = 5
  DATA x = D_IDX END
  MODEL
    BEGIN SLEEP(%d) END
    DATA
      PDF NORMAL (x)
        PARAM m LOW = -10 HIGH = 10 START = 0 END
        PARAM sd LOW = 0.1 HIGH = 10 START = 1 END
      END
    END
  RUN FULL
  END
  WRITELN("fit done")
END
"""

PROGRESS = re.compile(r"Model 1 Run 1: \d+ iterations, \d+ evaluations, log-likelihood -?\d")
WAIT = 120


def main():
    tav = os.path.abspath(sys.argv[1])
    if shutil.which("tmux") is None:
        print("tmux is not installed (tools/setup-deps installs it)")
        return 1
    work = tempfile.mkdtemp(prefix="tav-progress-")
    # Each run gets a tmux server of its own: a server being killed may
    # still hold its socket when the next one would start.
    sockets = []
    failures = []
    env = dict(os.environ, TZ="UTC", LC_ALL="C")
    env.pop("TAV_TEST_KEYS", None)

    def tmux(*args, check=True, socket=None):
        socket = socket or sockets[-1]
        return subprocess.run(["tmux", "-L", socket, "-f", "/dev/null"] + list(args), env=env,
                              capture_output=True, text=True, check=check)

    def screen():
        return tmux("capture-pane", "-p", "-t", "t").stdout

    def run_in_pane(command, log):
        if sockets:
            tmux("kill-server", check=False)
        sockets.append("tav-progress-%d-%d" % (os.getpid(), len(sockets)))
        tmux("new-session", "-d", "-s", "t", "-x", "120", "-y", "40", "-c", work,
             "%s; echo EXIT=$?; sleep %d" % (command, WAIT))
        tmux("pipe-pane", "-o", "-t", "t", "cat >> %s" % log)

    def log_when_complete(log):
        # pipe-pane copies the pane's bytes through a process of its own:
        # the log is complete once the command's end has reached it.
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            raw = open(log, "rb").read() if os.path.exists(log) else b""
            if b"EXIT=" in raw:
                return raw
            time.sleep(0.05)
        failures.append("the pane's log never saw the end of the run")
        return b""

    def wait_for(pattern):
        end = time.monotonic() + WAIT
        while time.monotonic() < end:
            text = screen()
            if re.search(pattern, text):
                return text
            time.sleep(0.05)
        return None

    try:
        with open(os.path.join(work, "slow.tav"), "w") as f:
            f.write(PROGRAM % 150)
        with open(os.path.join(work, "quick.tav"), "w") as f:
            f.write(PROGRAM % 40)

        # On a terminal: the line shows while the fit runs, and is gone after.
        log = os.path.join(work, "pane.log")
        run_in_pane("%s -q slow.tav" % tav, log)
        during = wait_for(PROGRESS.pattern)
        if during is None:
            failures.append("no progress line while the fit ran:\n" + screen())
        after = wait_for(r"EXIT=\d+")
        if after is None:
            failures.append("the run did not end")
        else:
            if "EXIT=0" not in after:
                failures.append("exit status: " + after)
            if "evaluations" in after:
                failures.append("the progress line stayed on the screen:\n" + after)
            lines = [line for line in after.splitlines() if line.strip()]
            if "Converged normally" not in after or lines[-2:] != ["fit done", "EXIT=0"]:
                failures.append("the reports are not as without the line:\n" + after)
        raw = log_when_complete(log)
        drawn = re.findall(rb"\r\x1b\[KModel 1 Run 1: [^\r\n]*", raw)
        if not drawn:
            failures.append("the line was not drawn in place with CR and ESC [K")
        last = raw.rfind(b"Model 1 Run 1: ")
        if last >= 0 and b"\r\x1b[K" not in raw[last:raw.find(b"LogLikelihood", last)]:
            failures.append("the last line drawn was not erased before the reports")

        # Standard output redirected, batch mode: nothing is drawn, though
        # standard error is still the terminal.
        for command in ("%s -q quick.tav > out.txt" % tav, "%s -q -b quick.tav" % tav):
            log = os.path.join(work, "quiet.log")
            if os.path.exists(log):
                os.remove(log)
            run_in_pane(command, log)
            if wait_for(r"EXIT=\d+") is None:
                failures.append("no end: " + command)
            if b"evaluations" in log_when_complete(log):
                failures.append("a progress line with " + command)

        # No terminal at all: standard error stays empty.
        proc = subprocess.run([tav, "-q", "quick.tav"], cwd=work, env=env, capture_output=True)
        if proc.stderr or b"fit done" not in proc.stdout:
            failures.append("without a terminal: %r" % proc.stderr)
    finally:
        for socket in sockets:
            tmux("kill-server", check=False, socket=socket)
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
