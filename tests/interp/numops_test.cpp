// The numerical operators as programs write them: every integration rule on
// integrals with closed forms, point counts and their refusals, the adaptive
// quadrature's evaluation cap, derivatives of several orders, roots, minima,
// sums and products, the bound variable and the observation index, and the
// warnings and traces.
#include <gtest/gtest.h>
#include <cmath>
#include <string>

#include "interp/interp_fixture.h"
#include "interp/numops.h"
#include "lang/exprparse.h"
#include "lang/scanner.h"
#include "lang/stmtparse.h"

namespace tav {
namespace {

class NumOps : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    CLOSEPARSEFILES();
    INITPARSER();
    // Bound variables the operators create are static, as in the calculator.
    GLOBALSTATIC = true;
  }

  void TearDown() override {
    CLOSEPARSEFILES();
    GLOBALSTATIC = false;
  }

  static FUNC_PTR EXPR(const std::string& text) {
    CLOSEPARSEFILES();
    INIT_SCANNER();
    PUSHPARSETEXT("t.tav", text);
    FUNC_PTR e = nullptr;
    PARSE_EXPR(e);
    return KEEP(e);
  }

  static double VALUE(const std::string& text) { return RFUNC(EXPR(text)); }

  // Standard output written while the expression is evaluated.
  static std::string OUTPUT(const std::string& text, double* value = nullptr) {
    FUNC_PTR e = EXPR(text);
    double v = 0;
    std::string out = CAPTURED([&] { v = RFUNC(e); });
    if (value != nullptr) *value = v;
    return out;
  }

  static double REAL_OF(const std::string& name) { return GET_R_VALUE(FIND_SYM_P(name), 1); }
  static int32_t INT_OF(const std::string& name) { return GET_I_VALUE(FIND_SYM_P(name), 1); }

  // The body parsed with x as its REAL variable, for calling a routine
  // directly.
  static REAL_BODY BODY_OF(const std::string& text) {
    SYM_ENTRY_TYPE* x = FIND_SYM_P("x");
    if (x == nullptr) x = VAR("x", S_REAL_);
    return REAL_BODY{GIVE_R_POINTER(x, 1), EXPR(text), DATA_IDX};
  }
};

std::string FATAL(const std::string& message) { return REPORT("run time", message); }

// ---- integration ----

struct Integral {
  const char* text;  // INTEGRATE x (...) ... END
  double exact;
};

const Integral SMOOTH_INTEGRALS[] = {
    {"INTEGRATE x (0, 1) x^2 END", 1.0 / 3},
    {"INTEGRATE x (0, 1) EXP(x) END", std::exp(1.0) - 1},
    {"INTEGRATE x (0, 1) 1/(1 + x^2) END", std::atan(1.0)},
    {"INTEGRATE x (0, PI) SIN(x) END", 2},
    {"INTEGRATE x (2, 1) 1/x END", -std::log(2.0)},
    {"INTEGRATE x (-1, 2) x^3 - 2*x^2 + 1 END", 0.75},
};

TEST_F(NumOps, EveryRuleIntegratesSmoothFunctions) {
  // Simpson and the adaptive rules meet their relative tolerance 1e-8; the
  // fixed rules with 100 points err by O(h^4), the open one with the larger
  // constant (about 1e-6 here).
  const double tolerance[] = {2e-8, 1e-8, 1e-6, 1e-9, 1e-9, 1e-9};
  for (int32_t method = 0; method <= 5; ++method) {
    INTEGRATE_METHOD = method;
    for (const Integral& c : SMOOTH_INTEGRALS)
      EXPECT_NEAR(VALUE(c.text), c.exact, tolerance[method] * std::fabs(c.exact))
          << "method " << method << ": " << c.text;
  }
}

// One family of integrals under every method.  Values from
// tests/interp/numops_integrals_reference.py (mpmath, 40 digits): the exact
// integral, and the 100-point closed and open rule sums at the abscissae a
// double-precision program computes (NAN: the closed rule meets an infinite
// end value and keeps it).  Two narrow peaks fool the published adaptive
// Newton-Cotes routine's own error estimate: its first 33 points miss the
// Gaussian and straddle the sech^2 peak, the estimates of neighbouring
// levels agree, and it accepts without a failure flag.  The routine is kept
// as published; what it returns there (the script's port of the published
// Fortran) is pinned as PUBLISHED_MISS so any change to it shows.
enum class Shape { SMOOTH, HARD };
struct TableIntegral {
  const char* limits;
  const char* body;
  double exact, closed, open;
  Shape shape;
  double published_miss = NAN;
};

const TableIntegral INTEGRAL_TABLE[] = {
    // smooth
    {"0, 1", "x^2", 0.33333333333333333, 0.33333333333333342, 0.33333333333333341, Shape::SMOOTH},
    {"0, 1", "EXP(x)", 1.7182818284590452, 1.7182818285624649, 1.7182818220817504, Shape::SMOOTH},
    {"0, 1", "1/(1 + x^2)", 0.78539816339744831, 0.7853981634200916, 0.78539816469741525,
     Shape::SMOOTH},
    {"0, PI", "SIN(x)", 2.0, 2.0000000113004535, 1.9999992518061767, Shape::SMOOTH},
    {"2, 1", "1/x", -0.69314718055994531, -0.69314718091042198, -0.6931471604079651,
     Shape::SMOOTH},
    {"0, 2", "COS(x)*EXP(x)", 1.3219586883944456, 1.3219586837453484, 1.3219590288471659,
     Shape::SMOOTH},
    // vanishing at the first points of the refinements
    {"-1, 1", "x^2*(1 - x^2)", 0.26666666666666667, 0.26666662056734102, 0.26666952448836553,
     Shape::SMOOTH},
    {"-10, 10", "x^2*EXP(-(x^2)/2)/SQRT(2*PI)", 1.0, 1.0000000000000001, 1.0000000000000001,
     Shape::SMOOTH},
    {"0, 1", "SIN(8*PI*x)^2", 0.5, 0.499994992061124, 0.49965666575280924, Shape::SMOOTH},
    {"0, 1", "(x*(x - 0.25)*(x - 0.5)*(x - 0.75)*(x - 1))^2", 3.5229527417027417e-6,
     3.5230935040648737e-6, 3.5187728055451199e-6, Shape::SMOOTH},
    {"-1, 1", "x^3", 0.0, 1.5128524901796935e-16, 1.4574057864144869e-16, Shape::SMOOTH},
    // narrow peaks
    {"0, 1", "1/(0.0001 + (x - 0.3)^2)", 309.39869151241494, 309.01058757753815,
     309.01063863802199, Shape::SMOOTH},
    {"0, 1", "EXP(-(((x - 0.37)/0.001)^2)/2)", 0.0025066282746310005, 9.3596810811095949e-6,
     9.3596810811095949e-6, Shape::SMOOTH, -1.4928379944331075e-07},
    {"0, 1", "1/COSH(50*(x - 0.6))^2", 0.04, 0.039999991755973153, 0.039999991755973154,
     Shape::SMOOTH, 0.04000017966158765},
    // oscillatory
    {"0, 1", "COS(50*x)", -0.0052474970740785757, -0.0052410024960630709,
     -0.0045019438449574077, Shape::SMOOTH},
    {"0, PI", "x*SIN(40*x)", -0.078539816339744831, -0.082218431328195259,
     -0.10646263043370872, Shape::SMOOTH},
    {"0, PI", "COS(20*SIN(x))", 0.52472345846067715, 0.52478381555595339, 0.52956330925567816,
     Shape::SMOOTH},
    // singular at an end: infinite value or infinite slope
    {"0, 1", "1/SQRT(x)", 2.0, NAN, 1.9216627082733349, Shape::HARD},
    {"0, 1", "x^(-0.75)", 4.0, NAN, 3.1495733269570399, Shape::HARD},
    {"0, 1", "LN(x)", -1.0, NAN, -0.99468903844341423, Shape::HARD},
    {"0, 1", "SQRT(x)", 0.66666666666666667, 0.66657535130739283, 0.66675229862657537,
     Shape::HARD},
    {"-1, 1", "SQRT(1 - x^2)", 1.5707963267948966, 1.5700650966281686, 1.5714849105365121,
     Shape::HARD},
    // discontinuous: a jump, a kink, steps
    {"0, 1", "IF x < 1/3 THEN 0.0 ELSE 1.0 END", 0.66666666666666667, 0.67171717171717177,
     0.67171717171717177, Shape::HARD},
    {"0, 1", "ABS(x - 0.3)", 0.29, 0.29000442131755269, 0.29000442131755269, Shape::HARD},
    {"0, 1", "TRUNC(3*x)", 1.0, 1.0136784511784513, 1.0101010101010102, Shape::HARD},
};

// Body evaluations each method may make with the default settings: Simpson
// 2 + (2^0 + ... + 2^18) in 20 stages, Romberg 2 + (2^1 - 1) + ... +
// (2^19 - 1) in 20 stages, the adaptive rule its cap, the fixed rules their
// 100 and 98 points.
const int32_t MOST_EVALUATIONS[] = {524289, 100, 98, 5000, 1048557, 5000};

TEST_F(NumOps, IntegralTableUnderEveryMethod) {
  SYM_ENTRY_TYPE* calls = VAR("calls", S_INTEGER);
  for (int32_t method = 0; method <= 5; ++method) {
    INTEGRATE_METHOD = method;
    for (const TableIntegral& c : INTEGRAL_TABLE) {
      std::string text = std::string("INTEGRATE x (") + c.limits +
                         ") PREASSIGN calls = calls + 1, " + c.body + " END END";
      PUT_I_VALUE(calls, 1, 0);
      double v = 0;
      std::string out = OUTPUT(text, &v);
      std::string where = "method " + std::to_string(method) + ": " + c.body + " -> " +
                          REALSTRING(v, 0, 17) + " " + out;
      int32_t evaluations = GET_I_VALUE(calls, 1);
      EXPECT_LE(evaluations, MOST_EVALUATIONS[method]) << where;
      if (method == 1 || method == 2) {
        // The fixed rules promise their n-point sum and nothing more.
        double sum = method == 1 ? c.closed : c.open;
        EXPECT_EQ(evaluations, MOST_EVALUATIONS[method]) << where;
        if (std::isnan(sum)) {
          // The end value is the system's infinity (or an IEEE one), which a
          // weight and h only scale.
          EXPECT_TRUE(ISANINF(v) || std::fabs(v) > 1e300) << where;
        } else {
          EXPECT_NEAR(v, sum, 1e-10 * std::fabs(sum) + 1e-14) << where;
        }
        EXPECT_EQ(out, "") << where;
        continue;
      }
      bool adaptive = method == 3 || method == 5;
      if (adaptive && !std::isnan(c.published_miss)) {
        EXPECT_NEAR(v, c.published_miss, 1e-9 * std::fabs(c.published_miss)) << where;
        continue;
      }
      bool warned = out.find("Warning: ") != std::string::npos;
      bool within = std::fabs(v - c.exact) <= 1e-7 * std::fabs(c.exact) + 1e-14;
      EXPECT_TRUE(within || warned) << where;
      if (c.shape == Shape::SMOOTH) {
        EXPECT_FALSE(warned) << where;
      }
    }
  }
}

TEST_F(NumOps, FixedRulesAreExactForCubicsFromTheirLeastPointCount) {
  struct Rule {
    int32_t method;
    int32_t least;
  };
  for (Rule r : {Rule{1, 8}, Rule{2, 10}}) {
    INTEGRATE_METHOD = r.method;
    for (int32_t n : {r.least, r.least + 1, 37}) {
      std::string text = "INTEGRATE x (-1, 2, " + std::to_string(n) + ") x^3 - 2*x^2 + 1 END";
      EXPECT_NEAR(VALUE(text), 0.75, 1e-14) << text;
    }
  }
}

TEST_F(NumOps, AToleranceAboveOneIsAPointCount) {
  INTEGRATE_METHOD = 1;
  DEBUG_INT = true;
  // 49.6 rounds to 50 points: h = 1/49.
  EXPECT_EQ(OUTPUT("INTEGRATE x (0, 1, 49.6) x^2 END"),
            "closedT Integrate(0.00000 1.00000)= 0.33333333 = 16.333333*0.020408 its= 50\n");
  INTEGRATE_METHOD = 2;
  EXPECT_EQ(OUTPUT("INTEGRATE x (0, 1, 12) 1.0 END"),
            "openT Integrate(0.00000 1.00000)= 1.00000000 = 11.000000*0.090909 its= 12\n");
}

TEST_F(NumOps, OpenRuleNeverEvaluatesTheEnds) {
  INTEGRATE_METHOD = 2;
  // 1/SQRT(x) is infinite at 0; the open rule still gives a finite value
  // near 2 with many points.
  double v = VALUE("INTEGRATE x (0, 1, 20001) 1/SQRT(x) END");
  EXPECT_TRUE(std::isfinite(v));
  EXPECT_NEAR(v, 2, 0.02);
  // The closed rule meets the infinity at 0 and keeps it.
  INTEGRATE_METHOD = 1;
  EXPECT_TRUE(ISINF(VALUE("INTEGRATE x (0, 1) 1/x END")));
}

TEST_F(NumOps, EqualLimitsGiveZeroSilently) {
  for (int32_t method = 0; method <= 5; ++method) {
    INTEGRATE_METHOD = method;
    double v = -1;
    EXPECT_EQ(OUTPUT("INTEGRATE x (1.5, 1.5) EXP(x) END", &v), "") << "method " << method;
    EXPECT_EQ(v, 0) << "method " << method;
  }
}

TEST_F(NumOps, SimpsonWarnsWhenItsStagesRunOut) {
  INTEGRATE_METHOD = 0;
  INTEGRATE_N = 12;
  double v = 0;
  // A tolerance of 0 can never be met by different estimates.
  EXPECT_EQ(OUTPUT("INTEGRATE x (0, 1, 0) EXP(x) END", &v),
            "Warning: 12 iterations in S Integrate(0.00000 1.00000) =1.71828183\n");
  EXPECT_NEAR(v, std::exp(1.0) - 1, 1e-13);
  // More stages than the limit allows stop at the limit: a quickly
  // converging integral never gets there.
  INTEGRATE_N = 1000;
  EXPECT_EQ(OUTPUT("INTEGRATE x (0, 2) x^3 END", &v), "");
  EXPECT_NEAR(v, 4, 1e-14);
}

TEST_F(NumOps, TrapezoidStagesRefineOneIntegration) {
  REAL_BODY body = BODY_OF("x^2");
  double s = 0;
  // Stage values of the extended trapezoid rule for x^2 on (0, 1):
  // 1/3 + 1/(6 m^2) with m = 2^(n-1) panels.
  for (int32_t n = 1; n <= 6; ++n) {
    double m = std::ldexp(1.0, n - 1);
    EXPECT_NEAR(TRAPZ(body, 0, 1, n, s), 1.0 / 3 + 1 / (6 * m * m), 1e-15) << "stage " << n;
  }
  // The last point of stage 6 is the middle of the last of 16 panels.
  EXPECT_EQ(*body.X, 1 - 1.0 / 32);
}

TEST_F(NumOps, RombergStopsAtItsLevelLimit) {
  INTEGRATE_METHOD = 4;
  DEBUG_INT = true;
  // The point count is the level limit; three levels leave exp's error.
  double v = 0;
  std::string out = OUTPUT("INTEGRATE x (0, 1, 3) EXP(x) END", &v);
  EXPECT_EQ(out.rfind("Romberg Integrate(0.00000 1.00000)= 1.7182818", 0), 0u) << out;
  EXPECT_NE(out.find(" its= 3\n"), std::string::npos) << out;
  EXPECT_NEAR(v, std::exp(1.0) - 1, 1e-7);
  EXPECT_GT(std::fabs(v - (std::exp(1.0) - 1)), 1e-12);
  // Three levels are too few to trust any change: the run says so.
  EXPECT_NE(out.find("Warning: 3 iterations in Romberg Integrate(0.00000 1.00000) =" +
                     REALSTRING(v, 0, 8) + "\n"),
            std::string::npos)
      << out;
}

TEST_F(NumOps, EarlyZerosDoNotEndTheRefinement) {
  // x^2 (1 - x^2) is 0 at the 2, 3 and 5 points of the first stages; the
  // rules go on to 17 points before they trust a change.
  for (int32_t method : {0, 4}) {
    INTEGRATE_METHOD = method;
    double v = 0;
    EXPECT_EQ(OUTPUT("INTEGRATE x (-1, 1) x^2*(1 - x^2) END", &v), "") << method;
    EXPECT_NEAR(v, 4.0 / 15, 1e-9) << method;
  }
}

TEST_F(NumOps, SimpsonAndRombergStopAfterTwentyStagesWithTheirWarnings) {
  SYM_ENTRY_TYPE* calls = VAR("calls", S_INTEGER);
  INTEGRATE_N = 1000;
  struct Case {
    int32_t method;
    const char* shown;
    int32_t evaluations;  // 2 + 1 + 2 + ... + 2^18; 2 + (2^1 - 1) + ... + (2^19 - 1)
  };
  for (Case c : {Case{0, "20 iterations in S", 524289},
                 Case{4, "19 iterations in Romberg", 1048557}}) {
    INTEGRATE_METHOD = c.method;
    PUT_I_VALUE(calls, 1, 0);
    double v = 0;
    std::string out =
        OUTPUT("INTEGRATE x (0, 1) PREASSIGN calls = calls + 1, x^(-0.75) END END", &v);
    EXPECT_EQ(out, std::string("Warning: ") + c.shown + " Integrate(0.00000 1.00000) =" +
                       REALSTRING(v, 0, 8) + "\n");
    EXPECT_EQ(GET_I_VALUE(calls, 1), c.evaluations);
  }
}

TEST_F(NumOps, BadPointCountsAreFatal) {
  struct Case {
    int32_t method;
    int32_t integrate_n;
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {1, 100, "INTEGRATE x (0, 1, 7) x END", "7"},
      {1, 1, "INTEGRATE x (0, 1) x END", "1"},
      {2, 100, "INTEGRATE x (0, 1, 9) x END", "9"},
      {0, 0, "INTEGRATE x (0, 1) x END", "0"},
      {4, -3, "INTEGRATE x (0, 1) x END", "-3"},
      {1, 100, "INTEGRATE x (0, 1, 3E9) x END", "3000000000"},
  };
  for (const Case& c : cases) {
    INTEGRATE_METHOD = c.method;
    INTEGRATE_N = c.integrate_n;
    FUNC_PTR e = EXPR(c.text);
    EXPECT_EXIT(DIE_REPORTING(RFUNC(e)), testing::ExitedWithCode(EXIT_ERROR),
                FATAL(std::string("Bad point count for INTEGRATE: ") + c.shown))
        << c.text;
  }
  // The adaptive quadrature uses no count.
  INTEGRATE_METHOD = 3;
  INTEGRATE_N = 0;
  EXPECT_NEAR(VALUE("INTEGRATE x (0, 1, 2) x END"), 0.5, 1e-15);
}

TEST_F(NumOps, UnknownMethodsAreFatal) {
  for (int32_t method : {7, -1}) {
    INTEGRATE_METHOD = method;
    FUNC_PTR e = EXPR("INTEGRATE x (0, 1) x^2 END");
    EXPECT_EXIT(DIE_REPORTING(RFUNC(e)), testing::ExitedWithCode(EXIT_ERROR),
                FATAL("Unimplemented integration method: " + std::to_string(method)));
  }
}

TEST_F(NumOps, TracesOfTheRules) {
  DEBUG_INT = true;
  struct Case {
    int32_t method;
    const char* trace;
  };
  const Case cases[] = {
      // Convergence is first tested at stage 5 (Simpson) and level 4 (Romberg),
      // 17 points (tests/e2e/numops/integration_methods/derive.py).
      {0, "S Integrate(0.00000 1.00000)= 0.33333333 its= 5\n"},
      {1, "closedT Integrate(0.00000 1.00000)= 0.33333333 = 33.000000*0.010101 its= 100\n"},
      {2, "openT Integrate(0.00000 1.00000)= 0.33333333 = 33.000000*0.010101 its= 100\n"},
      {3, "Adapt Quad Int(0.00000 1.00000)= 0.333333 Error est=0.000000\n"
          "  # Func calls = 33. Failed Subintervals = 0. % failed=0.0000\n"},
      {4, "Romberg Integrate(0.00000 1.00000)= 0.3333333333 Prec obtained:  "
          "0.00000000000000E+000 its= 4\n"},
  };
  for (const Case& c : cases) {
    INTEGRATE_METHOD = c.method;
    EXPECT_EQ(OUTPUT("INTEGRATE x (0, 1) x^2 END"), c.trace) << "method " << c.method;
  }
}

// ---- adaptive quadrature ----

TEST_F(NumOps, AdaptiveQuadratureOnKnownIntegrals) {
  const Integral cases[] = {
      {"SQRT(x)", 2.0 / 3},  // infinite slope at 0
      {"EXP(-x) * COS(5*x)", (1 + std::exp(-1.0) * (5 * std::sin(5.0) - std::cos(5.0))) / 26},
      {"1/(1 + 100*x^2)", std::atan(10.0) / 10},
  };
  for (const Integral& c : cases) {
    QUANC8_OUTCOME out = QUANC8_RUN(BODY_OF(c.text), 0, 1, 1e-10);
    EXPECT_NEAR(out.RESULT, c.exact, 1e-9 * std::fabs(c.exact)) << c.text;
    EXPECT_EQ(out.FLAG, 0) << c.text;
    EXPECT_LE(out.ERREST, 1e-9) << c.text;
  }
}

TEST_F(NumOps, AdaptiveQuadratureWarnsOfItsFailedSubintervals) {
  // x^(-0.75) on (0, 1) is 4, but its end value is the system's infinity:
  // the published routine (numops_integrals_reference.py's port, with that
  // end value) returns 1.4587275629847867e297 after 497 evaluations with two
  // subintervals at the level limit.
  INTEGRATE_METHOD = 3;
  double v = 0;
  std::string out = OUTPUT("INTEGRATE x (0, 1) x^(-0.75) END", &v);
  EXPECT_NEAR(v, 1.4587275629847867e297, 1e-9 * 1.4587275629847867e297);
  EXPECT_EQ(out, "Warning: Adapt Quad Int(0.00000 1.00000) =" + REALSTRING(v, 0, 8) +
                     " Failed Subintervals = 2. % failed=0.0000\n");
  // A routine that met its tolerance everywhere says nothing.
  EXPECT_EQ(OUTPUT("INTEGRATE x (0, 1) SQRT(x) END"), "");
}

TEST_F(NumOps, AdaptiveQuadratureCountsItsEvaluations) {
  SYM_ENTRY_TYPE* n = VAR("n", S_INTEGER);
  // A cubic is integrated exactly by the first two levels: 9 + 8 points,
  // then 8 more for each half of the forced second level.
  QUANC8_OUTCOME out = QUANC8_RUN(BODY_OF("PREASSIGN n = n + 1, x^3 END"), 0, 2, 1e-8);
  EXPECT_EQ(out.NOFUN, 33);
  EXPECT_EQ(GET_I_VALUE(n, 1), 33);
  EXPECT_NEAR(out.RESULT, 4, 1e-14);
}

TEST_F(NumOps, AdaptiveQuadratureStopsAtItsEvaluationCap) {
  SYM_ENTRY_TYPE* n = VAR("n", S_INTEGER);
  // A tolerance of 0 is never met near the square root's singular slope:
  // subintervals reach the level limit, then the evaluation limit strikes
  // and the rest is accepted at a coarse level.
  QUANC8_OUTCOME out = QUANC8_RUN(BODY_OF("PREASSIGN n = n + 1, SQRT(x) END"), 0, 1, 0);
  EXPECT_EQ(out.NOFUN, GET_I_VALUE(n, 1));
  EXPECT_GT(out.NOFUN, 3784);
  EXPECT_LE(out.NOFUN, 5000);
  double whole = std::trunc(out.FLAG);
  EXPECT_GE(whole, 1);
  EXPECT_GT(out.FLAG - whole, 0);
  EXPECT_LT(out.FLAG - whole, 1);
  EXPECT_NEAR(out.RESULT, 2.0 / 3, 1e-12);
  // A jump refines to the level limit where it sits, and only there.
  QUANC8_OUTCOME jump =
      QUANC8_RUN(BODY_OF("IF x < 1/3 THEN 0.0 ELSE 1.0 END"), 0, 1, 1e-12);
  EXPECT_GE(jump.FLAG, 1);
  EXPECT_EQ(jump.FLAG, std::trunc(jump.FLAG));
  EXPECT_LT(jump.NOFUN, 1000);
  EXPECT_NEAR(jump.RESULT, 2.0 / 3, 1e-8);
}

// ---- derivatives ----

TEST_F(NumOps, DerivativesOfSeveralOrders) {
  struct Case {
    const char* text;
    double exact;
    double tolerance;
  };
  const Case cases[] = {
      {"DERIVATIVE x = 1, SIN(x) END", std::cos(1.0), 1e-11},
      {"DERIVATIVE (2) x = 1, SIN(x) END", -std::sin(1.0), 1e-8},
      {"DERIVATIVE (3) x = 1, SIN(x) END", -std::cos(1.0), 1e-6},
      {"DERIVATIVE x = 0.5, EXP(x) END", std::exp(0.5), 1e-11},
      {"DERIVATIVE (3) x = 0.5, EXP(x) END", std::exp(0.5), 1e-6},
      {"DERIVATIVE x = 2, LN(x) END", 0.5, 1e-11},
      {"DERIVATIVE (2) x = 2, LN(x) END", -0.25, 1e-8},
      {"DERIVATIVE x = 2, x^3 END", 12, 1e-9},
      {"DERIVATIVE (2) x = 2, x^3 END", 12, 1e-6},
      {"DERIVATIVE (0) x = 2, x^3 END", 12, 1e-9},
      {"DERIVATIVE x = 1, SIN(x), 0.1 END", std::cos(1.0), 1e-12},
  };
  for (const Case& c : cases) EXPECT_NEAR(VALUE(c.text), c.exact, c.tolerance) << c.text;
}

TEST_F(NumOps, DerivativeLeavesItsVariableAtThePoint) {
  for (const char* text : {"DERIVATIVE x = 2, x^3 END", "DERIVATIVE (2) x = 2, x^3 END",
                           "DERIVATIVE (3) x = 2, EXP(x) END"}) {
    VALUE(text);
    EXPECT_EQ(REAL_OF("x"), 2) << text;
  }
}

TEST_F(NumOps, DerivativeTraceAndUndefinedBody) {
  DEBUG_INT = true;
  double v = 0;
  std::string out = OUTPUT("DERIVATIVE x = 1, EXP(x) END", &v);
  EXPECT_EQ(out.rfind("DERIVATIVE converged in ", 0), 0u) << out;
  // A second derivative traces one inner derivative for each value the
  // outer one takes, then itself with that count.
  out = OUTPUT("DERIVATIVE (2) x = 1, EXP(x) END");
  int32_t inner = 0;
  size_t at = 0;
  for (size_t next; (next = out.find('\n', at)) != std::string::npos; at = next + 1)
    if (next + 1 < out.size()) ++inner;
  std::string last = out.substr(out.rfind('\n', out.size() - 2) + 1);
  EXPECT_EQ(last, "DERIVATIVE converged in " + std::to_string(inner) + " evals.\n") << out;
  EXPECT_GE(inner, 4);
  // A body infinite everywhere gives no error estimate: no derivative, and
  // every column is used.
  EXPECT_EQ(OUTPUT("DERIVATIVE x = 0, 1/(x - x) END", &v), "DERIVATIVE quit in 20 evals.\n");
  EXPECT_TRUE(std::isnan(v));
}

// ---- roots and minima ----

TEST_F(NumOps, FindZeroFindsRoots) {
  struct Case {
    const char* text;
    double root;
    double tolerance;
  };
  const Case cases[] = {
      {"FINDZERO x (0, 3) x^2 - 2 END", std::sqrt(2.0), 1e-5},
      {"FINDZERO x (0, 3, 1E-14) x^2 - 2 END", std::sqrt(2.0), 1e-14},
      {"FINDZERO x (0, 1, 1E-14) COS(x) - x END", 0.7390851332151607, 1e-14},
      {"FINDZERO x (3, 0, 1E-12) x^3 - 8 END", 2, 1e-12},
      {"FINDZERO x (-1, 5, 1E-12) EXP(x) - 10 END", std::log(10.0), 1e-12},
  };
  for (const Case& c : cases) {
    double v = 0;
    EXPECT_EQ(OUTPUT(c.text, &v), "") << c.text;
    EXPECT_NEAR(v, c.root, c.tolerance) << c.text;
  }
  // The variable holds the last point evaluated.
  double v = VALUE("FINDZERO x (0, 1, 1E-14) COS(x) - x END");
  EXPECT_NEAR(REAL_OF("x"), v, 1e-13);
}

TEST_F(NumOps, FindZeroNeedsASignChangeBetweenItsStartPoints) {
  struct Case {
    const char* text;
    const char* values;
  };
  // x^2 - 2 is 2 and 7 at 2 and 3; (x - 1)^2 touches 0 without crossing it;
  // 0/0 is not a number at both points.
  const Case cases[] = {
      {"FINDZERO x (2, 3) x^2 - 2 END", "2.00000000000000 and 7.00000000000000"},
      {"FINDZERO x (0, 2) (x - 1)^2 END", "1.00000000000000 and 1.00000000000000"},
      {"FINDZERO x (-3, -2) x^3 END", "-27.000000000000 and -8.0000000000000"},
      {"FINDZERO x (0, 2) x*0.0/0.0 END", "NaN and NaN"},
  };
  for (const Case& c : cases) {
    FUNC_PTR e = EXPR(c.text);
    EXPECT_EXIT(DIE_REPORTING(RFUNC(e)), testing::ExitedWithCode(EXIT_ERROR),
                FATAL(std::string("No sign change between the start points of FINDZERO: ") +
                      c.values))
        << c.text;
  }
  // A start point that is itself a root is a sign change.
  EXPECT_EQ(VALUE("FINDZERO x (1, 2) x - 1 END"), 1);
  EXPECT_EQ(VALUE("FINDZERO x (0, 1) x - 1 END"), 1);
}

TEST_F(NumOps, FindZeroWarnsAtItsIterationLimit) {
  double v = 0;
  EXPECT_EQ(OUTPUT("FINDZERO x (0, 3, 1E-14, 2) x^2 - 2 END", &v),
            "Warning: FINDZERO reached max iterations\n");
  EXPECT_GT(std::fabs(v - std::sqrt(2.0)), 1e-14);
  FIND_MAXITS = 3;
  EXPECT_EQ(OUTPUT("FINDZERO x (0, 3, 1E-14) x^2 - 2 END"),
            "Warning: FINDZERO reached max iterations\n");
}

TEST_F(NumOps, FindMinFindsMinima) {
  struct Case {
    const char* text;
    double minimum;
    double tolerance;
  };
  const Case cases[] = {
      {"FINDMIN x (0, 4) (x - 1)^2 END", 1, 1e-4},
      {"FINDMIN x (0, 4, 3) (x - 1)^2 END", 1, 1e-4},
      {"FINDMIN x (2, 4, 3, 1E-10) COS(x) END", PI, 1e-8},
      {"FINDMIN x (4, 0, 0.5, 1E-10) x*LN(x) END", std::exp(-1.0), 1e-8},
      {"FINDMIN x (-5, 5, 1, 1E-10, 200) ABS(x + 2) END", -2, 1e-8},
  };
  for (const Case& c : cases) {
    double v = 0;
    EXPECT_EQ(OUTPUT(c.text, &v), "") << c.text;
    EXPECT_NEAR(v, c.minimum, c.tolerance) << c.text;
    EXPECT_EQ(REAL_OF("x"), v) << c.text;
  }
}

TEST_F(NumOps, FindMinStartsWhereTold) {
  SYM_ENTRY_TYPE* first = VAR("first", S_REAL_);
  SYM_ENTRY_TYPE* seen = VAR("seen", S_BOOL);
  const char* body = "PREASSIGN IF NOT seen THEN first = x seen = TRUE END, (x - 1)^2 END";
  VALUE(std::string("FINDMIN x (0, 4) ") + body + " END");
  EXPECT_EQ(GET_R_VALUE(first, 1), 2);
  PUT_B_VALUE(seen, 1, false);
  VALUE(std::string("FINDMIN x (0, 4, 3) ") + body + " END");
  EXPECT_EQ(GET_R_VALUE(first, 1), 3);
}

TEST_F(NumOps, FindMinWarnsAtItsIterationLimit) {
  FIND_MAXITS = 1;
  double v = 0;
  EXPECT_EQ(OUTPUT("FINDMIN x (0, 4) (x - 1)^2 END", &v),
            "Warning FINDMIN reached maximum iterations\n");
  EXPECT_EQ(REAL_OF("x"), v);
  EXPECT_EQ(OUTPUT("FINDMIN x (0, 4, 2, 1E-5, 50) (x - 1)^2 END"), "");
}

// ---- sums and products ----

TEST_F(NumOps, SumsAndProductsWithClosedForms) {
  struct Case {
    const char* text;
    double value;
    int32_t index_after;
  };
  const Case cases[] = {
      {"SUMMATION i (1, 10) i END", 55, 11},
      {"SUMMATION i (5, 1) i END", 0, 5},
      {"SUMMATION i (-3, 3) i^3 END", 0, 4},
      {"SUMMATION i (1, 100) 1/(i*(i + 1)) END", 100.0 / 101, 101},
      {"PRODUCT i (1, 5) i END", 120, 6},
      {"PRODUCT i (3, 2) i END", 1, 3},
      {"PRODUCT i (2, 100) 1 - 1/i^2 END", 101.0 / 200, 101},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(VALUE(c.text), c.value, 1e-14) << c.text;
    EXPECT_EQ(INT_OF("i"), c.index_after) << c.text;
  }
}

TEST_F(NumOps, EarlyStoppingKeepsTheFirstSmallTerm) {
  // 2^-20 is the first term below 1e-6; it is still added.
  EXPECT_EQ(VALUE("SUMMATION i (1, 1000, 0.000001) 1/2^i END"), 1 - std::ldexp(1.0, -20));
  EXPECT_EQ(INT_OF("i"), 21);
  // A product stops when a factor changes it by less than eps: the eighth
  // factor adds about 2.37/256 < 0.01.
  EXPECT_NEAR(VALUE("PRODUCT i (1, 1000, 0.01) 1 + 1/2^i END"),
              1.5 * 1.25 * 1.125 * 1.0625 * 1.03125 * 1.015625 * 1.0078125 * 1.00390625, 1e-15);
  EXPECT_EQ(INT_OF("i"), 9);
}

TEST_F(NumOps, SumsTraceTheirRange) {
  DEBUG_INT = true;
  EXPECT_EQ(OUTPUT("SUMMATION i (1, 10) i END"), "SUM(    1    10)= 55.00000000\n");
  EXPECT_EQ(OUTPUT("PRODUCT i (-2, 3) i + 3 END"), "PRODUCT(   -2     3)= 720.00000000\n");
}

TEST_F(NumOps, NestedOperators) {
  EXPECT_NEAR(VALUE("INTEGRATE x (0, 1) INTEGRATE y (0, x) x*y END END"), 0.125, 1e-12);
  EXPECT_EQ(VALUE("SUMMATION i (1, 4) SUMMATION j (1, i) j END END"), 20);
  EXPECT_NEAR(VALUE("DERIVATIVE x = 2, INTEGRATE t (0, x) t^2 END END"), 4, 1e-8);
  EXPECT_NEAR(VALUE("FINDZERO x (0, 2, 1E-12) INTEGRATE t (0, x) t END - 0.5 END"), 1, 1e-10);
}

// ---- the bound variable and the observation index ----

TEST_F(NumOps, TheBoundVariableMustBeWritable) {
  VAR("n", S_INTEGER);
  VAR("s", S_STRING);
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"INTEGRATE PI (0, 1) PI END", "Can't use PI as the variable of INTEGRATE"},
      {"INTEGRATE n (0, 1) n END", "n is wrong type [INTEGER] for INTEGRATE variable"},
      {"FINDZERO n (0, 1) n - 0.5 END", "n is wrong type [INTEGER] for FINDZERO variable"},
      {"SUMMATION s (1, 2) 1 END", "s is wrong type [STRING] for SUMMATION variable"},
  };
  for (const Case& c : cases) {
    FUNC_PTR e = EXPR(c.text);
    EXPECT_EXIT(DIE_REPORTING(RFUNC(e)), testing::ExitedWithCode(EXIT_ERROR), FATAL(c.message))
        << c.text;
  }
}

TEST_F(NumOps, ARealIndexHoldsTheCount) {
  SYM_ENTRY_TYPE* r = VAR("r", S_REAL_);
  EXPECT_EQ(VALUE("SUMMATION r (1, 4) r END"), 10);
  EXPECT_EQ(GET_R_VALUE(r, 1), 5);
}

TEST_F(NumOps, EveryEvaluationStartsFromTheEntryObservation) {
  // A body that moves the observation index sees it reset each time, and
  // the operator leaves it as it found it.
  DATA_IDX = 5;
  const char* moved = "PREASSIGN D_IDX = D_IDX + 1, D_IDX END";
  EXPECT_EQ(VALUE(std::string("SUMMATION i (1, 3) ") + moved + " END"), 18);
  EXPECT_EQ(DATA_IDX, 5);
  INTEGRATE_METHOD = 1;
  EXPECT_NEAR(VALUE(std::string("INTEGRATE x (0, 1) ") + moved + " END"), 6, 1e-14);
  EXPECT_EQ(DATA_IDX, 5);
  EXPECT_NEAR(VALUE(std::string("DERIVATIVE (2) x = 0, x^2 * ") + moved + " END"), 12, 1e-6);
  EXPECT_EQ(DATA_IDX, 5);
  // The minimum of (x - 6)^2 on (0, 4) is at the upper end.
  EXPECT_NEAR(VALUE(std::string("FINDMIN x (0, 4) (x - ") + moved + ")^2 END"), 4, 1e-4);
  EXPECT_EQ(DATA_IDX, 5);
}

TEST_F(NumOps, ObservationIndexAsTheSummationIndex) {
  // D_IDX itself as the index: term i sees observation i, and the index is
  // set back afterwards.
  DATA_IDX = 9;
  EXPECT_EQ(VALUE("SUMMATION D_IDX (1, 4) D_IDX^2 END"), 30);
  EXPECT_EQ(DATA_IDX, 9);
}

}  // namespace
}  // namespace tav
