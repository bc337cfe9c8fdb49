#!/usr/bin/env python3
"""Runs one end-to-end case against the tav binary.

Usage: run_case.py TAV_BINARY CASE_DIR

A case is a folder holding:
  cmd        the command line, split like a shell would (quotes group words);
             the word "tav" stands for the binary under test
  expected   the exact standard output
  status     optional: the expected exit status (default 0)
  stdin      optional: fed to standard input (otherwise standard input is empty)
  env        optional: NAME=VALUE lines added to the environment
  limits     optional: resource limits of the run, one per line as the shell's
             ulimit takes them (KiB): "-v N" address space, "-s N" stack,
             "-f N" file size.  A sanitizer-instrumented binary cannot live
             under an address-space limit (its shadow memory alone exceeds
             any), so "-v" is not applied to one.
  after/     optional: files that must exist after the run, with exactly this content
Every other file or folder is copied into a fresh working directory, where the
command runs; symbolic links are copied as links.  In "expected" and in after/ files, @WORKDIR@ stands for that
working directory.  Anything written to standard error fails the case (that is
where the sanitizers report).
"""

import difflib
import os
import resource
import shlex
import shutil
import subprocess
import sys
import tempfile

SPECIAL = {"cmd", "expected", "status", "stdin", "env", "limits", "after"}
TIME_LIMIT = 300

# A frozen clock (2027-01-15 08:00:00 UTC) and a fixed platform identity make
# every header and date deterministic.
BASE_ENV = {
    "TZ": "UTC",
    "LC_ALL": "C",
    "SOURCE_DATE_EPOCH": "1800000000",
    "TAV_TEST_PLATFORM": "1",
}


def read(path, binary=False):
    with open(path, "rb" if binary else "r") as f:
        return f.read()


LIMIT_OPTIONS = {
    "-v": resource.RLIMIT_AS,
    "-s": resource.RLIMIT_STACK,
    "-f": resource.RLIMIT_FSIZE,
}


def instrumented(binary):
    with open(binary, "rb") as f:
        return b"__asan_init" in f.read()


def read_limits(path, binary):
    """The (resource, bytes) pairs of a limits file."""
    limits = []
    for line in read(path).splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        option, value = line.split()
        if option == "-v" and instrumented(binary):
            continue
        limits.append((LIMIT_OPTIONS[option], int(value) * 1024))
    return limits


def show_diff(what, expected, actual):
    exp_lines = expected.splitlines(keepends=True)
    act_lines = actual.splitlines(keepends=True)
    sys.stdout.write("--- %s differs (- expected, + actual):\n" % what)
    for line in difflib.unified_diff(exp_lines, act_lines, "expected", "actual", n=2):
        if not line.endswith("\n"):
            line += "\\ (no end of line)\n"
        sys.stdout.write(line)


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    tav = os.path.abspath(sys.argv[1])
    case = os.path.abspath(sys.argv[2])
    words = shlex.split(read(os.path.join(case, "cmd")))
    argv = [tav if w == "tav" else w for w in words]
    expected = read(os.path.join(case, "expected"), binary=True).decode("latin-1")
    status_file = os.path.join(case, "status")
    want_status = int(read(status_file).strip()) if os.path.exists(status_file) else 0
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

    limits_file = os.path.join(case, "limits")
    limits = read_limits(limits_file, tav) if os.path.exists(limits_file) else []

    def apply_limits():
        for which, value in limits:
            resource.setrlimit(which, (value, value))

    work = tempfile.mkdtemp(prefix="tav-e2e-")
    try:
        for entry in os.listdir(case):
            if entry in SPECIAL:
                continue
            src = os.path.join(case, entry)
            if os.path.isdir(src) and not os.path.islink(src):
                shutil.copytree(src, os.path.join(work, entry), symlinks=True)
            else:
                shutil.copy(src, os.path.join(work, entry), follow_symlinks=False)
        env["HOME"] = work
        try:
            proc = subprocess.run(argv, cwd=work, input=stdin, env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  timeout=TIME_LIMIT,
                                  preexec_fn=apply_limits if limits else None)
        except subprocess.TimeoutExpired:
            print("FAIL: no end within %d s" % TIME_LIMIT)
            return 1
        ok = True
        actual = proc.stdout.decode("latin-1")
        expected = expected.replace("@WORKDIR@", work)
        if actual != expected:
            show_diff("standard output", expected, actual)
            ok = False
        if proc.returncode != want_status:
            print("--- exit status %d, expected %d" % (proc.returncode, want_status))
            ok = False
        if proc.stderr:
            print("--- standard error is not empty:")
            sys.stdout.write(proc.stderr.decode("latin-1"))
            ok = False
        after = os.path.join(case, "after")
        if os.path.isdir(after):
            for root, _, files in os.walk(after):
                for name in files:
                    want_path = os.path.join(root, name)
                    rel = os.path.relpath(want_path, after)
                    got_path = os.path.join(work, rel)
                    want = read(want_path, binary=True).decode("latin-1").replace("@WORKDIR@", work)
                    if not os.path.exists(got_path):
                        print("--- file %s was not written" % rel)
                        ok = False
                        continue
                    got = read(got_path, binary=True).decode("latin-1")
                    if got != want:
                        show_diff("file " + rel, want, got)
                        ok = False
        return 0 if ok else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
