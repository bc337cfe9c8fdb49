#!/usr/bin/env python3
"""Independent reference values for tests/interp/dataprocs_test.cpp and the
end-to-end cases under tests/e2e/dataprocs.

The generator is rendered straight from its recurrence (three congruential
generators feeding a 97-slot shuffle table), IRAND(a, b) as
floor(u * (b - a + 1) + a) kept at most b, and the resampling procedures the
plain way: BOOTSTRAP counts every unit separately, DRAWDOWN walks the
observations for every draw.  The heap sort is the classic one, moving a hole.
Run it to print the values the tests expect.
"""
import math

M1, IA1, IC1 = 259200, 7141, 54773
M2, IA2, IC2 = 134456, 8121, 28411
M3, IA3, IC3 = 243000, 4561, 51349
RM1, RM2 = 3.8580247e-06, 7.4373773e-06


class Generator:
    def __init__(self, seed):
        self.idum = -seed
        self.table = [0.0] * 98

    def rand(self):
        if self.idum < 0:
            self.g1 = (IC1 - self.idum) % M1
            self.g1 = (IA1 * self.g1 + IC1) % M1
            self.g2 = self.g1 % M2
            self.g1 = (IA1 * self.g1 + IC1) % M1
            self.g3 = self.g1 % M3
            for j in range(1, 98):
                self.g1 = (IA1 * self.g1 + IC1) % M1
                self.g2 = (IA2 * self.g2 + IC2) % M2
                self.table[j] = (self.g1 + self.g2 * RM2) * RM1
            self.idum = 1
        self.g1 = (IA1 * self.g1 + IC1) % M1
        self.g2 = (IA2 * self.g2 + IC2) % M2
        self.g3 = (IA3 * self.g3 + IC3) % M3
        j = 1 + (97 * self.g3) // M3
        result = self.table[j]
        self.table[j] = (self.g1 + self.g2 * RM2) * RM1
        return result

    def irand(self, a, b):
        return min(math.floor(self.rand() * (b - a + 1) + a), b)


def bootstrap(freq, seed):
    g = Generator(seed)
    units = [round(x) for x in freq]  # halves to even
    total = sum(units)
    counts = [0] * (total + 1)
    for _ in range(total):
        counts[g.irand(1, total)] += 1
    out, unit = [0] * len(freq), 1
    for i, k in enumerate(units):
        for _ in range(max(k, 0)):
            if unit <= total:
                out[i] += counts[unit]
            unit += 1
    return out


def drawdown(freq, k, seed):
    g = Generator(seed)
    f = list(freq)
    total = sum(round(x) for x in f)
    for _ in range(k):
        r, running = g.irand(1, total), 0
        for i in range(len(f)):
            running += max(round(f[i]), 0)
            if running >= r:
                f[i] = round(f[i]) - 1
                total -= 1
                break
    return f


def heapsort_order(keys):
    """Element numbers in sorted order, as the hole-moving heap sort leaves them."""
    n = len(keys)
    a = list(range(1, n + 1))
    key = lambda e: keys[e - 1]
    if n < 2:
        return a
    l, ir = n // 2 + 1, n
    while True:
        if l > 1:
            l -= 1
            t = a[l - 1]
        else:
            t = a[ir - 1]
            a[ir - 1] = a[0]
            ir -= 1
            if ir == 1:
                a[0] = t
                return a
        i, j = l, l + l
        while j <= ir:
            if j < ir and key(a[j - 1]) < key(a[j]):
                j += 1
            if key(t) < key(a[j - 1]):
                a[i - 1] = a[j - 1]
                i, j = j, j + j
            else:
                j = ir + 1
        a[i - 1] = t


if __name__ == "__main__":
    print("bootstrap ones, seed 12345:", bootstrap([1] * 5, 12345))
    print("bootstrap mixed, seed 7:", bootstrap([2, 0, 3, 1.5, -1], 7))
    print("bootstrap halves, seed 99:", bootstrap([2.5, 0.4, 3], 99))
    print("drawdown 6, seed 2024:", drawdown([3, 1, 4, 1, 5], 6, 2024))
    print("drawdown 4, seed 31:", drawdown([2.5, 0.5, 3.7, -1, 2], 4, 31))
    print("drawdown all, seed 11:", drawdown([2, 0, 1], 3, 11))
    print("heap order 1 1 1:", heapsort_order([1, 1, 1]))
    print("heap order 5 5 1 5:", heapsort_order([5, 5, 1, 5]))
    print("bootstrap without a data space, seed 17:", bootstrap([1, 1, 1], 17))
    print("e2e bootstrap, seed 4321:", bootstrap([1, 2, 0, 3, 1, 1], 4321))
    print("e2e drawdown 5, seed 99:", drawdown([1, 2, 0, 3, 1, 1], 5, 99))
