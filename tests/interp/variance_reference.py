#!/usr/bin/env python3
"""Reference variances for the large-mean cases of tests/interp/dataprocs_test.cpp
and tests/interp/datareader_test.cpp, from numpy (Debian: python3-numpy):

  unweighted:  numpy.var(x, ddof=1)
  weighted:    numpy.cov(x, fweights=w), i.e. sum w (x - m)^2 / (sum w - 1)

and in exact rational arithmetic (fractions), which the tests pin.  Near
1e15 numpy's own plain two-pass sum is off by about 3e-4 relative (its mean
is rounded by 0.16 and every deviation carries that), so the script prints
both.  The values are exact binary fractions, so every program sees the
same data:

  near 1e9:   x_i = 1e9 + ((37 i) mod 50) / 4 + (i mod 3) / 8,  w_i = 1 + (i mod 4)
  near 1e15:  x_i = 1e15 + ((7 i) mod 50) / 2,                  w_i = 1 + (i mod 3)
  for i = 1 .. 50.  Run: /usr/bin/python3 variance_reference.py
"""
from fractions import Fraction

import numpy

def exact_var(x, w):
    W = sum(Fraction(v) for v in w)
    m = sum(Fraction(a) * Fraction(b) for a, b in zip(x, w)) / W
    return sum(Fraction(b) * (Fraction(a) - m) ** 2 for a, b in zip(x, w)) / (W - 1)

cases = {
    "near 1e9": ([1e9 + ((37 * i) % 50) / 4 + (i % 3) / 8 for i in range(1, 51)],
                 [1 + (i % 4) for i in range(1, 51)]),
    "near 1e15": ([1e15 + ((7 * i) % 50) / 2 for i in range(1, 51)],
                  [1 + (i % 3) for i in range(1, 51)]),
}
for name, (x, w) in cases.items():
    xs = numpy.array(x)
    unweighted = numpy.var(xs, ddof=1)
    weighted = numpy.cov(xs, fweights=numpy.array(w))
    exact_u = exact_var(x, [1] * len(x))
    exact_w = exact_var(x, w)
    print("%s: numpy var %r, weighted var %r" % (name, float(unweighted), float(weighted)))
    print("%s: exact var %r (%s), weighted var %r (%s)"
          % (name, float(exact_u), exact_u, float(exact_w), exact_w))
