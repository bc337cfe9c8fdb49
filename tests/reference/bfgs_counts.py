#!/usr/bin/python3
"""Evaluation counts of independent BFGS searches on the reference cases.

Usage: /usr/bin/python3 bfgs_counts.py

Not a test: it derives the reference counts that the BFGS variants of the
reference cases (model_bfgs.tav) are held to.  R is not at hand, so each
case's negative log-likelihood is written here again from its model.tav (same
parameters, same start values) and minimized three ways, counting every
objective evaluation, those of the numerical gradients included:

  vmmin     a transcription of the variable-metric method of Nash's "Compact
            Numerical Methods for Computers" (Algorithm 21) as optim(method =
            "BFGS") runs it: reltol sqrt(machine epsilon), maxit 100, central
            differences with the absolute step 1e-3 (ndeps), no bounds;
  BFGS      Debian's python3-scipy, scipy.optimize.minimize(method="BFGS",
            jac="3-point"), no bounds;
  L-BFGS-B  the same with method="L-BFGS-B" and the model's LOW/HIGH bounds.

It prints one line per case: the optimum each search reached and its count.
"""

import math
import os

import numpy as np
from scipy import optimize, special, stats

HERE = os.path.dirname(os.path.abspath(__file__))


def load(case):
    return np.loadtxt(os.path.join(HERE, case, "data.txt"), ndmin=2)


def exp_aml(full):
    d = load("exp_aml_compare")
    t, status, nm = d[:, 0], d[:, 1], d[:, 2]

    def nll(p):
        rate, b = (p[0], p[1]) if full else (p[0], 0.0)
        lam = rate * np.exp(b * nm)
        return -np.sum(np.where(status > 0.5, np.log(lam), 0.0) - lam * t)

    if full:
        return nll, [0.02, 0.0], [(0.0001, 1.0), (-5.0, 5.0)]
    return nll, [0.02], [(0.0001, 1.0)]


def lognormal_salinity():
    d = load("lognormal_interval_salinity")
    lo, hi = d[:, 0], d[:, 1]
    exact = lo == hi
    right = hi < 0

    def nll(p):
        mu, sigma = p
        zl = (np.log(lo) - mu) / sigma
        dens = stats.norm.logpdf(zl) - np.log(sigma * lo)
        surv = stats.norm.logsf(zl)
        zh = (np.log(np.where(right | exact, 1.0, hi)) - mu) / sigma
        interval = np.log(stats.norm.cdf(zh) - stats.norm.cdf(zl))
        return -np.sum(np.where(exact, dens, np.where(right, surv, interval)))

    return nll, [3.0, 1.0], [(0.0, 10.0), (0.05, 10.0)]


def poisson_insectsprays():
    d = load("poisson_freq_insectsprays")
    count, spray, freq = d[:, 0], d[:, 1].astype(int), d[:, 2]
    lfact = special.gammaln(count + 1)

    def nll(p):
        b = np.concatenate(([0.0], p[1:]))
        mu = p[0] * np.exp(b[spray - 1])
        return -np.sum(freq * (count * np.log(mu) - mu - lfact))

    return nll, [10.0, 0, 0, 0, 0, 0], [(0.01, 100.0)] + [(-10.0, 10.0)] * 5


def weibull_lung():
    d = load("weibull_ph_lung")
    t, status, agec, female = d[:, 0], d[:, 1], d[:, 2] - 62, d[:, 3] - 1

    def nll(p):
        a, b, ba, bf = p
        lh = ba * agec + bf * female
        z = (t / a) ** b * np.exp(lh)
        logf = lh + np.log(b / a) + (b - 1) * np.log(t / a) - z
        return -np.sum(np.where(status > 0.5, logf, -z))

    return nll, [300.0, 1.0, 0.0, 0.0], [(10.0, 5000.0), (0.1, 10.0), (-1.0, 1.0), (-5.0, 5.0)]


def counted(fn):
    calls = [0]

    def f(p):
        calls[0] += 1
        return float(fn(np.asarray(p, dtype=float)))

    return f, calls


def vmmin(fn, start, reltol=math.sqrt(2.0 ** -52), maxit=100, ndeps=1e-3):
    """Nash's Algorithm 21 with optim's numerical gradient; returns the point."""
    n = len(start)
    b = list(start)

    def grad(x):
        g = []
        for i in range(n):
            xp, xm = list(x), list(x)
            xp[i] += ndeps
            xm[i] -= ndeps
            g.append((fn(xp) - fn(xm)) / (2 * ndeps))
        return g

    stepredn, acctol, reltest = 0.2, 0.0001, 10.0
    f = fn(b)
    fmin = f
    g = grad(b)
    gradcount, iters, ilast = 1, 1, 1
    B = None
    while True:
        if ilast == gradcount:
            B = [[1.0 if i == j else 0.0 for j in range(n)] for i in range(n)]
        X, c = list(b), list(g)
        t = [-sum(B[i][j] * g[j] for j in range(n)) for i in range(n)]
        gradproj = sum(t[i] * g[i] for i in range(n))
        if gradproj < 0:
            steplength, accpoint = 1.0, False
            while True:
                count = 0
                for i in range(n):
                    b[i] = X[i] + steplength * t[i]
                    if reltest + X[i] == reltest + b[i]:
                        count += 1
                if count < n:
                    f = fn(b)
                    accpoint = math.isfinite(f) and f <= fmin + gradproj * steplength * acctol
                    if not accpoint:
                        steplength *= stepredn
                if count == n or accpoint:
                    break
            enough = abs(f - fmin) > reltol * (abs(fmin) + reltol)
            if not enough:
                count, fmin = n, f
            if count < n:
                fmin = f
                g = grad(b)
                gradcount += 1
                iters += 1
                t = [steplength * ti for ti in t]
                c = [g[i] - c[i] for i in range(n)]
                D1 = sum(t[i] * c[i] for i in range(n))
                if D1 > 0:
                    X = [sum(B[i][j] * c[j] for j in range(n)) for i in range(n)]
                    D2 = 1.0 + sum(X[i] * c[i] for i in range(n)) / D1
                    for i in range(n):
                        for j in range(n):
                            B[i][j] += (D2 * t[i] * t[j] - X[i] * t[j] - t[i] * X[j]) / D1
                else:
                    ilast = gradcount
            else:
                if ilast < gradcount:
                    count, ilast = 0, gradcount
        else:
            count = 0
            if ilast == gradcount:
                count = n
            else:
                ilast = gradcount
        if iters >= maxit:
            break
        if gradcount - ilast > 2 * n:
            ilast = gradcount
        if count == n and ilast == gradcount:
            break
    return b


CASES = [
    ("exp_aml_compare run 1", exp_aml(True)),
    ("exp_aml_compare run 2", exp_aml(False)),
    ("lognormal_interval_salinity", lognormal_salinity()),
    ("poisson_freq_insectsprays", poisson_insectsprays()),
    ("weibull_ph_lung", weibull_lung()),
]


def main():
    for name, (nll, start, bounds) in CASES:
        print(name)
        f, calls = counted(nll)
        x = vmmin(f, start)
        print("  vmmin     evals %5d  -loglik %.10f  at %s" % (calls[0], nll(np.array(x)), np.round(x, 6)))
        for method, kw in (("BFGS", {}), ("L-BFGS-B", {"bounds": bounds})):
            f, calls = counted(nll)
            r = optimize.minimize(f, start, method=method, jac="3-point", **kw)
            print("  %-9s evals %5d  -loglik %.10f  at %s" % (method, calls[0], r.fun, np.round(r.x, 6)))


if __name__ == "__main__":
    main()
