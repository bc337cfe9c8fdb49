// The plot statements as the executor runs them: PLOT with its strings and
// curves, MULTIPLOT grids with their pages, the using clause and data lines
// of CURVE for every kind of column and style, the sampling grids, the run's
// errors, and FINISHPLOT with no plotting program, with a stand-in plotting
// program first on PATH (its argument vector is checked), and with the real
// plotting program when it is installed.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "interp/plot_environment.h"
#include "interp/plotexec.h"
#include "interp/plotfiles.h"
#include "interp/textfiles.h"
#include "interp_fixture.h"
#include "platform/process.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

const char* const DUMB_INIT =
    "set terminal dumb; reset; set style data lines; set autoscale; unset key";

class PlotExec : public InterpTest {
 protected:
  PLOT_ENVIRONMENT ENVIRONMENT;
  std::string DIR;
  std::optional<std::string> SAVED_PATH, SAVED_GNUPLOT;

  static std::optional<std::string> ENV(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::optional<std::string>(v) : std::nullopt;
  }
  static void PUT_ENV(const char* name, const std::optional<std::string>& v) {
    if (v) setenv(name, v->c_str(), 1);
    else unsetenv(name);
  }

  void SetUp() override {
    InterpTest::SetUp();
    RESET_PLOT_STATE();
    char pattern[] = "/tmp/tav-plotexec-XXXXXX";
    DIR = mkdtemp(pattern);
    SAVED_PATH = ENV("PATH");
    SAVED_GNUPLOT = ENV("GNUPLOT");
    unsetenv("GNUPLOT");
    SET_INTERNAL_S("GNUPLOT", "");
    SET_INTERNAL_S("GNUPLOTINIT", "init");
  }
  void TearDown() override {
    FILE_STUFF(&FPLOT, "", IPR_CLOSE, false);
    FILE_STUFF(&FPLOTDATA, "", IPR_CLOSE, false);
    RESET_PLOT_STATE();
    PUT_ENV("PATH", SAVED_PATH);
    PUT_ENV("GNUPLOT", SAVED_GNUPLOT);
    fs::remove_all(DIR);
  }

  std::string PATH(const std::string& name) const { return DIR + "/" + name; }

  static std::string READ_TEXT(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static void WRITE_TEXT(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }

  std::string PLOT_TEXT(const std::string& name = "curves.plt") {
    FILE_STUFF(&FPLOT, "", IPR_FLUSH_, false);
    return READ_TEXT(PATH(name));
  }

  std::string Q(const std::string& name) const { return "\"" + PATH(name) + "\""; }

  // ---- statements ----

  static FUNC_PTR HOLDER(std::initializer_list<FUNC_PTR> items) {
    return NODE(P_UNDEF, S_UNDEF, S_UNDEF, 0, items);
  }

  static STATEMENT_PTR PLOT(std::initializer_list<FUNC_PTR> strings, STATEMENT_PTR body,
                            int32_t line = 1) {
    STATEMENT_PTR s = ST(ST_PLOT, line);
    if (strings.size() > 0) s->PRESTR = HOLDER(strings);
    s->S_PLOT = body;
    return s;
  }

  static STATEMENT_PTR MULTIPLOT(int32_t nx, int32_t ny, STATEMENT_PTR body) {
    STATEMENT_PTR s = ST(ST_MULTIPLOT);
    s->MPX = I(nx);
    s->MPY = I(ny);
    s->S_MP = body;
    return s;
  }

  static STATEMENT_PTR CURVE(CURVE_TYPE* cu, int32_t line = 1) {
    STATEMENT_PTR s = ST(ST_CURVE, line);
    s->CU = cu;
    return s;
  }

  // CURVE x (from, to, n) exprs END; n none for PLOTPOINTS.
  static CURVE_TYPE* REAL_CURVE(SYM_ENTRY_TYPE* x, double from, double to, FUNC_PTR n,
                                std::initializer_list<FUNC_PTR> exprs) {
    CURVE_TYPE* cu = KEEP(new CURVE_TYPE);
    cu->X = x;
    cu->XSTART = R(from);
    cu->XEND = R(to);
    cu->X_POINTS = n;
    cu->EXPRS = HOLDER(exprs);
    return cu;
  }

  // CURVE i = from TO to exprs END
  static CURVE_TYPE* INT_CURVE(SYM_ENTRY_TYPE* i, int32_t from, int32_t to,
                               std::initializer_list<FUNC_PTR> exprs) {
    CURVE_TYPE* cu = KEEP(new CURVE_TYPE);
    cu->X_INT = true;
    cu->X = i;
    cu->XSTART = I(from);
    cu->XEND = I(to);
    cu->EXPRS = HOLDER(exprs);
    return cu;
  }

  static FUNC_PTR SQUARE(SYM_ENTRY_TYPE* x) {
    return F(IFN_MULTIPLY, S_REAL_, S_REAL_, {IDENT(x), IDENT(x)});
  }

  static XRESULT RUN(STATEMENT_PTR list) { return RUN_STATEMENTS(list, false); }

  void OPEN(const std::string& name = "curves.plt") { OPEN_PLOTFILE(PATH(name)); }
};

// PLOT ("set title ...", '#') with two untitled curves: the strings as lines,
// "plot  " and "    , " starting the curves, an empty line ending the
// command (the edge case of two untitled 2-D curves).
TEST_F(PlotExec, PlotWritesItsStringsAndCurvesAndEndsTheCommand) {
  OPEN();
  SET_INTERNAL_S("PLOTINIT", "set grid");
  REALWIDTH = 8, REALDECIMALS = 3;
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  STATEMENT_PTR plot = PLOT({S("set title \"t\""), CH('#')},
                            LIST({CURVE(REAL_CURVE(x, 0, 1, I(3), {IDENT(x), SQUARE(x)})),
                                  CURVE(REAL_CURVE(x, 1, 2, I(2), {IDENT(x), R(7)}))}));
  EXPECT_EQ(RUN(plot), X_OK_);
  EXPECT_EQ(CURPLOT, nullptr);
  EXPECT_EQ(PLOT_TEXT(), "init\nset grid\nset title \"t\"\n#\n"
                         "plot  " + Q("curves.001") + " using 1:2 notitle \\\n"
                         "    , " + Q("curves.002") + " using 1:2 notitle \\\n"
                         "\n");
  EXPECT_EQ(READ_TEXT(PATH("curves.001")),
            "0.000000 0.000000\n0.500000 0.250000\n1.000000 1.000000\n");
  EXPECT_EQ(READ_TEXT(PATH("curves.002")), "1.000000 7.000000\n2.000000 7.000000\n");
}

// Without PLOTFILE the first PLOT opens the program's name with extension plt.
TEST_F(PlotExec, PlotWithoutPlotFileOpensTheProgramNameWithPlt) {
  SET_INTERNAL_S("TAVFILE", PATH("model.tav"));
  EXPECT_EQ(RUN(PLOT({}, nullptr)), X_OK_);
  EXPECT_EQ(GET_INTERNAL_S("PLOTFILENAME"), PATH("model.plt"));
  EXPECT_EQ(PLOT_TEXT("model.plt"), "init\n\n\n");
  // MULTIPLOT does the same.
  FILE_STUFF(&FPLOT, "", IPR_CLOSE, true);
  SET_INTERNAL_S("PLOTFILENAME", "");
  SET_INTERNAL_S("TAVFILE", PATH("other"));
  EXPECT_EQ(RUN(MULTIPLOT(1, 1, nullptr)), X_OK_);
  EXPECT_EQ(PLOT_TEXT("other.plt"),
            "init\nset multiplot\nset size 1,1; set origin 0,0\nunset multiplot\n");
}

// MULTIPLOT (2, 2) with five PLOTs: four cells of the scaled size fill the
// page left to right, top to bottom; the fifth starts a new page at the top
// left; "unset multiplot" closes the grid.  A grid given as 0 x -3 is 1 x 1.
TEST_F(PlotExec, MultiplotPlacesPlotsOnAGridOfPages) {
  OPEN();
  SET_INTERNAL_S("INTERMPLOT", "pause -1");
  MPLOTXSCALE = 0.8;
  STATEMENT_PTR five = LIST({PLOT({}, nullptr), PLOT({}, nullptr), PLOT({}, nullptr),
                             PLOT({}, nullptr), PLOT({}, nullptr)});
  EXPECT_EQ(RUN(LIST({MULTIPLOT(2, 2, five), MULTIPLOT(0, -3, PLOT({}, nullptr))})), X_OK_);
  EXPECT_EQ(CURMPLOT, nullptr);
  const std::string size = "set size    0.400,    0.500\n";
  EXPECT_EQ(PLOT_TEXT(),
            "init\nset multiplot\nset size 1,1; set origin 0,0\n"
            "\n" + size + "set origin    0.000,    0.500\n\n"
            "\n" + size + "set origin    0.500,    0.500\n\n"
            "\n" + size + "set origin    0.000,    0.000\n\n"
            "\n" + size + "set origin    0.500,    0.000\n\n"
            "\nunset multiplot\npause -1\nset multiplot\nset size 1,1; set origin 0,0\n"
            + size + "set origin    0.000,    0.500\n\n"
            "unset multiplot\n"
            "set multiplot\nset size 1,1; set origin 0,0\n"
            "\nset size    0.800,    1.000\nset origin    0.000,    0.000\n\n"
            "unset multiplot\n");
}

// A body's BREAK or EXIT passes up through PLOT and MULTIPLOT, which still
// close their commands and give back the enclosing records; an error after
// the body is reported at the statement, not at its body's last line.
TEST_F(PlotExec, BodiesPassTheirOutcomeUpAndRecordsAreRestored) {
  OPEN();
  PLOT_REC outer_plot;
  MPLOT_REC outer_grid;
  CURPLOT = &outer_plot;
  CURMPLOT = &outer_grid;
  ERR.LINE = 7;
  EXPECT_EQ(EXECUTE_PLOT(nullptr, ST(ST_EXIT, 9), 7), X_EXIT);
  EXPECT_EQ(ERR.LINE, 7);
  EXPECT_EQ(EXECUTE_MULTIPLOT(I(1), I(1), ST(ST_BREAK_, 9), 7), X_BREAK);
  EXPECT_EQ(ERR.LINE, 7);
  EXPECT_EQ(CURPLOT, &outer_plot);
  EXPECT_EQ(CURMPLOT, &outer_grid);
  CURPLOT = nullptr;
  CURMPLOT = nullptr;
  EXPECT_EQ(PLOT_TEXT(),
            "init\n\nset size    1.000,    1.000\nset origin    0.000,    0.000\n\n"
            "set multiplot\nset size 1,1; set origin 0,0\nunset multiplot\n");
}

// The using clause follows the style's column counts; KEY, AXES and WITH
// follow it in that order.
TEST_F(PlotExec, UsingClauseFollowsTheStyle) {
  struct CASE {
    const char* style;  // nullptr: no WITH
    int exprs;
    const char* tail;   // what follows the data file name
  };
  const CASE cases[] = {
      {"errorbars", 3, " using 1:2:3 notitle with errorbars \\"},
      {"errorbars", 4, " using 1:2:3:4 notitle with errorbars \\"},
      {"errorbars", 5, " using 1:2:3:4 notitle with errorbars \\"},
      {"linespoints lw 2", 3, " using 1:2 notitle with linespoints lw 2 \\"},
      {"candlesticks", 7, " using 1:2:3:4:5:6:7 notitle with candlesticks \\"},
      {"labels", 3, " using 1:2 notitle with labels \\"},
      {nullptr, 3, " using 1:2 notitle \\"},
  };
  REALWIDTH = 4, REALDECIMALS = 1;
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  for (const CASE& c : cases) {
    OPEN();
    std::vector<FUNC_PTR> columns{IDENT(x)};
    for (int k = 2; k <= c.exprs; ++k) columns.push_back(R(k));
    CURVE_TYPE* cu = REAL_CURVE(x, 0, 1, I(2), {});
    cu->EXPRS = HOLDER({});
    for (FUNC_PTR e : columns) cu->EXPRS->ARG.push_back(NODE_SLOT{e, nullptr});
    if (c.style != nullptr) cu->WITHSTR = S(c.style);
    RUN(PLOT({}, CURVE(cu)));
    EXPECT_EQ(PLOT_TEXT(), "init\n\nplot  " + Q("curves.001") + c.tail + "\n\n") << c.style;
  }
  // Every expression is written to the data file, used or not.
  EXPECT_EQ(READ_TEXT(PATH("curves.001")), "0.00 2.00 3.00\n1.00 2.00 3.00\n");

  OPEN();
  CURVE_TYPE* cu = REAL_CURVE(x, 0, 1, I(2), {IDENT(x), R(1)});
  cu->KEYSTR = S("rate");
  cu->AXESSTR = S("x1y2");
  cu->WITHSTR = S("points");
  RUN(PLOT({}, CURVE(cu)));
  EXPECT_EQ(PLOT_TEXT(), "init\n\nplot  " + Q("curves.001") +
                             " using 1:2 axes x1y2 title \"rate\" with points \\\n\n");
}

// Columns of every plottable type; text expressions after the coordinates
// also continue the plot command, one line each.
TEST_F(PlotExec, ColumnsOfEveryTypeAndTextLines) {
  OPEN();
  REALWIDTH = 6, REALDECIMALS = -2;
  COMPLEXWIDTH = 5, COMPLEXDECIMALS = -1;
  SYM_ENTRY_TYPE* i = VAR("i", S_INTEGER);
  CURVE_TYPE* cu = INT_CURVE(i, -1, 1,
                             {IDENT(i), F(IFN_MULTIPLY, S_INTEGER, S_INTEGER, {IDENT(i), I(3)}),
                              R(0.25), CX(1, -2), CH('c'), S("lw 2")});
  RUN(PLOT({}, CURVE(cu)));
  EXPECT_EQ(PLOT_TEXT(),
            "init\n\nplot  " + Q("curves.001") + " using 1:2 notitle \\\n c\n lw 2\n\n");
  EXPECT_EQ(READ_TEXT(PATH("curves.001")),
            "-1 -3   0.25 {  1.0,  -2.0} c lw 2\n"
            "0 0   0.25 {  1.0,  -2.0} c lw 2\n"
            "1 3   0.25 {  1.0,  -2.0} c lw 2\n");
  EXPECT_EQ(GET_I_VALUE(i, 1), 1);  // the last value written
}

// A 3-D curve: "splot ", three coordinate columns, an empty line after each
// x block.
TEST_F(PlotExec, ThreeDimensionalCurve) {
  OPEN();
  REALWIDTH = 4, REALDECIMALS = 1;
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  SYM_ENTRY_TYPE* j = VAR("j", S_INTEGER);
  FUNC_PTR sum = F(IFN_ADD, S_REAL_, S_REAL_, {IDENT(x), IDENT(j)});
  CURVE_TYPE* cu = REAL_CURVE(x, 0, 1, I(2), {IDENT(x), IDENT(j), sum});
  cu->Y_INT = true;
  cu->Y = j;
  cu->YSTART = I(2);
  cu->YEND = I(4);
  cu->WITHSTR = S("points");
  RUN(PLOT({}, CURVE(cu)));
  EXPECT_EQ(PLOT_TEXT(),
            "init\n\nsplot " + Q("curves.001") + " using 1:2:3 notitle with points \\\n\n");
  EXPECT_EQ(READ_TEXT(PATH("curves.001")),
            "0.00 2 2.00\n0.00 3 3.00\n0.00 4 4.00\n\n"
            "1.00 2 3.00\n1.00 3 4.00\n1.00 4 5.00\n\n");
}

// Point counts: a real axis always has both its ends, whatever PLOTPOINTS or
// the given count (below 2 counts as 2); an integer X range that runs
// backwards still takes two points; an empty integer Y range writes only the
// block ends.
TEST_F(PlotExec, SamplingGrids) {
  REALWIDTH = 4, REALDECIMALS = 1;
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  SYM_ENTRY_TYPE* y = VAR("y", S_REAL_);
  SYM_ENTRY_TYPE* i = VAR("i", S_INTEGER);
  struct CASE {
    int32_t plotpoints;
    CURVE_TYPE* curve;
    const char* data;
  };
  CURVE_TYPE* real_y_one = REAL_CURVE(x, 0, 1, I(2), {IDENT(x), IDENT(y), R(0)});
  real_y_one->Y = y;
  real_y_one->YSTART = R(5);
  real_y_one->YEND = R(6);
  real_y_one->Y_POINTS = I(1);
  SYM_ENTRY_TYPE* j = VAR("j", S_INTEGER);
  CURVE_TYPE* empty_y = INT_CURVE(i, 1, 2, {IDENT(i), IDENT(j), R(0)});
  empty_y->Y = j;
  empty_y->Y_INT = true;
  empty_y->YSTART = I(3);
  empty_y->YEND = I(2);
  const CASE cases[] = {
      {3, REAL_CURVE(x, 0, 1, nullptr, {IDENT(x), IDENT(x)}), "0.00 0.00\n0.50 0.50\n1.00 1.00\n"},
      {1, REAL_CURVE(x, 0, 1, nullptr, {IDENT(x), IDENT(x)}), "0.00 0.00\n1.00 1.00\n"},
      {0, REAL_CURVE(x, 0, 1, nullptr, {IDENT(x), IDENT(x)}), "0.00 0.00\n1.00 1.00\n"},
      {-5, REAL_CURVE(x, 2, 3, nullptr, {IDENT(x), IDENT(x)}), "2.00 2.00\n3.00 3.00\n"},
      {100, REAL_CURVE(x, 0, 1, I(1), {IDENT(x), IDENT(x)}), "0.00 0.00\n1.00 1.00\n"},
      {100, REAL_CURVE(x, 0, 1, I(-4), {IDENT(x), IDENT(x)}), "0.00 0.00\n1.00 1.00\n"},
      {100, INT_CURVE(i, 5, 3, {IDENT(i), IDENT(i)}), "5 5\n6 6\n"},
      {100, real_y_one, "0.00 5.00 0.00\n0.00 6.00 0.00\n\n1.00 5.00 0.00\n1.00 6.00 0.00\n\n"},
      {100, empty_y, "\n\n"},
  };
  for (const CASE& c : cases) {
    OPEN();
    PLOTPOINTS = c.plotpoints;
    RUN(PLOT({}, CURVE(c.curve)));
    EXPECT_EQ(READ_TEXT(PATH("curves.001")), c.data) << c.plotpoints;
  }
}

// A REAL variable may run over an integer range; its values are whole.
TEST_F(PlotExec, RealVariableOverAnIntegerRange) {
  OPEN();
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  FUNC_PTR quarter = F(IFN_DIVIDE, S_REAL_, S_REAL_, {IDENT(x), R(4)});
  RUN(PLOT({}, CURVE(INT_CURVE(x, 2, 3, {IDENT(x), quarter}))));
  EXPECT_EQ(READ_TEXT(PATH("curves.001")),
            "2.0000000000 0.5000000000\n3.0000000000 0.7500000000\n");
}

class PlotExecErrors : public PlotExec {};

TEST_F(PlotExecErrors, CurvesThatCannotBeWritten) {
  OPEN();
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  SYM_ENTRY_TYPE* y = VAR("y", S_REAL_);
  SYM_ENTRY_TYPE* i = VAR("i", S_INTEGER);
  SYM_ENTRY_TYPE* s = VAR("s", S_STRING);
  SYM_ENTRY_TYPE* k = CONSTANT(S_REAL_);

  CURVE_TYPE* errorbars_3d = REAL_CURVE(x, 0, 1, I(2), {IDENT(x), IDENT(y), R(1), R(2)});
  errorbars_3d->Y = y;
  errorbars_3d->YSTART = R(0);
  errorbars_3d->YEND = R(1);
  errorbars_3d->Y_POINTS = I(2);
  errorbars_3d->WITHSTR = S("errorbars");
  CURVE_TYPE* boolean_3d = REAL_CURVE(x, 0, 1, I(2), {IDENT(x), IDENT(y), B(true)});
  boolean_3d->Y = y;
  boolean_3d->YSTART = R(0);
  boolean_3d->YEND = R(1);
  boolean_3d->Y_POINTS = I(2);

  struct CASE {
    STATEMENT_PTR program;
    std::string message;
  };
  const CASE cases[] = {
      {CURVE(REAL_CURVE(x, 0, 1, I(2), {IDENT(x), IDENT(x)})),
       "PLOT statement must be executed before CURVE"},
      {PLOT({}, LIST({CURVE(REAL_CURVE(x, 0, 1, I(2), {IDENT(x), IDENT(x)})), CURVE(boolean_3d)})),
       "Wrong number of dimensions for 2nd or later curve"},
      {PLOT({}, CURVE(errorbars_3d)), "3 dimensional CURVE not allowed for: \"errorbars\""},
      {PLOT({}, CURVE(REAL_CURVE(x, 0, 1, I(2), {IDENT(x), B(true)}))),
       "Too few CURVE expressions.  Found 2 needed at least 2"},
      {PLOT({}, CURVE(boolean_3d)), "Too few CURVE expressions.  Found 3 needed at least 3"},
      {PLOT({}, CURVE(REAL_CURVE(k, 0, 1, I(2), {IDENT(x), IDENT(x)}))),
       "Can't use " + SYMNAME(k) + " as a CURVE variable"},
      {PLOT({}, CURVE(REAL_CURVE(i, 0, 1, I(2), {IDENT(i), IDENT(i)}))),
       "i is wrong type [INTEGER] for CURVE variable"},
      {PLOT({}, CURVE(INT_CURVE(s, 0, 1, {IDENT(x), IDENT(x)}))),
       "s is wrong type [STRING] for CURVE variable"},
  };
  for (const CASE& c : cases)
    EXPECT_EXIT(DIE_REPORTING(RUN(c.program)), testing::ExitedWithCode(EXIT_ERROR),
                REPORT("run time", c.message));
}

// ---- FINISHPLOT ----

// No plotting program: the built-in GNUPLOT is empty (as under the fixed
// test identity) and no environment variable names one.  The plot file is
// finished and closed, keeps its name, and later writes to it fail.
TEST_F(PlotExec, FinishplotWithoutPlottingProgram) {
  OPEN();
  EXPECT_EQ(CAPTURED([] { DO_FINISHPLOT(true); }),
            "GNUPLOT program not found at " + PATH("curves.plt") + "\n");
  EXPECT_EQ(READ_TEXT(PATH("curves.plt")), "init\n\npause -1\n");
  EXPECT_EQ(GET_INTERNAL_S("PLOTFILENAME"), PATH("curves.plt"));
  EXPECT_EQ(FPLOT.FP, nullptr);

  // Names of programs that do not exist are passed over the same way.
  OPEN();
  SET_INTERNAL_S("GNUPLOT", PATH("no-such-dir/gnuplot"));
  setenv("GNUPLOT", "no-such-plotter-anywhere", 1);
  EXPECT_EQ(FIND_PLOTTER(), "");
  EXPECT_EQ(CAPTURED([] { DO_FINISHPLOT(false); }),
            "GNUPLOT program not found at " + PATH("curves.plt") + "\n");
  EXPECT_EQ(READ_TEXT(PATH("curves.plt")), "init\n\n");
  EXPECT_EXIT(DIE_REPORTING(RUN(PLOT({}, nullptr))), testing::ExitedWithCode(EXIT_ERROR),
              "Error \\(run time\\): .*File is not open");
}

// A stand-in plotting program records its argument vector: exactly one
// argument, the plot file name, whatever blanks, quotes and shell syntax it
// holds, and nothing the shell would have run.  It finds the finished file.
TEST_F(PlotExec, FinishplotStartsThePlottingProgramWithThePlotFileAlone) {
  const std::string plotfile = PATH("my plot; touch pwned $(touch pwned2) 'q' \"d\".plt");
  const std::string record = PATH("argv.txt");
  const std::string script =
      "#!/bin/sh\n"
      "{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; cat \"$1\"; } > '" + record +
      "'\n";
  fs::create_directories(PATH("bin"));
  fs::create_directories(PATH("my bin"));
  for (const char* where : {"bin/gnuplot", "my bin/gnu plot"}) {
    WRITE_TEXT(PATH(where), script);
    chmod(PATH(where).c_str(), 0755);
  }
  struct WAY {
    const char* builtin;  // the built-in GNUPLOT
    std::string env;      // the environment variable GNUPLOT ("" unset)
    std::string found;    // the program started
  };
  const WAY ways[] = {
      {"gnuplot", "", PATH("bin/gnuplot")},        // on PATH, before any other
      {"", PATH("my bin/gnu plot"), PATH("my bin/gnu plot")},  // the environment's
  };
  setenv("PATH", (PATH("bin") + ":" + SAVED_PATH.value_or("/usr/bin:/bin")).c_str(), 1);
  for (const WAY& w : ways) {
    fs::remove(record);
    SET_INTERNAL_S("GNUPLOT", w.builtin);
    if (w.env.empty()) unsetenv("GNUPLOT");
    else setenv("GNUPLOT", w.env.c_str(), 1);
    EXPECT_EQ(FIND_PLOTTER(), w.found);
    OPEN_PLOTFILE(plotfile);
    EXPECT_EQ(CAPTURED([] { DO_FINISHPLOT(true); }), "");
    EXPECT_EQ(READ_TEXT(record), "1\n[" + plotfile + "]\ninit\n\npause -1\n") << w.found;
  }
  EXPECT_FALSE(fs::exists(PATH("pwned")) || fs::exists(PATH("pwned2")) || fs::exists("pwned") ||
               fs::exists("pwned2"));
}

// With the execution trace the start is reported as a command would be.
TEST_F(PlotExec, FinishplotTracesTheStart) {
  fs::create_directories(PATH("bin"));
  WRITE_TEXT(PATH("bin/gnuplot"), "#!/bin/sh\nexit 3\n");
  chmod(PATH("bin/gnuplot").c_str(), 0755);
  SET_INTERNAL_S("GNUPLOT", PATH("bin/gnuplot"));
  OPEN();
  DEBUG_EXEC = true;
  std::string out = CAPTURED([] { DO_FINISHPLOT(false); });
  DEBUG_EXEC = false;
  // The program's failure is reported after it.
  EXPECT_EQ(out, "Executing command >" + PATH("bin/gnuplot") + "< with params >" +
                     PATH("curves.plt") + "<\n" + "GNUPLOT program failed on " +
                     PATH("curves.plt") + ": exit status 3\n");
}

// A plotting program that stops with an error, is killed, or cannot be
// started leaves no plot: each is reported, and the run goes on.
TEST_F(PlotExec, FinishplotReportsThePlottingProgramsFailure) {
  fs::create_directories(PATH("bin"));
  struct CASE {
    std::string script;  // the stand-in plotting program
    mode_t mode;
    std::string report;  // what follows the plot file's name
  };
  const CASE cases[] = {
      {"#!/bin/sh\nexit 0\n", 0755, ""},
      {"#!/bin/sh\nexit 1\n", 0755, ": exit status 1"},
      {"#!/bin/sh\nkill -9 $$\n", 0755, ": signal 9 (Killed)"},
      {"#!/bin/sh\nexit 0\n", 0644, ": not started: File access denied"},
  };
  SET_INTERNAL_S("GNUPLOT", PATH("bin/gnuplot"));
  for (const CASE& c : cases) {
    WRITE_TEXT(PATH("bin/gnuplot"), c.script);
    chmod(PATH("bin/gnuplot").c_str(), c.mode);
    OPEN();
    std::string expected =
        c.report.empty() ? "" : "GNUPLOT program failed on " + PATH("curves.plt") + c.report + "\n";
    EXPECT_EQ(CAPTURED([] { DO_FINISHPLOT(false); }), expected) << c.script;
  }
}

// Where no display is, the plot file draws into a PDF beside it and no
// pause is written, not even the one FINISHPLOT(TRUE) asks for; a terminal
// that GNUPLOTINIT sets itself is kept, and so are its pauses.
TEST_F(PlotExec, HeadlessPlotFileDrawsIntoAPdf) {
  ENVIRONMENT.HEADLESS();
  EXPECT_TRUE(HEADLESS_DISPLAY());
  OPEN_PLOTFILE(PATH("it's.plt"));
  EXPECT_TRUE(PLOT_HEADLESS);
  CAPTURED([] { DO_FINISHPLOT(true); });
  EXPECT_EQ(READ_TEXT(PATH("it's.plt")),
            "set terminal pdfcairo\nset output '" + PATH("it''s.pdf") + "'\ninit\n\n");
  SET_INTERNAL_S("GNUPLOTINIT", "Set Term dumb; reset");
  OPEN();
  EXPECT_FALSE(PLOT_HEADLESS);
  CAPTURED([] { DO_FINISHPLOT(true); });
  EXPECT_EQ(READ_TEXT(PATH("curves.plt")), "Set Term dumb; reset\n\npause -1\n");
  // Any of the three variables means someone is there to see the plot.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "GNUTERM"}) {
    ENVIRONMENT.HEADLESS();
    setenv(name, "x", 1);
    EXPECT_FALSE(HEADLESS_DISPLAY()) << name;
  }
}

// The real plotting program loads what the statements write: a MULTIPLOT of
// a 2-D plot with error bars and a 3-D surface, then a plot of its own, on
// the dumb terminal, without a word on its error stream.
TEST_F(PlotExec, RealPlottingProgramLoadsTheScript) {
  std::string gnuplot = FIND_PROGRAM("gnuplot");
  if (gnuplot.empty()) GTEST_SKIP() << "gnuplot is not installed";
  SET_INTERNAL_S("GNUPLOTINIT", DUMB_INIT);
  SET_INTERNAL_S("GNUPLOT", gnuplot);
  OPEN();
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  SYM_ENTRY_TYPE* y = VAR("y", S_REAL_);
  SYM_ENTRY_TYPE* i = VAR("i", S_INTEGER);
  CURVE_TYPE* bars = REAL_CURVE(x, 0, 2, I(9), {IDENT(x), SQUARE(x), R(0.3)});
  bars->WITHSTR = S("errorbars");
  bars->KEYSTR = S("square");
  CURVE_TYPE* line = REAL_CURVE(x, 0, 2, nullptr, {IDENT(x), SQUARE(x), S("lw 2")});
  line->AXESSTR = S("x1y2");
  FUNC_PTR product = F(IFN_MULTIPLY, S_REAL_, S_REAL_, {IDENT(x), IDENT(y)});
  CURVE_TYPE* surface = REAL_CURVE(x, -1, 1, I(5), {IDENT(x), IDENT(y), product});
  surface->Y = y;
  surface->YSTART = R(-1);
  surface->YEND = R(1);
  surface->Y_POINTS = I(4);
  FUNC_PTR whole_square = F(IFN_MULTIPLY, S_INTEGER, S_INTEGER, {IDENT(i), IDENT(i)});
  CURVE_TYPE* steps = INT_CURVE(i, 1, 6, {IDENT(i), whole_square});
  steps->WITHSTR = S("steps");
  steps->KEYSTR = S("whole squares");
  RUN(LIST({MULTIPLOT(2, 1, LIST({PLOT({S("set title \"bars\"")}, LIST({CURVE(bars), CURVE(line)})),
                                   PLOT({S("set title \"surface\"")}, CURVE(surface))})),
            PLOT({S("set title \"steps\"")}, CURVE(steps))}));
  std::string errors = PATH("errors.txt");
  std::string drawn = CAPTURED([&] {
    int saved = dup(2);
    int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    close(fd);
    DO_FINISHPLOT(false);
    dup2(saved, 2);
    close(saved);
  });
  EXPECT_EQ(READ_TEXT(errors), "");
  for (const char* title : {"bars", "surface", "steps"})
    EXPECT_NE(drawn.find(title), std::string::npos) << title;
}

}  // namespace
}  // namespace tav
