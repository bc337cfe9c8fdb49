#!/usr/bin/env python3
"""Hand derivation of the model-selection tables in "expected".

Reads the full-precision lines "RUN r LL K name estimate SE ..." and
"TOTAL_OBS n" that the program prints after its reports, recomputes for
AIC, AICc and BIC

    IC_r      = 2K - 2LL,  2K(K+1)/(n-K-1) + 2K - 2LL,  K ln n - 2LL
    Delta_r   = IC_r - min IC
    w_r       = exp(-Delta_r / 2) / sum_s exp(-Delta_s / 2)      (Akaike weight)
    odds_r    = exp(w_r)
    BMA_p     = sum over runs with p free of w'_r * estimate_r,
                w'_r = exp(-Delta_r/2) / (sum of the same over those runs)
    SE(BMA_p) = sum of w'_r * sqrt((estimate_r - BMA_p)^2 + SE_r^2)

and compares every figure with the printed tables (to the printed
decimals; the averages to 1e-6 relative).  exp(-IC/2) itself is 0 in double
precision for every run here (IC > 4700), so the weights must be taken
relative to the best run.  Run: python3 derive.py [expected]
"""
import math
import re
import sys

path = sys.argv[1] if len(sys.argv) > 1 else "expected"
lines = open(path).read().splitlines()

runs = {}
n = None
for line in lines:
    if line.startswith("TOTAL_OBS "):
        n = int(line.split()[1])
    m = re.match(r"RUN (\d+) (\S+) (\d+) (.*)", line)
    if m:
        words = m.group(4).split()
        params = {words[i]: (float(words[i + 1]), float(words[i + 2])) for i in range(0, len(words), 3)}
        runs[int(m.group(1))] = (float(m.group(2)), int(m.group(3)), params)
names = ["scale", "shape", "b_age", "b_fem"]


def criterion(kind, ll, k):
    if kind == "AIC":
        return 2 * k - 2 * ll
    if kind == "AICC":
        return 2 * k * (k + 1) / (n - k - 1) + 2 * k - 2 * ll
    return k * math.log(n) - 2 * ll


def close(printed, value, decimals):
    return abs(printed - value) <= 0.5 * 10 ** -decimals + 1e-9


failures = 0


def check(ok, what):
    global failures
    if not ok:
        failures += 1
        print("MISMATCH:", what)


for kind in ["AIC", "AICC", "BIC"]:
    ic = {r: criterion(kind, ll, k) for r, (ll, k, _) in runs.items()}
    assert all(math.exp(-v / 2) == 0 for v in ic.values())
    best = min(ic.values())
    best_run = max(r for r in ic if ic[r] == best)
    rel = {r: math.exp(-(ic[r] - best) / 2) for r in ic}
    total = sum(rel.values())
    start = lines.index(kind + " model selection")
    check(lines[start + (2 if kind != "AIC" else 1)] ==
          "Best model is number %d with %s = %.2f" % (best_run, kind, best), kind + " best line")
    table = start + (4 if kind != "AIC" else 3)
    for r in sorted(runs):
        f = lines[table + r - 1].split()
        w = rel[r] / total
        check(int(f[0]) == r, kind + " run number")
        check(close(float(f[1]), runs[r][0], 2), "%s LL %d" % (kind, r))
        check(close(float(f[2]), ic[r], 2), "%s IC %d" % (kind, r))
        check(close(float(f[3]), ic[r] - best, 2), "%s Delta %d" % (kind, r))
        check(close(float(f[4]), w, 3), "%s weight %d" % (kind, r))
        check(close(float(f[5]), math.exp(w), 2), "%s odds %d" % (kind, r))
    avg = table + len(runs) + 4
    for p, name in enumerate(names, 1):
        free = [r for r in runs if name in runs[r][2]]
        wsum = sum(rel[r] for r in free)
        bma = sum(rel[r] / wsum * runs[r][2][name][0] for r in free)
        sebma = sum(rel[r] / wsum * math.sqrt((runs[r][2][name][0] - bma) ** 2 + runs[r][2][name][1] ** 2)
                    for r in free)
        f = lines[avg + p - 1].split()
        check(f[0] == str(p) and f[1] == name, kind + " average row " + name)
        check(abs(float(f[-3]) / bma - 1) < 1e-6, "%s BMA %s" % (kind, name))
        check(abs(float(f[-2]) / sebma - 1) < 1e-6, "%s SE(BMA) %s" % (kind, name))
        check(int(f[-1]) == len(free), "%s count %s" % (kind, name))
        print("%-4s %-5s BMA %.9g  SE %.9g  over %d runs" % (kind, name, bma, sebma, len(free)))
    print("%-4s weights %s" % (kind, " ".join("%.6f" % (rel[r] / total) for r in sorted(runs))))

print("all figures agree" if failures == 0 else "%d figures differ" % failures)
sys.exit(1 if failures else 0)
