// The result file of a PMODEL run done in a child: written by the child from
// its result variables, checked and taken over by the parent (see
// parallel_runs.h).
#include "model/parallel_runs.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "base/settings.h"
#include "interp/model_hooks.h"
#include "lang/run_results.h"
#include "lang/symbols/symtab.h"
#include "model/results_file.h"
#include "model/rundriver.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

// The last item: the run's records for the results file, counted, one per
// line (none when RESULTS_FILE is empty).
constexpr const char* RECORDS_ITEM = "RESULTS_FILE";

// One result in the file: its name on a line, then its values, one per line:
// one value, or the ORDER * ORDER elements of a matrix.
struct RESULT_ITEM {
  std::string NAME;
  SYM_TYPE TYPE;
  size_t COUNT;
  size_t ORDER = 0;
};

// What run run of model model writes, in order, for the free parameters
// names.
std::vector<RESULT_ITEM> RESULT_LAYOUT(const std::vector<std::string>& names, int32_t model,
                                       int32_t run) {
  const std::string S = RUN_SUFFIX(model, run);
  std::vector<RESULT_ITEM> items;
  for (const std::string& p : names)
    for (const char* suffix : PARAM_RESULT_SUFFIX) items.push_back({p + suffix + S, S_REAL_, 1});
  items.push_back({VCV_RESULT + S, S_REAL_, names.size() * names.size(), names.size()});
  for (const RUN_RESULT_ROW& r : RUN_RESULT_INFO) items.push_back({r.NAME + S, r.TYPE, 1});
  return items;
}

// The k-th value (from 0) of an item: the matrix is written row by row,
// while its storage has the first subscript varying fastest.
int32_t STORAGE_INDEX(const RESULT_ITEM& item, size_t k) {
  if (item.ORDER == 0) return 1;
  size_t row = k / item.ORDER, column = k % item.ORDER;
  return static_cast<int32_t>(column * item.ORDER + row + 1);
}

// A value of a variable the child does not have still takes its line, so
// that the file keeps its layout; the parent, lacking that variable too,
// assigns it nowhere.
std::string VALUE_TEXT(const SYM_ENTRY_TYPE* v, const RESULT_ITEM& item, size_t k) {
  int32_t i = STORAGE_INDEX(item, k);
  switch (item.TYPE) {
    case S_INTEGER: return std::to_string(v != nullptr ? GET_I_VALUE(v, i) : 0);
    case S_BOOL: return v != nullptr && GET_B_VALUE(v, i) ? "1" : "0";
    default:
      return EXACTREALSTRING(v != nullptr ? GET_R_VALUE(v, i)
                                          : std::numeric_limits<double>::quiet_NaN());
  }
}

bool READ_INTEGER(std::string_view text, int32_t& n) {
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, n);
  return ec == std::errc() && stop == end;
}

bool READ_VALUE(std::string_view text, SYM_TYPE type, double& x) {
  int32_t n = 0;
  switch (type) {
    case S_INTEGER:
      if (!READ_INTEGER(text, n)) return false;
      x = n;
      return true;
    case S_BOOL:
      if (text != "0" && text != "1") return false;
      x = text == "1";
      return true;
    default: return READ_EXACT_REAL(text, x);
  }
}

void STORE_VALUES(const RESULT_ITEM& item, const std::vector<double>& values) {
  SYM_ENTRY_TYPE* v = RESULT_TARGET(item.NAME, item.TYPE, item.COUNT);
  if (v == nullptr) return;
  for (size_t k = 0; k < item.COUNT; ++k) {
    int32_t i = STORAGE_INDEX(item, k);
    switch (item.TYPE) {
      case S_INTEGER: PUT_I_VALUE(v, i, static_cast<int32_t>(values[k])); break;
      case S_BOOL: PUT_B_VALUE(v, i, values[k] != 0); break;
      default: PUT_R_VALUE(v, i, values[k]); break;
    }
  }
}

std::vector<std::string> READ_LINES(std::FILE* file) {
  std::vector<std::string> lines;
  std::string line;
  int c;
  bool open_line = false;
  while ((c = std::fgetc(file)) != EOF) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      open_line = false;
    } else {
      line.push_back(static_cast<char>(c));
      open_line = true;
    }
  }
  if (open_line) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> FREE_PARAM_NAMES(const MODEL_TYPE* M) {
  std::vector<std::string> names;
  for (const MODEL_PARAM_TYPE* param : M->PARAMS)
    if (param->CLASS == PARAM_FREE) names.push_back(SYMNAME(param->P));
  return names;
}

void COPY_OBJECTS_CHILD(std::FILE* results, int32_t RUN, const MODEL_TYPE* M) {
  std::vector<std::string> names = FREE_PARAM_NAMES(M);
  std::fprintf(results, "%d\n%d\n%zu\n", M->NUMB, RUN, names.size());
  for (const RESULT_ITEM& item : RESULT_LAYOUT(names, M->NUMB, RUN)) {
    const SYM_ENTRY_TYPE* v = RESULT_TARGET(item.NAME, item.TYPE, item.COUNT);
    std::fprintf(results, "%s\n", item.NAME.c_str());
    for (size_t k = 0; k < item.COUNT; ++k)
      std::fprintf(results, "%s\n", VALUE_TEXT(v, item, k).c_str());
  }
  const std::vector<std::string> records = KEPT_RUN_RESULTS();
  std::fprintf(results, "%s\n%zu\n", RECORDS_ITEM, records.size());
  for (const std::string& record : records) std::fprintf(results, "%s\n", record.c_str());
}

bool COPY_OBJECTS_PARENT(const PID_TYPE& record, std::FILE* results, std::string& why) {
  const std::vector<std::string> lines = READ_LINES(results);
  size_t next = 0;
  auto line_is = [&](const std::string& want) {
    if (next < lines.size() && lines[next] == want) {
      ++next;
      return true;
    }
    why = next < lines.size()
              ? "line " + std::to_string(next + 1) + " of its result file is not " + want
              : "its result file ends before " + want;
    return false;
  };
  const int32_t model = CURM->NUMB;
  const size_t n = record.NAMES.size();
  if (!line_is(std::to_string(model)) || !line_is(std::to_string(record.INDEX)) ||
      !line_is(std::to_string(n)))
    return false;
  const std::vector<RESULT_ITEM> layout = RESULT_LAYOUT(record.NAMES, model, record.INDEX);
  std::vector<std::vector<double>> values(layout.size());
  for (size_t i = 0; i < layout.size(); ++i) {
    if (!line_is(layout[i].NAME)) return false;
    values[i].resize(layout[i].COUNT);
    for (double& x : values[i]) {
      if (next >= lines.size()) {
        why = "its result file ends within " + layout[i].NAME;
        return false;
      }
      if (!READ_VALUE(lines[next], layout[i].TYPE, x)) {
        why = "line " + std::to_string(next + 1) + " of its result file is no value of " +
              layout[i].NAME;
        return false;
      }
      ++next;
    }
  }
  std::vector<std::string> records;
  if (!line_is(RECORDS_ITEM)) return false;
  int32_t count = -1;
  if (next >= lines.size() || !READ_INTEGER(lines[next], count) || count < 0 ||
      static_cast<size_t>(count) > lines.size() - next - 1) {
    why = "its result file does not count the records of " + std::string(RECORDS_ITEM);
    return false;
  }
  ++next;
  for (int32_t k = 0; k < count; ++k, ++next) {
    if (lines[next].empty() || lines[next].find('\r') != std::string::npos) {
      why = "line " + std::to_string(next + 1) + " of its result file is no record";
      return false;
    }
    records.push_back(lines[next]);
  }
  if (next != lines.size()) {
    why = "its result file goes on after the last result";
    return false;
  }
  FREE_PARAMS = static_cast<int32_t>(n);
  for (size_t i = 0; i < layout.size(); ++i) STORE_VALUES(layout[i], values[i]);
  APPEND_RUN_RESULTS(records);
  return true;
}

}  // namespace tav
