// Pieces shared by the intrinsic-function dispatchers: random seeding, the
// model-parameter test, integer conversion of reals, string comparison and
// the output of PUT.
// State: LASTSEED, the seed last applied to the generator.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/fatal.h"
#include "base/settings.h"
#include "interp/ifn.h"
#include "interp/model_hooks.h"
#include "numlib/numtext.h"
#include "numlib/random.h"

namespace tav {

namespace {

int32_t LASTSEED = 0;  // the seed last applied; 0 until a draw applies one

// The largest magnitude a rounded or truncated value may have: -2^31 is
// refused as well.
constexpr double LARGEST_CONVERTIBLE = 2147483647.0;

int32_t CHECKED_CONVERSION(double x, double converted, const char* keyword) {
  if (!(std::fabs(converted) <= LARGEST_CONVERTIBLE))
    FATALERROR(E_RUN, std::string("calling ") + keyword + "(" + REALSTRING(x, 16, 12) +
                          "): out of range of integer");
  return static_cast<int32_t>(converted);
}

}  // namespace

void CHECKSEED() {
  if (RANDOMSEED == LASTSEED) return;
  LASTSEED = RANDOMSEED;
  SEED(RANDOMSEED);
}

void SEED_PIECE(uint64_t key) {
  // A bad pending seed is left for the piece's first draw to refuse.
  if (RANDOMSEED != LASTSEED && RANDOMSEED >= 1) CHECKSEED();
  if (LASTSEED < 1) return;
  DERIVE_RANDOM_STATE(key);
}

SEEDED_RANDOMS SAVE_SEEDED_RANDOMS() { return {SAVE_RANDOM_STATE(), LASTSEED}; }

void RESTORE_SEEDED_RANDOMS(const SEEDED_RANDOMS& saved) {
  RESTORE_RANDOM_STATE(saved.GENERATOR);
  LASTSEED = saved.LAST_SEED;
}

// A parameter of the model being run that the run fits.
bool ISFREEPARAM(const FUNC_REC* node) {
  if (CURM == nullptr || node->V == nullptr) return false;
  for (const MODEL_PARAM_TYPE* param : CURM->PARAMS)
    if (param->P == node->V) return param->CLASS == PARAM_FREE;
  return false;
}

int32_t ROUND_TO_INT(double x) { return CHECKED_CONVERSION(x, std::nearbyint(x), "ROUND"); }

int32_t TRUNC_TO_INT(double x) { return CHECKED_CONVERSION(x, std::trunc(x), "TRUNC"); }

int32_t INTEGER_ARG(const FUNC_REC* node) {
  if (node->FTYPE == S_INTEGER) return IFUNC(node);
  return TRUNC_TO_INT(RFUNC(node));
}

int32_t COMPARE_STRINGS(std::string_view a, std::string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  int c = n > 0 ? std::memcmp(a.data(), b.data(), n) : 0;  // unsigned bytes
  if (c != 0) return c < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void PUT_TEXT(const std::string& text) {
  std::fputc(' ', stdout);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace tav
