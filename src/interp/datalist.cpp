// The listings of the data reader on the report output: observations and
// statistics in groups of six variables, and the header lines.
#include <algorithm>
#include <string>

#include "base/settings.h"
#include "catalog/catalog.h"
#include "interp/datareader.h"
#include "interp/textfiles.h"
#include "lang/symbols/symtab.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

// Variables side by side in one block of the listing.
constexpr int32_t LIST_GROUP = 6;

// The statistics listed, in order (SUM and SUMSQ are not).
constexpr DSTATS_TYPE LISTED_STATS[] = {DMEAN, DVAR, DSTDEV, DMIN, DMAX};

void report(const std::string& line) { WRITELN_FILE(&FOUTFILE, line); }

std::string right_aligned(std::string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string cell(double x) { return "  " + REALSTRING(x, 10, 5); }

// A stored built-in string, or "" where none is visible (no program file).
std::string builtin_text(const char* name) {
  const SYM_ENTRY_TYPE* sym = FIND_SYM_P(name);
  return sym != nullptr && sym->STYPE == S_STRING ? GET_PS_VALUE(sym, 1) : "";
}

void list_group(const DATA_VARS_TYPE* d, size_t from, size_t to, int32_t nobs, bool obs,
                bool stats) {
  std::string line = "NAME ";
  for (size_t j = from; j < to; ++j)
    line += "  " + right_aligned(SYMNAME(d->NAME[j]).substr(0, 10), 10);
  report(line);
  if (obs) {
    for (int32_t i = 1; i <= nobs; ++i) {
      DATA_IDX = i;
      line = right_aligned(std::to_string(i), 5);
      for (size_t j = from; j < to; ++j) line += cell(GET_R_VALUE(d->NAME[j], i));
      report(line);
    }
    report("");
  }
  if (stats) {
    for (DSTATS_TYPE k : LISTED_STATS) {
      std::string label = std::string(DSTATS_STR[k]).substr(0, 5);
      line = label + std::string(5 - label.size(), ' ');
      for (size_t j = from; j < to; ++j) line += cell(GET_R_VALUE(d->STATS[j][k], 1));
      report(line);
    }
    report("");
  }
  report("");
  FLUSH_FILE(&FOUTFILE);
}

}  // namespace

void DO_PRINT_OBS(int32_t nvars, int32_t nobs) {
  bool obs = GET_INTERNAL_B("PRINT_OBS");
  bool stats = GET_INTERNAL_B("PRINT_DATA_STATS");
  if (!obs && !stats) return;
  const DATA_VARS_TYPE* d = CUR_VARS;
  report("");
  size_t n = static_cast<size_t>(nvars);
  for (size_t from = 0; from < n; from += LIST_GROUP)
    list_group(d, from, std::min(n, from + LIST_GROUP), nobs, obs, stats);
}

void PRINT_STUFF() {
  const DATA_VARS_TYPE* d = CUR_VARS;
  if (GET_INTERNAL_B("PRINT_BASIC")) {
    report("");
    report(builtin_text("TITLE"));
    report("Program file: " + builtin_text("TAVFILE"));
    report("Input data file name: " + builtin_text("DATAFILENAME"));
    report("    " + std::to_string(N_VARS) + " variables read.");
  }
  if (GET_INTERNAL_B("PRINT_FIELDS"))
    for (size_t j = 0; j < d->NAME.size(); ++j)
      report("    " + SYMNAME(d->NAME[j]) + " in field " + std::to_string(d->IN_FIELD[j]) +
             " of line " + std::to_string(d->ON_LINE[j]));
}

}  // namespace tav
