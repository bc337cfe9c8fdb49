#!/usr/bin/env python3
"""Runs the worked examples of examples/ and checks their fits.

Usage: check_examples.py TAV_BINARY EXAMPLES_DIR

Each example runs in a fresh copy of its folder ("tav -b -q NAME.tav", no
display, so plots are drawn into PDFs) and writes its results file; the
records read with Python's csv module are compared with reference values
that were computed once, independently, by maximizing the same likelihoods
with scipy 1.10 (Nelder-Mead to 1e-12, bounded Brent for profiles, brentq
for profile limits) on the same data -- the values R's survreg / glm /
glm.nb fits give, in the examples' parametrization:

  loglogistic: survreg(Surv(time, status) ~ 1, dist = "loglogistic") on
    lung.csv: b = exp(5.710980393832) = 302.1671659387, c = 1/0.579455072796
    = 1.7257593331, log-likelihood -1160.9306235112; 95% profile limits
    (fall 1.920729) b 264.35405883 .. 346.48874841, c 1.51202860 ..
    1.95632575.
  insectsprays: glm(count ~ spray, poisson) -- with a saturated factor the
    fitted means are the group means (A 14.5, B 15.333.., C 2.0833..,
    D 4.9166.., E 3.5, F 16.666..), so lam = 14.5, bk = ln(mean_k / 14.5),
    log-likelihood -182.2946040156; glm.nb: the same means, theta
    28.09952091 (scipy on the profile over theta), log-likelihood
    -180.1089418094.
  interval_weibull: survreg(Surv(left, right, type = "interval2") ~ 1,
    dist = "weibull"): a 21.0944522988, b 1.6584422898, log-likelihood
    -116.8158544395; 95% profile limits a 17.78800656 .. 24.85242607,
    b 1.32064664 .. 2.03378250.

Tolerances: estimates 1e-5 relative (coefficients near 0: 1e-4 absolute),
limits 1e-4 absolute, log-likelihoods 1e-6 absolute.
"""

import csv
import math
import os
import shutil
import subprocess
import sys
import tempfile

EST, COEF, LIMIT, LL = ("rel", 1e-5), ("abs", 1e-4), ("abs", 1e-4), ("abs", 1e-6)

MEANS = {"A": 14.5, "B": 184 / 12, "C": 25 / 12, "D": 59 / 12, "E": 42 / 12, "F": 200 / 12}

EXAMPLES = {
    "loglogistic": ("loglogistic_results.csv", {
        (1, "b"): {"estimate": (302.1671659387, EST), "lower": (264.35405883, LIMIT),
                   "upper": (346.48874841, LIMIT)},
        (1, "c"): {"estimate": (1.7257593331, EST), "lower": (1.51202860, LIMIT),
                   "upper": (1.95632575, LIMIT)},
        (1, None): {"loglikelihood": (-1160.9306235112, LL)},
    }),
    "insectsprays": ("insectsprays_results.csv", dict(
        [((1, "lam"), {"estimate": (14.5, EST)}), ((2, "lamn"), {"estimate": (14.5, EST)}),
         ((2, "theta"), {"estimate": (28.09952091, EST)}),
         ((1, None), {"loglikelihood": (-182.2946040156, LL)}),
         ((2, None), {"loglikelihood": (-180.1089418094, LL)})] +
        [((1, "b" + k), {"estimate": (math.log(MEANS[k] / 14.5), COEF)}) for k in "BCDEF"] +
        [((2, "nb" + k), {"estimate": (math.log(MEANS[k] / 14.5), COEF)}) for k in "BCDEF"])),
    "interval_weibull": ("interval_weibull_results.csv", {
        (1, "a"): {"estimate": (21.0944522988, EST), "lower": (17.78800656, LIMIT),
                   "upper": (24.85242607, LIMIT)},
        (1, "b"): {"estimate": (1.6584422898, EST), "lower": (1.32064664, LIMIT),
                   "upper": (2.03378250, LIMIT)},
        (1, None): {"loglikelihood": (-116.8158544395, LL)},
    }),
}


def within(got, want, tolerance):
    kind, size = tolerance
    return abs(got - want) <= (size * abs(want) if kind == "rel" else size)


def check(tav, examples, name, failures):
    results, wanted = EXAMPLES[name]
    work = tempfile.mkdtemp(prefix="tav-example-")
    try:
        folder = os.path.join(work, name)
        shutil.copytree(os.path.join(examples, name), folder)
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "GNUTERM") and not k.startswith("TAV")}
        env.update(TZ="UTC", LC_ALL="C")
        proc = subprocess.run([tav, "-b", "-q", name + ".tav"], cwd=folder, env=env,
                              capture_output=True, text=True, timeout=600)
        if proc.returncode != 0 or proc.stderr:
            failures.append("%s: status %d %s %s" % (name, proc.returncode, proc.stdout[-500:],
                                                     proc.stderr))
            return
        if "GNUPLOT program failed" in proc.stdout:
            failures.append(name + ": the plotting program failed")
        with open(os.path.join(folder, results), newline="") as f:
            records = list(csv.DictReader(f))
        for (model, param), fields in wanted.items():
            rows = [r for r in records if int(r["model"]) == model and
                    (param is None or r["parameter"] == param)]
            if not rows:
                failures.append("%s: no record of model %d %s" % (name, model, param))
                continue
            for field, (value, tolerance) in fields.items():
                got = float(rows[0][field])
                if not within(got, value, tolerance):
                    failures.append("%s model %d %s %s: %r, reference %r" %
                                    (name, model, param, field, got, value))
            if any(r["outcome"] != "Converged normally" for r in rows):
                failures.append("%s model %d did not converge" % (name, model))
        if name == "interval_weibull" and shutil.which("gnuplot"):
            with open(os.path.join(folder, "interval_weibull.pdf"), "rb") as f:
                if not f.read(5) == b"%PDF-":
                    failures.append(name + ": no PDF of the survival curve")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    tav, examples = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    failures = []
    for name in EXAMPLES:
        check(tav, examples, name, failures)
    for f in failures:
        print("FAIL:", f)
    print("%d passed, %d failed" % (len(EXAMPLES) - len({f.split()[0].rstrip(":") for f in failures}),
                                    len({f.split()[0].rstrip(":") for f in failures})))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
