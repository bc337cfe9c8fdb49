// Report layouts, pinned line by line: the settings and outcome blocks, the
// tables of estimates in long and one-line form, the covariance matrix, the
// working-array dump, the per-observation listing and the model-selection
// report.
#include <stdlib.h>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "interp/plot_environment.h"
#include "interp/plotfiles.h"
#include "interp/textfiles.h"
#include "model/model_fixture.h"
#include "model/objective.h"
#include "model/optim/common.h"
#include "model/reports.h"
#include "model/runstate.h"

namespace tav {
namespace {

// Every test gets an empty model and fills it through ADD. Report text is taken with CAPTURED and
// compared whole, so a single changed blank or digit fails the test.
class Reports : public ModelTest {
 protected:
  // Kept by the fixture so that a test can switch it, as the multiplot test does with HEADLESS
  // before plotting.
  PLOT_ENVIRONMENT ENVIRONMENT;
  MODEL_TYPE model;
  // A deque is used because emplace_back on a deque leaves pointers to earlier elements valid, and
  // model.PARAMS keeps raw pointers into it.
  std::deque<MODEL_PARAM_TYPE> params;  // the records model.PARAMS refers to

  void SetUp() override {
    ModelTest::SetUp();
    DO_OPEN_OUTFILE("", true);
    model = MODEL_TYPE{};
  }
  void TearDown() override {
    // OBJECTIVE is global and the per-observation test sets it to TWO_TERMS. Putting FUNC back
    // here keeps later tests from evaluating that objective.
    OBJECTIVE = FUNC;
    ModelTest::TearDown();
  }

  // A parameter of the model with its value, squared standard error, TEST
  // value and class.
  MODEL_PARAM_TYPE* ADD(const std::string& name, FORM_TYPES form, double value, double sesq,
                        double test = 0, PARAM_CLASS cls = PARAM_FREE) {
    // The returned pointer stays valid for the whole test because the storage is a deque.
    MODEL_PARAM_TYPE* p = &params.emplace_back();
    p->P = VAR(name, S_REAL_);
    PUT_R_VALUE(p->P, 1, value);
    // SESQ holds the variance, so callers pass the standard error squared, as in 25.88627416 *
    // 25.88627416.
    p->SESQ = VAR(name + ".VAR", S_REAL_);
    PUT_R_VALUE(p->SESQ, 1, sesq);
    // TESTS is the value the t column is measured against. It is printed in the "against" column.
    p->TESTS = VAR(name + ".TEST", S_REAL_);
    PUT_R_VALUE(p->TESTS, 1, test);
    p->FORM = form;
    p->CLASS = cls;
    model.PARAMS.push_back(p);
    return p;
  }
};

// The name is right-aligned in 13 characters. A longer name widens the label rather than being
// cut. The form follows in an eight-character field between blanks, cut to INVMULTI for
// FORM_INVMULTIPLY and left blank for FORM_REAL.
TEST_F(Reports, ParameterLabelsAlignNamesAndForms) {
  struct CASE {
    const char* name;
    FORM_TYPES form;
    const char* label;
  };
  for (const CASE& c : {CASE{"b", FORM_REAL, "            b          "},
                        CASE{"rate", FORM_LOGLIN, "         rate LOGLIN   "},
                        CASE{"k", FORM_INVMULTIPLY, "            k INVMULTI "},
                        CASE{"a_very_long_name", FORM_LOGISTIC, "a_very_long_name LOGISTIC "}}) {
    MODEL_PARAM_TYPE* p = ADD(c.name, c.form, 0, 0);
    EXPECT_EQ(PARAM_LABEL(p), c.label);
  }
}

// The settings block prints MAXTIME only when it is nonzero, and EPSILON always with ten decimals.
TEST_F(Reports, SettingsAndOutcomeBlocks) {
  SET_INTERNAL_S("METHOD", "SIMPLEX");
  MAXITER = 50;
  MAXEVALS = 2000;
  MAXTIME = 0;
  EPSILON = 1e-5;
  std::string text = CAPTURED([] { PRINT_BASIC_INFO(); });
  EXPECT_EQ(text,
            "\n"
            "METHOD = SIMPLEX  MAXITER = 50  MAXEVALS = 2000\n"
            "Convergence at EPSILON = 0.0000100000\n");
  // With MAXTIME set, it joins the first line after a single blank, unlike the two blanks between
  // the other settings.
  MAXTIME = 60;
  text = CAPTURED([] { PRINT_BASIC_INFO(); });
  EXPECT_EQ(text,
            "\n"
            "METHOD = SIMPLEX  MAXITER = 50  MAXEVALS = 2000 MAXTIME = 60\n"
            "Convergence at EPSILON = 0.0000100000\n");
  MAXTIME = 0;
  int32_t time = 0, date = 0;
  GETSTARTTIME(time, date);
  // The log-likelihood is passed positive and printed negated. AIC is 2 * 81.28728521 + 2 * 2 =
  // 166.57457 for the two parameters. The start time was taken just before, so the elapsed time
  // prints as 00:00:00.
  text = CAPTURED([&] { PRINT_LIKELIHOOD_REPORT(81.28728521, 4.4e-11, 2, 25, 1240, time, date, 5); });
  EXPECT_EQ(text,
            "LogLikelihood: -81.28729 AIC: 166.57457 Del(LL):  4.4000E-011\n"
            "Iterations: 25 Function evals: 1240 Time: 00:00:00\n"
            "Converged normally\n");
}

TEST_F(Reports, SolutionLineCountsParameters) {
  // The noun is singular only for exactly one parameter.
  EXPECT_EQ(CAPTURED([] { WRITE_FUNC_INFO(1); }), "Solution with 1 free parameter\n");
  EXPECT_EQ(CAPTURED([] { WRITE_FUNC_INFO(2); }), "Solution with 2 free parameters\n");
}

// t is (estimate - TEST) / standard error. For scale, 363.9449469 / 25.88627416 = 14.0593792931.
// For b_fem, (-0.5067099788 + 0.5) / 0.1749490977 = -0.0383538920. An infinite variance prints +oo
// with t of zero. The reduced parameter is listed after the free ones, with "Reduced" in place of
// its error.
TEST_F(Reports, EstimatesWithStandardErrorsLongForm) {
  ADD("scale", FORM_REAL, 363.9449469, 25.88627416 * 25.88627416);
  ADD("b_fem", FORM_LOGLIN, -0.5067099788, 0.1749490977 * 0.1749490977, -0.5);
  ADD("flat", FORM_REAL, 2.5, NUMERICINFIN);
  ADD("held", FORM_REAL, 0.25, 0, 0, PARAM_REDUCED);
  SET_INTERNAL_B("PRINT_REDUCED", true);
  std::string text = CAPTURED([&] { PRINT_SE_REPORT(3, 1147.054431, 20, 1589, 29, {}, true, &model); });
  EXPECT_EQ(text,
            "\n"
            "Results with estimated standard errors.  (29 evals)\n"
            "Solution with 3 free parameters\n"
            "         Name Form       Estimate         Std Error          t        against\n"
            "        scale          363.9449469000   25.88627416000    14.0593792931   0.0\n"
            "        b_fem LOGLIN   -0.50670997880   0.174949097700    -0.0383538920  -0.5\n"
            "         flat          2.500000000000   +oo               0.00000000000   0.0\n"
            "         held          0.250000000000  Reduced \n");
  // Without an inverted matrix every standard error is 0 and t is infinite.
  SET_INTERNAL_B("PRINT_REDUCED", false);
  // The seventh argument now false gives every error as 0 and t as +oo. With PRINT_REDUCED off,
  // held is left out.
  text = CAPTURED([&] { PRINT_SE_REPORT(3, 1147.054431, 20, 1589, 29, {}, false, &model); });
  EXPECT_EQ(text,
            "\n"
            "Results with estimated standard errors.  (29 evals)\n"
            "Solution with 3 free parameters\n"
            "         Name Form       Estimate         Std Error          t        against\n"
            "        scale          363.9449469000   0.000000000000    +oo             0.0\n"
            "        b_fem LOGLIN   -0.50670997880   0.000000000000    +oo            -0.5\n"
            "         flat          2.500000000000   0.000000000000    +oo             0.0\n");
}

// Without standard errors only the estimate column is printed, still followed by reduced
// parameters when PRINT_REDUCED is on.
TEST_F(Reports, EstimatesLongForm) {
  ADD("rate", FORM_LOGLIN, 0.0165484641, 0);
  ADD("b", FORM_REAL, 0.958, 0, 0, PARAM_REDUCED);
  SET_INTERNAL_B("PRINT_REDUCED", true);
  std::string text = CAPTURED([&] { PRINT_BLANK_REPORT(1, 81.3, 18, 511, &model); });
  EXPECT_EQ(text,
            "\n"
            "Results.  (511 evals)\n"
            "Solution with 1 free parameter\n"
            "         Name Form       Estimate\n"
            "         rate LOGLIN   0.016548464100\n"
            "            b          0.958000000000  Reduced \n");
}

// The one-line form gives -LL, iterations and evaluations, then estimate, standard error and t for
// each free parameter. For a, the error is sqrt(0.25) = 0.5 and t = (1.5 - 1) / 0.5 = 1. The
// reduced b gets zeros for its error and t.
TEST_F(Reports, OneLineForms) {
  ADD("a", FORM_REAL, 1.5, 0.25, 1);
  ADD("b", FORM_REAL, -2, 0, 0, PARAM_REDUCED);
  SET_INTERNAL_B("PRINT_SHORT", true);
  SET_INTERNAL_B("PRINT_REDUCED", true);
  EXPECT_EQ(CAPTURED([&] { PRINT_BLANK_REPORT(1, 10.5, 3, 40, &model); }),
            "-10.50000000000 3 40 1.500000000000 -2.00000000000 \n");
  EXPECT_EQ(CAPTURED([&] { PRINT_SE_REPORT(1, 10.5, 3, 40, 7, {}, true, &model); }),
            "-10.50000000000 3 40 1.500000000000 0.500000000000 1.00000000000 -2.00000000000 0 0 \n");
  // A zero standard error divides by ten machine epsilons: 0.5 / 2.22e-15.
  std::string zero = CAPTURED([&] { PRINT_SE_REPORT(1, 10.5, 3, 40, 7, {}, false, &model); });
  EXPECT_EQ(zero, "-10.50000000000 3 40 1.500000000000 0.000000000000  2.25180E+014 -2.00000000000 0 0 \n");
}

// The long form prints a free parameter's limits from CI_LO and CI_UP. A reduced one shows
// "Reduced" instead, and the table ends with a blank line.
TEST_F(Reports, ConfidenceLimitTables) {
  MODEL_PARAM_TYPE* a = ADD("rate", FORM_LOGLIN, 0.0265486730, 0);
  a->CI_LO = VAR("rate.LCI", S_REAL_);
  a->CI_UP = VAR("rate.UCI", S_REAL_);
  PUT_R_VALUE(a->CI_LO, 1, 0.0113138919);
  PUT_R_VALUE(a->CI_UP, 1, 0.0516025659);
  MODEL_PARAM_TYPE* b = ADD("b", FORM_REAL, -1.25, 0, 0, PARAM_REDUCED);
  // The reduced parameter's limits are the same variable as its estimate. The one-line form
  // therefore repeats -1.25 three times.
  b->CI_LO = b->CI_UP = b->P;
  SET_INTERNAL_B("PRINT_REDUCED", true);
  EXPECT_EQ(CAPTURED([&] { PRINT_CI_REPORT(1, 83.31796, 2, 42, 22, &model); }),
            "\n"
            "Likelihood CI Results:  (22 evals)\n"
            "Solution with 1 free parameter\n"
            "         Name Form       Estimate          Lower CI          Upper CI\n"
            "         rate LOGLIN   0.026548673000   0.011313891900    0.051602565900\n"
            "            b          -1.25000000000  Reduced \n"
            "\n");
  SET_INTERNAL_B("PRINT_SHORT", true);
  EXPECT_EQ(CAPTURED([&] { PRINT_CI_REPORT(1, 83.31796, 2, 42, 22, &model); }),
            "-83.31796000000 2 42 0.026548673000 0.011313891900 0.051602565900 "
            "-1.25000000000 -1.25000000000 -1.25000000000 \n");
  // With reduced parameters hidden, only rate's estimate and limits follow the counts.
  SET_INTERNAL_B("PRINT_REDUCED", false);
  EXPECT_EQ(CAPTURED([&] { PRINT_CI_REPORT(1, 83.31796, 2, 42, 22, &model); }),
            "-83.31796000000 2 42 0.026548673000 0.011313891900 0.051602565900 \n");
}

// An exponential term of rate 0.1 with variance 0.0004: S = e^(-0.1 t),
// f = 0.1 e^(-0.1 t), h = 0.1, each error the central difference times 0.02.
TEST_F(Reports, DistributionTableOverTheTimeGrid) {
  // The term is an exponential density of the single parameter rate. The report perturbs rate to
  // find its errors.
  FUNC_PTR rate = PARAM("rate", FORM_REAL, 0.1);
  FUNC_PTR term = NODE(P_PDF, S_REAL_, S_REAL_, DF_EXPO, {R(5), nullptr, nullptr, nullptr, rate, nullptr});
  COLUMN("t", {5});
  // P refers to rate's own storage, so the report's perturbations go through the variable. The
  // check at the end of this test asks that it holds exactly 0.1 again.
  REAL_REFS P{static_cast<double*>(rate->V->TP)};
  // A grid of fewer than two points has its two ends.
  SET_INTERNAL_R("DIST_T_START", 0);
  // With DIST_T_N of 1 the heading reports DIST_T_N=2, and rows appear only at the two ends, 0 and
  // 2.
  SET_INTERNAL_R("DIST_T_END", 2);
  SET_INTERNAL_I("DIST_T_N", 1);
  // The step in rate is the standard error times DIST_DX_SCALE: sqrt(0.0004) * 0.25 = 0.005, the h
  // computed below.
  DIST_DX_SCALE = 0.25;
  DIST_ERR_C = 1;
  std::string text = CAPTURED([&] {
    PRINT_DISTRIBUTIONS(DATA_NODE(P_DATA, DATF_SUMLL, term), {0.0004}, P, 1, true);
  });
  // The expected rows use REALSTRING with the same width and decimals for every value column.
  auto R10 = [](double x) { return REALSTRING(x, 10, 4); };
  double h = 0.02 * 0.25;
  std::string rows;
  for (double t : {0.0, 2.0}) {
    // Central differences of S = exp(-rate t) and f = rate S in the rate.
    double s0 = std::exp(-0.1 * t), up = std::exp(-(0.1 + h) * t), down = std::exp(-(0.1 - h) * t);
    // This is the delta method: the central difference of S in rate times the standard error 0.02.
    // At t = 2 it is about 2 * e^(-0.2) * 0.02 = 0.0328. At t = 0 it is zero. The hazard is rate
    // itself, so its error is exactly 0.02.
    double se_s = std::fabs(up - down) / (2 * h) * 0.02;
    double se_f = std::fabs((0.1 + h) * up - (0.1 - h) * down) / (2 * h) * 0.02;
    rows += REALSTRING(t, 8, 3) + "  " + R10(s0) + " " + R10(se_s) + "  " + R10(0.1 * s0) + " " +
            R10(se_f) + "  " + R10(0.1) + " " + R10(0.02) + "\n";
  }
  EXPECT_EQ(text,
            "\n"
            "EXPONENTIAL distributions at mean covariate values\n"
            "DIST_T_START=0.000000 DIST_T_END=2.000000 DIST_T_N=2 DIST_ERR_C=1.000000\n"
            "  t            S(t)   SE[S(t)]        f(t)   SE[f(t)]        h(t)   SE[h(t)] \n" +
                rows);
  EXPECT_EQ(GET_R_VALUE(rate->V, 1), 0.1);
  // The heading shows the grid's end as set; the last grid time, built from
  // the spacing, lies an ulp above it here and shows the rounding of that.
  SET_INTERNAL_R("DIST_T_END", 6.0000005);
  SET_INTERNAL_I("DIST_T_N", 4);
  text = CAPTURED([&] {
    PRINT_DISTRIBUTIONS(DATA_NODE(P_DATA, DATF_SUMLL, term), {0.0004}, P, 1, true);
  });
  // With start 0 and four points the spacing is END / 3. The fourth point is three spacings on,
  // not the end value itself.
  double last = 3 * (6.0000005 / 3);
  ASSERT_NE(REALSTRING(last, 8, 1), REALSTRING(6.0000005, 8, 1));
  EXPECT_NE(text.find("DIST_T_END=" + REALSTRING(6.0000005, 8, 1) + " DIST_T_N=4 "),
            std::string::npos);
  EXPECT_NE(text.find("\n" + REALSTRING(last, 8, 3) + "  "), std::string::npos);
}

// Each plotted term gets its data file and nine commands after PLOTINIT.
TEST_F(Reports, DistributionPlotsWriteCommandsAndDataFiles) {
  char pattern[] = "/tmp/tav-reports-XXXXXX";
  std::string dir = mkdtemp(pattern);
  // GNUPLOTINIT is written first in the plot file and PLOTINIT after it, followed by a blank line.
  SET_INTERNAL_S("GNUPLOTINIT", "init");
  SET_INTERNAL_S("PLOTINIT", "set grid");
  OPEN_PLOTFILE(dir + "/d.plt");
  FUNC_PTR rate = PARAM("rate", FORM_REAL, 0.5);
  FUNC_PTR term = NODE(P_PDF, S_REAL_, S_REAL_, DF_EXPO, {R(5), nullptr, nullptr, nullptr, rate, nullptr});
  // The Bernoulli term is added to the sum but gets no graphs. Only d.001 is written, and d.002
  // must not exist.
  FUNC_PTR trial = NODE(P_PDF, S_REAL_, S_REAL_, DF_BERNOULLITRIAL, {R(1), nullptr, nullptr, nullptr, R(0.5)});
  COLUMN("t", {5});
  REAL_REFS P{static_cast<double*>(rate->V->TP)};
  SET_INTERNAL_R("DIST_T_START", 1);
  SET_INTERNAL_R("DIST_T_END", 3);
  SET_INTERNAL_I("DIST_T_N", 3);
  // The data file uses REALWIDTH and REALDECIMALS, which is why row() formats with 8 and 3.
  REALWIDTH = 8, REALDECIMALS = 3;
  DIST_ERR_C = 2;
  // The last argument false means no inverted matrix, which gives the infinite errors in every
  // row.
  PLOT_DISTRIBUTIONS(PLUS(term, trial), {0.01}, P, 1, false);
  // Both files are closed so their contents are flushed before they are read back.
  FILE_STUFF(&FPLOT, "", IPR_CLOSE, true);
  FILE_STUFF(&FPLOTDATA, "", IPR_CLOSE, true);
  auto read = [](const std::string& name) {
    std::ifstream in(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  std::string data = dir + "/d.001";
  EXPECT_EQ(read(dir + "/d.plt"),
            "init\n"
            "set grid\n"
            "\n"
            "# EXPONENTIAL distributions at mean covariate values DIST_T_START=1.000000 "
            "DIST_T_END=3.000000 DIST_T_N=3 DIST_ERR_C=2.000000\n"
            "set title \"Survival Function\"\n"
            "plot \"" + data + "\" using 1:2:3 with errorbars, \"\" using 1:2 notitle with lines\n"
            "pause -1\n"
            "set title \"Probability Density Function\"\n"
            "plot \"" + data + "\" using 1:4:5 with errorbars, \"\" using 1:4 notitle with lines\n"
            "pause -1\n"
            "set title \"Hazard Function\"\n"
            "plot \"" + data + "\" using 1:6:7 title \"HF\" with errorbars, \"\" using 1:6 notitle with lines\n"
            "pause -1\n");
  // Without an inverted matrix every error is infinite.
  std::string oo = REALSTRING(NUMERICINFIN, 8, 3);
  // The columns are t, S, its error, f, its error, h and its error. The plot commands pick them as
  // 1:2:3, 1:4:5 and 1:6:7.
  auto row = [&](double t) {
    double s = std::exp(-0.5 * t);
    return REALSTRING(t, 8, 3) + " " + REALSTRING(s, 8, 3) + " " + oo + " " +
           REALSTRING(0.5 * s, 8, 3) + " " + oo + " " + REALSTRING(0.5, 8, 3) + " " + oo + "\n";
  };
  EXPECT_EQ(read(data), row(1) + row(2) + row(3));
  EXPECT_FALSE(std::filesystem::exists(dir + "/d.002"));
  std::filesystem::remove_all(dir);
}

// Inside a MULTIPLOT each of a term's three graphs is placed in a cell of
// its own, and no pause splits the page; without a plot file the program's
// default one is opened, and where no display is it draws into a PDF.
TEST_F(Reports, DistributionGraphsTakeACellEachInAMultiplot) {
  char pattern[] = "/tmp/tav-reports-XXXXXX";
  std::string dir = mkdtemp(pattern);
  // Without a display the opened plot file starts with the pdfcairo terminal and a PDF output
  // named after TAVFILE.
  ENVIRONMENT.HEADLESS();
  SET_INTERNAL_S("GNUPLOTINIT", "init");
  SET_INTERNAL_S("PLOTINIT", "");
  // With no plot file name, both the commands file fit.plt and the data file fit.001 take their
  // names from TAVFILE.
  SET_INTERNAL_S("PLOTFILENAME", "");
  SET_INTERNAL_S("TAVFILE", dir + "/fit.tav");
  FUNC_PTR rate = PARAM("rate", FORM_REAL, 0.5);
  FUNC_PTR term = NODE(P_PDF, S_REAL_, S_REAL_, DF_EXPO, {R(5), nullptr, nullptr, nullptr, rate, nullptr});
  COLUMN("t", {5});
  REAL_REFS P{static_cast<double*>(rate->V->TP)};
  // Only the point count is set. The expected heading shows DIST_T_START=1 and DIST_T_END=10.
  SET_INTERNAL_I("DIST_T_N", 2);
  MPLOT_REC grid;
  // Three columns, each a third wide, put the three graphs at x origins 0, 1/3 and 2/3 on one row.
  grid.XDIVS = 3;
  grid.XSIZE = 1.0 / 3;
  CURMPLOT = &grid;
  PLOT_DISTRIBUTIONS(term, {0.01}, P, 1, false);
  // CURMPLOT is global. Clearing it keeps the cell layout from reaching later plotting.
  CURMPLOT = nullptr;
  FILE_STUFF(&FPLOT, "", IPR_CLOSE, true);
  FILE_STUFF(&FPLOTDATA, "", IPR_CLOSE, true);
  std::ifstream in(dir + "/fit.plt");
  std::stringstream text;
  text << in.rdbuf();
  auto cell = [](double x) {
    return "set size " + REALSTRING(1.0 / 3, 8, -3) + ", " + REALSTRING(1, 8, -3) +
           "\nset origin " + REALSTRING(x, 8, -3) + ", " + REALSTRING(0, 8, -3) + "\n";
  };
  std::string data = dir + "/fit.001";
  EXPECT_EQ(text.str(),
            "set terminal pdfcairo\n"
            "set output '" + dir + "/fit.pdf'\n"
            "init\n"
            "\n"
            "\n"
            "# EXPONENTIAL distributions at mean covariate values DIST_T_START=1.000000 "
            "DIST_T_END=10.00000 DIST_T_N=2 DIST_ERR_C=1.000000\n" +
                cell(0) +
                "set title \"Survival Function\"\n"
                "plot \"" + data + "\" using 1:2:3 with errorbars, \"\" using 1:2 notitle with lines\n" +
                cell(1.0 / 3) +
                "set title \"Probability Density Function\"\n"
                "plot \"" + data + "\" using 1:4:5 with errorbars, \"\" using 1:4 notitle with lines\n" +
                cell(2.0 / 3) +
                "set title \"Hazard Function\"\n"
                "plot \"" + data + "\" using 1:6:7 title \"HF\" with errorbars, \"\" using 1:6 notitle with lines\n");
  std::filesystem::remove_all(dir);
}

// The surface writes the log-likelihood over the parameter's bounds and
// puts the parameter back at its estimate.
TEST_F(Reports, SurfaceIsACurveOfTheLikelihoodOverTheBounds) {
  char pattern[] = "/tmp/tav-reports-XXXXXX";
  std::string dir = mkdtemp(pattern);
  SET_INTERNAL_S("GNUPLOTINIT", "init");
  OPEN_PLOTFILE(dir + "/s.plt");
  MODEL_PARAM_TYPE* a = ADD("a", FORM_REAL, 1.5, 0);
  a->MIN = VAR("a.LOW", S_REAL_);
  a->MAX = VAR("a.HIGH", S_REAL_);
  PUT_R_VALUE(a->MIN, 1, 0);
  PUT_R_VALUE(a->MAX, 1, 2);
  // Three points over a's bounds [0, 2] give a = 0, 1, 2. The model -2a then yields 0, -2 and -4
  // in the data file.
  SET_INTERNAL_I("SURFACE_POINTS", 3);
  REALWIDTH = 6, REALDECIMALS = 2;
  model.FUNC = TIMES(IDENT(a->P), R(-2));
  PLOT_REC plot;
  CURPLOT = &plot;
  PLOTSURF(1, {}, &model, 1, 0, 7);
  CURPLOT = nullptr;
  FILE_STUFF(&FPLOT, "", IPR_CLOSE, true);
  std::ifstream in(dir + "/s.001");
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "0.0000 0.0000\n1.0000 -2.000\n2.0000 -4.000\n");
  // The surface moves a while evaluating, and afterwards a must hold its estimate again.
  EXPECT_EQ(GET_R_VALUE(a->P, 1), 1.5);
  std::filesystem::remove_all(dir);
}

// A continuation line starts with two blanks before the element's own two.
TEST_F(Reports, CovarianceMatrixWrapsAfterVcvWidthElements) {
  // The matrix is 3 by 3, given row by row.
  std::vector<double> v = {1, 0.5, -0.25, 0.5, 2, 0.125, -0.25, 0.125, 3};
  SET_INTERNAL_I("VCV_WIDTH", 2);
  // With VCV_WIDTH 2 each row prints two elements, and its third goes on a continuation line.
  EXPECT_EQ(CAPTURED([&] { PRINT_VAR_COVAR(v, 3, true); }),
            "\n"
            "Variance/covariance matrix: \n"
            "1.00000000000  0.50000000000\n"
            "    -0.2500000000\n"
            "0.50000000000  2.00000000000\n"
            "    0.12500000000\n"
            "-0.2500000000  0.12500000000\n"
            "    3.00000000000\n");
  SET_INTERNAL_I("VCV_WIDTH", 5);
  // A false third argument adds the singular notice, and the matrix is still printed after it.
  EXPECT_EQ(CAPTURED([&] { PRINT_VAR_COVAR({0, 0, 0, 0}, 2, false); }),
            "\n"
            "Variance/covariance matrix: \n"
            "        The Matrix was singular\n"
            "0.00000000000  0.00000000000\n"
            "0.00000000000  0.00000000000\n");
  // A parameter count beyond the matrix prints the matrix as it is.
  EXPECT_EQ(CAPTURED([&] { PRINT_VAR_COVAR({4, 0, 0, 2}, 300, true); }),
            "\n"
            "Variance/covariance matrix: \n"
            "4.00000000000  0.00000000000\n"
            "0.00000000000  2.00000000000\n");
}

// The upper limits come before the lower in the argument list, yet the columns print CIlow (0.5)
// before CIup (2.5).
TEST_F(Reports, WorkingArrayDump) {
  double v = 1.5, start = 1, low = 0, high = 10, lci = 0.5, uci = 2.5, var = 0.0625;
  REAL_REFS P{&v}, S{&start}, L{&low}, H{&high}, LC{&lci}, UC{&uci}, V{&var};
  EXPECT_EQ(CAPTURED([&] { PRINT_FREEPARARRAYS(1, S, L, H, P, UC, LC, V); }),
            "      param      start        min        max      CIlow       CIup        VAR\n"
            " 1 1.50000000 1.00000000 0.00000000 10.0000000 0.50000000 2.50000000 0.06250000\n");
  // A count of zero prints nothing, not even the heading.
  EXPECT_EQ(CAPTURED([&] { PRINT_FREEPARARRAYS(0, S, L, H, P, UC, LC, V); }), "");
  // A parameter count beyond the arrays lists only what they hold.
  EXPECT_EQ(CAPTURED([&] { PRINT_FREEPARARRAYS(7, S, L, H, P, UC, LC, V); }),
            "      param      start        min        max      CIlow       CIup        VAR\n"
            " 1 1.50000000 1.00000000 0.00000000 10.0000000 0.50000000 2.50000000 0.06250000\n");
}

// Two observations whose stored terms are logs (-0.5 and ln 0.25) under
// SUMLL, or values (0.5 and 0.25) under SUM.
double TERMS[2];
// Each call counts one evaluation. It fills the current observation arrays, when they exist, with
// the two terms and frequencies 1 and 2. It returns 3.0, which the listing's sums use instead of
// the terms.
double TWO_TERMS(uint16_t, const REAL_REFS&, int32_t& EVALS, MODEL_TYPE*) {
  EVALS += 1;
  if (CUR_VARS->ILIK != nullptr) CUR_VARS->ILIK[0] = TERMS[0], CUR_VARS->ILIK[1] = TERMS[1];
  if (CUR_VARS->FREQ != nullptr) CUR_VARS->FREQ[0] = 1, CUR_VARS->FREQ[1] = 2;
  return 3.0;
}

// The SUM line and the criteria come from the returned 3.0, not from the terms. AIC = 2 * 3 + 2 *
// 1 = 8. With three observations, AICC = 8 + 4 / (3 - 2) = 12 and BIC = 6 + ln 3 = 7.0986.
TEST_F(Reports, PerObservationListingReadsTermsByTheForm) {
  space.ROWS = 2;
  OBJECTIVE = TWO_TERMS;
  // With this zero the observation count is the frequency total, 1 + 2 = 3.
  IC_SAMPLE_SIZE = 0;
  TERMS[0] = -0.5, TERMS[1] = std::log(0.25);
  // Under SUMLL the stored terms are logs, so ilik is their exponential: e^-0.5 = 0.6065306597.
  // Entropy is -ilik * Ln(lik).
  model.FUNC = DATA_NODE(P_DATA, DATF_SUMLL, R(1));
  std::string logs = CAPTURED([&] { PRINTLLIK(1, {}, &model); });
  EXPECT_EQ(logs,
            "    i Freq  ilik         Ln(lik)      Entropy\n"
            "    1 1.000 0.6065306597 -0.500000000 0.3032653299\n"
            "    2 2.000 0.2500000000 -1.386294361 0.3465735903\n"
            "SUM Ln(lik) = -3.000000\n"
            "AIC = 8.0000000\n"
            "AICC = 12.000000 (3.0000000 obs)\n"
            "BIC = 7.0986123 (3.0000000 obs)\n"
            "Mean LN(lik)= -1.000000\n"
            "Geometric mean lik = 0.3678794\n"
            "Mean entropy = 0.2166130\n");
  TERMS[0] = 0.5, TERMS[1] = 0.25;
  // Under SUM the terms are the likelihoods themselves, so 0.5 becomes Ln(lik) = ln 0.5.
  model.FUNC = DATA_NODE(P_DATA, DATF_SUM, R(1));
  std::string values = CAPTURED([&] { PRINTLLIK(1, {}, &model); });
  EXPECT_EQ(values.substr(0, values.find("SUM")),
            "    i Freq  ilik         Ln(lik)      Entropy\n"
            "    1 1.000 0.5000000000 -0.693147181 0.3465735903\n"
            "    2 2.000 0.2500000000 -1.386294361 0.3465735903\n");
  // The listing releases the observation arrays it used, leaving none behind in space.
  EXPECT_EQ(space.ILIK, nullptr);
  EXPECT_EQ(space.FREQ, nullptr);
}

// Results are read from variables named NAME.model.run. Run 1 frees rate and b; run 2 frees only
// rate.
TEST_F(Reports, ModelSelectionRanksRunsAndAveragesEstimates) {
  ADD("rate", FORM_LOGLIN, 0, 0);
  ADD("b", FORM_REAL, 0, 0);
  CURM = &model;
  auto result = [&](const std::string& name, double v) {
    PUT_R_VALUE(DIMENSIONP(name, S_REAL_, nullptr, 0), 1, v);
  };
  result("LOGLIKELIHOOD.1.1", -81.28728521);
  PUT_I_VALUE(DIMENSIONP("FREE_PARAMS.1.1", S_INTEGER, nullptr, 0), 1, 2);
  result("rate.1.1", 0.0165484634);
  result("rate.SE.1.1", 0.0052323292);
  result("b.1.1", 0.9580937576);
  result("b.SE.1.1", 0.5452628659);
  result("LOGLIKELIHOOD.1.2", -83.31795954);
  PUT_I_VALUE(DIMENSIONP("FREE_PARAMS.1.2", S_INTEGER, nullptr, 0), 1, 1);
  result("rate.1.2", 0.0265486726);
  result("rate.SE.1.2", 0.0053156246);
  // Only the AIC report is wanted here. The flags are global, so they are cleared again after the
  // call.
  AIC_SELECT = true;
  AICC_SELECT = BIC_SELECT = false;
  std::string text = CAPTURED([] { IC_REPORTS(1, 2); });
  AIC_SELECT = false;
  CURM = nullptr;
  // Akaike weight of run 1: 1 / (1 + e^(-(168.63592 - 166.57457)/2)) =
  // 0.7370466; the averages weigh the runs where a parameter is free.
  EXPECT_EQ(text,
            "\n"
            "AIC model selection\n"
            "Best model is number 1 with AIC = 166.57\n"
            "Model        LL         AIC    Delta  PR(M) Odds ratio   Params\n"
            "  1      -81.29      166.57     0.00  0.737       2.09 * 1 2\n"
            "  2      -83.32      168.64     2.06  0.263       1.30   1\n"
            "\n"
            "Bayesian Model Average estimates\n"
            "Param       Param Best model   Best model   BMA          BMA          Number\n"
            "   #         name estimate     SE           estimate     SE           averaged\n"
            "   1         rate 0.016548463  0.005232329  0.019178052  0.006705677     2\n"
            "   2            b 0.958093758  0.545262866  0.958093758  0.545262866     1\n");
  // A run without result variables has no criterion and is never best.
  AIC_SELECT = true;
  CURM = &model;
  // The third run has no result variables. Its row shows NaN for the log-likelihood and AIC, and
  // run 1 stays best.
  text = CAPTURED([] { IC_REPORTS(1, 3); });
  AIC_SELECT = false;
  CURM = nullptr;
  EXPECT_NE(text.find("Best model is number 1 with AIC = 166.57\n"), std::string::npos);
  EXPECT_NE(text.find("\n  3 " + REALSTRING(NAN_, 11, -2) + " " + REALSTRING(NAN_, 11, -2)),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace tav
