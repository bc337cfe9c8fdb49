// The data reader: data spaces, reading and creating observations, keeping
// and transforming rows, and storing the columns with their statistics.
#include "interp/datareader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>

#include "base/checkpoint.h"
#include "base/fatal.h"
#include "base/limits.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "interp/datafile.h"
#include "interp/eval.h"
#include "interp/textfiles.h"
#include "lang/symbols/symtab.h"
#include "lang/valnum.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"

namespace tav {

// Each DATA statement appends one space at the tail of this chain through NEXT; only
// FORGET_DATA_SPACES removes spaces, and it removes them all.
DATA_VARS_TYPE* HEAD_VARS = nullptr;
DATA_VARS_TYPE* CUR_VARS = nullptr;

namespace {

// The column storage the reader allocated for each data variable, released
// when a later DATA statement gives the variable a new column.
std::unordered_map<const SYM_ENTRY_TYPE*, double*> COLUMNS;

// Trace output goes to stdout, apart from the report file that print_counts writes to; fwrite with
// the explicit size prints the whole text even if it holds NUL bytes.
void progress(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::putchar('\n');
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string str(int32_t n) { return std::to_string(n); }

// The built-in counters show the current data space.
void publish_counts(const DATA_VARS_TYPE* d) {
  // Called after every counter change, so the built-in counters follow the record being read
  // rather than lagging one step behind.
  LINE_NUMB = d->LINE;
  N_OBS = d->N_OBS;
  DROPPED_OBS = d->D_OBS;
  TOTAL_OBS = d->TOTAL_OBS;
  N_VARS = d->NUMBV_P;
}

// ---- The field plan ----

// The fields read on one line of a record and those some variable uses.
struct LINE_PLAN {
  // The highest field number any variable reads on this line: fields beyond it are never split
  // off, and 0 means the whole line is skipped.
  int32_t COUNT = 0;
  // Kept in ascending field order by inserting at lower_bound, so read_record can match fields
  // against it with one forward cursor.
  std::vector<std::pair<int32_t, size_t>> USED;  // (field, buffer), by field
};

struct FIELD_PLAN {
  std::vector<LINE_PLAN> LINES;    // lines 1..LINESPEROBS at 0..
  std::vector<FIELD_TEXT> BUFFERS;
  // Variables reading the same line and field share one buffer, so the field's text is split off
  // once and converted once per variable.
  std::vector<size_t> BUFFER_OF;   // per variable; NO_BUFFER for a computed one
};

// The largest size_t, which can never be the index of a real buffer.
constexpr size_t NO_BUFFER = static_cast<size_t>(-1);

// Two passes over the variables: the first fixes each line's field count and the second hands out
// buffers. A variable whose line is outside 1..lines_per_obs or whose field is not positive gets
// no buffer, and it keeps the 0 its row starts with unless a transformation sets it.
FIELD_PLAN build_plan(const DATA_VARS_TYPE* d, int32_t lines_per_obs) {
  FIELD_PLAN plan;
  plan.LINES.resize(static_cast<size_t>(lines_per_obs));
  size_t nvars = static_cast<size_t>(d->COLS);
  plan.BUFFER_OF.assign(nvars, NO_BUFFER);
  for (size_t j = 0; j < nvars; ++j) {
    int32_t line = d->ON_LINE[j];
    if (line > 0 && line <= lines_per_obs)
      plan.LINES[static_cast<size_t>(line - 1)].COUNT =
          std::max(plan.LINES[static_cast<size_t>(line - 1)].COUNT, d->IN_FIELD[j]);
  }
  if (DEBUG_DATA)
    for (int32_t l = 1; l <= lines_per_obs; ++l)
      progress(str(plan.LINES[static_cast<size_t>(l - 1)].COUNT) + " fields for line " + str(l));
  for (size_t j = 0; j < nvars; ++j) {
    int32_t line = d->ON_LINE[j];
    int32_t field = d->IN_FIELD[j];
    if (line <= 0 || field <= 0 || line > lines_per_obs) continue;
    std::vector<std::pair<int32_t, size_t>>& used = plan.LINES[static_cast<size_t>(line - 1)].USED;
    // Pairing the field with buffer 0 finds that field's entry if it has one, since every buffer
    // index is at least 0. For example, with USED {(2,0),(5,1)}, field 5 reuses buffer 1, while
    // field 3 is inserted between the two with the next new buffer.
    auto at = std::lower_bound(used.begin(), used.end(), std::make_pair(field, size_t{0}));
    if (at != used.end() && at->first == field) {
      plan.BUFFER_OF[j] = at->second;
      continue;
    }
    // The new buffer's index is the count of buffers before emplace_back adds it.
    plan.BUFFER_OF[j] = plan.BUFFERS.size();
    used.insert(at, {field, plan.BUFFERS.size()});
    plan.BUFFERS.emplace_back();
    if (DEBUG_DATA)
      progress("Var " + str(static_cast<int32_t>(j + 1)) + ": " + SYMNAME(d->NAME[j]) +
               " in field " + str(field) + " on line " + str(line));
  }
  return plan;
}

// ---- Reading one record ----

[[noreturn]] void EMPTY_FIELD(const DATA_SOURCE& src, int32_t record, int32_t line, int32_t field) {
  FATALERROR(E_DAT, "Empty field for observation #: " + str(record) + " (line " + str(line) +
                        ", field " + str(field) + ")" + AT_DATA_LINE(src, DATA_LINE_NUMBER(src)));
}

// Reads one record line by line, splitting each line into fields 1..COUNT. Used fields land in
// their buffers, and the rest of each line is skipped, so fields past the last one needed are
// never examined.
void read_record(DATA_SOURCE& src, const DELIMITER_SET& delimit, FIELD_PLAN& plan,
                 int32_t record) {
  int32_t lines = static_cast<int32_t>(plan.LINES.size());
  bool tracing = DEBUG >= TRACE_DATA_FIELDS || DEBUG_DATA;
  FIELD_TEXT scratch;
  for (int32_t l = 1; l <= lines; ++l) {
    const LINE_PLAN& lp = plan.LINES[static_cast<size_t>(l - 1)];
    if (lp.COUNT == 0) {
      SKIP_DATA_LINE(src);
      continue;
    }
    size_t next_used = 0;
    for (int32_t f = 1; f <= lp.COUNT; ++f) {
      // next_used advances only past a matched field; this works because fields are visited in
      // ascending order, the same order USED is sorted in.
      bool used = next_used < lp.USED.size() && lp.USED[next_used].first == f;
      // A delimiter that ends the line leaves one more field there, empty.
      if (AT_END_OF_LINE(src) && src.GAP != GAP_CLOSED)
        FATALERROR(E_DAT, "Unexpected end of line reading obs. " + str(record) + ", line " +
                              str(l) + " of " + str(lines) + ", field " + str(f) + " of " +
                              str(lp.COUNT) + AT_DATA_LINE(src, DATA_LINE_NUMBER(src)));
      // An unused field is read with no buffer and its text is discarded, unless tracing needs it
      // in scratch to print it.
      FIELD_TEXT* text = used ? &plan.BUFFERS[lp.USED[next_used++].second] : nullptr;
      if (text == nullptr && tracing) text = &scratch;
      FIELD_POSITION at{record, l, lines, f, lp.COUNT};
      bool empty = GET_DATA_TOKEN(src, delimit, at, text);
      // An empty field no variable reads keeps the later fields in their
      // places and is no error.
      if (empty && used) EMPTY_FIELD(src, record, l, f);
      if (tracing)
        progress("Reading obs " + str(record) + " line " + str(l) + " field " + str(f) + "-->" +
                 quoted(text->VIEW()));
    }
    // Discards whatever follows the last needed field, so the next line starts cleanly.
    SKIP_DATA_LINE(src);
  }
}

// A field's number; a complex number is no value of a REAL data variable.
bool convert_field(std::string_view text, double& value) {
  // A text VALNUM rejects, or a complex value, makes convert_record raise a fatal error naming the
  // field.
  VALNUM_RESULT r = VALNUM(text);
  if (!r.VALID || r.KIND == IS_COMPLEX) return false;
  value = r.RVAL;
  return true;
}

// Points every variable at its element of the row being read.
void point_at_row(const DATA_VARS_TYPE* d, std::vector<double>& row) {
  for (size_t j = 0; j < row.size(); ++j) {
    SYM_ENTRY_TYPE* sym = d->NAME[j];
    // With size 1 the symbol reads as the single element of the row, while the transformations and
    // keep tests run.
    ASSIGN_PTR(sym, &row[j]);
    sym->SIZE = 1;
  }
}

// Only variables with a buffer are converted; computed variables keep the 0 the row was filled
// with. The error names the file line where the field's buffer was filled, which for a multi-line
// record can differ from the current line.
void convert_record(const DATA_VARS_TYPE* d, const FIELD_PLAN& plan, const DATA_SOURCE& src,
                    std::vector<double>& row) {
  bool tracing = DEBUG >= TRACE_DATA_LINES || DEBUG_DATA;
  for (size_t j = 0; j < row.size(); ++j) {
    size_t b = plan.BUFFER_OF[j];
    if (b == NO_BUFFER) continue;
    std::string_view text = plan.BUFFERS[b].VIEW();
    bool ok = convert_field(text, row[j]);
    int32_t line = d->ON_LINE[j];
    int32_t field = d->IN_FIELD[j];
    if (tracing) {
      progress("Obs " + str(d->LINE) + ", var " + str(static_cast<int32_t>(j + 1)) + ", (line " +
               str(line) + " col " + str(field) + "):");
      progress("   " + quoted(text) + " --> " + (ok ? REALSTRING(row[j], 13, 7) : "was bad"));
    }
    if (!ok)
      FATALERROR(E_DAT, "Bad value for observation #: " + str(d->LINE) + " (line " + str(line) +
                            ", field " + str(field) + "). Can't convert: " + quoted(text) +
                            " to a number" + AT_DATA_LINE(src, plan.BUFFERS[b].FILE_LINE));
  }
}

// Runs the keep tests on the row and files it as kept or dropped.
void file_row(DATA_VARS_TYPE* d, std::vector<double>& row, COLUMN_STORE& kept) {
  // The tests run with DATA_IDX on the position the row would take if kept, then DATA_IDX goes
  // back to the last kept row. For example, with 3 rows kept the tests see 4; the value is 4
  // afterwards if the row is kept and 3 if it is dropped.
  DATA_IDX = d->N_OBS + 1;
  if (KEEP_OBS(row.data(), d->XFORM, d->KEEPL, d->LINE, d->COLS)) {
    ++d->N_OBS;
    ++d->ROWS;
    // ADD copies the values, so the same row vector is reused for the next record.
    kept.ADD(row.data());
  } else {
    ++d->D_OBS;
  }
  DATA_IDX = d->N_OBS;
  publish_counts(d);
}

void print_counts(const std::string& what) {
  const DATA_VARS_TYPE* d = CUR_VARS;
  if (!GET_INTERNAL_B("PRINT_COUNTS")) return;
  WRITELN_FILE(&FOUTFILE, "");
  WRITELN_FILE(&FOUTFILE, str(d->LINE) + what);
  WRITELN_FILE(&FOUTFILE, str(d->N_OBS) + " Observations kept and " + str(d->D_OBS) +
                              " observations dropped.");
}

// ---- Columns ----

// Column j of the store cut to its nrows observations followed by the seven
// statistics; the store gives it up.
double* take_column(COLUMN_STORE& store, size_t j, int32_t nrows) {
  // Shrinks the grown column to exactly nrows values plus the statistics slots. With no rows kept,
  // COL[j] can still be null, and realloc then allocates fresh memory.
  size_t n = static_cast<size_t>(nrows);
  double* col = static_cast<double*>(std::realloc(store.COL[j], (n + DSTAT_END - 1) * sizeof(double)));
  if (col == nullptr) FATALERROR(E_DAT, "Out of memory storing the data");
  // The variable owns the column from here on, so the store's destructor must not free it.
  store.COL[j] = nullptr;
  COLUMN_STATISTICS(col, nrows);
  return col;
}

// The frequency variable of a data space: FREQUENCY, else FREQ, among its
// own variables.
SYM_ENTRY_TYPE* frequency_variable(const DATA_VARS_TYPE* d) {
  // FREQUENCY wins over FREQ when a data space has both.
  for (const char* name : {"FREQUENCY", "FREQ"})
    for (SYM_ENTRY_TYPE* sym : d->NAME)
      if (NAMES_EQUAL(SYMNAME(sym), name)) return sym;
  return nullptr;
}

}  // namespace

COLUMN_STORE::~COLUMN_STORE() {
  for (double* c : COL) std::free(c);
}

// Columns grow by half their size, so filing n observations copies each
// value a bounded number of times and the slack stays below a half.
void COLUMN_STORE::ADD(const double* row) {
  // Capacity goes 1024, 1536, 2304, 3456, and so on.
  if (ROWS == CAPACITY) {
    constexpr size_t FIRST_CAPACITY = 1024;
    size_t grown = CAPACITY < FIRST_CAPACITY ? FIRST_CAPACITY : CAPACITY + CAPACITY / 2;
    for (double*& c : COL) {
      // Each allocation also has room for the statistics, so take_column only ever shrinks a
      // column.
      void* p = std::realloc(c, (grown + DSTAT_END - 1) * sizeof(double));
      if (p == nullptr) FATALERROR(E_DAT, "Out of memory storing the data");
      c = static_cast<double*>(p);
    }
    CAPACITY = grown;
  }
  for (size_t j = 0; j < COL.size(); ++j) COL[j][ROWS] = row[j];
  ++ROWS;
}

// Slots are zeroed first, so an empty column returns with all seven statistics 0. For example, a
// column {1,2,3} gives sum 6, sum of squares 14, mean 2, squared deviations 2, variance 1,
// standard deviation 1, min 1 and max 3.
void COLUMN_STATISTICS(double* column, int32_t nrows) {
  size_t n = static_cast<size_t>(nrows);
  auto stat = [&](int k) -> double& { return column[n + static_cast<size_t>(k) - 1]; };
  for (int k = DSUM; k < DSTAT_END; ++k) stat(k) = 0.0;
  if (n == 0) return;
  double sum = 0, sumsq = 0, lo = 0, hi = 0;
  for (size_t i = 0; i < n; ++i) {
    double x = column[i];
    sum += x;
    sumsq += x * x;
    // The first value seeds both min and max, so no sentinel value is needed.
    if (i == 0 || x < lo) lo = x;
    if (i == 0 || x > hi) hi = x;
  }
  double mean = sum / nrows;
  double var = 0.0;
  if (n > 1) {
    // Deviations from the mean in a second pass (the second sum corrects
    // the mean's rounding): SUMSQ - n MEAN^2 cancels once the mean is large
    // beside the spread, down to a negative variance.
    double deviations = 0, squares = 0;
    for (size_t i = 0; i < n; ++i) {
      double d = column[i] - mean;
      deviations += d;
      squares += d * d;
    }
    // The squared deviations less their corrected sum squared over n, divided by n-1, give the
    // sample variance.
    var = (squares - deviations * deviations / nrows) / (nrows - 1);
    if (var < 0) var = 0;
  }
  stat(DSUM) = sum;
  stat(DSUMSQ) = sumsq;
  stat(DMEAN) = mean;
  stat(DVAR) = var;
  // A single observation gets variance and standard deviation 0 rather than a division by zero.
  stat(DSTDEV) = n > 1 ? ESQRT(var) : 0.0;
  stat(DMIN) = lo;
  stat(DMAX) = hi;
}

void SQUASHDATA() { DATA_SQUASH = true; }

void UNSQUASHDATA() { DATA_SQUASH = false; }

// Copies the parsed description into a value-initialised space, so all counters start at 0.
// Finding the tail walks the whole chain each time.
DATA_VARS_TYPE* CREATE_NEW_DATA_SPACE(const DATA_VARS_TYPE* desc) {
  DATA_VARS_TYPE* d = new DATA_VARS_TYPE{};
  d->NAME = desc->NAME;
  d->ROWS = desc->ROWS;
  d->COLS = desc->COLS;
  d->LINESPEROBS = desc->LINESPEROBS;
  d->IN_FIELD = desc->IN_FIELD;
  d->ON_LINE = desc->ON_LINE;
  d->KEEPL = desc->KEEPL;
  d->XFORM = desc->XFORM;
  d->STATS = desc->STATS;
  d->ILIK = desc->ILIK;
  d->FREQ = desc->FREQ;
  d->FREQDAT = desc->FREQDAT;
  if (HEAD_VARS == nullptr) {
    HEAD_VARS = d;
  } else {
    DATA_VARS_TYPE* tail = HEAD_VARS;
    while (tail->NEXT != nullptr) tail = tail->NEXT;
    tail->NEXT = d;
  }
  CUR_VARS = d;
  publish_counts(d);
  return d;
}

void FORGET_DATA_SPACES() {
  while (HEAD_VARS != nullptr) {
    DATA_VARS_TYPE* next = HEAD_VARS->NEXT;
    delete HEAD_VARS;
    HEAD_VARS = next;
  }
  CUR_VARS = nullptr;
}

void READDATA(const DATA_VARS_TYPE* desc) {
  DATA_VARS_TYPE* d = CREATE_NEW_DATA_SPACE(desc);
  // Set before reading, so N_VARS shows the variable count while records are being read.
  d->NUMBV_P = d->COLS;
  publish_counts(d);
  // Unless CREATE_OBS asks for created observations, the data are read from the file.
  if (CREATE_OBS < 1) {
    DOREADDATA(d->LINESPEROBS);
  } else {
    DOCREATEDATA(CREATE_OBS);
  }
}

void DOREADDATA(int32_t lines_per_obs) {
  DATA_VARS_TYPE* d = CUR_VARS;
  DATA_IDX = 0;
  const std::string name = GET_INTERNAL_S("DATAFILENAME");
  if (name.empty()) FATALERROR(E_DAT, "No data file assigned.  Use DATAFILE procedure");
  if (VERBOSE || DEBUG_DATA) progress("Reading data from " + name + "...");
  // Checked before build_plan sizes its per-line tables by lines_per_obs.
  if (lines_per_obs > MAX_LINES_PER_OBS)
    FATALERROR(E_DAT, "Can't have " + str(lines_per_obs) + " lines per observation.  Max is " +
                          str(MAX_LINES_PER_OBS));
  FIELD_PLAN plan = build_plan(d, lines_per_obs);
  DELIMITER_SET delimit = MAKE_DELIMITER_SET(GET_INTERNAL_S("DATADELIMITERS"));
  if (VERBOSE) progress("Opening  DATAFILE " + name + " for reading");
  DATA_SOURCE src;
  OPEN_DATA_SOURCE(src, name);
  // Skips INPUT_SKIP leading lines, stopping early if the data end first.
  for (int32_t skip = GET_INTERNAL_I("INPUT_SKIP"); skip > 0 && !AT_END_OF_DATA(src); --skip)
    SKIP_DATA_LINE(src);
  d->LINE = 0;
  std::vector<double> row(static_cast<size_t>(d->COLS));
  COLUMN_STORE kept(static_cast<size_t>(d->COLS));
  while (!AT_END_OF_DATA(src)) {
    STOP_IF_SIGNALLED();
    // Tested before the increment, so LINE cannot overflow.
    if (d->LINE == INT32_MAX) FATALERROR(E_DAT, "Too many observations in " + name);
    ++d->LINE;
    publish_counts(d);
    // Zeroing each record keeps a computed variable from inheriting the previous record's value.
    std::fill(row.begin(), row.end(), 0.0);
    read_record(src, delimit, plan, d->LINE);
    point_at_row(d, row);
    convert_record(d, plan, src, row);
    file_row(d, row, kept);
  }
  CLOSE_DATA_SOURCE(src);
  CONVERTDATA(d, kept, d->N_OBS, d->COLS);
  print_counts(" lines read from file " + name);
  DO_PRINT_OBS(d->COLS, d->N_OBS);
  PRINT_STUFF();
}

// Depends on LINE starting at 0 in a fresh space. Every row starts all zeros, so only
// transformations give it values.
void DOCREATEDATA(int32_t to_make) {
  DATA_VARS_TYPE* d = CUR_VARS;
  DATA_IDX = 0;
  if (VERBOSE || DEBUG_DATA)
    progress("Creating " + str(to_make) + " observations with " + str(d->COLS) +
             " variables each...");
  std::vector<double> row(static_cast<size_t>(d->COLS));
  COLUMN_STORE kept(static_cast<size_t>(d->COLS));
  for (int32_t i = 0; i < to_make; ++i) {
    ++d->LINE;
    publish_counts(d);
    std::fill(row.begin(), row.end(), 0.0);
    point_at_row(d, row);
    file_row(d, row, kept);
  }
  CONVERTDATA(d, kept, d->N_OBS, d->COLS);
  print_counts(" lines created");
  DO_PRINT_OBS(d->COLS, d->N_OBS);
  PRINT_STUFF();
}

// Variables are handled in order: each one's transformation runs, then its tests. So a test on
// variable j sees transformed values for variables 1..j and read values for the rest. The first
// failing test ends the loop, and later transformations do not run.
bool KEEP_OBS(double* row, const std::vector<FUNC_PTR>& xform,
              const std::vector<KEEP_TYPE*>& keep, int32_t line, int32_t numbvars) {
  SQUASHDATA();
  bool kept = true;
  for (size_t j = 0; kept && j < static_cast<size_t>(numbvars); ++j) {
    if (const FUNC_REC* f = xform[j]) {
      switch (f->FTYPE) {
        case S_INTEGER: row[j] = IFUNC(f); break;
        case S_REAL_: row[j] = RFUNC(f); break;
        default: FATALERROR(E_DAT, "Data transformation, bad function type");
      }
    }
    for (const KEEP_TYPE* k = keep[j]; k != nullptr; k = k->NEXT) {
      bool b = BFUNC(k->EXPR);
      // KEEPIF drops the row when its test is false; DROPIF drops it when its test is true.
      if ((k->KEEP == KEEP_IF && !b) || (k->KEEP == DROP_IF && b)) {
        kept = false;
        break;
      }
    }
  }
  UNSQUASHDATA();
  if (!kept && (DEBUG >= TRACE_DROPPED_LINES || DEBUG_DATA)) progress("Dropping datafile line " + str(line));
  return kept;
}

// For each column: the store hands it over, the symbol becomes a data variable pointing at it, and
// each statistic symbol points at its slot after the observations. The space's frequency total is
// then recounted.
void CONVERTDATA(DATA_VARS_TYPE* data, COLUMN_STORE& store, int32_t nrows, int32_t ncols) {
  size_t n = static_cast<size_t>(nrows);
  for (size_t j = 0; j < static_cast<size_t>(ncols); ++j) {
    SYM_ENTRY_TYPE* sym = data->NAME[j];
    double* col = take_column(store, j, nrows);
    // A variable DATATOARRAY made an array is a data variable again.
    ADD_SPECIAL(sym, SP_ISDATA);
    FREE_SUBDEF(sym->SUBDEF);
    ASSIGN_PTR(sym, col);
    sym->SIZE = nrows + DSTAT_END - 1;
    for (int k = DSUM; k < DSTAT_END; ++k)
      ASSIGN_PTR(data->STATS[j][static_cast<size_t>(k)], col + n + k - 1);
    // The first use of a symbol inserts a null entry, and freeing null does nothing; later DATA
    // statements free the column they replace.
    double*& owned = COLUMNS[sym];
    std::free(owned);
    owned = col;
  }
  data->ROWS = nrows;
  data->COLS = ncols;
  // Looked up after the columns are in place, so COUNTTOTALOBS reads the new frequency sum.
  data->FREQDAT = frequency_variable(data);
  COUNTTOTALOBS(data);
  publish_counts(data);
  // After a read, data-variable references start at the first observation.
  DATA_IDX = 1;
}

int32_t COUNTTOTALOBS(DATA_VARS_TYPE* data) {
  if (data->FREQDAT == nullptr) {
    data->TOTAL_OBS = data->N_OBS;
  } else {
    // Ties to even, as the rounding mode of the floating-point unit gives.
    double total = std::nearbyint(*ELEMENT_AT<double>(data->FREQDAT, data->N_OBS + DSUM));
    constexpr double LIMIT = std::numeric_limits<int32_t>::max();
    // Sums beyond the int32_t range are clamped to plus or minus INT32_MAX, and not-a-number
    // counts as 0.
    data->TOTAL_OBS = total >= LIMIT ? INT32_MAX
                      : total <= -LIMIT ? -INT32_MAX
                      : std::isnan(total) ? 0
                                          : static_cast<int32_t>(total);
  }
  return data->TOTAL_OBS;
}

}  // namespace tav
