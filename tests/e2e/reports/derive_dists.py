#!/usr/bin/env python3
"""Derivation of the distribution tables in a case's "expected" (and of its
plot data files after/*.00n) from the printed estimates, standard errors and
covariance matrix of each run, and the data's mean covariate values, for
the cases two_parameters_every_report (aml.txt) and
four_parameters_every_report (lung.txt).

Exponential with a log-linear rate (aml): h = rate exp(b_nm mean(nonmaint)),
S = exp(-h t), f = h S.  Weibull proportional hazards (lung):
H(t) = (t/a)^b m with m = exp(b_age mean(age - 62) + b_fem mean(sex - 1))
(a reduced b_age is 0); S = exp(-H), h = H b / t, f = h S.  Each standard
error is the delta
method sqrt(D' V D) with D the central differences (g(p + d) - g(p - d)) / 2d,
d = sqrt(V_ii) / 4 (DIST_DX_SCALE); V from the printed matrix with its
diagonal from the printed standard errors (more digits).  The script also
prints the exact-gradient errors for comparison.
The plot data files repeat the rows with 10 decimals, checked to the
precision the printed matrix carries (2e-7 relative).
Run: python3 derive_dists.py CASE_FOLDER
"""
import glob
import math
import os
import sys

os.chdir(sys.argv[1])
text = open("expected").read().splitlines()


def column_mean(name, field):
    rows = [l.split() for l in open(name) if l.strip()]
    return sum(float(r[field]) for r in rows) / len(rows)


if os.path.exists("lung.txt"):
    MEAN_AGEC = column_mean("lung.txt", 2) - 62
    MEAN_FEMALE = column_mean("lung.txt", 3) - 1

    def functions(p, t):
        a, b = p["scale"], p["shape"]
        m = math.exp(p.get("b_age", 0.0) * MEAN_AGEC + p["b_fem"] * MEAN_FEMALE)
        if t == 0:
            return 1.0, 0.0, 0.0
        H = (t / a) ** b * m
        S = math.exp(-H)
        h = H * b / t
        return S, h * S, h
else:
    MEAN_NONMAINT = column_mean("aml.txt", 2)

    def functions(p, t):
        h = p["rate"] * math.exp(p.get("b_nm", 0.0) * MEAN_NONMAINT)
        S = math.exp(-h * t)
        return S, h * S, h


def runs():
    """Yields (names, estimates, ses, matrix, table rows) per run."""
    i = 0
    while i < len(text):
        if text[i].startswith("Results with estimated standard errors."):
            names, est, se = [], [], []
            i += 3
            while text[i].strip():
                f = text[i].split()
                if f[1].isalpha():  # the form column, when the form has a name
                    del f[1]
                if f[2] != "Reduced":  # a reduced parameter is no free parameter
                    names.append(f[0]), est.append(float(f[1])), se.append(float(f[2]))
                i += 1
            while not text[i].startswith("Variance/covariance matrix"):
                i += 1
            i += 1
            values = []
            while text[i].strip():
                values += [float(v) for v in text[i].split()]
                i += 1
            n = len(names)
            V = [values[r * n:(r + 1) * n] for r in range(n)]
            for k in range(n):
                V[k][k] = se[k] ** 2
            while "distributions at mean covariate values" not in text[i]:
                i += 1
            i += 3
            table = []
            while text[i].strip():
                table.append([float(v) for v in text[i].split()])
                i += 1
            yield names, est, V, table
        i += 1


def se_of(g, names, est, V, central):
    n = len(names)
    D = []
    for k in range(n):
        d = math.sqrt(V[k][k]) * 0.25
        up = dict(zip(names, est))
        down = dict(zip(names, est))
        if central:
            up[names[k]] += d
            down[names[k]] -= d
            D.append((g(up) - g(down)) / (2 * d))
        else:
            up[names[k]] += d * 1e-6
            down[names[k]] -= d * 1e-6
            D.append((g(up) - g(down)) / (2e-6 * d))
    return math.sqrt(max(0.0, sum(D[r] * V[r][c] * D[c] for r in range(n) for c in range(n))))


def plot_rows(run):
    """The run's plot data file, if the case keeps one."""
    files = sorted(glob.glob("after/*.%03d" % run))
    return [[float(v) for v in l.split()] for l in open(files[0])] if files else []


bad = 0
for run, (names, est, V, table) in enumerate(runs(), 1):
    for row in table + plot_rows(run):
        t = row[0]
        p = dict(zip(names, est))
        want = []
        exact = []
        for j in range(3):
            g = lambda q, j=j: functions(q, t)[j]
            want += [g(p), se_of(g, names, est, V, True)]
            exact.append(se_of(g, names, est, V, False))
        shown = row[1:]
        for w, s in zip(want, shown):
            if abs(w - s) > 0.6e-8 + 2e-7 * abs(w):
                bad += 1
                print("run %d t %g: derived %.10f printed %.8f" % (run, t, w, s))
        print("run %d t %8.3f  SE[S] %.8f  SE[f] %.8f  SE[h] %.8f  (exact gradient %.8f %.8f %.8f)"
              % (run, t, want[1], want[3], want[5], *exact))
print("all printed figures derived" if bad == 0 else "%d figures differ" % bad)
