#!/usr/bin/python3
"""The direction-set search written again from its published description,
to compare evaluation counts with tav's DIRECT on the same problem.

Usage: /usr/bin/python3 direct_transcription.py [--sequential] [--variant] [DATA_FILE]

The problem is the Weibull proportional-hazards fit of the lung reference
case (tests/reference/weibull_ph_lung: scale, shape and two HAZARD
coefficients, the same bounds, starts, EPSILON 1e-10 and MAXITER 5000), or,
with DATA_FILE, the bench data (time status x; scale, shape, one HAZARD
coefficient; EPSILON 1e-5).  With --sequential the lung objective is summed
row by row exactly as bench/direct_counts.cpp sums it for tav's own DIRECT,
so both see bit-identical values and their counts can be compared one for
one.  The search is the cyclic coordinate search with
Brent's line minimizer over each whole [LOW, HIGH] interval, coordinates
visited by decreasing improvement, the line tolerance EPSILON / (NP + 1),
BRENT_ITS 200, golden fraction 0.381966, absolute term 1e-20.  Every
objective evaluation is counted, and each is classed:

  start      the value at the line's start point, evaluated again although
             the search already holds it (the objective at the current point)
  rounding   a trial whose value differs from the best value of its line by
             less than 1e-12 of it: a step the objective cannot tell apart
  other      every other trial

It prints iterations, evaluations and the three classes, and, with --variant,
the count of the same search when each line starts from the value it already
holds.
"""

import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
GOLD = 0.381966
LARGE_ZERO = 1e-20
BRENT_ITS = 200


def lung_problem():
    d = np.loadtxt(os.path.join(HERE, "..", "tests", "reference", "weibull_ph_lung", "data.txt"))
    t, status, agec, female = d[:, 0], d[:, 1], d[:, 2] - 62, d[:, 3] - 1
    event = status > 0.5

    def nll(p):
        a, b, ba, bf = p
        lh = ba * agec + bf * female
        z = (t / a) ** b * np.exp(lh)
        return -(np.sum(lh[event] + np.log(b / a) + (b - 1) * np.log(t[event] / a)) - np.sum(z))

    return nll, [300.0, 1.0, 0.0, 0.0], [10.0, 0.1, -1.0, -5.0], [5000.0, 10.0, 1.0, 5.0], 1e-10


def lung_problem_sequential():
    """The lung objective summed row by row in file order with math's log,
    exp and pow: bit for bit the sum bench/direct_counts.cpp forms."""
    rows = []
    with open(os.path.join(HERE, "..", "tests", "reference", "weibull_ph_lung", "data.txt")) as f:
        for line in f:
            t, s, age, sex = (float(v) for v in line.split())
            rows.append((t, s, age - 62, sex - 1))

    def nll(p):
        a, b, ba, bf = (float(v) for v in p)
        total = 0.0
        for t, s, agec, female in rows:
            lh = ba * agec + bf * female
            z = math.pow(t / a, b) * math.exp(lh)
            ll = -z
            if s > 0.5:
                ll = ll + (lh + math.log(b / a) + (b - 1) * math.log(t / a))
            total = total + ll
        return -total

    return nll, [300.0, 1.0, 0.0, 0.0], [10.0, 0.1, -1.0, -5.0], [5000.0, 10.0, 1.0, 5.0], 1e-10


def bench_problem(path):
    d = np.loadtxt(path)
    t, status, x = d[:, 0], d[:, 1], d[:, 2]
    event = status > 0.5

    def nll(p):
        a, b, bx = p
        lh = bx * x
        z = (t / a) ** b * np.exp(lh)
        return -(np.sum(lh[event] + np.log(b / a) + (b - 1) * np.log(t[event] / a)) - np.sum(z))

    return nll, [8.0, 1.0, 0.0], [1.0, 0.2, -3.0], [100.0, 5.0, 3.0], 1e-5


class Counter:
    def __init__(self, fn):
        self.fn = fn
        self.start = self.rounding = self.other = 0

    def total(self):
        return self.start + self.rounding + self.other


def brent(ax, bx, cx, tol, f, fstart, counter):
    """Brent's minimizer as described: a, b the bracket, x, w, v the best points."""
    a, b = min(ax, cx), max(ax, cx)
    x = w = v = bx
    d = e = 0.0
    if fstart is None:
        fx = f(x)
        counter.start += 1
    else:
        fx = fstart
    fw = fv = fx
    for _ in range(BRENT_ITS):
        xm = 0.5 * (a + b)
        tol1 = tol * abs(x) + LARGE_ZERO
        tol2 = 2.0 * tol1
        if abs(x - xm) <= tol2 - 0.5 * (b - a):
            break
        parabolic = False
        if abs(e) > tol1:
            r = (x - w) * (fx - fv)
            q = (x - v) * (fx - fw)
            p = (x - v) * q - (x - w) * r
            q = 2.0 * (q - r)
            if q > 0:
                p = -p
            q = abs(q)
            etemp = e
            e = d
            if abs(p) < abs(0.5 * q * etemp) and q * (a - x) < p < q * (b - x):
                d = p / q
                u = x + d
                if u - a < tol2 or b - u < tol2:
                    d = tol1 if xm - x >= 0 else -tol1
                parabolic = True
        if not parabolic:
            e = (a - x) if x >= xm else (b - x)
            d = GOLD * e
        u = x + d if abs(d) >= tol1 else x + (tol1 if d >= 0 else -tol1)
        fu = f(u)
        if abs(fu - fx) < 1e-12 * abs(fx):
            counter.rounding += 1
        else:
            counter.other += 1
        if fu <= fx:
            if u >= x:
                a = x
            else:
                b = x
            v, fv, w, fw, x, fx = w, fw, x, fx, u, fu
        else:
            if u < x:
                a = u
            else:
                b = u
            if fu <= fw or w == x:
                v, fv, w, fw = w, fw, u, fu
            elif fu <= fv or v == x or v == w:
                v, fv = u, fu
    return x, fx


def direct(problem, reuse_start_value=False, maxiter=5000):
    nll, start, low, high, eps = problem
    n = len(start)
    p = list(start)
    counter = Counter(nll)
    llik = 0.0  # the driver passes LOGLIKELIHOOD = 0 into the first iteration
    ssrt = list(range(n))
    gain = [0.0] * n
    last = -1
    it = 0
    known = None
    while True:
        it += 1
        old = llik
        tol3 = max(2.0 ** -52, eps / (n + 1))
        if last != -1:
            for i in range(n):
                for j in range(i + 1, n):
                    if gain[ssrt[j]] > gain[ssrt[i]]:
                        ssrt[i], ssrt[j] = ssrt[j], ssrt[i]
            if n >= 2 and ssrt[0] == last:
                ssrt[0], ssrt[1] = ssrt[1], ssrt[0]
        for k in range(n):
            dim = ssrt[k]
            last = dim
            gain[dim] = llik

            def f(u, dim=dim):
                q = list(p)
                q[dim] = u
                return nll(np.array(q))

            p[dim], llik = brent(low[dim], p[dim], high[dim], tol3, f,
                                 known if reuse_start_value else None, counter)
            known = llik
            gain[dim] -= llik
        delta = abs(old - llik)
        if delta <= eps or it >= maxiter:
            break
    return it, counter, llik, p


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if "--sequential" in sys.argv:
        problem = lung_problem_sequential()
    else:
        problem = bench_problem(args[0]) if args else lung_problem()
    it, c, llik, p = direct(problem)
    print("as described:          iterations %d  evaluations %d  (start %d, rounding %d, other %d)"
          % (it, c.total(), c.start, c.rounding, c.other))
    print("  -loglik %.10f at %s" % (llik, np.round(p, 8)))
    if "--variant" in sys.argv:
        it, c, llik, p = direct(problem, reuse_start_value=True)
        print("start value reused:    iterations %d  evaluations %d  (start %d, rounding %d, other %d)"
              % (it, c.total(), c.start, c.rounding, c.other))
        print("  -loglik %.10f at %s" % (llik, np.round(p, 8)))


if __name__ == "__main__":
    main()
