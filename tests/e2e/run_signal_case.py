#!/usr/bin/env python3
"""Runs one end-to-end case that stops tav with a signal.

Usage: run_signal_case.py TAV_BINARY CASE_DIR

A case is a folder holding:
  signal     NAME=VALUE lines:
               command  the command line, split like a shell would; the word
                        "tav" stands for the binary under test
               when     a file the run creates when the moment has come
               send     the signals, blank-separated (SIGINT, SIGTERM, SIGHUP):
                        the case runs once for each, sending it then
  status     optional: the expected exit status (default: the process ends
             by the signal itself, which a shell reports as 128 + its number)
  stdin      optional: written to standard input, which then stays open (a
             program reading past it waits)
  env        optional: NAME=VALUE lines added to the environment
  after/     optional: files that must exist after the run, with exactly this
             content; standard output goes to the file "stdout"
Every other file or folder is copied into a fresh working directory, where the
command runs with the signals' default actions, as a shell at a terminal
starts it, in a process group of its own.  The moment is a file, never a
delay, so the case does not depend on the machine's speed; each wait is
bounded.  Anything written to standard error fails the case, and so does any
process of the run (a child tav forked) still alive once tav has ended.
"""

import os
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_case import BASE_ENV, after_files_match, read, show_diff  # noqa: E402

SPECIAL = {"signal", "status", "stdin", "env", "after"}
WAIT_LIMIT = 120


def settings(case):
    values = {}
    for line in read(os.path.join(case, "signal")).splitlines():
        if line.strip() and not line.startswith("#"):
            name, _, value = line.partition("=")
            values[name.strip()] = value.strip()
    return values


def default_signal_actions():
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, signal.SIG_DFL)


def same_text(label, want, got):
    if got != want:
        show_diff(label, want, got)
    return got == want


def group_alive(pgid):
    try:
        os.killpg(pgid, 0)
        return True
    except ProcessLookupError:
        return False


def wait_for(condition, limit):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.01)
    return False


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    tav = os.path.abspath(sys.argv[1])
    case = os.path.abspath(sys.argv[2])
    wanted = settings(case)
    failed = 0
    for name in wanted["send"].split():
        print("=== %s" % name)
        if run_once(tav, case, wanted, getattr(signal, name)) != 0:
            failed += 1
    return 1 if failed else 0


def run_once(tav, case, wanted, sig):
    argv = [tav if w == "tav" else w for w in shlex.split(wanted["command"])]
    status_file = os.path.join(case, "status")
    # A negative return code is Python's way of saying "ended by that signal".
    want_status = (int(read(status_file).strip()) if os.path.exists(status_file)
                   else -int(sig))
    stdin_file = os.path.join(case, "stdin")
    stdin = read(stdin_file, binary=True) if os.path.exists(stdin_file) else b""

    env = {k: v for k, v in os.environ.items() if not k.startswith("TAV")}
    env.update(BASE_ENV)
    env_file = os.path.join(case, "env")
    if os.path.exists(env_file):
        for line in read(env_file).splitlines():
            if line.strip() and not line.startswith("#"):
                name, _, value = line.partition("=")
                env[name.strip()] = value

    work = tempfile.mkdtemp(prefix="tav-signal-")
    proc = None
    try:
        for entry in os.listdir(case):
            if entry in SPECIAL:
                continue
            src = os.path.join(case, entry)
            if os.path.isdir(src):
                shutil.copytree(src, os.path.join(work, entry))
            else:
                shutil.copy(src, os.path.join(work, entry))
        env["HOME"] = work
        ok = True
        with open(os.path.join(work, "stdout"), "wb") as out, \
                tempfile.TemporaryFile() as err:
            proc = subprocess.Popen(argv, cwd=work, env=env, stdin=subprocess.PIPE,
                                    stdout=out, stderr=err,
                                    preexec_fn=default_signal_actions,
                                    process_group=0)
            proc.stdin.write(stdin)
            proc.stdin.flush()
            moment = os.path.join(work, wanted["when"])
            if not wait_for(lambda: os.path.exists(moment) or proc.poll() is not None,
                            WAIT_LIMIT) or proc.poll() is not None:
                print("FAIL: %s never appeared (exit status %s)" % (wanted["when"], proc.poll()))
                return 1
            proc.send_signal(sig)
            try:
                proc.wait(timeout=WAIT_LIMIT)
            except subprocess.TimeoutExpired:
                print("FAIL: no end within %d s of %s" % (WAIT_LIMIT, sig.name))
                return 1
            proc.stdin.close()
            if group_alive(proc.pid):
                print("--- a process of the run outlived tav")
                os.killpg(proc.pid, signal.SIGKILL)
                ok = False
            if proc.returncode != want_status:
                print("--- return code %d, expected %d (negative: ended by that signal)"
                      % (proc.returncode, want_status))
                ok = False
            err.seek(0)
            errors = err.read()
            if errors:
                print("--- standard error is not empty:")
                sys.stdout.write(errors.decode("latin-1"))
                ok = False
        ok = after_files_match(case, work, same_text) and ok
        return 0 if ok else 1
    finally:
        if proc is not None and proc.poll() is None:
            proc.kill()
            proc.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
