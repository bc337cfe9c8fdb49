// Plot command and data files: the plot file's first line, data file
// numbering with its wrap at 1000, the grid positions of a MULTIPLOT, and
// the CURVE statement's plot command and data lines.
#include <stdlib.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "interp/plot_environment.h"
#include "interp/plotfiles.h"
#include "interp/textfiles.h"
#include "interp_fixture.h"

namespace tav {
namespace {

class PlotFiles : public InterpTest {
 protected:
  PLOT_ENVIRONMENT ENVIRONMENT;
  std::string DIR;

  void SetUp() override {
    InterpTest::SetUp();
    RESET_PLOT_STATE();
    char pattern[] = "/tmp/tav-plot-XXXXXX";
    DIR = mkdtemp(pattern);
  }
  void TearDown() override {
    FILE_STUFF(&FPLOT, "", IPR_CLOSE, false);
    FILE_STUFF(&FPLOTDATA, "", IPR_CLOSE, false);
    RESET_PLOT_STATE();
    std::filesystem::remove_all(DIR);
  }

  std::string PATH(const std::string& name) const { return DIR + "/" + name; }

  static std::string READ_TEXT(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The plot file's text so far.
  std::string PLOT_TEXT() {
    FLUSH_FILE(&FPLOT);
    return READ_TEXT(PATH("curves.plt"));
  }
};

TEST_F(PlotFiles, PlotFileStartsWithTheInitLineAndNumbersItsDataFiles) {
  SET_INTERNAL_S("GNUPLOTINIT", "set terminal dumb");
  OPEN_PLOTFILE(PATH("curves.plt"));
  EXPECT_EQ(GET_INTERNAL_S("PLOTFILENAME"), PATH("curves.plt"));
  EXPECT_EQ(GET_INTERNAL_S("PLOTDATAFILENAME"), PATH("curves."));
  EXPECT_EQ(PLOT_TEXT(), "set terminal dumb\n");
  EXPECT_EQ(NEXTPLOTDATAFILE(), PATH("curves.001"));
  EXPECT_EQ(NEXTPLOTDATAFILE(), PATH("curves.002"));
  EXPECT_TRUE(std::filesystem::exists(PATH("curves.002")));
  // After 999 the numbering wraps to 000.
  PLOTDATASERIAL = 998;
  EXPECT_EQ(NEXTPLOTDATAFILE(), PATH("curves.999"));
  EXPECT_EQ(NEXTPLOTDATAFILE(), PATH("curves.000"));
  // A plot file closed already (as FINISHPLOT leaves it) is opened anew,
  // and the numbering starts again.
  FILE_STUFF(&FPLOT, "", IPR_CLOSE, true);
  OPEN_PLOTFILE(PATH("curves.plt"));
  EXPECT_EQ(NEXTPLOTDATAFILE(), PATH("curves.001"));
}

// A 2 x 2 grid: four graphs fill the page left to right, top to bottom;
// the fifth starts a new page at the top left.
TEST_F(PlotFiles, MultiplotCellsFillThePageThenStartANewOne) {
  SET_INTERNAL_S("GNUPLOTINIT", "init");
  SET_INTERNAL_S("INTERMPLOT", "pause -1");
  OPEN_PLOTFILE(PATH("curves.plt"));
  MPLOT_REC grid;
  grid.XDIVS = 2, grid.YDIVS = 2, grid.XSIZE = 0.5, grid.YSIZE = 0.5;
  CURMPLOT = &grid;
  for (int i = 0; i < 5; ++i) PRINTMPLOTSTUFF();
  CURMPLOT = nullptr;
  EXPECT_EQ(PLOT_TEXT(),
            "init\n"
            "set size    0.500,    0.500\nset origin    0.000,    0.500\n"
            "set size    0.500,    0.500\nset origin    0.500,    0.500\n"
            "set size    0.500,    0.500\nset origin    0.000,    0.000\n"
            "set size    0.500,    0.500\nset origin    0.500,    0.000\n"
            "unset multiplot\npause -1\nset multiplot\nset size 1,1; set origin 0,0\n"
            "set size    0.500,    0.500\nset origin    0.000,    0.500\n");
}

TEST_F(PlotFiles, CurveOutsidePlotStops) {
  CURVE_TYPE curve;
  EXPECT_EXIT(DIE_REPORTING(EXECUTE_CURVE(&curve, 3)), testing::ExitedWithCode(1),
              REPORT("run time", "PLOT statement must be executed before CURVE"));
}

// CURVE KEY "square" x = 0 TO 1 (3) x, x * x END, then a second untitled
// curve of the same PLOT.
TEST_F(PlotFiles, TwoDimensionalCurvesWriteTheirColumnsAndPoints) {
  SET_INTERNAL_S("GNUPLOTINIT", "init");
  OPEN_PLOTFILE(PATH("curves.plt"));
  REALWIDTH = 8, REALDECIMALS = 3;
  SYM_ENTRY_TYPE* x = VAR("x", S_REAL_);
  CURVE_TYPE curve;
  curve.KEYSTR = S("square");
  curve.X = x;
  curve.XSTART = R(0);
  curve.XEND = R(1);
  curve.X_POINTS = I(3);
  curve.EXPRS = NODE(P_UNDEF, S_UNDEF, S_UNDEF, 0,
                     {IDENT(x), F(IFN_MULTIPLY, S_REAL_, S_REAL_, {IDENT(x), IDENT(x)})});
  PLOT_REC plot;
  CURPLOT = &plot;
  EXECUTE_CURVE(&curve, 1);
  curve.KEYSTR = nullptr;
  EXECUTE_CURVE(&curve, 2);
  CURPLOT = nullptr;
  EXPECT_EQ(PLOT_TEXT(), "init\n"
                         "plot  \"" + PATH("curves.001") + "\" using 1:2 title \"square\" \\\n"
                         "    , \"" + PATH("curves.002") + "\" using 1:2 notitle \\\n");
  EXPECT_EQ(READ_TEXT(PATH("curves.001")), "0.000000 0.000000\n0.500000 0.250000\n1.000000 1.000000\n");
  EXPECT_EQ(GET_R_VALUE(x, 1), 1.0);  // the last value written
}

// A 3-D curve ends each x block with an empty line; a real axis of one
// point still has both ends.
TEST_F(PlotFiles, ThreeDimensionalCurveSeparatesItsBlocks) {
  SET_INTERNAL_S("GNUPLOTINIT", "init");
  OPEN_PLOTFILE(PATH("curves.plt"));
  REALWIDTH = 4, REALDECIMALS = 1;
  SYM_ENTRY_TYPE* x = VAR("x", S_INTEGER);
  SYM_ENTRY_TYPE* y = VAR("y", S_REAL_);
  CURVE_TYPE curve;
  curve.X_INT = true;
  curve.X = x;
  curve.XSTART = I(1);
  curve.XEND = I(2);
  curve.Y = y;
  curve.YSTART = R(0);
  curve.YEND = R(1);
  curve.Y_POINTS = I(1);
  curve.EXPRS = NODE(P_UNDEF, S_UNDEF, S_UNDEF, 0,
                     {IDENT(x), IDENT(y), F(IFN_ADD, S_REAL_, S_REAL_, {IDENT(y), R(10)})});
  PLOT_REC plot;
  CURPLOT = &plot;
  EXECUTE_CURVE(&curve, 1);
  // A 2-D curve after a 3-D one in the same PLOT is refused.
  CURVE_TYPE flat = curve;
  flat.Y = nullptr;
  EXPECT_EXIT(DIE_REPORTING(EXECUTE_CURVE(&flat, 2)), testing::ExitedWithCode(1),
              REPORT("run time", "Wrong number of dimensions for 2nd or later curve"));
  CURPLOT = nullptr;
  EXPECT_EQ(PLOT_TEXT(), "init\nsplot \"" + PATH("curves.001") + "\" using 1:2:3 notitle \\\n");
  EXPECT_EQ(READ_TEXT(PATH("curves.001")),
            "1 0.00 10.0\n1 1.00 11.0\n\n2 0.00 10.0\n2 1.00 11.0\n\n");
}

}  // namespace
}  // namespace tav
