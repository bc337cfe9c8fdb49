// The uniform pseudo-random generator of the whole system: three linear
// congruential generators feeding a 97-slot shuffle table, so the same seed
// gives the same sequence on every machine.
// Calls: numlib/mathrules (MATHERROR), numlib/numtext (INT2STR),
// platform/os (READ_CLOCK).
// State: the generator state below, zero at start-up and global to the
// process (each process of a parallel run has its own).  The language's
// RANDOMSEED setting and the check that applies it before a draw live with
// the settings and the intrinsic functions.
#pragma once

#include <cstdint>

namespace tav {

constexpr int RAND_TABLE_SIZE = 97;

extern int32_t IDUM;   // negative: the next draw rebuilds the state from -IDUM
extern int32_t GLIX1;  // state of the first congruential generator
extern int32_t GLIX2;  // state of the second
extern int32_t GLIX3;  // state of the third, which picks the table slot
extern double RAND_TABLE[RAND_TABLE_SIZE + 1];  // shuffle table, slots 1..97

// Prepares the generator for seed n (n >= 1, otherwise a "math" error); the
// state is rebuilt from n alone at the next draw.
void SEED(int32_t n);
// The next uniform draw, in [0, 1.0000000022113151].
double RAND();
double RRAND(double a, double b);
// A whole number from a to b; never above b.
int32_t IRAND(int32_t a, int32_t b);
// Hour + minute + second + hundredths of the local time (0..240).
int32_t CLOCKSEED();

// The whole state of the generator, to be put back later.
struct RANDOM_STATE {
  int32_t IDUM, GLIX1, GLIX2, GLIX3;
  double TABLE[RAND_TABLE_SIZE + 1];
};
RANDOM_STATE SAVE_RANDOM_STATE();
void RESTORE_RANDOM_STATE(const RANDOM_STATE& state);
// Replaces the state by one derived from the current state (a seed not yet
// applied is applied first) and key with a fixed mixing function: the same
// state and key give the same draws on every machine, different keys
// different draws.  The three generators' states are set directly, so the
// derived streams are not limited to the 259,200 streams a seed can start.
void DERIVE_RANDOM_STATE(uint64_t key);

}  // namespace tav
