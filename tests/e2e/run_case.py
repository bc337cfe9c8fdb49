#!/usr/bin/env python3
"""Runs end-to-end cases against the tav binary.

Usage: run_case.py TAV_BINARY CASE_DIR [CASE_DIR ...]

A case is a folder holding:
  cmd        the command line, split like a shell would (quotes group words);
             the word "tav" stands for the binary under test
  expected   the standard output
  status     optional: the expected exit status (default 0)
  stdin      optional: fed to standard input (otherwise standard input is empty)
  env        optional: NAME=VALUE lines added to the environment
  limits     optional: resource limits of the run, one per line as the shell's
             ulimit takes them (KiB): "-v N" address space, "-s N" stack,
             "-f N" file size.  A sanitizer-instrumented binary cannot live
             under an address-space limit (its shadow memory alone exceeds
             any), so "-v" is not applied to one.
  after/     optional: files that must exist after the run, with this content
  tolerance  optional: how closely the numbers in "expected" and after/ must
             be met (below); without it both are compared byte for byte
  check      optional: a Python script run in the working directory after the
             command (with the binary's path as its argument); a non-zero exit
             fails the case, and what it prints is shown
Every other file or folder is copied into a fresh working directory, where the
command runs; symbolic links are copied as links.  In "expected" and in after/
files, @WORKDIR@ stands for that working directory.  Anything written to standard error fails the case (that is
where the sanitizers report).  With several case folders, each is run in turn
and the status is 0 only when every case passes.

The tolerance file, one rule a line ('#' starts a comment line; say there
where the numbers came from and how many of their digits the run determines):
  rel R              every real number within the relative tolerance R
  abs A              ... or within A, for values near zero (default 0)
  rel R [abs A] at REGEX
  abs A at REGEX     numbers inside a group of REGEX, searched in each line of
                     the expected text, use this tolerance instead; this is
                     also the only way an integer is compared as a number
A real number is one written with a decimal point or an exponent.  It passes
when |actual - expected| <= max(R |expected|, A) + half a unit in the last
printed place of each of the two (a value moving by less than R can still
round the other way when printed).  Integers (counts, sizes, dates, numbers
of the program text) and all other text must match exactly, except that a
run of blanks beside a number whose printed width changed may change width
with it.  The first rule that covers a number wins; the case-wide rel/abs
applies to the real numbers no "at" rule covers.
"""

import os
import re
import resource
import shlex
import shutil
import subprocess
import sys
import tempfile

SPECIAL = {"cmd", "expected", "status", "stdin", "env", "limits", "after", "tolerance", "check"}

# Whether a display is there decides what plot files hold: no case sees the
# machine's own.
MACHINE_DEPENDENT = {"DISPLAY", "WAYLAND_DISPLAY", "GNUTERM"}
TIME_LIMIT = 300

# A frozen clock (2027-01-15 08:00:00 UTC) and a fixed platform identity make
# every header and date deterministic.
BASE_ENV = {
    "TZ": "UTC",
    "LC_ALL": "C",
    "SOURCE_DATE_EPOCH": "1800000000",
    "TAV_TEST_PLATFORM": "1",
}

# A number not glued to a word: "b_age2", "model_1.1" and "30D6" stay text;
# the sign belongs to the number only when no word or number stands before it.
NUMBER_RE = re.compile(r"(?<![\w.])[-+]?(?:\d+\.\d*|\.\d+|\d+)(?:[eE][-+]?\d+)?(?!\w)")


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


class Rule:
    def __init__(self, rel, abs_, pattern=None):
        self.rel = rel
        self.abs = abs_
        self.pattern = pattern

    def describe(self):
        parts = []
        if self.rel:
            parts.append("rel %g" % self.rel)
        if self.abs or not self.rel:
            parts.append("abs %g" % self.abs)
        return " ".join(parts)


class Tolerance:
    """The parsed tolerance file: a case-wide rule and the "at" rules."""

    def __init__(self, path):
        self.default = Rule(0.0, 0.0)
        self.rules = []
        for lineno, line in enumerate(read(path).splitlines(), 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            head, sep, pattern = text.partition(" at ")
            words = head.split()
            if not words or len(words) % 2 or any(w not in ("rel", "abs") for w in words[::2]):
                raise ValueError("%s:%d: expected 'rel R [abs A] [at REGEX]'" % (path, lineno))
            values = dict(zip(words[::2], (float(v) for v in words[1::2])))
            if sep:
                if not pattern or re.compile(pattern).groups == 0:
                    raise ValueError("%s:%d: the pattern after 'at' needs a group" % (path, lineno))
                self.rules.append(Rule(values.get("rel", 0.0), values.get("abs", 0.0),
                                       re.compile(pattern)))
            else:
                self.default.rel = values.get("rel", self.default.rel)
                self.default.abs = values.get("abs", self.default.abs)

    def rules_for(self, line, numbers):
        """The rule for each number of an expected line (None: exact text)."""
        chosen = [None] * len(numbers)
        for rule in self.rules:
            for m in rule.pattern.finditer(line):
                for g in range(1, rule.pattern.groups + 1):
                    start, end = m.span(g)
                    for i, n in enumerate(numbers):
                        if chosen[i] is None and start <= n.start() and n.end() <= end:
                            chosen[i] = rule
        for i, n in enumerate(numbers):
            if chosen[i] is None and is_real(n.group()):
                chosen[i] = self.default
        return chosen


def is_real(text):
    return any(c in text for c in ".eE")


def last_place(text):
    """The value of one unit in the last printed digit of a real number
    (an integer is exact)."""
    if not is_real(text):
        return 0.0
    mantissa, _, exponent = text.lower().partition("e")
    decimals = len(mantissa.partition(".")[2])
    return 10.0 ** (int(exponent or 0) - decimals)


def number_problem(want, got, rule):
    """Why the printed number got does not meet want under rule, or None."""
    e, a = float(want), float(got)
    allowed = max(rule.rel * abs(e), rule.abs) + (last_place(want) + last_place(got)) / 2
    if abs(a - e) <= allowed:
        return None
    return "%s -> %s: off by %.2g, allowed %.2g (%s)" % (want, got, abs(a - e), allowed,
                                                         rule.describe())


def split_line(line):
    numbers = list(NUMBER_RE.finditer(line))
    texts, pos = [], 0
    for n in numbers:
        texts.append(line[pos:n.start()])
        pos = n.end()
    texts.append(line[pos:])
    return numbers, texts


def same_text(want, got, loose_start, loose_end):
    """Text between numbers; blanks next to a number that changed width may
    change width too, but not appear or vanish."""
    if want == got:
        return True
    if loose_start:
        if (want[:1] == " ") != (got[:1] == " "):
            return False
        want, got = want.lstrip(" "), got.lstrip(" ")
    if loose_end:
        if (want[-1:] == " ") != (got[-1:] == " "):
            return False
        want, got = want.rstrip(" "), got.rstrip(" ")
    return want == got


def compare_line(want, got, tolerance):
    """Returns None when the lines agree, else (columns of the differing
    numbers in got, notes)."""
    if want == got:
        return None
    wnums, wtexts = split_line(want)
    gnums, gtexts = split_line(got)
    if len(wnums) != len(gnums):
        return [], []
    rules = tolerance.rules_for(want, wnums)
    marks, notes, text_ok = [], [], True
    for i, (w, g, rule) in enumerate(zip(wnums, gnums, rules)):
        if rule is None:
            problem = None if w.group() == g.group() else "%s -> %s: must be equal" % (
                w.group(), g.group())
        else:
            try:
                problem = number_problem(w.group(), g.group(), rule)
            except (ValueError, OverflowError):
                problem = "%s -> %s: not comparable" % (w.group(), g.group())
        if problem:
            marks.append(g.span())
            notes.append(problem)
    widths = [len(w.group()) != len(g.group()) for w, g in zip(wnums, gnums)]
    for i, (wt, gt) in enumerate(zip(wtexts, gtexts)):
        loose_start = i > 0 and widths[i - 1]
        loose_end = i < len(widths) and widths[i]
        if not same_text(wt, gt, loose_start, loose_end):
            text_ok = False
    if not marks and text_ok:
        return None
    return marks, notes


def shape(line):
    """A line with its numbers and blank runs blurred, to pair lines."""
    return re.sub(r"\s+", " ", NUMBER_RE.sub("#", line))


def compare(what, expected, actual, tolerance):
    """Returns True when actual matches expected; otherwise prints why."""
    if tolerance is None:
        if actual == expected:
            return True
        show_diff(what, expected, actual)
        return False
    exp_lines = expected.split("\n")
    act_lines = actual.split("\n")
    if len(exp_lines) == len(act_lines):
        pairs = [("pair", 0, len(exp_lines), 0, len(act_lines))]
    else:
        import difflib
        matcher = difflib.SequenceMatcher(None, [shape(l) for l in exp_lines],
                                          [shape(l) for l in act_lines], autojunk=False)
        pairs = [(("pair" if tag in ("equal", "replace") and i2 - i1 == j2 - j1 else "apart"),
                  i1, i2, j1, j2) for tag, i1, i2, j1, j2 in matcher.get_opcodes()]
    report = []
    for tag, i1, i2, j1, j2 in pairs:
        if tag == "apart":
            report.append("@@ expected line %d, actual line %d @@" % (i1 + 1, j1 + 1))
            report.extend("-" + l for l in exp_lines[i1:i2])
            report.extend("+" + l for l in act_lines[j1:j2])
            continue
        for k in range(i2 - i1):
            want, got = exp_lines[i1 + k], act_lines[j1 + k]
            result = compare_line(want, got, tolerance)
            if result is None:
                continue
            marks, notes = result
            report.append("@@ line %d @@" % (i1 + k + 1))
            report.append("-" + want)
            report.append("+" + got)
            if marks:
                ruler = [" "] * (max(end for _, end in marks) + 1)
                for start, end in marks:
                    ruler[start + 1:end + 1] = "^" * (end - start)
                report.append("".join(ruler).rstrip())
                report.extend("  " + n for n in notes)
            else:
                report.append("  (text differs)")
    if not report:
        return True
    sys.stdout.write("--- %s differs (- expected, + actual, ^ numbers out of tolerance):\n"
                     % what)
    for line in report:
        sys.stdout.write(line + "\n")
    return False


def show_diff(what, expected, actual):
    import difflib
    exp_lines = expected.splitlines(keepends=True)
    act_lines = actual.splitlines(keepends=True)
    sys.stdout.write("--- %s differs (- expected, + actual):\n" % what)
    for line in difflib.unified_diff(exp_lines, act_lines, "expected", "actual", n=2):
        if not line.endswith("\n"):
            line += "\\ (no end of line)\n"
        sys.stdout.write(line)


def run_case(tav, case):
    words = shlex.split(read(os.path.join(case, "cmd")))
    argv = [tav if w == "tav" else w for w in words]
    expected = read(os.path.join(case, "expected"), binary=True).decode("latin-1")
    status_file = os.path.join(case, "status")
    want_status = int(read(status_file).strip()) if os.path.exists(status_file) else 0
    stdin_file = os.path.join(case, "stdin")
    stdin = read(stdin_file, binary=True) if os.path.exists(stdin_file) else b""
    tolerance_file = os.path.join(case, "tolerance")
    try:
        tolerance = Tolerance(tolerance_file) if os.path.exists(tolerance_file) else None
    except (ValueError, re.error) as e:
        print("FAIL: bad tolerance file: %s" % e)
        return False

    env = {k: v for k, v in os.environ.items()
           if not k.startswith("TAV") and k not in MACHINE_DEPENDENT}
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
            return False
        actual = proc.stdout.decode("latin-1")
        expected = expected.replace("@WORKDIR@", work)
        ok = compare("standard output", expected, actual, tolerance)
        if proc.returncode != want_status:
            print("--- exit status %d, expected %d" % (proc.returncode, want_status))
            ok = False
        if proc.stderr:
            print("--- standard error is not empty:")
            sys.stdout.write(proc.stderr.decode("latin-1"))
            ok = False
        ok = after_files_match(
            case, work, lambda label, want, got: compare(label, want, got, tolerance)) and ok
        check = os.path.join(case, "check")
        if os.path.exists(check):
            result = subprocess.run([sys.executable, check, tav], cwd=work, env=env,
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                    timeout=TIME_LIMIT)
            if result.returncode != 0:
                print("--- check failed:")
                sys.stdout.write(result.stdout.decode("latin-1"))
                ok = False
        return ok
    finally:
        shutil.rmtree(work, ignore_errors=True)


def after_files_match(case, work, same):
    """Whether every file under the case's after/ folder was written in work
    with its content ("@WORKDIR@" standing for work); same(label, want, got)
    compares one file, says how it differs and returns whether it agrees."""
    ok = True
    after = os.path.join(case, "after")
    for root, _, files in os.walk(after):
        for name in sorted(files):
            want_path = os.path.join(root, name)
            rel = os.path.relpath(want_path, after)
            got_path = os.path.join(work, rel)
            want = read(want_path, binary=True).decode("latin-1").replace("@WORKDIR@", work)
            if not os.path.exists(got_path):
                print("--- file %s was not written" % rel)
                ok = False
                continue
            got = read(got_path, binary=True).decode("latin-1")
            ok = same("file " + rel, want, got) and ok
    return ok


def main():
    if len(sys.argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    tav = os.path.abspath(sys.argv[1])
    cases = [os.path.abspath(c) for c in sys.argv[2:]]
    failed = 0
    for case in cases:
        if len(cases) > 1:
            sys.stdout.write("=== %s\n" % os.path.basename(case))
            sys.stdout.flush()
        if not run_case(tav, case):
            failed += 1
        sys.stdout.flush()
    if len(cases) > 1:
        print("%d passed, %d failed" % (len(cases) - failed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
