#!/usr/bin/env python3
"""Derivation of the Simpson (method 0) and Romberg (method 4) lines of
"expected", in double precision as the rules are described:

Simpson: stage j of the trapezoid rule (stage 1 the two ends, stage j >= 2
adds 2^(j-2) midpoints), s_j = (4 t_j - t_(j-1)) / 3 with t_0 = -1e30,
converged at the first stage j >= 5 with |s_j - s_(j-1)| <= tol |s_j|.
Romberg: T[0,k] from 2^k + 1 points (every interior point afresh), the
usual extrapolation, converged at the first k >= 4 (17 points) with
|T[k,0] - T[k-1,0]| <= tol |T[k,0]|; the trace shows that change.
tol = 1e-8.  Run: python3 derive.py
"""
import math

TOL = 1e-8


def simpson(f, a, b):
    os_, ost, s_stage, s = -1e30, -1e30, 0.0, 0.0
    for j in range(1, 21):
        if j == 1:
            s_stage = (b - a) * (f(a) + f(b)) / 2
        else:
            m = 1 << (j - 2)
            h = (b - a) / m
            u = a + h / 2
            total = 0.0
            for _ in range(m):
                total += f(u)
                u += h
            s_stage = (s_stage + (b - a) * total / m) / 2
        s = (4 * s_stage - ost) / 3
        if j >= 5 and abs(s - os_) <= TOL * max(abs(s), 1e-300):
            return s, j
        os_, ost = s, s_stage
    return s, None


def romberg(f, a, b):
    T = {}
    r = (f(a) + f(b)) / 2
    step = b - a
    T[0, 0] = r * step
    k = 0
    while True:
        k += 1
        step /= 2
        s = r
        for j in range(1, (1 << k)):
            s += f(a + j * step)
        T[0, k] = s * step
        m = 1.0
        for j in range(1, k + 1):
            m *= 4
            T[j, k - j] = (m * T[j - 1, k - j + 1] - T[j - 1, k - j]) / (m - 1)
        prec = abs(T[k, 0] - T[k - 1, 0])
        if k >= 4 and prec <= TOL * max(abs(T[k, 0]), 1e-300):
            return T[k, 0], prec, k


for name, f, exact in (("x^2", lambda x: x * x, 1 / 3), ("EXP(x)", math.exp, math.e - 1)):
    s, j = simpson(f, 0.0, 1.0)
    print("Simpson %s: %.8f its= %d, minus exact %.4E" % (name, s, j, s - exact))
    v, prec, k = romberg(f, 0.0, 1.0)
    print("Romberg %s: %.10f Prec obtained: %.14E its= %d, minus exact %.4E"
          % (name, v, prec, k, v - exact))
