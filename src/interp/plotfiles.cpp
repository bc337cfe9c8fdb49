// Plot command and data files (see plotfiles.h).
#include "interp/plotfiles.h"

#include <cctype>
#include <cstdio>

#include "base/fatal.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "interp/eval.h"
#include "interp/ifn.h"
#include "interp/textfiles.h"
#include "lang/symbols/symtab.h"
#include "numlib/numtext.h"
#include "platform/os.h"
#include "platform/paths.h"

namespace tav {

int32_t PLOTDATASERIAL = 0;
bool PLOT_HEADLESS = false;
PLOT_REC* CURPLOT = nullptr;
MPLOT_REC* CURMPLOT = nullptr;

namespace {

// Data files are numbered in three digits, so the 1000th reuses 000.
constexpr int32_t SERIAL_WRAP = 1000;

// Number format of the grid position lines.
constexpr int32_t POSITION_WIDTH = 8;
constexpr int32_t POSITION_DECIMALS = 3;

void PLOTLN(const std::string& line) { WRITELN_FILE(&FPLOT, line); }

// A name in gnuplot's single quotes, where only the quote itself is special
// (written twice).
std::string SINGLE_QUOTED(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

// GNUPLOTINIT sets a terminal of its own ("set term ..." in any case, among
// its commands): the user's choice is kept.
bool CHOOSES_TERMINAL(const std::string& init) {
  std::string lower;
  for (char c : init) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("set term") != std::string::npos;
}

std::string POSITION(double x) { return REALSTRING(x, POSITION_WIDTH, -POSITION_DECIMALS); }

// ---- CURVE ----

// The sampling grid of one curve variable.
struct AXIS {
  double START = 0, STEP = 0;
  int64_t POINTS = 1;
};

// A REAL variable runs from start to end in PLOTPOINTS or the given number
// of points, at least 2; an INTEGER variable in steps of 1 (at least 2
// points on the X axis).  The count of an integer range is taken in 64 bits,
// so the widest range cannot overflow.
AXIS GRID(bool is_int, const FUNC_REC* from, const FUNC_REC* to, const FUNC_REC* points,
          bool at_least_two) {
  AXIS a;
  if (is_int) {
    int32_t first = IFUNC(from);
    int64_t count = static_cast<int64_t>(IFUNC(to)) - first + 1;
    a.START = first;
    a.STEP = 1;
    a.POINTS = at_least_two && count < 2 ? 2 : count;
    return a;
  }
  a.START = RFUNC(from);
  double end = RFUNC(to);
  // A single point would need the step 0 / 0: a real axis always has both
  // its ends.
  a.POINTS = IMAX(2, points != nullptr ? IFUNC(points) : PLOTPOINTS);
  a.STEP = (end - a.START) / static_cast<double>(a.POINTS - 1);
  return a;
}

// A curve variable may have existed before the CURVE with a type of its own:
// an integer range may run through an INTEGER or a REAL variable, a real
// range only through a REAL one, so that no value is ever stored into
// storage of another type.
void CHECK_CURVE_VARIABLE(const SYM_ENTRY_TYPE* v, bool is_int) {
  if (MATCH_SPECIAL(v, SP_CONST))
    FATALERROR(E_RUN, "Can't use " + SYMNAME(v) + " as a CURVE variable");
  if (v->STYPE != S_REAL_ && !(is_int && v->STYPE == S_INTEGER))
    FATALERROR(E_RUN, SYMNAME(v) + " is wrong type [" + SYMTYPESTR(v) + "] for CURVE variable");
}

// A data variable takes the value at the observation its readers see.
void SET_AXIS(SYM_ENTRY_TYPE* v, double value) {
  int32_t k = READ_INDEX(v, 1);
  if (v->STYPE == S_INTEGER) PUT_I_VALUE(v, k, static_cast<int32_t>(value));
  else PUT_R_VALUE(v, k, value);
}

bool PLOTTABLE(SYM_TYPE t) {
  return t == S_CHAR || t == S_INTEGER || t == S_REAL_ || t == S_COMPLEX || t == S_STRING;
}

bool IS_TEXT(SYM_TYPE t) { return t == S_CHAR || t == S_STRING; }

std::string VALUE_TEXT(const FUNC_REC* e) {
  switch (e->FTYPE) {
    case S_CHAR: return std::string(1, CFUNC(e));
    case S_INTEGER: return std::to_string(IFUNC(e));
    case S_REAL_: return REALSTRING(RFUNC(e), REALWIDTH, REALDECIMALS);
    case S_COMPLEX: return CXGNUSTRING(CXFUNC(e), COMPLEXWIDTH, COMPLEXDECIMALS);
    case S_STRING: return SFUNC(e).STR();
    default: return "";
  }
}

// The using clause: the data file, then one column per plottable
// expression until max columns are written or one is not plottable.
std::string USING_CLAUSE(const FUNC_REC* exprs, const std::string& data, int min, int max) {
  std::string text;
  int columns = 0;
  for (int k = 1; k <= exprs->NARGS(); ++k) {
    if (!PLOTTABLE(exprs->SLOT(k)->FTYPE) || columns >= max) {
      if (k <= min)
        FATALERROR(E_RUN, "Too few CURVE expressions.  Found " + std::to_string(k) +
                              " needed at least " + std::to_string(min));
      break;
    }
    columns += 1;
    text += k == 1 ? "\"" + data + "\" using 1" : ":" + std::to_string(k);
  }
  return text;
}

void WRITE_POINTS(const CURVE_TYPE* cu, bool three_d) {
  AXIS x = GRID(cu->X_INT, cu->XSTART, cu->XEND, cu->X_POINTS, true);
  AXIS y;
  if (three_d) y = GRID(cu->Y_INT, cu->YSTART, cu->YEND, cu->Y_POINTS, false);
  const FUNC_REC* exprs = cu->EXPRS;
  for (int64_t i = 0; i < x.POINTS; ++i) {
    SET_AXIS(cu->X, x.START + static_cast<double>(i) * x.STEP);
    for (int64_t j = 0; j < y.POINTS; ++j) {
      if (three_d) SET_AXIS(cu->Y, y.START + static_cast<double>(j) * y.STEP);
      std::string line;
      for (int k = 1; k <= exprs->NARGS(); ++k) {
        if (k > 1) line += " ";
        line += VALUE_TEXT(exprs->SLOT(k));
      }
      WRITELN_FILE(&FPLOTDATA, line);
    }
    if (three_d) WRITELN_FILE(&FPLOTDATA, "");
  }
}

}  // namespace

void RESET_PLOT_STATE() {
  PLOTDATASERIAL = 0;
  PLOT_HEADLESS = false;
  CURPLOT = nullptr;
  CURMPLOT = nullptr;
}

void OPEN_PLOTFILE(const std::string& name) {
  // A plot file that FINISHPLOT has closed already is no error.
  std::string previous = GET_INTERNAL_S("PLOTFILENAME");
  if (!previous.empty()) {
    int32_t code = FILE_STUFF(&FPLOT, "", IPR_CLOSE, false);
    if (code != CODE_NOT_OPEN) IOERRCHECK(code, "closing FILE", previous);
  }
  PLOTDATASERIAL = 0;
  SET_INTERNAL_S("PLOTFILENAME", name);
  SET_INTERNAL_S("PLOTDATAFILENAME", STRIPEXTENSION(name) + ".");
  if (VERBOSE) std::printf("Opening plot file %s\n", name.c_str());
  OPEN_DERIVED_FILE(&FPLOT, name);
  std::string init = GET_INTERNAL_S("GNUPLOTINIT");
  PLOT_HEADLESS = !name.empty() && HEADLESS_DISPLAY() && !CHOOSES_TERMINAL(init);
  if (PLOT_HEADLESS) {
    PLOTLN("set terminal pdfcairo");
    PLOTLN("set output " + SINGLE_QUOTED(CHANGEEXTENSION(name, "pdf")));
  }
  PLOTLN(init);
}

bool HEADLESS_DISPLAY() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "GNUTERM"})
    if (!GETENVTAV(variable).empty()) return false;
  return true;
}

// The first PLOT or MULTIPLOT of a program that named no plot file writes
// to the program's name with the extension plt.
void OPEN_DEFAULT_PLOTFILE() {
  if (GET_INTERNAL_S("PLOTFILENAME").empty()) OPEN_PLOTFILE(DEFAULT_NAME("plt").STR());
}

void PLOT_PAUSE() {
  if (!PLOT_HEADLESS) PLOTLN("pause -1");
}

std::string NEXTPLOTDATAFILE() {
  PLOTDATASERIAL += 1;
  if (PLOTDATASERIAL == SERIAL_WRAP) PLOTDATASERIAL = 0;
  std::string name = GET_INTERNAL_S("PLOTDATAFILENAME") + PADINT(PLOTDATASERIAL, 3, '0');
  OPEN_DERIVED_FILE(&FPLOTDATA, name);
  return name;
}

// A full page is closed with "unset multiplot": the current plotting program
// rejects the older "set nomultiplot".
void PRINTMPLOTSTUFF() {
  MPLOT_REC& m = *CURMPLOT;
  if (m.CURX > static_cast<uint32_t>(m.XDIVS)) {
    m.CURX = 1;
    m.CURY += 1;
    if (m.CURY > static_cast<uint32_t>(m.YDIVS)) {
      PLOTLN("unset multiplot");
      PLOTLN(GET_INTERNAL_S("INTERMPLOT"));
      PLOTLN("set multiplot");
      PLOTLN(MKPSTRING(MULTIPLOTINIT));
      m.CURX = 1;
      m.CURY = 1;
    }
  }
  double divs_x = m.XDIVS, divs_y = m.YDIVS;
  PLOTLN("set size " + POSITION(m.XSIZE) + ", " + POSITION(m.YSIZE));
  PLOTLN("set origin " + POSITION((m.CURX - 1) / divs_x) + ", " +
         POSITION((divs_y - m.CURY) / divs_y));
  m.CURX += 1;
}

XRESULT EXECUTE_CURVE(const CURVE_TYPE* cu, int32_t line) {
  if (DEBUG_EXEC) std::printf("%d: CURVE\n", line);
  if (CURPLOT == nullptr) FATALERROR(E_RUN, "PLOT statement must be executed before CURVE");
  bool three_d = cu->Y != nullptr;
  CHECK_CURVE_VARIABLE(cu->X, cu->X_INT);
  if (three_d) CHECK_CURVE_VARIABLE(cu->Y, cu->Y_INT);
  if (CURPLOT->IS_FIRST) {
    CURPLOT->IS_TWOD = !three_d;
    CURPLOT->IS_FIRST = false;
    WRITE_FILE(&FPLOT, three_d ? "splot " : "plot  ");
  } else {
    if (CURPLOT->IS_TWOD == three_d)
      FATALERROR(E_RUN, "Wrong number of dimensions for 2nd or later curve");
    WRITE_FILE(&FPLOT, "    , ");
  }
  std::string data = NEXTPLOTDATAFILE();
  int min = three_d ? 3 : 2, max = min;
  std::string style;
  if (cu->WITHSTR != nullptr) {
    style = SFUNC(cu->WITHSTR).STR();
    bool three_ok = true;
    GET_WITH_RANGE(style, min, max, three_ok);
    if (three_d && !three_ok)
      FATALERROR(E_RUN, "3 dimensional CURVE not allowed for: \"" + style + "\"");
  }
  std::string text = USING_CLAUSE(cu->EXPRS, data, min, max);
  if (cu->AXESSTR != nullptr) text += " axes " + SFUNC(cu->AXESSTR).STR();
  text += cu->KEYSTR == nullptr ? " notitle" : " title \"" + SFUNC(cu->KEYSTR).STR() + "\"";
  if (cu->WITHSTR != nullptr) text += " with " + style;
  PLOTLN(text + " \\");
  for (int k = min + 1; k <= cu->EXPRS->NARGS(); ++k) {
    const FUNC_REC* e = cu->EXPRS->SLOT(k);
    if (IS_TEXT(e->FTYPE)) PLOTLN(" " + VALUE_TEXT(e));
  }
  WRITE_POINTS(cu, three_d);
  FILE_STUFF(&FPLOTDATA, "", IPR_CLOSE, true);
  return X_OK_;
}

}  // namespace tav
