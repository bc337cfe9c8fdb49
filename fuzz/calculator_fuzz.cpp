// Fuzz target: the calculator -- scanner, expression parser and evaluators --
// on an expression list as "tav -i" reads one that does not begin with TAV:
// each expression is parsed, evaluated and printed.  Inputs naming what
// reaches outside the process (programs, forks, standard input, files) or
// what runs as long as its arguments ask (the numerical operators' point
// and iteration counts, statements embedded in expressions) are skipped, and
// so is THOMAS, whose distribution function sums masses that are sums
// themselves: its time grows with the square of the mean (a mean of a
// million takes hours), which is known and left to that law.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "driver/program.h"
#include "fuzz_support.h"
#include "lang/scanner.h"

namespace {

const std::vector<const char*> SKIPPED = {
    "EXEC",      "FORK",       "WAITPID",   "EOF",     "EOLN",      "INCLUDE",
    "FINDFIRST", "FINDNEXT",   "PREASSIGN", "POSTASSIGN", "SUMMATION", "PRODUCT",
    "INTEGRATE", "FINDMIN",    "FINDZERO",  "DERIVATIVE", "THOMAS",
};

constexpr size_t MAX_INPUT = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tav::fuzz::START_ONCE();
  std::string text = tav::fuzz::TEXT_OF(data, size, MAX_INPUT);
  if (tav::fuzz::NAMES_ANY(text, SKIPPED)) return 0;
  tav::fuzz::INPUT_SCOPE scope;
  tav::fuzz::RUN_TO_STOP([&text] {
    tav::PUSHPARSETEXT("calc", text);
    tav::GETEXPRESSIONS();
  });
  return 0;
}
