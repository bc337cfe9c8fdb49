// The shuffled three-generator uniform random numbers with the published
// constants.  Products are formed in 64 bits so that no step overflows.
#include "numlib/random.h"

#include <cmath>
#include <cstring>

#include "numlib/mathrules.h"
#include "numlib/numtext.h"
#include "platform/os.h"

namespace tav {

int32_t IDUM = 0;
int32_t GLIX1 = 0;
int32_t GLIX2 = 0;
int32_t GLIX3 = 0;
double RAND_TABLE[RAND_TABLE_SIZE + 1] = {};

namespace {

constexpr int64_t M1 = 259200, IA1 = 7141, IC1 = 54773;
constexpr int64_t M2 = 134456, IA2 = 8121, IC2 = 28411;
constexpr int64_t M3 = 243000, IA3 = 4561, IC3 = 51349;
// Close to, but not exactly, 1/M1 and 1/M2: the largest draw slightly
// exceeds 1.
constexpr double RM1 = 3.8580247e-06;
constexpr double RM2 = 7.4373773e-06;

int32_t step(int64_t state, int64_t multiplier, int64_t increment, int64_t modulus) {
  return static_cast<int32_t>((multiplier * state + increment) % modulus);
}

double table_value() { return (GLIX1 + GLIX2 * RM2) * RM1; }

void fill_table() {
  for (int j = 1; j <= RAND_TABLE_SIZE; ++j) {
    GLIX1 = step(GLIX1, IA1, IC1, M1);
    GLIX2 = step(GLIX2, IA2, IC2, M2);
    RAND_TABLE[j] = table_value();
  }
  IDUM = 1;
}

void rebuild_state() {
  GLIX1 = static_cast<int32_t>((IC1 - int64_t{IDUM}) % M1);
  GLIX1 = step(GLIX1, IA1, IC1, M1);
  GLIX2 = static_cast<int32_t>(GLIX1 % M2);
  GLIX1 = step(GLIX1, IA1, IC1, M1);
  GLIX3 = static_cast<int32_t>(GLIX1 % M3);
  fill_table();
}

// One step of the SplitMix64 sequence (Steele, Lea and Flood 2014): a
// bijective mixer whose every output bit depends on every input bit.
uint64_t mix(uint64_t h, uint64_t word) {
  uint64_t z = h + word + 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

void SEED(int32_t n) {
  if (n < 1) MATHERROR("Bad random seed: " + INT2STR(n, 1));
  IDUM = -n;
}

double RAND() {
  if (IDUM < 0) rebuild_state();
  GLIX1 = step(GLIX1, IA1, IC1, M1);
  GLIX2 = step(GLIX2, IA2, IC2, M2);
  GLIX3 = step(GLIX3, IA3, IC3, M3);
  int64_t j = 1 + (RAND_TABLE_SIZE * int64_t{GLIX3}) / M3;
  double result = RAND_TABLE[j];
  RAND_TABLE[j] = table_value();
  return result;
}

double RRAND(double a, double b) { return a + (b - a) * RAND(); }

// The span is formed in double so that the full 32-bit range works; a draw
// a hair above 1 would otherwise give b + 1.
int32_t IRAND(int32_t a, int32_t b) {
  double span = static_cast<double>(b) - static_cast<double>(a) + 1;
  double value = std::floor(RAND() * span + a);
  if (a <= b && value > b) value = b;
  return static_cast<int32_t>(value);
}

RANDOM_STATE SAVE_RANDOM_STATE() {
  RANDOM_STATE state{IDUM, GLIX1, GLIX2, GLIX3, {}};
  std::memcpy(state.TABLE, RAND_TABLE, sizeof RAND_TABLE);
  return state;
}

void RESTORE_RANDOM_STATE(const RANDOM_STATE& state) {
  IDUM = state.IDUM;
  GLIX1 = state.GLIX1;
  GLIX2 = state.GLIX2;
  GLIX3 = state.GLIX3;
  std::memcpy(RAND_TABLE, state.TABLE, sizeof RAND_TABLE);
}

void DERIVE_RANDOM_STATE(uint64_t key) {
  if (IDUM < 0) rebuild_state();
  uint64_t h = mix(0, key);
  for (int32_t word : {IDUM, GLIX1, GLIX2, GLIX3}) h = mix(h, static_cast<uint32_t>(word));
  for (int j = 1; j <= RAND_TABLE_SIZE; ++j) {
    uint64_t bits;
    std::memcpy(&bits, &RAND_TABLE[j], sizeof bits);
    h = mix(h, bits);
  }
  h = mix(h, key);
  // M1 * M2 * M3 < 2^63: one mixed word chooses all three states.
  GLIX1 = static_cast<int32_t>(h % M1);
  h /= M1;
  GLIX2 = static_cast<int32_t>(h % M2);
  h /= M2;
  GLIX3 = static_cast<int32_t>(h % M3);
  fill_table();
}

int32_t CLOCKSEED() {
  CLOCK_READING now = READ_CLOCK();
  return now.HOUR + now.MINUTE + now.SECOND + now.HUNDREDTHS;
}

}  // namespace tav
