// The data procedures over arrays and data variables: sorting, conversions,
// resampling of frequencies and copying.
#include "interp/dataprocs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/fatal.h"
#include "catalog/catalog.h"
#include "interp/datareader.h"
#include "interp/eval.h"
#include "interp/ifn.h"
#include "interp/procs.h"
#include "numlib/random.h"

namespace tav {

namespace {

// The statistics a data variable keeps after its observations.
constexpr int32_t STATISTICS = DSTAT_END - 1;

bool NAMES_A_VARIABLE(const FUNC_REC* node) {
  return (node->FUNC == P_IDENT || node->FUNC == P_ARRAY) && node->V != nullptr;
}

bool NAMED_WHOLE(const FUNC_REC* node) { return NAMES_A_VARIABLE(node) && node->ARG.empty(); }

// The name a message gives an argument: its variable's, else its node kind.
std::string ARGUMENT_NAME(const FUNC_REC* node) {
  return node->V != nullptr ? SYMNAME(node->V) : NODE_KIND_NAME(node);
}

double* COLUMN(const SYM_ENTRY_TYPE* v) { return static_cast<double*>(SYM_STORAGE(v)); }

// Rows of the current data space; without any, the observations ARRAYTODATA
// has set up.  N_OBS is a program's to assign, and a negative count holds no
// rows.
int32_t STORED_ROWS() {
  if (CUR_VARS != nullptr && CUR_VARS->ROWS > 0) return CUR_VARS->ROWS;
  return N_OBS > 0 ? N_OBS : 0;
}

// The built-in PROFILE array, whose dimension the timing blocks resize.
bool IS_PROFILE_ARRAY(const SYM_ENTRY_TYPE* v) {
  const TABLE_TYPE* global = TABLE;
  while (global->NEXT != nullptr) global = global->NEXT;
  return v == FIND_SYMBOL_IN("PROFILE", HASH_VALUE("PROFILE"), global);
}

// A data variable argument of BOOTSTRAP, DRAWDOWN or COPYDATAVAR.
SYM_ENTRY_TYPE* DATA_VARIABLE(const FUNC_REC* node, const char* keyword) {
  if (!NAMES_A_VARIABLE(node) || !MATCH_SPECIAL(node->V, SP_ISDATA) || node->V->STYPE != S_REAL_)
    FATALERROR(E_DAT, ARGUMENT_NAME(node) +
                          " isn't a data variable.  Can't use it as an argument to " + keyword);
  return node->V;
}

// A data variable of an older data space may hold fewer rows than the
// current one; its missing rows are never read or written.
void REQUIRE_ROWS(const SYM_ENTRY_TYPE* v, int32_t rows) {
  if (rows > DATA_OBSERVATIONS(v)) NO_SUCH_OBSERVATION(v, DATA_OBSERVATIONS(v) + 1);
}

// The statistics and the frequency total follow the observations written.
void AFTER_WRITING(SYM_ENTRY_TYPE* v) {
  if (v->SIZE >= STATISTICS) COLUMN_STATISTICS(COLUMN(v), DATA_OBSERVATIONS(v));
  if (CUR_VARS != nullptr && CUR_VARS->FREQDAT == v) TOTAL_OBS = COUNTTOTALOBS(CUR_VARS);
}

// ---- Frequencies ----

// Observation i's frequency rounded to a whole number of units (halves to
// even); fewer than one unit owns none.
struct UNITS {
  std::vector<int32_t> ROUNDED;  // rows 1..n at 0..n-1
  int64_t TOTAL = 0;             // the sum of the rounded frequencies
};

UNITS ROUNDED_FREQUENCIES(const SYM_ENTRY_TYPE* v, int32_t rows, const char* keyword) {
  UNITS u;
  const double* column = COLUMN(v);
  u.ROUNDED.resize(static_cast<size_t>(rows));
  for (int32_t i = 0; i < rows; ++i) {
    u.ROUNDED[static_cast<size_t>(i)] = ROUND_TO_INT(column[i]);
    u.TOTAL += u.ROUNDED[static_cast<size_t>(i)];
  }
  // Draws are numbered by 32-bit integers.
  if (u.TOTAL > INT32_MAX)
    FATALERROR(E_DAT, std::string(keyword) + ": the sum of frequencies " + std::to_string(u.TOTAL) +
                          " is beyond the integer range");
  return u;
}

int32_t OWNED(int32_t rounded) { return rounded > 0 ? rounded : 0; }

// Units owned by observations 1..n, for finding the owner of unit r and
// taking units away one at a time in logarithmic time (a Fenwick tree).
struct UNIT_TREE {
  std::vector<int64_t> SUM;  // the usual partial sums, 1-based

  explicit UNIT_TREE(const std::vector<int32_t>& rounded) : SUM(rounded.size() + 1, 0) {
    for (size_t i = 0; i < rounded.size(); ++i) ADD(static_cast<int32_t>(i + 1), OWNED(rounded[i]));
  }
  void ADD(int32_t i, int64_t delta) {
    for (size_t k = static_cast<size_t>(i); k < SUM.size(); k += k & (~k + 1)) SUM[k] += delta;
  }
  // The first observation at which the running count of units reaches r
  // (1 <= r <= the units owned).
  int32_t OWNER(int64_t r) const {
    size_t pos = 0;
    size_t step = 1;
    while (step * 2 < SUM.size()) step *= 2;
    for (; step > 0; step /= 2) {
      if (pos + step < SUM.size() && SUM[pos + step] < r) {
        pos += step;
        r -= SUM[pos];
      }
    }
    return static_cast<int32_t>(pos + 1);
  }
};

// ---- Sorting ----

// One variable sorted by VSORT, and whether it is a data variable (whose
// statistics are then recomputed).
struct SORTED_VARIABLE {
  SYM_ENTRY_TYPE* V;
  bool DATA;
};

// DO_COMPARE_S: element a < element b of the key variable, in its type.
bool KEY_LESS(const SYM_ENTRY_TYPE* key, const void* storage, int32_t a, int32_t b) {
  switch (key->STYPE) {
    case S_CHAR: {
      const unsigned char* c = static_cast<const unsigned char*>(storage);
      return c[a - 1] < c[b - 1];
    }
    case S_BOOL: {
      const bool* x = static_cast<const bool*>(storage);
      return !x[a - 1] && x[b - 1];
    }
    case S_INTEGER: {
      const int32_t* x = static_cast<const int32_t*>(storage);
      return x[a - 1] < x[b - 1];
    }
    case S_REAL_: {
      // Not-a-number sorts after every number: compared as < it is neither
      // smaller nor larger than anything, and the heap sort would misplace
      // the numbers around it.
      const double* x = static_cast<const double*>(storage);
      if (std::isnan(x[b - 1])) return !std::isnan(x[a - 1]);
      return x[a - 1] < x[b - 1];
    }
    case S_STRING: {
      const STRING_TYPE* x = static_cast<const STRING_TYPE*>(storage);
      const STRING_TYPE& s = x[a - 1];
      const STRING_TYPE& t = x[b - 1];
      return COMPARE_STRINGS(std::string_view(s.S, static_cast<size_t>(s.LEN)),
                             std::string_view(t.S, static_cast<size_t>(t.LEN))) < 0;
    }
    default: {
      // Complex values in the order of their stored bytes: fixed, not numerical.
      const COMPLEX* x = static_cast<const COMPLEX*>(storage);
      return std::memcmp(&x[a - 1], &x[b - 1], sizeof(COMPLEX)) < 0;
    }
  }
}

void CHECK_COMPARABLE(const SYM_ENTRY_TYPE* key) {
  switch (key->STYPE) {
    case S_CHAR:
    case S_BOOL:
    case S_INTEGER:
    case S_REAL_:
    case S_STRING:
    case S_COMPLEX: return;
    case S_FILE: FATALERROR(E_RUN, "Can't compare a file type: " + SYMNAME(key));
    default: FATALERROR(E_RUN, "Couldn't determine the type when comparing " + SYMNAME(key));
  }
}

// Every element of a sorted variable is written as assignment writes it.
void CHECK_ASSIGNABLE(const SYM_ENTRY_TYPE* v) {
  if (MATCH_SPECIAL(v, SP_CONST)) FATALERROR(E_RUN, "Can't assign to this variable");
  switch (v->STYPE) {
    case S_CHAR:
    case S_BOOL:
    case S_INTEGER:
    case S_REAL_:
    case S_STRING:
    case S_COMPLEX: return;
    case S_FILE: FATALERROR(E_RUN, "Can't assign to a file type: " + SYMNAME(v));
    default: FATALERROR(E_RUN, "Couldn't determine the type when assigning " + SYMNAME(v));
  }
}

// Moves element order[p] of the first n elements to position p.  The
// elements only change places, so strings keep their buffers.
void PERMUTE(SYM_ENTRY_TYPE* v, const std::vector<int32_t>& order) {
  size_t size = static_cast<size_t>(ELEMENT_SIZE[v->STYPE]);
  char* storage = static_cast<char*>(SYM_STORAGE(v));
  std::vector<char> before(storage, storage + size * order.size());
  for (size_t p = 0; p < order.size(); ++p)
    std::memcpy(storage + p * size, before.data() + static_cast<size_t>(order[p] - 1) * size, size);
}

// VSORT(node, m, n): the first n elements of the m variables, keyed on the
// first.
void VSORT(const std::vector<SORTED_VARIABLE>& variables, int32_t n) {
  if (n < 2) return;
  const SYM_ENTRY_TYPE* key = variables.front().V;
  CHECK_COMPARABLE(key);
  for (const SORTED_VARIABLE& s : variables) CHECK_ASSIGNABLE(s.V);
  const void* keys = SYM_STORAGE(key);
  std::vector<int32_t> order =
      HEAP_SORT_ORDER(n, [&](int32_t a, int32_t b) { return KEY_LESS(key, keys, a, b); });
  // A variable named twice (or two names of one storage) moves once, as
  // when every exchange is applied to each name in turn.
  std::vector<const void*> moved;
  for (const SORTED_VARIABLE& s : variables) {
    const void* storage = SYM_STORAGE(s.V);
    if (std::find(moved.begin(), moved.end(), storage) != moved.end()) continue;
    moved.push_back(storage);
    PERMUTE(s.V, order);
    if (s.DATA) AFTER_WRITING(s.V);
  }
}

}  // namespace

bool IS_DATA_ARGUMENT(const FUNC_REC* node) {
  return NAMED_WHOLE(node) && MATCH_SPECIAL(node->V, SP_ISDATA);
}

bool IS_WHOLE_ARRAY(const FUNC_REC* node) {
  return NAMED_WHOLE(node) && !MATCH_SPECIAL(node->V, SP_ISDATA) && node->V->SUBDEF != nullptr;
}

int32_t DATA_OBSERVATIONS(const SYM_ENTRY_TYPE* v) {
  return v->SIZE > STATISTICS ? v->SIZE - STATISTICS : 0;
}

void DO_VSORT(const FUNC_REC* arguments) {
  int m = ARGUMENT_COUNT(arguments);
  if (m == 0) FATALERROR(E_RUN, "Too few arguments to VSORT");
  std::vector<SORTED_VARIABLE> variables;
  int32_t n = 0;
  for (int k = 1; k <= m; ++k) {
    const FUNC_REC* x = arguments->SLOT(k);
    std::string prefix = "Argument " + std::to_string(k) + " to VSORT ";
    int32_t count;
    if (IS_DATA_ARGUMENT(x)) {
      count = DATA_OBSERVATIONS(x->V);
    } else if (IS_WHOLE_ARRAY(x)) {
      count = ELEMENT_COUNT(x->V);
    } else {
      FATALERROR(E_DAT, prefix + " was not an array; it was a " + NODE_KIND_NAME(x));
    }
    if (k == 1) {
      n = count;
    } else if (count != n) {
      FATALERROR(E_DAT, prefix + " was not the same length as the first argument");
    }
    variables.push_back(SORTED_VARIABLE{x->V, IS_DATA_ARGUMENT(x)});
  }
  VSORT(variables, n);
}

void CONVERT_ARRAY_TO_DATA(const FUNC_REC* node) {
  const std::string name = ARGUMENT_NAME(node);
  auto refuse = [&](const char* what) {
    FATALERROR(E_DAT,
               "Argument " + name + " is the wrong " + what + "  to be converted to a DATAARRAY");
  };
  if (!NAMES_A_VARIABLE(node)) refuse("type");
  SYM_ENTRY_TYPE* v = node->V;
  int32_t elements = ELEMENT_COUNT(v);
  if (N_OBS != 0) {
    // A negative N_OBS, which a program may assign, fits no array: the
    // statistics need their seven places.
    if (N_OBS < 0 || elements != int64_t{N_OBS} + STATISTICS) refuse("length");
  } else {
    // The statistics need their seven places even without observations.
    if (elements < STATISTICS) refuse("length");
    N_OBS = elements - STATISTICS;
  }
  if (v->STYPE != S_REAL_ || IS_PROFILE_ARRAY(v)) refuse("type");
  // A VAR parameter borrows each caller's storage; a data shape of its own
  // would outlive the actual it was checked against.
  if (MATCH_SPECIAL(v, SP_VARPARAM))
    FATALERROR(E_DAT,
               "Argument " + name + " is a VAR parameter and can't be converted to a DATAARRAY");
  ADD_SPECIAL(v, SP_ISDATA);
  FREE_SUBDEF(v->SUBDEF);
  v->SIZE = elements;
  AFTER_WRITING(v);
}

void CONVERT_DATA_TO_ARRAY(const FUNC_REC* node) {
  if (!NAMES_A_VARIABLE(node) || !MATCH_SPECIAL(node->V, SP_ISDATA))
    FATALERROR(E_DAT,
               ARGUMENT_NAME(node) + " isn't a data variable.  Can't change it to an array.");
  SYM_ENTRY_TYPE* v = node->V;
  RM_SPECIAL(v, SP_ISDATA);
  ADD_FORMAL_ARRAY_SUB(v->SUBDEF, 1, v->SIZE);
}

void DO_ARRAYTODATA(const FUNC_REC* arguments) {
  for (int k = 1, m = ARGUMENT_COUNT(arguments); k <= m; ++k)
    CONVERT_ARRAY_TO_DATA(arguments->SLOT(k));
}

void DO_DATATOARRAY(const FUNC_REC* arguments) {
  for (int k = 1, m = ARGUMENT_COUNT(arguments); k <= m; ++k)
    CONVERT_DATA_TO_ARRAY(arguments->SLOT(k));
}

void DO_BOOTSTRAP(const FUNC_REC* arguments) {
  SYM_ENTRY_TYPE* from = DATA_VARIABLE(arguments->SLOT(1), "BOOTSTRAP");
  SYM_ENTRY_TYPE* to = DATA_VARIABLE(arguments->SLOT(2), "BOOTSTRAP");
  SAVED_DATA_IDX saved;
  int32_t rows = STORED_ROWS();
  REQUIRE_ROWS(from, rows);
  REQUIRE_ROWS(to, rows);
  UNITS units = ROUNDED_FREQUENCIES(from, rows, "BOOTSTRAP");
  UNIT_TREE owners(units.ROUNDED);
  CHECKSEED();
  std::vector<int32_t> drawn(static_cast<size_t>(rows), 0);
  int32_t total = static_cast<int32_t>(units.TOTAL);
  for (int32_t d = 1; d <= total; ++d)
    ++drawn[static_cast<size_t>(owners.OWNER(IRAND(1, total)) - 1)];
  double* column = COLUMN(to);
  for (int32_t i = 0; i < rows; ++i) column[i] = drawn[static_cast<size_t>(i)];
  AFTER_WRITING(to);
}

void DO_DRAWDOWN(const FUNC_REC* arguments) {
  SYM_ENTRY_TYPE* f = DATA_VARIABLE(arguments->SLOT(1), "DRAWDOWN");
  int32_t k = INTEGER_ARG(arguments->SLOT(2));
  SAVED_DATA_IDX saved;
  int32_t rows = STORED_ROWS();
  REQUIRE_ROWS(f, rows);
  UNITS units = ROUNDED_FREQUENCIES(f, rows, "DRAWDOWN");
  if (k > units.TOTAL)
    FATALERROR(E_DAT, "DRAWDOWN: Can't remove " + std::to_string(k) +
                          " when the sum of frequencies is " + std::to_string(units.TOTAL));
  UNIT_TREE owners(units.ROUNDED);
  CHECKSEED();
  int32_t left = static_cast<int32_t>(units.TOTAL);
  double* column = COLUMN(f);
  for (int32_t d = 1; d <= k; ++d) {
    int32_t i = owners.OWNER(IRAND(1, left));
    int32_t& owned = units.ROUNDED[static_cast<size_t>(i - 1)];
    column[i - 1] = --owned;
    owners.ADD(i, -1);
    --left;
  }
  AFTER_WRITING(f);
}

void DO_COPYDATAVAR(const FUNC_REC* arguments) {
  SYM_ENTRY_TYPE* from = DATA_VARIABLE(arguments->SLOT(1), "COPYDATAVAR");
  SYM_ENTRY_TYPE* to = DATA_VARIABLE(arguments->SLOT(2), "COPYDATAVAR");
  int32_t rows = STORED_ROWS();
  REQUIRE_ROWS(from, rows);
  REQUIRE_ROWS(to, rows);
  const double* source = COLUMN(from);
  double* target = COLUMN(to);
  for (int32_t i = 0; i < rows; ++i) target[i] = source[i];
  AFTER_WRITING(to);
}

}  // namespace tav
