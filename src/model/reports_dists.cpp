// Distribution tables and plots of a fitted model's PDF terms, and the
// likelihood surface (see reports.h).
#include <string>

#include "base/fatal.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "interp/plotfiles.h"
#include "interp/textfiles.h"
#include "lang/symbols/symtab.h"
#include "model/precision/distse.h"
#include "model/reports.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

void OUT(const std::string& line) { WRITELN_FILE(&FOUTFILE, line); }
void PLOTLN(const std::string& line) { WRITELN_FILE(&FPLOT, line); }

std::string RIGHT(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The time grid of the distribution reports; fewer than two points would
// make the spacing 0 / 0.
struct TIME_GRID {
  double START, END, DELTA;
  int32_t N;
  double AT(int32_t k) const { return k * DELTA + START; }
};

TIME_GRID DIST_GRID() {
  TIME_GRID g;
  g.START = GET_INTERNAL_R("DIST_T_START");
  g.END = GET_INTERNAL_R("DIST_T_END");
  g.N = IMAX(2, GET_INTERNAL_I("DIST_T_N"));
  g.DELTA = (g.END - g.START) / (g.N - 1);
  return g;
}

// "DIST_T_START=... DIST_T_END=... DIST_T_N=... DIST_ERR_C=...".
std::string GRID_SETTINGS(const TIME_GRID& g) {
  return "DIST_T_START=" + REALSTRING(g.START, 8, 1) + " DIST_T_END=" +
         REALSTRING(g.END, 8, 1) + " DIST_T_N=" + std::to_string(g.N) +
         " DIST_ERR_C=" + REALSTRING(DIST_ERR_C, 8, 1);
}

// Laws whose term is no distribution of a time: a trial's outcome, or a
// fraction that never fails.
bool HAS_DISTRIBUTION(const FUNC_REC* node) {
  if (node->FUNC != P_PDF) return false;
  DF_TYPE df = static_cast<DF_TYPE>(node->SUBFUNC);
  return df != DF_BERNOULLITRIAL && df != DF_IMMUNE && df != DF_STERILE;
}

// Every node of the expression tree in order, except the statement slots
// of the assignment forms.
template <typename VISIT>
void WALK(FUNC_REC* node, VISIT& visit) {
  if (node == nullptr) return;
  CHECK_STACK();
  visit(node);
  for (int k = 1; k <= node->NARGS(); ++k) {
    if (node->FUNC == P_PREASSIGN && k == 1) continue;
    if (node->FUNC == P_POSTASSIGN && k == 2) continue;
    WALK(node->SLOT(k), visit);
  }
}

// S, f, h and their standard errors at one time.
struct DIST_ROW {
  double T, S, SES, F, SEF, H, SEH;
};

DIST_ROW ROW_AT(double t, FUNC_REC* term, const std::vector<double>& V, const REAL_REFS& P,
                uint16_t N, bool INVERTOK) {
  DIST_ROW r{t, 0, 0, 0, 0, 0, 0};
  GIVEDISTINFO(t, term, V, P, N, INVERTOK, r.S, r.SES, r.F, r.SEF, r.H, r.SEH);
  return r;
}

void PRINT_TABLE(FUNC_REC* term, const std::vector<double>& V, const REAL_REFS& P, uint16_t N,
                 bool INVERTOK) {
  int32_t SD = GET_INTERNAL_I("MIN_SIGNIFICANT");
  TIME_GRID g = DIST_GRID();
  OUT("");
  OUT(std::string(DF_INFO[term->SUBFUNC].NAME) + " distributions at mean covariate values");
  OUT(GRID_SETTINGS(g));
  OUT(RIGHT("t     ", 8) + "  " + RIGHT("S(t) ", 10) + " " + RIGHT("SE[S(t)] ", 10) + "  " +
      RIGHT("f(t) ", 10) + " " + RIGHT("SE[f(t)] ", 10) + "  " + RIGHT("h(t) ", 10) + " " +
      RIGHT("SE[h(t)] ", 10));
  auto R = [SD](double x) { return REALSTRING(x, 10, SD); };
  for (int32_t k = 0; k < g.N; ++k) {
    DIST_ROW r = ROW_AT(g.AT(k), term, V, P, N, INVERTOK);
    OUT(REALSTRING(r.T, 8, 3) + "  " + R(r.S) + " " + R(r.SES) + "  " + R(r.F) + " " + R(r.SEF) +
        "  " + R(r.H) + " " + R(r.SEH));
  }
}

// The three graphs of one term: survival, density and hazard, each with
// its error bars and the curve through the points.  Inside a MULTIPLOT each
// graph takes a cell of its own and the page shows them together, so no
// pause stands between them; elsewhere each is a page, and the plotting
// program waits after each one where someone can answer.
void PLOT_GRAPH(const std::string& title, const std::string& plot) {
  if (CURMPLOT != nullptr) PRINTMPLOTSTUFF();
  PLOTLN("set title \"" + title + "\"");
  PLOTLN(plot);
  if (CURMPLOT == nullptr) PLOT_PAUSE();
}

void PLOT_COMMANDS(const std::string& data) {
  const std::string Q = "\"";
  PLOT_GRAPH("Survival Function", "plot " + Q + data + Q + " using 1:2:3 with errorbars, " + Q +
                                      Q + " using 1:2 notitle with lines");
  PLOT_GRAPH("Probability Density Function", "plot " + Q + data + Q +
                                                 " using 1:4:5 with errorbars, " + Q + Q +
                                                 " using 1:4 notitle with lines");
  PLOT_GRAPH("Hazard Function", "plot " + Q + data + Q + " using 1:6:7 title " + Q + "HF" + Q +
                                    " with errorbars, " + Q + Q + " using 1:6 notitle with lines");
}

// The graphs' set-up is written once per plotted term, not for every node
// of the expression: in a MULTIPLOT each positioning takes a cell of the
// grid, which nodes that draw nothing would waste.
void PLOT_TERM(FUNC_REC* term, const std::vector<double>& V, const REAL_REFS& P, uint16_t N,
               bool INVERTOK) {
  if (CURPLOT == nullptr) PLOTLN(GET_INTERNAL_S("PLOTINIT"));
  TIME_GRID g = DIST_GRID();
  std::string data = NEXTPLOTDATAFILE();
  PLOTLN("");
  PLOTLN("# " + std::string(DF_INFO[term->SUBFUNC].NAME) +
         " distributions at mean covariate values " + GRID_SETTINGS(g));
  PLOT_COMMANDS(data);
  auto R = [](double x) { return REALSTRING(x, REALWIDTH, REALDECIMALS); };
  for (int32_t k = 0; k < g.N; ++k) {
    DIST_ROW r = ROW_AT(g.AT(k), term, V, P, N, INVERTOK);
    WRITELN_FILE(&FPLOTDATA, R(r.T) + " " + R(r.S) + " " + R(r.SES) + " " + R(r.F) + " " +
                                 R(r.SEF) + " " + R(r.H) + " " + R(r.SEH));
  }
  FLUSH_FILE(&FPLOTDATA);
}

// A node reading a variable, as the parser builds one.
FUNC_REC READER(SYM_ENTRY_TYPE* v, SYM_TYPE type) {
  FUNC_REC node;
  node.FUNC = P_IDENT;
  node.FTYPE = type;
  node.V = v;
  return node;
}

// The nodes of one axis of a surface: the parameter over its LOW..HIGH in
// SURFACE_POINTS points, and the parameter as a plotted column.
struct SURFACE_AXIS {
  FUNC_REC LOW, HIGH, POINTS, VALUE;
  explicit SURFACE_AXIS(const MODEL_PARAM_TYPE* param)
      : LOW(READER(param->MIN, S_REAL_)),
        HIGH(READER(param->MAX, S_REAL_)),
        POINTS(READER(FIND_SYM_P("SURFACE_POINTS"), S_INTEGER)),
        VALUE(READER(param->P, S_REAL_)) {}
};

}  // namespace

void PRINT_DISTRIBUTIONS(FUNC_REC* FUNC, const std::vector<double>& V_CV_MAT, const REAL_REFS& P,
                         uint16_t N_PARS, bool INVERTOK) {
  auto visit = [&](FUNC_REC* node) {
    if (HAS_DISTRIBUTION(node)) PRINT_TABLE(node, V_CV_MAT, P, N_PARS, INVERTOK);
  };
  WALK(FUNC, visit);
}

// A program that named no plot file plots into the default one, as PLOT
// does, instead of writing to a file that is not open.
void PLOT_DISTRIBUTIONS(FUNC_REC* FUNC, const std::vector<double>& V_CV_MAT, const REAL_REFS& P,
                        uint16_t N_PARS, bool INVERTOK) {
  OPEN_DEFAULT_PLOTFILE();
  auto visit = [&](FUNC_REC* node) {
    if (HAS_DISTRIBUTION(node)) PLOT_TERM(node, V_CV_MAT, P, N_PARS, INVERTOK);
  };
  WALK(FUNC, visit);
}

void PLOTSURF(uint16_t /*N*/, const REAL_REFS& /*P*/, MODEL_TYPE* M, int32_t XSURF,
              int32_t YSURF, int32_t LINENO) {
  const MODEL_PARAM_TYPE* x = M->PARAMS[XSURF - 1];
  const MODEL_PARAM_TYPE* y = YSURF > 0 ? M->PARAMS[YSURF - 1] : x;
  SURFACE_AXIS ax(x), ay(y);
  FUNC_REC columns;
  CURVE_TYPE curve;
  curve.X = x->P;
  curve.XSTART = &ax.LOW;
  curve.XEND = &ax.HIGH;
  curve.X_POINTS = &ax.POINTS;
  columns.ARG.push_back(NODE_SLOT{&ax.VALUE, nullptr});
  if (YSURF > 0) {
    curve.Y = y->P;
    curve.YSTART = &ay.LOW;
    curve.YEND = &ay.HIGH;
    curve.Y_POINTS = &ay.POINTS;
    columns.ARG.push_back(NODE_SLOT{&ay.VALUE, nullptr});
  }
  columns.ARG.push_back(NODE_SLOT{M->FUNC, nullptr});
  curve.EXPRS = &columns;
  // The curve leaves its variables at their last grid values; the run's
  // results are the estimates.
  double x_estimate = GET_R_VALUE(x->P, 1);
  double y_estimate = GET_R_VALUE(y->P, 1);
  EXECUTE_CURVE(&curve, LINENO);
  PUT_R_VALUE(y->P, 1, y_estimate);
  PUT_R_VALUE(x->P, 1, x_estimate);
}

}  // namespace tav
