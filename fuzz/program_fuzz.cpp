// Fuzz target: whole programs, parsed only as "tav -p" parses them: blocks,
// declarations, routines, every statement, MODEL, RUN and DATA descriptions,
// expression lists.  Array bounds and FIELD and LINE numbers are still
// evaluated while parsing, but only where the evaluation changes nothing
// (variables, conditionals, pure operators); any other bound counts as 1,
// since a user function called there could run any statement, without end.
// INCLUDE is skipped: it opens files by name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/settings.h"
#include "driver/program.h"
#include "fuzz_support.h"
#include "interp/eval.h"
#include "lang/parse_hooks.h"
#include "lang/scanner.h"

namespace {

int32_t PURE_INTEGER_NOW(const tav::FUNC_REC* e) {
  return tav::CHANGES_NOTHING(e) ? tav::IFUNC(e) : 1;
}

constexpr size_t MAX_INPUT = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tav::fuzz::START_ONCE();
  std::string text = tav::fuzz::TEXT_OF(data, size, MAX_INPUT);
  if (tav::fuzz::NAMES_ANY(text, {"INCLUDE"})) return 0;
  tav::PARSE_HOOKS.INTEGER_NOW = PURE_INTEGER_NOW;
  tav::fuzz::INPUT_SCOPE scope;
  tav::PARSE_ONLY = true;
  tav::fuzz::RUN_TO_STOP([&text] {
    tav::PUSHPARSETEXT("fuzz.tav", text);
    tav::RUN_SOURCE();
  });
  return 0;
}
