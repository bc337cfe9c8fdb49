#!/usr/bin/env python3
"""Checks the numeric comparison of run_case.py on hand-made texts.

Usage: run_case_test.py   (prints "N passed, M failed"; status 0 when all pass)
"""

import contextlib
import io
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_case  # noqa: E402


def tolerance(text):
    with tempfile.NamedTemporaryFile("w", suffix=".tol", delete=False) as f:
        f.write(text)
    try:
        return run_case.Tolerance(f.name)
    finally:
        os.remove(f.name)


def agrees(expected, actual, rules):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        ok = run_case.compare("output", expected, actual, tolerance(rules) if rules else None)
    return ok, out.getvalue()


ESTIMATES = "# estimates to 1e-5\nrel 1e-5\n"
COUNTS = ESTIMATES + "rel 0.5 at Iterations: (\\d+) Function evals: (\\d+)\n"

# (what, expected, actual, rules, should agree)
CASES = [
    ("no tolerance file: byte for byte", "x = 1.000000\n", "x = 1.000001\n", None, False),
    ("inside the relative tolerance", "b 0.958090993860\n", "b 0.958093580505\n",
     "rel 1e-5\n", True),
    ("outside it", "b 0.958090993860\n", "b 0.958193580505\n", "rel 1e-5\n", False),
    ("a sign is part of the number", "t -2.8958\n", "t 2.8958\n", ESTIMATES, False),
    ("one unit of the last printed digit is rounding", "AIC 2302.11\n", "AIC 2302.12\n",
     "rel 1e-9\n", True),
    ("two units are not", "AIC 2302.11\n", "AIC 2302.13\n", "rel 1e-9\n", False),
    ("the absolute floor near zero", "cov -0.0000324963\n", "cov -0.0000324885\n",
     "rel 1e-5\nabs 5e-8\n", True),
    ("exponent forms compare by value", "d 4.4565E-011\n", "d 4.4600E-011\n",
     "abs 1e-10\n", True),
    ("integers stay exact", "Iterations: 16 Function evals: 780\n",
     "Iterations: 17 Function evals: 780\n", ESTIMATES, False),
    ("unless a rule names them", "Iterations: 16 Function evals: 780\n",
     "Iterations: 20 Function evals: 1000\n", COUNTS, True),
    ("within the rule's tolerance only", "Iterations: 16 Function evals: 780\n",
     "Iterations: 16 Function evals: 1200\n", COUNTS, False),
    ("a tighter rule for part of a line",
     "LogLikelihood: -1147.054 AIC: 2302.1089\nscale 363.9544\n",
     "LogLikelihood: -1147.060 AIC: 2302.1200\nscale 363.9550\n",
     ESTIMATES + "rel 1e-9 at LogLikelihood: +(\\S+) AIC: +(\\S+)\n", False),
    ("text must match", "Converged normally\n", "Converged slowly\n", ESTIMATES, False),
    ("numbers glued to words are text", "model_1.1 b_age2\n", "model_1.2 b_age2\n",
     "rel 1\n", False),
    ("blanks beside a number that changed width follow it",
     "  x   0.99999   y\n", "  x   1.0000001 y\n", "rel 1e-5\n", True),
    ("blanks do not change width otherwise", "  x   0.99999   y\n", "  x   0.99999  y\n",
     "rel 1e-5\n", False),
    ("a missing line fails", "a 1.0\nb 2.0\nc 3.0\n", "a 1.0\nc 3.0\n", ESTIMATES, False),
    ("an extra number fails", "a 1.0\n", "a 1.0 2.0\n", ESTIMATES, False),
]


def main():
    passed = failed = 0
    for what, expected, actual, rules, want in CASES:
        got, report = agrees(expected, actual, rules)
        if got == want:
            passed += 1
        else:
            failed += 1
            print("FAIL %s: compare gave %s\n%s" % (what, got, report))
    # The report marks the numbers that differ.
    _, report = agrees("b 0.95809 t 1.75\n", "b 0.95909 t 1.75\n", ESTIMATES)
    if "\n   ^^^^^^^\n" in report and "0.95809 -> 0.95909" in report:
        passed += 1
    else:
        failed += 1
        print("FAIL the report marks the differing number:\n" + report)
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
