// The catalogue rows: one constant table per vocabulary (see catalog.h).
#include "catalog/catalog.h"

#include <cstring>

namespace tav {

namespace {

// True when every row of the table sits at the index of its own member, so a
// row added or moved in one place but not the other cannot go unnoticed.
template <typename REC, size_t N>
constexpr bool IN_ENUM_ORDER(const REC (&table)[N]) {
  // Walks the rows in array order and returns false at the first row whose ID differs from its
  // index, which the static_asserts below turn into a compile error. For example, if two rows were
  // swapped, the row at index 1 would carry ID 2 and the loop would stop at i = 1. A table sized
  // by its enum's end but given too few rows has its trailing rows value-initialized with ID 0, so
  // a missing last row also fails here, at its own index.
  for (size_t i = 0; i < N; ++i)
    if (static_cast<size_t>(table[i].ID) != i) return false;
  // Reached only when every index matched. A C++ array cannot be empty, so N is at least 1 and the
  // loop always inspects at least one row.
  return true;
}

}  // namespace

// ---------------------------------------------------------------- distributions

// Columns: IS_DISC, N (intrinsic parameters), N_TIME (time variables),
// HASHAZ, T_CNS (the time constraint), the parameter constraint, name and
// class sets, SECRET.
// clang-format off
constexpr DF_INFO_REC DF_INFO[DF_END] = {
    // #                   Keyword              Disc   N  NT Haz    Time      Params   Names         Classes         Hidden
    {DF_UNDEF,             "",                  false, 0, 0, false, C_NONE,   &CNS_1,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_ALPHA,             "ALPHA",             false, 2, 4, true,  C_GTZERO, &CNS_12, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_ARCSINE,           "ARCSINE",           false, 0, 4, true,  C_PROB,   &CNS_17, &PNAME_STD,   &PCLASS_H,      false},
    {DF_ASYMPTOTICRANGE,   "ASYMPTOTICRANGE",   false, 2, 4, true,  C_NONE,   &CNS_23, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_ATRESIA,           "ATRESIA",           false, 2, 3, true,  C_GEZERO, &CNS_2,  &PNAME_ATR,   &PCLASS_ATR,    true},
    {DF_BERNOULLITRIAL,    "BERNOULLITRIAL",    true,  1, 4, false, C_GEZERO, &CNS_3,  &PNAME_PN,    &PCLASS_PN,     false},
    {DF_BETA,              "BETA",              false, 2, 4, true,  C_PROB,   &CNS_2,  &PNAME_STD,   &PCLASS_SS,     false},
    {DF_BINOMIAL,          "BINOMIAL",          true,  2, 4, true,  C_GEZERO, &CNS_3,  &PNAME_PN,    &PCLASS_PN,     false},
    {DF_BIRNBAUMSAUNDERS,  "BIRNBAUMSAUNDERS",  false, 2, 4, true,  C_GTZERO, &CNS_12, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_BIVNORMAL,         "BIVNORMAL",         false, 5, 8, true,  C_NONE,   &CNS_4,  &PNAME_BIV,   &PCLASS_BIV,    false},
    {DF_CAUCHY,            "CAUCHY",            false, 2, 4, true,  C_NONE,   &CNS_5,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_CHI,               "CHI",               false, 3, 4, true,  C_SP1A,   &CNS_8,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_CHISQUARED,        "CHISQUARED",        false, 2, 4, true,  C_GEZERO, &CNS_13, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_COMPOUNDEXTREME,   "COMPOUNDEXTREME",   false, 3, 4, true,  C_NONE,   &CNS_25, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_DANIELS,           "DANIELS",           false, 0, 4, true,  C_GEZERO, &CNS_17, &PNAME_STD,   &PCLASS_H,      false},
    {DF_DISK,              "DISK",              false, 2, 4, true,  C_SP6,    &CNS_23, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_EXPO,              "EXPONENTIAL",       false, 1, 4, true,  C_GEZERO, &CNS_6,  &PNAME_STD,   &PCLASS_H,      false},
    {DF_F,                 "F",                 false, 2, 4, true,  C_GEZERO, &CNS_31, &PNAME_STD,   &PCLASS_DF,     false},
    {DF_FAILED,            "FAILED",            true,  0, 4, false, C_NONE,   &CNS_1,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_FDEPLETE,          "FDEPLETE",          false, 3, 3, false, C_GEZERO, &CNS_2,  &PNAME_STD,   &PCLASS_STD,    true},
    {DF_FL2PT,             "FL2PT",             false, 3, 4, true,  C_GEZERO, &CNS_7,  &PNAME_FL,    &PCLASS_FL,     true},
    {DF_FOLDEDNORMAL,      "FOLDEDNORMAL",      false, 2, 4, true,  C_NONE,   &CNS_5,  &PNAME_STD,   &PCLASS_SS,     false},
    {DF_GAMMA,             "GAMMA",             false, 2, 4, true,  C_GEZERO, &CNS_12, &PNAME_HC,    &PCLASS_HC,     false},
    {DF_GAMMAFRAIL,        "GAMMAFRAIL",        false, 2, 4, true,  C_GEZERO, &CNS_9,  &PNAME_HC,    &PCLASS_H,      false},
    {DF_GAUSSIAN,          "GAUSSIAN",          false, 2, 4, true,  C_NONE,   &CNS_5,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_GENGAMMA,          "GENGAMMA",          false, 3, 4, true,  C_GEZERO, &CNS_20, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_GENGUMBEL,         "GENGUMBEL",         false, 3, 4, true,  C_NONE,   &CNS_20, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_GEOMETRIC,         "GEOMETRIC",         true,  1, 4, true,  C_GEZERO, &CNS_10, &PNAME_PN,    &PCLASS_PN,     false},
    {DF_GOMPERTZ,          "GOMPERTZ",          false, 2, 4, true,  C_GEZERO, &CNS_11, &PNAME_SILER, &PCLASS_G,      false},
    {DF_GUMBEL,            "GUMBEL",            false, 2, 4, true,  C_NONE,   &CNS_5,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_HORSESHOE,         "HORSESHOE",         false, 3, 4, true,  C_SP8,    &CNS_8,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_HYPERBOLICSECANT,  "HYPERBOLICSECANT",  false, 2, 4, true,  C_NONE,   &CNS_23, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_HYPERGEOMETRIC,    "HYPERGEOMETRIC",    true,  3, 4, true,  C_SP10,   &CNS_27, &PNAME_HGEO,  &PCLASS_HGEO,   false},
    {DF_HYPER2EXP,         "HYPER2EXP",         false, 3, 4, true,  C_GEZERO, &CNS_7,  &PNAME_FL,    &PCLASS_FL,     false},
    {DF_HYPO2EXP,          "HYPO2EXP",          false, 2, 4, true,  C_GEZERO, &CNS_13, &PNAME_STD,   &PCLASS_HH,     false},
    {DF_IMMUNE,            "IMMUNE",            true,  0, 4, false, C_NONE,   &CNS_1,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_INVBETA1,          "INVBETA1",          false, 3, 4, true,  C_GEZERO, &CNS_21, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_INVBETA2,          "INVBETA2",          false, 3, 4, true,  C_GEZERO, &CNS_21, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_INVCHI,            "INVCHI",            false, 2, 4, true,  C_GEZERO, &CNS_12, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_INVGAMMA,          "INVGAMMA",          false, 2, 4, true,  C_GEZERO, &CNS_12, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_INVGAUSSIAN,       "INVGAUSSIAN",       false, 2, 4, true,  C_GTZERO, &CNS_13, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_LAPLACE,           "LAPLACE",           false, 2, 4, true,  C_NONE,   &CNS_5,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_LARGEEXTREME1,     "LARGEEXTREME1",     false, 2, 4, true,  C_NONE,   &CNS_5,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_LARGEEXTREME2,     "LARGEEXTREME2",     false, 3, 4, true,  C_SP1A,   &CNS_26, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_LINEARHAZ,         "LINEARHAZARD",      false, 2, 4, true,  C_GEZERO, &CNS_12, &PNAME_STD,   &PCLASS_G,      false},
    {DF_LNGAMMA,           "LNGAMMA",           false, 3, 4, true,  C_SP1A,   &CNS_12, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_LNLOGISTIC,        "LNLOGISTIC",        false, 3, 4, true,  C_SP1A,   &CNS_26, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_LNNORMAL,          "LNNORMAL",          false, 2, 4, true,  C_GTZERO, &CNS_12, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_LOGISTIC,          "LOGISTIC",          false, 2, 4, true,  C_NONE,   &CNS_5,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_LOGNORMAL,         "LOGNORMAL",         false, 2, 4, true,  C_GTZERO, &CNS_12, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_LOGSERIES_,        "LOGSERIES",         true,  1, 4, true,  C_GEONE,  &CNS_3,  &PNAME_FL,    &PCLASS_FL,     false},
    {DF_LOWMAX,            "LOWMAX",            false, 3, 4, true,  C_SP4,    &CNS_22, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_MAKEHAM,           "MAKEHAM",           false, 3, 4, true,  C_GEZERO, &CNS_14, &PNAME_GM,    &PCLASS_G,      false},
    {DF_MAXWELL,           "MAXWELL",           false, 2, 4, true,  C_GEZERO, &CNS_23, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_MIXMAKEHAM,        "MIXMAKEHAM",        false, 5, 4, true,  C_GEZERO, &CNS_15, &PNAME_MMR,   &PCLASS_MMR,    false},
    {DF_NEGBINOMIAL,       "NEGBINOMIAL",       true,  2, 4, true,  C_GEZERO, &CNS_3,  &PNAME_PN,    &PCLASS_PN,     false},
    {DF_NEGHYPERGEOMETRIC, "NEGHYPERGEOMETRIC", true,  3, 4, true,  C_SP12,   &CNS_29, &PNAME_HGEO,  &PCLASS_HGEO,   false},
    {DF_NORMAL,            "NORMAL",            false, 2, 4, true,  C_NONE,   &CNS_5,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_PARETO,            "PARETO",            false, 2, 4, true,  C_SP1A,   &CNS_12, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_PASCAL,            "PASCAL",            true,  2, 4, true,  C_GEZERO, &CNS_3,  &PNAME_PN,    &PCLASS_PN,     false},
    {DF_POISSON,           "POISSON",           true,  1, 4, true,  C_GEZERO, &CNS_2,  &PNAME_STD,   &PCLASS_N,      false},
    {DF_POLYAEGGENBERGER,  "POLYAEGGENBERGER",  true,  3, 4, true,  C_SP14,   &CNS_30, &PNAME_HPE,   &PCLASS_HGEO,   false},
    {DF_POWERFUNCTION,     "POWERFUNCTION",     false, 3, 4, true,  C_SP5A,   &CNS_8,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_RAISEDCOSINE,      "RAISEDCOSINE",      false, 2, 4, true,  C_SP7,    &CNS_23, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_RANDOMWALK,        "RANDOMWALK",        false, 2, 4, true,  C_GTZERO, &CNS_24, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_RAYLEIGH,          "RAYLEIGH",          false, 1, 4, true,  C_GTZERO, &CNS_16, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_RECTANGULAR,       "RECTANGULAR",       false, 0, 4, true,  C_SP3,    &CNS_17, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_REVPOWERFUNCTION,  "REVPOWERFUNCTION",  false, 3, 4, true,  C_SP5A,   &CNS_8,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_RINGINGEXP0,       "RINGINGEXP0",       false, 3, 4, true,  C_SP1A,   &CNS_8,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_RINGINGEXP180,     "RINGINGEXP180",     false, 3, 4, true,  C_SP1A,   &CNS_26, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_SHIFTEXP,          "SHIFTEXPONENTIAL",  false, 2, 4, true,  C_SP1A,   &CNS_5,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_SHIFTGAMMA,        "SHIFTGAMMA",        false, 3, 4, true,  C_SP1A,   &CNS_8,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_SHIFTLOGNORMAL,    "SHIFTLOGNORMAL",    false, 3, 4, true,  C_SP1A,   &CNS_8,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_SHIFTWEIBULL,      "SHIFTWEIBULL",      false, 3, 4, true,  C_SP1A,   &CNS_22, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_SILER,             "SILER",             false, 5, 4, true,  C_GEZERO, &CNS_18, &PNAME_SILER, &PCLASS_SILER,  false},
    {DF_SMALLEXTREME1,     "SMALLEXTREME1",     false, 2, 4, true,  C_NONE,   &CNS_5,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_SMALLEXTREME2,     "SMALLEXTREME2",     false, 3, 4, true,  C_SP1B,   &CNS_26, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_STERILE,           "STERILE",           true,  0, 4, false, C_NONE,   &CNS_1,  &PNAME_STD,   &PCLASS_STD,    false},
    {DF_STUDENTT,          "STUDENTT",          false, 1, 4, true,  C_NONE,   &CNS_1,  &PNAME_STD,   &PCLASS_DF,     false},
    {DF_SUBBOTIN,          "SUBBOTIN",          false, 3, 4, true,  C_NONE,   &CNS_22, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_THOMAS,            "THOMAS",            true,  2, 4, true,  C_GEZERO, &CNS_2,  &PNAME_STD,   &PCLASS_N,      false},
    {DF_UNIFORM,           "UNIFORM",           false, 0, 4, false, C_SP3,    &CNS_17, &PNAME_STD,   &PCLASS_STD,    false},
    {DF_VONMISES,          "VONMISES",          false, 2, 4, true,  C_SP11,   &CNS_28, &PNAME_STD,   &PCLASS_CIRCLE, false},
    {DF_WEIBULL,           "WEIBULL",           false, 2, 4, true,  C_GEZERO, &CNS_9,  &PNAME_STD,   &PCLASS_SCS,    false},
    {DF_ZIPF,              "ZIPF",              true,  1, 4, true,  C_GEONE,  &CNS_2,  &PNAME_STD,   &PCLASS_STD,    false},
};
// clang-format on
static_assert(IN_ENUM_ORDER(DF_INFO));

// Labels of the parameter classes, read with a PC value as the index. Unlike the record tables it
// has no ID column, so no static_assert checks its order; only the trailing comments tie each text
// to its member. PC_MHAZ and PC_HAZARD share the text "Hazard", so a printed label cannot tell
// those two classes apart. The array is sized PC_END, so any member left without a text here would
// hold a null pointer.
const char* const PC_STR[PC_END] = {
    "?",          // PC_UNDEF
    "Time",       // PC_VARIABLE
    "Shape",      // PC_SHAPE
    "Scale",      // PC_SCALE
    "Location",   // PC_LOCATION
    "Rate",       // PC_RATE
    "Count",      // PC_NUMB
    "Hazard",     // PC_MHAZ
    "Hazard",     // PC_HAZARD
    "Proportion", // PC_P
    "Correlation",          // PC_CORR
    "Age-dependent hazard", // PC_AGE
    "Power",                // PC_POWER
    "Circular location",    // PC_2PI
    "Degrees of freedom",   // PC_DF
};

// clang-format off
constexpr CONSTRAINT_INFO_REC CONSTRAINT_INFO[N_CONSTRAINT_KINDS] = {
    {C_GTZERO, "0 < {x} < +oo",                        BF_ZERO,        BF_POSINF},
    {C_GEZERO, "0 <= {x} < +oo",                       BF_ZERO,        BF_POSINF},
    {C_PROB,   "0 <= {x} <= 1",                        BF_ZERO,        BF_ONE},
    {C_CORR,   "-1 <= {x} <= 1",                       BF_MINUS_ONE,   BF_ONE},
    {C_GEONE,  "1 <= {x} < +oo",                       BF_ONE,         BF_POSINF},
    {C_HAZ,    "-oo < {x} < +oo",                      BF_NO_INTERVAL, BF_NO_INTERVAL},
    {C_SP1A,   "{x} >= a",                             BF_A,           BF_POSINF},
    {C_SP1B,   "a >= {x}",                             BF_NEGINF,      BF_A},
    {C_SP2,    "0 <= {x} <= a",                        BF_ZERO,        BF_A},
    {C_SP3,    "ta < {x} < tw",                        BF_NEGINF,      BF_POSINF},
    {C_SP4,    "{x} >= {a} + {b}",                     BF_A_PLUS_B,    BF_POSINF},
    {C_SP5A,   "{a} <= {x} <= {a} + {b}",              BF_A,           BF_A_PLUS_B},
    {C_SP6,    "{a} <= {x} <= {a} + 4*{b}",            BF_A,           BF_A_PLUS_4B},
    {C_SP7,    "-pi < ({x}-{a})/{b} < pi",             BF_A_MINUS_PIB, BF_A_PLUS_PIB},
    {C_SP8,    "{a} - {b} <= {x} <= {a} + {b}",        BF_A_MINUS_B,   BF_A_PLUS_B},
    {C_SP9,    "1 <= {b} <= {c}",                      BF_ONE,         BF_C},
    {C_SP10,   "max(0, m-n+n*p) <= t <= min(m, n*p)",  BF_HGEO_LOW,    BF_HGEO_HIGH},
    {C_SP11,   "0 < {x} < 2*pi",                       BF_NEGINF,      BF_POSINF},
    {C_SP12,   "Unknown constraints on {x}",           BF_B,           BF_NHGEO_HIGH},
    {C_SP13,   "Unknown constraints on {x}",           BF_ZERO,        BF_A_TIMES_C},
    {C_SP14,   "Unknown constraints on {x}",           BF_ZERO,        BF_B},
    {C_SP15,   "Unknown constraints on {x}",           BF_ONE,         BF_POSINF},
    {C_SP16,   "Unknown constraints on {x}",           BF_POLYA_LOW,   BF_POSINF},
    {C_NONE,   "-oo < {x} < +oo",                      BF_NEGINF,      BF_POSINF},
};
// clang-format on
static_assert(IN_ENUM_ORDER(CONSTRAINT_INFO));

// ------------------------------------------------- functions and procedures

constexpr IFN_INFO_REC IFN_INFO[IFN_END] = {
    {IFN_UNDEF, "", 0, ""},
    {IFN_ABS, "ABS", 1, " |x|, the absolute value of x"},
    {IFN_ADD, "ADD", 2, "x1 + x2"},
    {IFN_AND, "ANDF", 2, "x1 and x2"},
    {IFN_ARCCOS, "ARCCOS", 1, "the inverse cosine of x"},
    {IFN_ARCCOSH, "ARCCOSH", 1, "the inverse hyperbolic cosine of x"},
    {IFN_ARCCOT, "ARCCOT", 1, "the inverse cotangent of x"},
    {IFN_ARCCOTH, "ARCCOTH", 1, "the inverse hyperbolic cotangent of x"},
    {IFN_ARCCSC, "ARCCSC", 1, "the inverse cosecant of x"},
    {IFN_ARCCSCH, "ARCCSCH", 1, "the inverse hyperbolic cosecant of x"},
    {IFN_ARCSEC, "ARCSEC", 1, "the inverse secant of x"},
    {IFN_ARCSECH, "ARCSECH", 1, "the inverse hyperbolic secant of x"},
    {IFN_ARCSIN, "ARCSIN", 1, "the inverse sin of x"},
    {IFN_ARCSINH, "ARCSINH", 1, "the inverse hyperbolic sin of x"},
    {IFN_ARCTAN, "ARCTAN", 1, "the inverse tangent of x"},
    {IFN_ARCTANH, "ARCTANH", 1, "the inverse hyperbolic tangent of x"},
    {IFN_ARG, "ARG", 1, "the argument for complex number x"},
    {IFN_ARGCOUNT_, "ARGCOUNT", 0, "the number of command line arguments"},
    {IFN_ARGSTRING, "ARGSTRING", 1, "the x-th command line argument"},
    {IFN_BESSELI, "BESSELI", 2, "the modified Bessel fcn I (integer order x1) of x2"},
    {IFN_BESSELJ, "BESSELJ", 2, "the Bessel fcn J (integer order x1) of real x2"},
    {IFN_BESSELK, "BESSELK", 2, "the modified Bessel fcn K (integer order x1) of x2"},
    {IFN_BESSELY, "BESSELY", 2, "the Bessel fcn Y (integer order x1) of x2"},
    {IFN_BETA, "BETA", 2, "the Beta fcn for x1, x2"},
    {IFN_BOOL2STR, "BOOL2STR", 1, "a string from boolean x"},
    {IFN_CEIL, "CEIL", 1, "the least integer >= x"},
    {IFN_CHISQ, "CHISQ", 2, "area beyond x1 of a Chi^2 distribution with x2 d.f."},
    {IFN_CHR, "CHR", 1, "CHAR number x"},
    {IFN_CLOCKSEED, "CLOCKSEED", 0, "a seed based on date and time"},
    {IFN_COMB, "COMB", 2, "combinations of x1 elements taken x2 at a time"},
    {IFN_COMPLEMENT, "COMP", 1, "the complement of x. SIGN(1-ABS(x), x)"},
    {IFN_COMPLEMENTN, "COMPN", 2, "the x2 complement of x1. SIGN(x2-ABS(x1), x1)"},
    {IFN_CONCAT, "CONCAT", 2, "2 strings concatinated"},
    {IFN_COS, "COS", 1, "the cosine of x"},
    {IFN_COSH, "COSH", 1, "the hyperbolic cosine of x"},
    {IFN_COT, "COT", 1, "the cotangent of x"},
    {IFN_COTH, "COTH", 1, "the hyperbolic cotangent of x"},
    {IFN_CSC, "CSC", 1, "the cosecant of x"},
    {IFN_CSCH, "CSCH", 1, "the hyperbolic cosecant of x"},
    {IFN_DEC, "DEC", 1, "x - 1"},
    {IFN_DEFAULTOUT, "DEFAULTOUTNAME", 0, "a reasonable output file name"},
    {IFN_DEFAULTPLOT, "DEFAULTPLOTNAME", 0, "a reasonable plot file name"},
    {IFN_DELETESUBSTR, "DELETESUBSTR", 3, "x1 with x3 chars removed starting at x2"},
    {IFN_DELTA, "DELTA", 2, "Kronecker's delta. 1 if x1=x2 else 0"},
    {IFN_DIREXISTS, "DIREXISTS", 1, "whether or not directory x exists"},
    {IFN_DIVIDE, "DIVIDE", 2, "x1/x2"},
    {IFN_DMS2D, "DMSTOD", 3, "degrees from degrees, minutes, and seconds"},
    {IFN_DMS2R, "DMSTOR", 3, "radians from degrees, minutes, and seconds"},
    {IFN_DMY2JULIAN, "DMYTOJ", 3, "Julian day from day, month, and year"},
    {IFN_DTOR, "DTOR", 1, "radians from degrees"},
    {IFN_EARTHDIST, "EARTHDIST", 4, "distance on earth (in km) between lat1 long1 lat2 long2"},
    {IFN_ENVCOUNT, "ENVCOUNT", 0, "the number of environment variables"},
    {IFN_ENVSTRING, "ENVSTRING", 1, "the x-th environment variable"},
    {IFN_EOF, "EOF", 1, "TRUE when FILE x is at the end of file"},
    {IFN_EOLN, "EOLN", 1, "TRUE when FILE x is at end of a line"},
    {IFN_ERF, "ERF", 1, "the error fcn"},
    {IFN_ERFC, "ERFC", 1, "the complementary error fcn"},
    {IFN_EXEC, "EXEC", 2, "OS exit code. Exectutes OS command X1 w/ options X2"},
    {IFN_EXISTS, "EXISTS", 1, "whether or not a file exists"},
    {IFN_EXP, "EXP", 1, "e^x"},
    {IFN_FACT, "FACT", 1, "x!"},
    {IFN_FDIST, "FDIST", 3, "area past x1 of a F dist (x2, x3 df)"},
    {IFN_FILESIZE, "FILESIZE", 1, "size of file x"},
    {IFN_FINDFIRST, "FINDFIRST", 2, "first file matching path x1 and attributes x2"},
    {IFN_FINDNEXT, "FINDNEXT", 0, "next file in search started by FINDFIRST"},
    {IFN_FISHER, "FISHER", 1, "Fisher transform ln((1+x)/(1-x))/2"},
    {IFN_FISHERINV, "FISHERINV", 1, "inverse Fisher transf. (exp(2x)-1)/(exp(2x)+1)"},
    {IFN_FLOOR, "FLOOR", 1, "the greatest integer <= x"},
    {IFN_FORK, "FORK", 0, "a child pid after forking a process (or 0 for child)"},
    {IFN_FORMATDATE, "FORMATDATE", 2, "Date x1 (integer) formatted as string x2"},
    {IFN_FRAC, "FRAC", 1, "the fractional part of x"},
    {IFN_FREEPARAM, "FREEPARAM", 1, "true if x is a free model parameter"},
    {IFN_FSEARCH, "FSEARCH", 2, "full pathname of file x1 in directory list x2"},
    {IFN_GAMMA, "GAMMA", 1, "the gamma fcn"},
    {IFN_GCD, "GCF", 2, "the greatest common factor of x1 and x2"},
    {IFN_GETDIR, "GETDIR", 0, "the current directory name"},
    {IFN_GETENV, "GETENV", 1, "the value of environment variable x"},
    {IFN_GETFILEATTR, "GETFILEATTR", 1, "the attributes of the file named x"},
    {IFN_GETFILEBNAME, "GETFILEBNAME", 1, "the base file name for file name x"},
    {IFN_GETFILEDRIVE, "GETFILEDRIVE", 1, "the drive letter for file name x"},
    {IFN_GETFILEEXT, "GETFILEEXT", 1, "the file extension for file name x"},
    {IFN_GETFILEPATH, "GETFILEPATH", 1, "the file path for file name x"},
    {IFN_GETPID, "GETPID", 0, "the current process ID"},
    {IFN_GETPPID, "GETPPID", 0, "the parent process ID"},
    {IFN_HEAVISIDE, "HEAVISIDE", 1, "1 if x>=0 else 0"},
    {IFN_IBETA, "IBETA", 3, "the incomplete beta fcn"},
    {IFN_IBETAC, "IBETAC", 3, "the complement of the incomplete beta fcn"},
    {IFN_IDIV, "IDIV", 2, "x1 div x2"},
    {IFN_IGAMMA, "IGAMMA", 2, "the incomplete gamma fcn"},
    {IFN_IGAMMAC, "IGAMMAC", 2, "the complement of the incomplete gamma fcn"},
    {IFN_IGAMMAE, "IGAMMAE", 2, "IGAMMA(x1, x2)*ROOT(x2, x1)"},
    {IFN_IM, "IM", 1, "imaginary part of complex number x as a real"},
    {IFN_INC, "INC", 1, "x + 1"},
    {IFN_INT, "INT", 1, "the integer part of x"},
    {IFN_INT2STR, "INT2STR", 1, "a string from x"},
    {IFN_INVBETA, "INVBETA", 3, "the inverse BETA with prob x1, arguments x2, x3"},
    {IFN_INVCHISQ, "INVCHISQ", 2, "the inverse chisq with probability x1 (x2 df)"},
    {IFN_INVERT, "INVERT", 1, "1/x"},
    {IFN_INVFDIST, "INVFDIST", 3, "inverse F dist with probability x1 (x2, x3 df)"},
    {IFN_INVNORMAL, "INVNORMAL", 1, "inverse standard normal with probability x"},
    {IFN_INVSTUDENTT, "INVSTUDENTT", 2, "inverse Student T with probability x1 (x2 df)"},
    {IFN_IRAND, "IRAND", 2, "a random integer from x1 to x2"},
    {IFN_ISANINFIN, "ISANINFINITY", 1, "true if x is oo or -oo"},
    {IFN_ISEQ, "ISEQ", 2, "x1 = x2"},
    {IFN_INSERTSTR, "INSERTSTR", 3, "string x1 with x2 inserted at position x3"},
    {IFN_ISEVEN, "ISEVEN", 1, "TRUE if integer x is even"},
    {IFN_ISGE, "ISGE", 2, "x1 >= x2"},
    {IFN_ISGT, "ISGT", 2, "x1 > x2"},
    {IFN_ISINFIN, "ISINFINITY", 1, "true if x is oo"},
    {IFN_ISLE, "ISLE", 2, "x1 <= x2"},
    {IFN_ISLT, "ISLT", 2, "x1 < x2"},
    {IFN_ISNAN, "ISNAN", 1, "true if x is not a number (NaN)"},
    {IFN_ISNE, "ISNE", 2, "x1 <> x2"},
    {IFN_ISNEAR, "ISNEAR", 3, "TRUE if x1 is in [x2-x3, x2+x3] else FALSE"},
    {IFN_ISNEGINF, "ISNEGINFINITY", 1, "true if x is -oo"},
    {IFN_ISODD, "ISODD", 1, "TRUE if integer x is odd"},
    {IFN_ISPRIME, "ISPRIME", 1, "true if x is a prime number"},
    {IFN_JULIAND, "JULIAND", 1, "the day of the month for a julian day"},
    {IFN_JULIANM, "JULIANM", 1, "the month for a julian day"},
    {IFN_JULIANY, "JULIANY", 1, "the year for a julian day"},
    {IFN_LCM, "LCM", 2, "the least common multiple of x1 and x2"},
    {IFN_LEAPYEAR, "LEAPYEAR", 1, "TRUE if x is a leap year"},
    {IFN_LEFTSTR, "LEFTSTRING", 2, "the leftmost x2 characters of string x1"},
    {IFN_LN, "LN", 1, "the natural (Naperian) log of x (also LOG)"},
    {IFN_LNFACT, "LNFACT", 1, "ln(x!)"},
    {IFN_LNGAMMA, "LNGAMMA", 1, "ln(gamma(x))"},
    {IFN_LOG, "LOG", 1, "the natural (Naperian) log of x (also LN)"},
    {IFN_LOG10, "LOG10", 1, "the log (base 10) of x"},
    {IFN_LOGBASE, "LOGBASE", 2, "the log (base x2) of x1"},
    {IFN_LOGIST, "LOGISTIC", 1, "1/(1 + exp(x)) (its complement if alt_logistic=true)"},
    {IFN_LOGIT, "LOGIT", 1, "ln(x/(1 - x))"},
    {IFN_LUNARPHASE, "LUNARPHASE", 1, "approximate phase of the moon"},
    {IFN_MAX, "MAX", 2, "the greatest of x1 and x2"},
    {IFN_MIN, "MIN", 2, "the least of x1 and x2"},
    {IFN_MIX, "MIX", 3, "x1*x2 + (1 - x1)*x3"},
    {IFN_MODF, "MODULO", 2, "integer mod function"},
    {IFN_MONTHDAYS, "MONTHDAYS", 2, "number of days for month x1 and year x2"},
    {IFN_MONTHNAME, "MONTHNAME", 1, "name of month (for x from -12 to 12"},
    {IFN_MULTIPLY, "MULTIPLY", 2, "x1*x2"},
    {IFN_NEGATE, "NEGATE", 1, "-x"},
    {IFN_NORMAL, "NORMAL", 1, "normal pdf at x"},
    {IFN_NORMALCDF, "NORMALCDF", 1, "normal cdf at x"},
    {IFN_NOW, "NOW", 0, "seconds since the year 0"},
    {IFN_NOT, "NOTF", 1, "NOT x"},
    {IFN_ORD, "ORD", 1, "the ordinal value of char x"},
    {IFN_OR, "ORF", 2, "x1 or x2"},
    {IFN_PADINT, "PADINT", 3, "integer x1 left padded to width x2 with char x3 "},
    {IFN_PERMUTE, "PERMUTATIONS", 2, "permutations: x1 taken x2 at a time: x1!/(x1 - x2)!"},
    {IFN_P2RX, "POLARTORECTX", 2, "rectangular x from 2 polar coords"},
    {IFN_P2RY, "POLARTORECTY", 2, "rectangular y from 2 polar coords"},
    {IFN_POS, "POS", 2, "starting position of string x2 in x1"},
    {IFN_POWER, "POWER", 2, "x1 to the power x2. x1^x2"},
    {IFN_PUT, "PUT", 1, "x and writes it to output"},
    {IFN_RAND_, "RAND", 0, "random number from 0 to 1"},
    {IFN_RE, "RE", 1, "real part of complex x"},
    {IFN_REAL2STR, "REAL2STR", 3, "a string from real x1, width x2, x3+ sig. digits"},
    {IFN_R2PA, "RECTTOPOLARA", 2, "polar angle from 2 rectangular coords"},
    {IFN_R2PR, "RECTTOPOLARR", 2, "polar radius from 2 rectangular coords"},
    {IFN_R2SA1, "RECTTOSPHEREA1", 3, "spherical angle1 from 3 rectangular coords"},
    {IFN_R2SA2, "RECTTOSPHEREA2", 3, "spherical angle2 from 3 rectangular coords"},
    {IFN_R2SR, "RECTTOSPHERER", 3, "spherical radius from 3 rectangular coords"},
    {IFN_REMAINDER, "REMAINDER", 2, "remainder: x1 - x2*int(x1/x2) if x2 <> 0, else 0"},
    {IFN_RIGHTSTR, "RIGHTSTRING", 2, "the rightmost x2 characters of string x1"},
    {IFN_ROOT, "ROOT", 2, "x1 to the power 1/x2"},
    {IFN_ROUND, "ROUND", 1, "x rounded to the nearest integer"},
    {IFN_RRAND, "RRAND", 2, "a real random number from x1 to x2"},
    {IFN_RTOD, "RTOD", 1, "degrees from radians"},
    {IFN_SEC, "SEC", 1, "the secant of x"},
    {IFN_SECH, "SECH", 1, "the hyperbolic secant of x"},
    {IFN_SETRANSFORM, "SETRANSFORM", 1, "SE of x within a MODEL"},
    {IFN_SGN, "SGN", 1, "1 (x>0), 0 (x=0), -1 (x<0)"},
    {IFN_SHL, "SHIFTLEFT", 2, "x1 bit-shifted x2 bits to the left"},
    {IFN_SHR, "SHIFTRIGHT", 2, "x1 bit-shifted x2 bits to the right"},
    {IFN_SIGN, "SIGN", 2, "x1 with the same sign of x2"},
    {IFN_SIN, "SIN", 1, "the sine of x"},
    {IFN_SINH, "SINH", 1, "the hyperbolic sine of x"},
    {IFN_S2RX, "SPHERETORECTX", 3, "rectangular x from 3 spherical coords"},
    {IFN_S2RY, "SPHERETORECTY", 3, "rectangular y from 3 spherical coords"},
    {IFN_S2RZ, "SPHERETORECTZ", 3, "rectangular z from 3 spherical coords"},
    {IFN_SQR, "SQR", 1, "x squared"},
    {IFN_SQRT, "SQRT", 1, "the square root of x"},
    {IFN_STANDARDIZE, "STANDARDIZE", 3, "(x1 - x2)/x3"},
    {IFN_STRINGLEN_, "STRINGLEN", 1, "length of string x"},
    {IFN_STRINGREPLACE, "STRINGREPLACE", 5, "x1 with x3 replacing x2; x4=first only; x5=case sensitive"},
    {IFN_STRING2INT, "STRING2INT", 1, "an integer from string x"},
    {IFN_STRING2REAL, "STRING2REAL", 1, "a real from string x"},
    {IFN_STUDENTT, "STUDENTT", 2, "area past x1 of a Student T dist (x2 df)"},
    {IFN_SUBSTR, "SUBSTRING", 3, "substring of x1 from position x2, length x3"},
    {IFN_SUBTRACT, "SUBTRACT", 2, "x1 - x2"},
    {IFN_TAN, "TAN", 1, "the tangent of x"},
    {IFN_TANH, "TANH", 1, "the hyperbolic tangent of x"},
    {IFN_TOBASE, "TOBASE", 2, "x1 as a string in base x2"},
    {IFN_TODAY, "TODAY", 0, "today's date"},
    {IFN_TOLOWER, "TOLOWER", 1, "lower case string"},
    {IFN_TOUPPER, "TOUPPER", 1, "upper case string"},
    {IFN_TRIM, "TRIM", 1, "x1 trimmed of leading and trailing spaces"},
    {IFN_TRIML, "TRIML", 1, "x1 trimmed on leading spaces"},
    {IFN_TRIMR, "TRIMR", 1, "x1 trimmed of trailing spaces"},
    {IFN_TRUNC, "TRUNC", 1, "integer part of real number x"},
    {IFN_VMAX, "VMAX", 1, "maximum value in array x"},
    {IFN_VMEAN, "VMEAN", 2, "mean of array x1 weighted by x2"},
    {IFN_VMEDIAN, "VMEDIAN", 2, "median of array x1 weighted by x2"},
    {IFN_VMIN, "VMIN", 1, "minimum value in array x"},
    {IFN_VQUANTILE, "VQUANTILE", 3, "x3-th Quantile of array x1 weighted by x2"},
    {IFN_VSTDEV, "VSTDEV", 2, "standard deviation of array x1 weighted by x2"},
    {IFN_VSUM, "VSUM", 2, "sum of array x1 weighted by x2"},
    {IFN_VSUMSQ, "VSUMSQ", 2, "sum of squares of array x1 weighted by x2"},
    {IFN_VVARIANCE, "VVARIANCE", 2, "variance (w/bias correction) of array x1 weighted by x2"},
    {IFN_WAITPID, "WAITPID", 1, "status.  Waits for child x (pid) to return"},
    {IFN_WEEKDAY, "WEEKDAY", 1, "day of the week (Sun=1 Mon=2...) for a julian day"},
    {IFN_WEEKDAYNAME, "WEEKDAYNAME", 1, "name the week for x from -7 to 7"},
    {IFN_XOR, "XORF", 2, "x1 xor x2"},
    {IFN_YEARDAY, "YEARDAY", 1, "day of the year (1-jan = 1...) for a julian day"},
    {IFN_ZETA, "ZETA", 1, "Riemann's zeta = sum k (1 to oo) of 1/k^x"},
};
// Holds the functions table to the same index-equals-ID rule. The keyword column need not spell
// the member name: IFN_AND is looked up as "ANDF" and IFN_GCD as "GCF". Words are therefore
// matched through IFN_NAMES, never derived from the enum. The third column is the argument count,
// matching the x or x1..xN that the help text names; for example, STRINGREPLACE has 5 and its text
// uses x1 to x5.
static_assert(IN_ENUM_ORDER(IFN_INFO));

// Procedures use the same layout as the functions. ANY_COUNT marks procedures such as PRINT, READ
// and VSORT that take a varying number of arguments ("arg(s)"); the other rows give a fixed count.
// DEC, INC and EXEC are keywords here and in the functions table, so CLASSIFY_WORD returns both an
// IFN and an IPR code for each of them.
constexpr IPR_INFO_REC IPR_INFO[IPR_END] = {
    {IPR_UNDEF, "", 0, ""},
    {IPR_ARRAY2DATA, "ARRAYTODATA", ANY_COUNT, "Converts array variable(s) to DATA variables(s)"},
    {IPR_BOOTSTRAP_, "BOOTSTRAP", 2, "Creates bootstrap frequencies x2 from x1"},
    {IPR_CHDIR, "CHDIR", 1, "Changes to the specified directory"},
    {IPR_CLOSE, "CLOSE", 1, "Closes a file"},
    {IPR_COPYDATAVAR, "COPYDATAVAR", 2, "Copies data var x1 to x2"},
    {IPR_DATAFILE, "DATAFILE", 1, "Names and assigns the data file"},
    {IPR_DATA2ARRAY, "DATATOARRAY", ANY_COUNT, "Converts DATA variable(s) to array(s)"},
    {IPR_DEC, "DEC", 1, "Subtracts one from an integer variable"},
    {IPR_DRAWDOWN, "DRAWDOWN", 2, "Removes x2 observations from frequency array x1"},
    {IPR_DUMPSYM, "DUMPSYMBOL", 1, "Gives information about a symbol-table symbol"},
    {IPR_DUMPTAB, "DUMPTABLE", 0, "Prints out the entire symbol table"},
    {IPR_ERASE_, "ERASE", 1, "Erases a file"},
    {IPR_EXEC, "EXEC", 2, "Executes command x1 with arguments x2"},
    {IPR_FILETIME, "FILETIME", ANY_COUNT, "Returns yr, mo, dy, hr, min, sec for file x1"},
    {IPR_FINDQUIT, "FINDQUIT", 0, "Frees resources after using findfirst/findnext"},
    {IPR_FINISHPLOT, "FINISHPLOT", 1, "Closes plotfile, generates (pauses if true) a plot"},
    {IPR_FLUSH_, "FLUSH", 1, "Flushes a file buffer"},
    {IPR_GETDATE, "GETDATE", ANY_COUNT, "Returns current Year, Month, Day"},
    {IPR_GETTIME, "GETTIME", ANY_COUNT, "Returns current Hour, Minute, Second, 100th_Sec"},
    {IPR_HALT, "HALT", 0, "Halts execution of the program"},
    {IPR_INC, "INC", 1, "Adds one to an integer variable"},
    {IPR_MKDIR, "MKDIR", 1, "Creates a directory"},
    {IPR_OPENAPPND, "OPENAPPEND", 2, "Opens a text file for appending"},
    {IPR_OPENREAD, "OPENREAD", 2, "Opens a text file for reading"},
    {IPR_OPENWRITE, "OPENWRITE", 2, "Opens a text file for writing"},
    {IPR_OUTFILE, "OUTFILE", 1, "Names and assigns an output file"},
    {IPR_PLOTFILE, "PLOTFILE", 1, "Opens plot file (FPLOT) for plotting"},
    {IPR_PRINT, "PRINT", ANY_COUNT, "Prints arg(s) to the output file"},
    {IPR_PRINTLN, "PRINTLN", ANY_COUNT, "Prints arg(s) to the output file w/newline"},
    {IPR_PTRANSFORM, "PTRANSFORM", 3, "Computes x1 and StdErr (x2) from Expr x3 (in MODEL)"},
    {IPR_READ, "READ", ANY_COUNT, "Reads from a file"},
    {IPR_READLN, "READLN", ANY_COUNT, "Reads a line from a file"},
    {IPR_RENAME, "RENAME", 2, "Changes a file's name"},
    {IPR_RMDIR, "RMDIR", 1, "Deletes a directory"},
    {IPR_SEED, "SEED", 1, "Sets a random number seed"},
    {IPR_SLEEP, "SLEEP", 1, "Sleeps for the specified milliseconds"},
    {IPR_VSORT, "VSORT", ANY_COUNT, "Sorts one or more arrays"},
    {IPR_WRITE_, "WRITE", ANY_COUNT, "Writes arg(s) to standard output or file"},
    {IPR_WRITELN, "WRITELN", ANY_COUNT, "Writes arg(s) to standard output or file w/newline"},
    {IPR_WRITEPLOT, "WRITEPLOT", ANY_COUNT, "Writes arg(s) to the plot file"},
    {IPR_WRITEPLOTLN, "WRITEPLOTLN", ANY_COUNT, "Writes arg(s) to the plot file w/newline"},
};
// Fails the build if a procedure row no longer sits at the index of its IPR member. Without this
// check, GET_PARSE_I would hand back an index that names a different procedure.
static_assert(IN_ENUM_ORDER(IPR_INFO));

// -------------------------------------------------- forms, node kinds, words

constexpr FORM_INFO_REC FORM_INFO[FORM_HAZARD] = {
    {FORM_UDF, "", 0, 0},
    {FORM_ADD, "ADD", -2, 2},
    {FORM_DIVIDE, "DIVIDE", -2, 2},
    {FORM_EXCESS_, "EXCESS", -2, 2},
    {FORM_EXPADD, "EXPADD", 0, 2},
    {FORM_FISHER, "FISHER", -1, 1},
    {FORM_FISHERINV, "FISHERINV", -2, 2},
    {FORM_INVADD, "INVADD", -2, 2},
    {FORM_INVERT, "INVERT", -2, 2},
    {FORM_INVLOGLIN, "INVLOGLIN", -2, 2},
    {FORM_INVMULTIPLY, "INVMULTIPLY", -2, 2},
    {FORM_LOGISTIC, "LOGISTIC", -2, 2},
    {FORM_LOGIT, "LOGIT", 0, 1},
    {FORM_LOGLIN, "LOGLIN", -2, 2},
    {FORM_MULTIPLY, "MULTIPLY", -2, 2},
    {FORM_REAL, "NUMBER", -2, 2},
    {FORM_POWER, "POWER", -2, 2},
    {FORM_POWEREXP, "POWEREXP", -2, 2},
};
// FORM_INFO is sized FORM_HAZARD rather than by an end member, so it has rows only for the forms
// below FORM_HAZARD. As a result, FORM_NAMES never yields FORM_HAZARD or any later code, and
// FORM_START_CODE may only be given forms below it. The keyword for FORM_REAL is "NUMBER". The
// last two columns are the MINV and MAXV bounds that FORM_START_CODE averages.
static_assert(IN_ENUM_ORDER(FORM_INFO));

// FUNCTION names both a user function (2) and an intrinsic one (9); as a
// looked-up word it is 9, the later entry.
constexpr PART_INFO_REC PART_INFO[P_END] = {
    {P_UNDEF, ""},
    {P_IDENT, "IDENTIFIER"},
    {P_UFUNCTION, "FUNCTION"},
    {P_ARRAY, "ARRAY"},
    {P_DATA, "DATA"},
    {P_DATAARRAY, "DATAARRAY"},
    {P_DERIVATIVE, "DERIVATIVE"},
    {P_FINDMIN, "FINDMIN"},
    {P_FINDZERO, "FINDZERO"},
    {P_IFN, "FUNCTION"},
    {P_IF, "IF"},
    {P_INTEGRATE, "INTEGRATE"},
    {P_LEV, "LEVEL"},
    {P_LEVELDELTA, "LEVELDELTA"},
    {P_PARAM, "PARAM"},
    {P_PDATA, "PDATA"},
    {P_PDF, "PDF"},
    {P_PHAZARD, "PHAZARD"},
    {P_PPDF, "PPDF"},
    {P_POSTASSIGN, "POSTASSIGN"},
    {P_PREASSIGN, "PREASSIGN"},
    {P_PRODUCT, "PRODUCT"},
    {P_QUANT, "QUANTILE"},
    {P_QDF, "QDF"},
    {P_SUMMATION, "SUMMATION"},
};
// Besides the order check, note that SUMMATION and PRODUCT are keywords here and also texts of
// DATF_STR. CLASSIFY_WORD therefore reports those two words with both a PART and a DATF code.
static_assert(IN_ENUM_ORDER(PART_INFO));

// Texts of the DATF members, read by value with the first text left empty. DATF_NAMES registers
// them only from DATF_SUMLL onward. "SUM" and "SUMMATION", like "PROD" and "PRODUCT", are separate
// entries with codes of their own, so the two spellings do not map to one member.
const char* const DATF_STR[DATF_END] = {"", "SUMLL", "SUM", "SUMMATION", "PROD", "PRODUCT"};

// ---------------------------------------------------------------- plot styles

const WITH_TYPES WITH_INFO[MAXWITH] = {
    {"boxerrorbars", false, 2, 4},
    {"boxes", false, 0, 0},
    {"boxxyerrorbars", false, 2, 5},
    {"candlesticks", false, 5, 5},
    {"dots", true, 0, 0},
    {"errorbars", false, 1, 2},
    {"financebars", false, 5, 5},
    {"fsteps", false, 0, 0},
    {"histeps", false, 0, 0},
    {"impulses", true, 0, 0},
    {"lines", true, 0, 0},
    {"linespoints", true, 0, 0},
    {"points", true, 0, 0},
    {"steps", false, 0, 0},
    {"vector", true, 2, 2},
    {"xerrorbars", false, 1, 2},
    {"xyerrorbars", false, 2, 4},
    {"yerrorbars", false, 1, 2},
};

// ------------------------------------------------------------- status texts

const char* const ZSTAT_STR[ZSTAT_END] = {
    "Not done",
    "Stopped after maximum function evaluations",
    "Stopped after maximum number of iterations",
    "Stopped after maximum time",
    "Stopped by termination file",
    "Converged normally",
    "Trouble converging in one dimension",
    "Starting value is not within min and max bounds",
    "Starting temperature is not positive",
    "Did not converge"};

// Texts of the DSTAT members, read by value; the first is empty, as in DATF_STR. There is no ID
// column, so order against the enum is kept by hand. No keyword table is built from this array
// here.
const char* const DSTATS_STR[DSTAT_END] = {"", "SUM", "SUMSQ", "MEAN", "VAR", "STDEV", "MIN", "MAX"};

// ------------------------------------------------------------ keyword tables

namespace {

// Names compare with bit 5 of every byte set (the symbol table's rule).
std::string FOLDED(const std::string& word) {
  // Works on a copy, so the caller's word keeps its spelling; only the folded copy becomes a key.
  std::string key = word;
  // Setting bit 5 (value 32) turns 'A' to 'Z' into 'a' to 'z'. Lowercase letters and digits
  // already have that bit, so they are unchanged, and "Normal", "NORMAL" and "normal" all fold to
  // one key. Other byte pairs merge as well: '@' with '`', '[' with '{', and '_' with the DEL
  // byte. Names that differ only in such bytes are the same keyword.
  for (char& ch : key) ch = static_cast<char>(static_cast<unsigned char>(ch) | 32u);
  // SET_PARSE_I and GET_PARSE_I both pass their word through here, so stored keys and looked-up
  // keys always follow the same rule.
  return key;
}

// Builds a keyword table from any record table whose rows have a NAME. Each name maps to its row
// index, which the static_asserts above make equal to the enum value of that row.
template <typename REC, size_t N>
PARSE_TABLE LOAD_NAMES(const REC (&table)[N]) {
  PARSE_TABLE names;
  // Starts at 1, so row 0, the undefined member, is never registered. A miss in GET_PARSE_I
  // returns 0, which is therefore the undefined code in every table built here. Rows go in index
  // order and SET_PARSE_I overwrites, so when two rows share a name the higher index keeps the
  // key. Hidden distributions such as ATRESIA are registered like any other row.
  for (size_t i = 1; i < N; ++i) SET_PARSE_I(table[i].NAME, static_cast<int32_t>(i), names);
  return names;
}

}  // namespace

// Stores the code for a word in one table. A second call with the same folded word replaces the
// earlier code without notice, which is how LOAD_NAMES resolves duplicate names.
void SET_PARSE_I(const std::string& word, int32_t code, PARSE_TABLE& table) {
  // operator[] inserts the folded key if it is absent, and the assignment then sets or overwrites
  // its code.
  table.CODES[FOLDED(word)] = code;
}

// Looks up one word in one table, ignoring case through FOLDED. For example, "gamma" in DF_NAMES
// finds DF_GAMMA's row index, while "sqrt" there finds nothing.
int32_t GET_PARSE_I(const std::string& word, const PARSE_TABLE& table) {
  // find, unlike operator[], never inserts a key, which is what lets the lookup work on a const
  // table.
  auto hit = table.CODES.find(FOLDED(word));
  // Returns 0 when the word is not a keyword of this table. For tables built by LOAD_NAMES, 0 is
  // never stored as a code, so callers can read it as the undefined member.
  return hit == table.CODES.end() ? 0 : hit->second;
}

// Keyword table of node kinds, built from PART_INFO on the first call and shared by every later
// call. C++ runs the initializer of a function-local static only once, even if several threads
// make the first call at the same time.
const PARSE_TABLE& PART_NAMES() {
  // The static lives until the program exits, so the reference returned below stays valid for
  // every caller.
  static const PARSE_TABLE names = LOAD_NAMES(PART_INFO);
  return names;
}

// Functions table, built the same way on first use. Its keys are the keyword column, such as
// "ANDF", so the enum spellings are not keys.
const PARSE_TABLE& IFN_NAMES() {
  static const PARSE_TABLE names = LOAD_NAMES(IFN_INFO);
  return names;
}

// Procedures table, built once on first use. It has one key per row except IPR_UNDEF.
const PARSE_TABLE& IPR_NAMES() {
  static const PARSE_TABLE names = LOAD_NAMES(IPR_INFO);
  return names;
}

// Distribution keywords come from DF_INFO's keyword column: for example, "EXPONENTIAL" maps to
// DF_EXPO and "LOGSERIES" to DF_LOGSERIES_. Whether a row is hidden does not affect registration.
const PARSE_TABLE& DF_NAMES() {
  static const PARSE_TABLE names = LOAD_NAMES(DF_INFO);
  return names;
}

// Form keywords cover only the rows below FORM_HAZARD that FORM_INFO holds.
const PARSE_TABLE& FORM_NAMES() {
  static const PARSE_TABLE names = LOAD_NAMES(FORM_INFO);
  return names;
}

// DATF_STR is a plain array of texts with no NAME field and no ID check, so it cannot go through
// LOAD_NAMES. The lambda registers each text under its own index instead.
const PARSE_TABLE& DATF_NAMES() {
  // The lambda is invoked immediately, so the static is initialized with the filled table on the
  // first call only.
  static const PARSE_TABLE names = [] {
    PARSE_TABLE table;
    // Begins at DATF_SUMLL and skips the members before it. Each text is stored under its index d,
    // for example "SUMMATION" under that member's value.
    for (int d = DATF_SUMLL; d < DATF_END; ++d) SET_PARSE_I(DATF_STR[d], d, table);
    return table;
  }();
  return names;
}

// Looks up one word in all six keyword tables and returns every code found; a field is 0 where the
// word is not a keyword of that table. One word can hit several tables. For example, "LOGISTIC"
// sets DFN to DF_LOGISTIC, IFN to IFN_LOGIST and FORM to FORM_LOGISTIC, and leaves PART, IPR and
// DATF at 0, so the caller picks the meaning by context.
CATALOG_CODES CLASSIFY_WORD(const std::string& word) {
  CATALOG_CODES codes;
  // Each cast yields a member of its enum, because every table stores only indices below its
  // enum's end, plus 0 for a miss. The first lookup in each table also triggers that table's
  // one-time build.
  codes.DFN = static_cast<DF_TYPE>(GET_PARSE_I(word, DF_NAMES()));
  codes.PART = static_cast<PART_TYPE>(GET_PARSE_I(word, PART_NAMES()));
  codes.IFN = static_cast<IFN_TYPE>(GET_PARSE_I(word, IFN_NAMES()));
  codes.IPR = static_cast<IPR_TYPE>(GET_PARSE_I(word, IPR_NAMES()));
  codes.FORM = static_cast<FORM_TYPES>(GET_PARSE_I(word, FORM_NAMES()));
  codes.DATF = static_cast<DATF_TYPES>(GET_PARSE_I(word, DATF_NAMES()));
  return codes;
}

// ------------------------------------------------------------------ accessors

std::string CONSTRAINT_TEXT(CONSTRAINT_TYPE kind, const std::string& x,
                            const PNAME_INFO_TYPE& names) {
  // Reads the pattern of this kind; the static_assert ensures that row really is this kind's. kind
  // must be below N_CONSTRAINT_KINDS.
  const char* pattern = CONSTRAINT_INFO[kind].TEXT;
  std::string text;
  // Copies the pattern byte by byte, replacing each three-byte placeholder as it is met.
  for (const char* p = pattern; *p != '\0'; ++p) {
    // A placeholder is exactly '{', one byte and '}'. Testing p[1] against the terminator first
    // keeps p[2] from being read past the end of a pattern ending in "{". A '{' without a '}' two
    // bytes on is not treated as a placeholder.
    if (p[0] == '{' && p[1] != '\0' && p[2] == '}') {
      // x is replaced by the x argument, and a, b and c by the first three parameter names. For
      // example, C_SP5A's "{a} <= {x} <= {a} + {b}" with x "t" and names "m" and "s" becomes "m <=
      // t <= m + s". Bare letters, like the a in C_SP1A's "{x} >= a", are left as they are.
      switch (p[1]) {
        case 'x': text += x; break;
        case 'a': text += names[0]; break;
        case 'b': text += names[1]; break;
        // names[2] is read only for a {c} placeholder, and among the patterns above only C_SP9 has
        // one. Every other kind needs at most two names.
        case 'c': text += names[2]; break;
      }
      // Moves p onto the '}', which the loop's ++p then steps past, so all three bytes are
      // consumed. A letter other than x, a, b or c matches no case, and that placeholder simply
      // disappears from the text.
      p += 2;
    } else {
      // Every other byte is copied unchanged, including a '{' that does not start a placeholder.
      text += *p;
    }
  }
  return text;
}

// The start code is the midpoint of the form's MINV..MAXV range, with integer division truncating
// toward zero. ADD gives (-2+2)/2 = 0, EXPADD gives (0+2)/2 = 1, and LOGIT gives (0+1)/2 = 0
// because 1/2 truncates. form must be below FORM_HAZARD.
int8_t FORM_START_CODE(FORM_TYPES form) {
  // For every row above the midpoint lies within -2..2, so it fits int8_t.
  return static_cast<int8_t>((FORM_INFO[form].MINV + FORM_INFO[form].MAXV) / 2);
}

// Looks up a plot style by prefix. On a match it adds the row's counts to min_count and max_count
// and sets three_ok from the row. The counts accumulate, so callers must start them at the values
// the style extends. With no match it returns false and leaves all three outputs untouched.
bool GET_WITH_RANGE(const std::string& style, int& min_count, int& max_count, bool& three_ok) {
  // Rows are tried in table order and the first match wins, so order matters when one name begins
  // another. For example, "linespoints" matches the "lines" row, which carries the same values.
  for (const WITH_TYPES& w : WITH_INFO) {
    // The comparison holds when style begins with the row's name, and any text after the name is
    // ignored. A style shorter than the name, such as "box" against "boxes", compares unequal, so
    // "box" and an empty style match no row.
    if (style.compare(0, std::strlen(w.NAME), w.NAME) == 0) {
      three_ok = w.THREEOK;
      // For example, "errorbars" raises min_count by 1 and max_count by 2, "candlesticks" raises
      // both by 5, and "lines" adds nothing.
      min_count += w.MINE;
      max_count += w.MAXE;
      return true;
    }
  }
  return false;
}

}  // namespace tav
