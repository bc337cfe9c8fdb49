#!/usr/bin/env python3
"""Independent reference values for the integral table of
tests/interp/numops_test.cpp (IntegralTableUnderEveryMethod,
AdaptiveQuadratureWarnsOfItsFailedSubintervals).

For every row: the exact integral (a closed form where one exists, otherwise
mpmath.quad at 40 digits with the awkward points as breakpoints), and the
sums of the two fixed rules with 100 points (the closed rule's end weights
17/48, 59/48, 43/48, 49/48, the open rule's 109/48, -5/48, 63/48, 49/48,
every other weight 1, times h = (b - a)/(n - 1)), taken at the abscissae a
double-precision program computes (a + (i - 1) h in doubles) and summed in
40-digit arithmetic.  A point where the body is infinite makes the closed
rule's sum infinite ("inf").
Last column: what the adaptive Newton-Cotes routine QUANC8 returns with both
tolerances 1e-8, from a port of the published Fortran (Forsythe, Malcolm and
Moler) run in doubles, with its failure flag and evaluation count.
Needs mpmath (Debian: python3-mpmath); run it to print the table rows.
"""
import math

from mpmath import mp, mpf
import mpmath


mp.dps = 40


def quanc8(fun, a, b, abserr, relerr):
    levmin, levmax, levout, nomax = 1, 30, 6, 5000
    nofin = nomax - 8*(levmax-levout+2**(levout+1))
    w0, w1, w2, w3, w4 = 3956/14175, 23552/14175, -3712/14175, 41984/14175, -18160/14175
    area = cor11 = flag = result = errest = 0.0
    nofun = 0
    if a == b: return 0, 0, 0, 0
    lev = 0; nim = 1; x0 = a
    x = [0.0]*17; f = [0.0]*17
    qright = [0.0]*32; fsave = [[0.0]*31 for _ in range(9)]; xsave = [[0.0]*31 for _ in range(9)]
    x[16] = b; qprev = 0.0; f0 = fun(x0); stone = (b-a)/16
    x[8] = (x0+x[16])/2; x[4] = (x0+x[8])/2; x[12] = (x[8]+x[16])/2
    x[2] = (x0+x[4])/2; x[6] = (x[4]+x[8])/2; x[10] = (x[8]+x[12])/2; x[14] = (x[12]+x[16])/2
    for j in range(2, 17, 2): f[j] = fun(x[j])
    nofun = 9
    while True:
        x[1] = (x0+x[2])/2; f[1] = fun(x[1])
        for j in range(3, 16, 2):
            x[j] = (x[j-1]+x[j+1])/2; f[j] = fun(x[j])
        nofun += 8
        step = (x[16]-x0)/16
        qleft = (w0*(f0+f[8]) + w1*(f[1]+f[7]) + w2*(f[2]+f[6]) + w3*(f[3]+f[5]) + w4*f[4])*step
        qright[lev+1] = (w0*(f[8]+f[16]) + w1*(f[9]+f[15]) + w2*(f[10]+f[14])
                         + w3*(f[11]+f[13]) + w4*f[12])*step
        qnow = qleft + qright[lev+1]; qdiff = qnow - qprev; area += qdiff
        esterr = abs(qdiff)/1023; tolerr = max(abserr, relerr*abs(area))*(step/stone)
        go50 = False
        if lev < levmin: go50 = True
        elif lev >= levmax: flag += 1
        elif nofun > nofin:
            nofin = 2*nofin; levmax = levout; flag += (b-x0)/(b-a)
        elif esterr <= tolerr: pass
        else: go50 = True
        if go50:
            nim *= 2; lev += 1
            for i in range(1, 9):
                fsave[i][lev] = f[i+8]; xsave[i][lev] = x[i+8]
            qprev = qleft
            for i in range(1, 9):
                j = -i
                f[2*j+18] = f[j+9]; x[2*j+18] = x[j+9]
            continue
        result += qnow; errest += esterr; cor11 += qdiff/1023
        while nim % 2 != 0:
            nim //= 2; lev -= 1
        nim += 1
        if lev <= 0: break
        qprev = qright[lev]; x0 = x[16]; f0 = f[16]
        for i in range(1, 9):
            f[2*i] = fsave[i][lev]; x[2*i] = xsave[i][lev]
    result += cor11
    return result, errest, nofun, flag

pi = mp.pi

def normal_second_moment(x):
    return x**2 * mpmath.exp(-x**2 / 2) / mpmath.sqrt(2 * pi)

# name, a, b, body, exact, breakpoints for quad (None: closed form given)
ROWS = [
    ("x^2", 0, 1, lambda x: x**2, mpf(1) / 3),
    ("EXP(x)", 0, 1, lambda x: mpmath.exp(x), mpmath.e - 1),
    ("1/(1 + x^2)", 0, 1, lambda x: 1 / (1 + x**2), pi / 4),
    ("SIN(x)", 0, "PI", lambda x: mpmath.sin(x), mpf(2)),
    ("1/x", 2, 1, lambda x: 1 / x, -mpmath.log(2)),
    ("COS(x)*EXP(x)", 0, 2, lambda x: mpmath.cos(x) * mpmath.exp(x),
     (mpmath.exp(2) * (mpmath.sin(2) + mpmath.cos(2)) - 1) / 2),
    ("x^2*(1 - x^2)", -1, 1, lambda x: x**2 * (1 - x**2), mpf(4) / 15),
    ("x^2*EXP(-(x^2)/2)/SQRT(2*PI)", -10, 10, normal_second_moment,
     mpmath.erf(10 / mpmath.sqrt(2)) - 20 * mpmath.npdf(10)),
    ("SIN(8*PI*x)^2", 0, 1, lambda x: mpmath.sin(8 * pi * x)**2, mpf(1) / 2),
    ("(x*(x - 0.25)*(x - 0.5)*(x - 0.75)*(x - 1))^2", 0, 1,
     lambda x: (x * (x - mpf(1) / 4) * (x - mpf(1) / 2) * (x - mpf(3) / 4) * (x - 1))**2,
     None),
    ("x^3", -1, 1, lambda x: x**3, mpf(0)),
    ("1/(0.0001 + (x - 0.3)^2)", 0, 1, lambda x: 1 / (mpf("0.0001") + (x - mpf("0.3"))**2),
     100 * (mpmath.atan(70) + mpmath.atan(30))),
    ("EXP(-(((x - 0.37)/0.001)^2)/2)", 0, 1,
     lambda x: mpmath.exp(-((x - mpf("0.37")) / mpf("0.001"))**2 / 2),
     mpf("0.001") * mpmath.sqrt(2 * pi) * (mpmath.ncdf(630) - mpmath.ncdf(-370))),
    ("1/COSH(50*(x - 0.6))^2", 0, 1, lambda x: 1 / mpmath.cosh(50 * (x - mpf("0.6")))**2,
     (mpmath.tanh(20) + mpmath.tanh(30)) / 50),
    ("COS(50*x)", 0, 1, lambda x: mpmath.cos(50 * x), mpmath.sin(50) / 50),
    ("x*SIN(40*x)", 0, "PI", lambda x: x * mpmath.sin(40 * x), -pi / 40),
    ("COS(20*SIN(x))", 0, "PI", lambda x: mpmath.cos(20 * mpmath.sin(x)),
     pi * mpmath.besselj(0, 20)),
    ("1/SQRT(x)", 0, 1, lambda x: 1 / mpmath.sqrt(x), mpf(2)),
    ("x^(-0.75)", 0, 1, lambda x: x**mpf("-0.75"), mpf(4)),
    ("LN(x)", 0, 1, lambda x: mpmath.log(x), mpf(-1)),
    ("SQRT(x)", 0, 1, lambda x: mpmath.sqrt(x), mpf(2) / 3),
    ("SQRT(1 - x^2)", -1, 1, lambda x: mpmath.sqrt(1 - x**2), pi / 2),
    ("IF x < 1/3 THEN 0.0 ELSE 1.0 END", 0, 1, lambda x: mpf(0) if x < mpf(1) / 3 else mpf(1),
     mpf(2) / 3),
    ("ABS(x - 0.3)", 0, 1, lambda x: abs(x - mpf("0.3")), mpf("0.29")),
    ("TRUNC(3*x)", 0, 1, lambda x: mpmath.floor(3 * x), mpf(1)),
]

def limit(v):
    return float(mpmath.pi) if v == "PI" else float(v)

def fixed_rule(f, a, b, n, closed):
    h = (b - a) / (n - 1)
    total = mpf(0)
    for i in range(1, n + 1):
        if not closed and (i == 1 or i == n):
            continue
        if closed:
            w = (mpf(17) / 48 if i in (1, n) else mpf(59) / 48 if i in (2, n - 1) else
                 mpf(43) / 48 if i in (3, n - 2) else mpf(49) / 48 if i in (4, n - 3) else 1)
        else:
            w = (mpf(109) / 48 if i in (2, n - 1) else mpf(-5) / 48 if i in (3, n - 2) else
                 mpf(63) / 48 if i in (4, n - 3) else mpf(49) / 48 if i in (5, n - 4) else 1)
        x = a + (i - 1) * h  # in doubles, as the program computes it
        try:
            fx = f(mpf(x))
        except ZeroDivisionError:
            return "inf"
        if mpmath.isinf(fx):
            return "inf"
        total += w * fx
    return total * mpf(h)

for name, a, b, f, exact in ROWS:
    fa, fb = limit(a), limit(b)
    if exact is None:
        exact = mpmath.quad(f, [fa, fb])
    closed = fixed_rule(f, fa, fb, 100, True)
    opened = fixed_rule(f, fa, fb, 100, False)
    fmt = lambda v: '"inf"' if v == "inf" else mpmath.nstr(v, 17)
    def in_doubles(x):
        try:
            v = f(mpf(x))
            return float(v) if not mpmath.isinf(v) else math.inf
        except ZeroDivisionError:
            return math.inf
    q8 = quanc8(in_doubles, fa, fb, 1e-8, 1e-8)
    print('{"%s", %s, %s, %s, %s, %s}, QUANC8 %r' % (name, a, b, mpmath.nstr(exact, 17),
                                                     fmt(closed), fmt(opened), q8))

# The program's own infinity at x = 0 (e^709.0895657128241) instead of an IEEE one.
NUMERIC_INFINITY = math.exp(709.0895657128241)
print("QUANC8 x^(-0.75), end value %r:" % NUMERIC_INFINITY,
      quanc8(lambda x: NUMERIC_INFINITY if x == 0 else x**-0.75, 0.0, 1.0, 1e-8, 1e-8))
