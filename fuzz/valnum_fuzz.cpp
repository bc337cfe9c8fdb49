// Fuzz target: the literal reader (VALNUM) with the report "tav -pn" makes of
// what it read, so the number-to-text forms of the integer, real and complex
// values it returns are exercised too.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/limits.h"
#include "driver/commandline.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tav::fuzz::START_ONCE();
  // A literal is one scanner token: longer texts only repeat the same paths.
  std::string text = tav::fuzz::TEXT_OF(data, size, 4 * tav::MAX_STRING_LEN);
  tav::fuzz::RUN_TO_STOP([&text] { tav::NUMBER_REPORT(text); });
  return 0;
}
