// The closed vocabularies of the language: distributions, intrinsic functions
// and procedures, parameter forms, expression-node kinds, data-function words
// and plot styles, with the facts the parser, evaluator and help read about
// each entry, the admissible-range kinds of distribution parameters, and the
// fixed status texts kept with them.  Every table is indexed by its
// enumeration; the enumeration value is what expression nodes store.
// Calls: base/fatal (a constraint kind without an interval),
// numlib/mathrules (numeric infinity).
// State: the six keyword name tables, built once on first use and read-only
// afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace tav {

// Size limits of the catalogue records.
constexpr int MAX_DF_PARAMS = 6;   // intrinsic parameters of one distribution
constexpr int MAX_DF_VARS = 8;     // time variables of one distribution
constexpr int MAX_IFN_PARAMS = 5;  // arguments of one intrinsic function
constexpr int MAX_IPR_PARAMS = 3;  // fixed arguments of one intrinsic procedure
constexpr int MAXWITH = 18;        // plot styles

// Argument count of a routine that takes any number of arguments.
constexpr int ANY_COUNT = -1;

// ---------------------------------------------------------------- enumerations

enum DF_TYPE : uint8_t {
  DF_UNDEF,
  DF_ALPHA, DF_ARCSINE, DF_ASYMPTOTICRANGE, DF_ATRESIA, DF_BERNOULLITRIAL, DF_BETA, DF_BINOMIAL,
  DF_BIRNBAUMSAUNDERS, DF_BIVNORMAL, DF_CAUCHY, DF_CHI, DF_CHISQUARED, DF_COMPOUNDEXTREME,
  DF_DANIELS, DF_DISK, DF_EXPO, DF_F, DF_FAILED, DF_FDEPLETE, DF_FL2PT, DF_FOLDEDNORMAL,
  DF_GAMMA, DF_GAMMAFRAIL, DF_GAUSSIAN, DF_GENGAMMA, DF_GENGUMBEL, DF_GEOMETRIC, DF_GOMPERTZ,
  DF_GUMBEL, DF_HORSESHOE, DF_HYPERBOLICSECANT, DF_HYPERGEOMETRIC, DF_HYPER2EXP, DF_HYPO2EXP,
  DF_IMMUNE, DF_INVBETA1, DF_INVBETA2, DF_INVCHI, DF_INVGAMMA, DF_INVGAUSSIAN, DF_LAPLACE,
  DF_LARGEEXTREME1, DF_LARGEEXTREME2, DF_LINEARHAZ, DF_LNGAMMA, DF_LNLOGISTIC, DF_LNNORMAL,
  DF_LOGISTIC, DF_LOGNORMAL, DF_LOGSERIES_, DF_LOWMAX, DF_MAKEHAM, DF_MAXWELL, DF_MIXMAKEHAM,
  DF_NEGBINOMIAL, DF_NEGHYPERGEOMETRIC, DF_NORMAL, DF_PARETO, DF_PASCAL, DF_POISSON,
  DF_POLYAEGGENBERGER, DF_POWERFUNCTION, DF_RAISEDCOSINE, DF_RANDOMWALK, DF_RAYLEIGH,
  DF_RECTANGULAR, DF_REVPOWERFUNCTION, DF_RINGINGEXP0, DF_RINGINGEXP180, DF_SHIFTEXP,
  DF_SHIFTGAMMA, DF_SHIFTLOGNORMAL, DF_SHIFTWEIBULL, DF_SILER, DF_SMALLEXTREME1,
  DF_SMALLEXTREME2, DF_STERILE, DF_STUDENTT, DF_SUBBOTIN, DF_THOMAS, DF_UNIFORM, DF_VONMISES,
  DF_WEIBULL, DF_ZIPF,
  DF_END
};

enum IFN_TYPE : uint8_t {
  IFN_UNDEF,
  IFN_ABS, IFN_ADD, IFN_AND, IFN_ARCCOS, IFN_ARCCOSH, IFN_ARCCOT, IFN_ARCCOTH, IFN_ARCCSC,
  IFN_ARCCSCH, IFN_ARCSEC, IFN_ARCSECH, IFN_ARCSIN, IFN_ARCSINH, IFN_ARCTAN, IFN_ARCTANH,
  IFN_ARG, IFN_ARGCOUNT_, IFN_ARGSTRING, IFN_BESSELI, IFN_BESSELJ, IFN_BESSELK, IFN_BESSELY,
  IFN_BETA, IFN_BOOL2STR, IFN_CEIL, IFN_CHISQ, IFN_CHR, IFN_CLOCKSEED, IFN_COMB, IFN_COMPLEMENT,
  IFN_COMPLEMENTN, IFN_CONCAT, IFN_COS, IFN_COSH, IFN_COT, IFN_COTH, IFN_CSC, IFN_CSCH, IFN_DEC,
  IFN_DEFAULTOUT, IFN_DEFAULTPLOT, IFN_DELETESUBSTR, IFN_DELTA, IFN_DIREXISTS, IFN_DIVIDE,
  IFN_DMS2D, IFN_DMS2R, IFN_DMY2JULIAN, IFN_DTOR, IFN_EARTHDIST, IFN_ENVCOUNT, IFN_ENVSTRING,
  IFN_EOF, IFN_EOLN, IFN_ERF, IFN_ERFC, IFN_EXEC, IFN_EXISTS, IFN_EXP, IFN_FACT, IFN_FDIST,
  IFN_FILESIZE, IFN_FINDFIRST, IFN_FINDNEXT, IFN_FISHER, IFN_FISHERINV, IFN_FLOOR, IFN_FORK,
  IFN_FORMATDATE, IFN_FRAC, IFN_FREEPARAM, IFN_FSEARCH, IFN_GAMMA, IFN_GCD, IFN_GETDIR,
  IFN_GETENV, IFN_GETFILEATTR, IFN_GETFILEBNAME, IFN_GETFILEDRIVE, IFN_GETFILEEXT,
  IFN_GETFILEPATH, IFN_GETPID, IFN_GETPPID, IFN_HEAVISIDE, IFN_IBETA, IFN_IBETAC, IFN_IDIV,
  IFN_IGAMMA, IFN_IGAMMAC, IFN_IGAMMAE, IFN_IM, IFN_INC, IFN_INT, IFN_INT2STR, IFN_INVBETA,
  IFN_INVCHISQ, IFN_INVERT, IFN_INVFDIST, IFN_INVNORMAL, IFN_INVSTUDENTT, IFN_IRAND,
  IFN_ISANINFIN, IFN_ISEQ, IFN_INSERTSTR, IFN_ISEVEN, IFN_ISGE, IFN_ISGT, IFN_ISINFIN, IFN_ISLE,
  IFN_ISLT, IFN_ISNAN, IFN_ISNE, IFN_ISNEAR, IFN_ISNEGINF, IFN_ISODD, IFN_ISPRIME, IFN_JULIAND,
  IFN_JULIANM, IFN_JULIANY, IFN_LCM, IFN_LEAPYEAR, IFN_LEFTSTR, IFN_LN, IFN_LNFACT, IFN_LNGAMMA,
  IFN_LOG, IFN_LOG10, IFN_LOGBASE, IFN_LOGIST, IFN_LOGIT, IFN_LUNARPHASE, IFN_MAX, IFN_MIN,
  IFN_MIX, IFN_MODF, IFN_MONTHDAYS, IFN_MONTHNAME, IFN_MULTIPLY, IFN_NEGATE, IFN_NORMAL,
  IFN_NORMALCDF, IFN_NOW, IFN_NOT, IFN_ORD, IFN_OR, IFN_PADINT, IFN_PERMUTE, IFN_P2RX, IFN_P2RY,
  IFN_POS, IFN_POWER, IFN_PUT, IFN_RAND_, IFN_RE, IFN_REAL2STR, IFN_R2PA, IFN_R2PR, IFN_R2SA1,
  IFN_R2SA2, IFN_R2SR, IFN_REMAINDER, IFN_RIGHTSTR, IFN_ROOT, IFN_ROUND, IFN_RRAND, IFN_RTOD,
  IFN_SEC, IFN_SECH, IFN_SETRANSFORM, IFN_SGN, IFN_SHL, IFN_SHR, IFN_SIGN, IFN_SIN, IFN_SINH,
  IFN_S2RX, IFN_S2RY, IFN_S2RZ, IFN_SQR, IFN_SQRT, IFN_STANDARDIZE, IFN_STRINGLEN_,
  IFN_STRINGREPLACE, IFN_STRING2INT, IFN_STRING2REAL, IFN_STUDENTT, IFN_SUBSTR, IFN_SUBTRACT,
  IFN_TAN, IFN_TANH, IFN_TOBASE, IFN_TODAY, IFN_TOLOWER, IFN_TOUPPER, IFN_TRIM, IFN_TRIML,
  IFN_TRIMR, IFN_TRUNC, IFN_VMAX, IFN_VMEAN, IFN_VMEDIAN, IFN_VMIN, IFN_VQUANTILE, IFN_VSTDEV,
  IFN_VSUM, IFN_VSUMSQ, IFN_VVARIANCE, IFN_WAITPID, IFN_WEEKDAY, IFN_WEEKDAYNAME, IFN_XOR,
  IFN_YEARDAY, IFN_ZETA,
  IFN_END
};

enum IPR_TYPE : uint8_t {
  IPR_UNDEF,
  IPR_ARRAY2DATA, IPR_BOOTSTRAP_, IPR_CHDIR, IPR_CLOSE, IPR_COPYDATAVAR, IPR_DATAFILE,
  IPR_DATA2ARRAY, IPR_DEC, IPR_DRAWDOWN, IPR_DUMPSYM, IPR_DUMPTAB, IPR_ERASE_, IPR_EXEC,
  IPR_FILETIME, IPR_FINDQUIT, IPR_FINISHPLOT, IPR_FLUSH_, IPR_GETDATE, IPR_GETTIME, IPR_HALT,
  IPR_INC, IPR_MKDIR, IPR_OPENAPPND, IPR_OPENREAD, IPR_OPENWRITE, IPR_OUTFILE, IPR_PLOTFILE,
  IPR_PRINT, IPR_PRINTLN, IPR_PTRANSFORM, IPR_READ, IPR_READLN, IPR_RENAME, IPR_RMDIR, IPR_SEED,
  IPR_SLEEP, IPR_VSORT, IPR_WRITE_, IPR_WRITELN, IPR_WRITEPLOT, IPR_WRITEPLOTLN,
  IPR_END
};

// FORM_HAZARD has no keyword: it marks the parameter of a HAZARD clause.
enum FORM_TYPES : uint8_t {
  FORM_UDF,
  FORM_ADD, FORM_DIVIDE, FORM_EXCESS_, FORM_EXPADD, FORM_FISHER, FORM_FISHERINV, FORM_INVADD,
  FORM_INVERT, FORM_INVLOGLIN, FORM_INVMULTIPLY, FORM_LOGISTIC, FORM_LOGIT, FORM_LOGLIN,
  FORM_MULTIPLY, FORM_REAL, FORM_POWER, FORM_POWEREXP,
  FORM_HAZARD,
  FORM_END
};

enum PART_TYPE : uint8_t {
  P_UNDEF,
  P_IDENT, P_UFUNCTION, P_ARRAY, P_DATA, P_DATAARRAY, P_DERIVATIVE, P_FINDMIN, P_FINDZERO, P_IFN,
  P_IF, P_INTEGRATE, P_LEV, P_LEVELDELTA, P_PARAM, P_PDATA, P_PDF, P_PHAZARD, P_PPDF,
  P_POSTASSIGN, P_PREASSIGN, P_PRODUCT, P_QUANT, P_QDF, P_SUMMATION,
  P_END
};

enum DATF_TYPES : uint8_t {
  DATF_UDF,
  DATF_SUMLL, DATF_SUM, DATF_SUMMATION, DATF_PROD, DATF_PRODUCT,
  DATF_END
};

// Admissible-range kinds of a time variable or a distribution parameter.
enum CONSTRAINT_TYPE : uint8_t {
  C_GTZERO, C_GEZERO, C_PROB, C_CORR, C_GEONE, C_HAZ, C_SP1A, C_SP1B, C_SP2, C_SP3, C_SP4,
  C_SP5A, C_SP6, C_SP7, C_SP8, C_SP9, C_SP10, C_SP11, C_SP12, C_SP13, C_SP14, C_SP15, C_SP16,
  C_NONE
};
constexpr int N_CONSTRAINT_KINDS = C_NONE + 1;

// Classes of distribution parameters, shown by help.
enum PCLASS_TYPE : uint8_t {
  PC_UNDEF,
  PC_VARIABLE, PC_SHAPE, PC_SCALE, PC_LOCATION, PC_RATE, PC_NUMB, PC_MHAZ, PC_HAZARD, PC_P,
  PC_CORR, PC_AGE, PC_POWER, PC_2PI, PC_DF,
  PC_END
};

// ------------------------------------------------- distribution parameter sets

using CNS_FORMS_TYPE = std::array<CONSTRAINT_TYPE, MAX_DF_PARAMS>;
using PNAME_INFO_TYPE = std::array<const char*, MAX_DF_PARAMS>;
using PCLASS_INFO_TYPE = std::array<PCLASS_TYPE, MAX_DF_PARAMS>;

// Short parameter names; unused slots are empty.
inline constexpr PNAME_INFO_TYPE PNAME_STD = {"a", "b", "c", "d", "e", "f"};
inline constexpr PNAME_INFO_TYPE PNAME_HC = {"h", "c", "", "", "", ""};
inline constexpr PNAME_INFO_TYPE PNAME_ATR = {"r", "n", "h", "", "", ""};
inline constexpr PNAME_INFO_TYPE PNAME_SILER = {"a1", "b1", "a2", "a3", "b3", "r"};
inline constexpr PNAME_INFO_TYPE PNAME_GM = {"a1", "a2", "b2", "", "", ""};
inline constexpr PNAME_INFO_TYPE PNAME_FL = {"p", "h1", "h2", "", "", ""};
inline constexpr PNAME_INFO_TYPE PNAME_PN = {"p", "n", "", "", "", ""};
inline constexpr PNAME_INFO_TYPE PNAME_HGEO = {"p", "m", "n", "", "", ""};
inline constexpr PNAME_INFO_TYPE PNAME_HPE = {"p", "n", "c", "", "", ""};
inline constexpr PNAME_INFO_TYPE PNAME_BIV = {"ux", "sx", "uy", "sy", "r", "c"};
inline constexpr PNAME_INFO_TYPE PNAME_MMR = {"p", "a1", "a2", "a3", "b3", "r"};

// Parameter classes; slots not named are PC_UNDEF.
inline constexpr PCLASS_INFO_TYPE PCLASS_STD = {PC_LOCATION, PC_SCALE, PC_SHAPE};
inline constexpr PCLASS_INFO_TYPE PCLASS_ATR = {PC_RATE, PC_NUMB, PC_MHAZ};
inline constexpr PCLASS_INFO_TYPE PCLASS_FL = {PC_P, PC_HAZARD, PC_HAZARD};
inline constexpr PCLASS_INFO_TYPE PCLASS_SS = {PC_SHAPE, PC_SHAPE};
inline constexpr PCLASS_INFO_TYPE PCLASS_SCS = {PC_SCALE, PC_SHAPE};
inline constexpr PCLASS_INFO_TYPE PCLASS_PN = {PC_P, PC_NUMB};
inline constexpr PCLASS_INFO_TYPE PCLASS_HGEO = {PC_P, PC_NUMB, PC_NUMB};
inline constexpr PCLASS_INFO_TYPE PCLASS_BIV = {PC_LOCATION, PC_SCALE, PC_LOCATION, PC_SCALE,
                                                PC_CORR};
inline constexpr PCLASS_INFO_TYPE PCLASS_H = {PC_HAZARD, PC_LOCATION};
inline constexpr PCLASS_INFO_TYPE PCLASS_HC = {PC_HAZARD, PC_SHAPE};
inline constexpr PCLASS_INFO_TYPE PCLASS_G = {PC_HAZARD, PC_AGE, PC_AGE};
inline constexpr PCLASS_INFO_TYPE PCLASS_HH = {PC_HAZARD, PC_HAZARD};
inline constexpr PCLASS_INFO_TYPE PCLASS_MMR = {PC_P, PC_HAZARD, PC_HAZARD, PC_AGE, PC_AGE,
                                                PC_RATE};
inline constexpr PCLASS_INFO_TYPE PCLASS_SILER = {PC_AGE, PC_AGE, PC_HAZARD, PC_AGE, PC_AGE,
                                                  PC_RATE};
inline constexpr PCLASS_INFO_TYPE PCLASS_CIRCLE = {PC_2PI, PC_SCALE};
inline constexpr PCLASS_INFO_TYPE PCLASS_N = {PC_NUMB, PC_NUMB};
inline constexpr PCLASS_INFO_TYPE PCLASS_DF = {PC_DF, PC_DF};

// Parameter constraints; entry N+1 of a distribution with a hazard term
// describes that term, entries beyond what a distribution uses are C_NONE.
// (There is no set 19.)
// clang-format off
inline constexpr CNS_FORMS_TYPE CNS_1  = {C_NONE,   C_NONE,   C_NONE,   C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_2  = {C_GTZERO, C_GTZERO, C_NONE,   C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_3  = {C_PROB,   C_GTZERO, C_NONE,   C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_4  = {C_NONE,   C_GTZERO, C_NONE,   C_GTZERO, C_CORR,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_5  = {C_NONE,   C_GTZERO, C_HAZ,    C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_6  = {C_NONE,   C_HAZ,    C_NONE,   C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_7  = {C_PROB,   C_GEZERO, C_GEZERO, C_HAZ,    C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_8  = {C_NONE,   C_GEZERO, C_GEZERO, C_HAZ,    C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_9  = {C_GEZERO, C_GTZERO, C_HAZ,    C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_10 = {C_PROB,   C_HAZ,    C_NONE,   C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_11 = {C_GEZERO, C_NONE,   C_HAZ,    C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_12 = {C_GTZERO, C_GTZERO, C_HAZ,    C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_13 = {C_GEZERO, C_GEZERO, C_HAZ,    C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_14 = {C_GEZERO, C_GEZERO, C_NONE,   C_HAZ,    C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_15 = {C_PROB,   C_GEZERO, C_GEZERO, C_GEZERO, C_GEZERO, C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_16 = {C_GTZERO, C_HAZ,    C_NONE,   C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_17 = {C_HAZ,    C_NONE,   C_NONE,   C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_18 = {C_GEZERO, C_NONE,   C_NONE,   C_GEZERO, C_NONE,   C_HAZ};
inline constexpr CNS_FORMS_TYPE CNS_20 = {C_GTZERO, C_GTZERO, C_GTZERO, C_HAZ,    C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_21 = {C_GTZERO, C_GTZERO, C_GEZERO, C_HAZ,    C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_22 = {C_NONE,   C_GEZERO, C_GTZERO, C_HAZ,    C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_23 = {C_NONE,   C_GEZERO, C_HAZ,    C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_24 = {C_GTZERO, C_GEZERO, C_HAZ,    C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_25 = {C_GEZERO, C_GTZERO, C_GEZERO, C_HAZ,    C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_26 = {C_NONE,   C_GTZERO, C_GTZERO, C_HAZ,    C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_27 = {C_PROB,   C_SP9,    C_GEONE,  C_HAZ,    C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_28 = {C_SP11,   C_GTZERO, C_NONE,   C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_29 = {C_PROB,   C_SP13,   C_GTZERO, C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_30 = {C_PROB,   C_SP15,   C_SP16,   C_NONE,   C_NONE,   C_NONE};
inline constexpr CNS_FORMS_TYPE CNS_31 = {C_GEONE,  C_GEONE,  C_HAZ,    C_NONE,   C_NONE,   C_NONE};
// clang-format on

// ----------------------------------------------------------------- the records

// One distribution.  N_TIME is 4 (t(open), t(close), t(left truncation),
// t(right truncation)), 8 (the bivariate form of the same four) or 3 (a
// special-purpose likelihood with three values of its own).  A distribution
// uses the first N entries of its parameter sets, and entry N+1 when HASHAZ.
struct DF_INFO_REC {
  DF_TYPE ID;
  const char* NAME;
  bool IS_DISC;
  int N;
  int N_TIME;
  bool HASHAZ;
  CONSTRAINT_TYPE T_CNS;
  const CNS_FORMS_TYPE* P_CNS;
  const PNAME_INFO_TYPE* P_NAME;
  const PCLASS_INFO_TYPE* P_CLASS;
  bool SECRET;  // left out of the help index of distributions
};

// An intrinsic function or procedure: keyword, argument count (ANY_COUNT for
// any number), one-line help text.
struct IFN_INFO_REC {
  IFN_TYPE ID;
  const char* NAME;
  int N;
  const char* INFO;
};

struct IPR_INFO_REC {
  IPR_TYPE ID;
  const char* NAME;
  int N;
  const char* INFO;
};

// A parameter form: keyword and natural range of the parameter, each bound
// coded -2 = -oo, -1 = -1, 0 = 0, 1 = 1, 2 = +oo.
struct FORM_INFO_REC {
  FORM_TYPES ID;
  const char* NAME;
  int8_t MINV;
  int8_t MAXV;
};

struct PART_INFO_REC {
  PART_TYPE ID;
  const char* NAME;
};

// One end of the admissible time interval of a constraint kind, in terms of
// the distribution's first three parameters a, b and c.
enum BOUND_FORM : uint8_t {
  BF_NEGINF, BF_POSINF, BF_ZERO, BF_ONE, BF_MINUS_ONE, BF_A, BF_B, BF_C, BF_A_PLUS_B,
  BF_A_PLUS_4B, BF_A_MINUS_PIB, BF_A_PLUS_PIB, BF_A_MINUS_B, BF_HGEO_LOW, BF_HGEO_HIGH,
  BF_NHGEO_HIGH, BF_A_TIMES_C, BF_POLYA_LOW,
  BF_NO_INTERVAL  // the kind is never a time constraint
};

// A constraint kind: its display text, in which {x} stands for the
// constrained name and {a}, {b}, {c} for the distribution's first three
// parameter names, and the admissible time interval.
struct CONSTRAINT_INFO_REC {
  CONSTRAINT_TYPE ID;
  const char* TEXT;
  BOUND_FORM TMIN;
  BOUND_FORM TMAX;
};

// A plot style: THREEOK allows 3-D curves; MINE and MAXE are the least and
// greatest number of expressions beyond the coordinate expressions.
struct WITH_TYPES {
  const char* NAME;
  bool THREEOK;
  int8_t MINE;
  int8_t MAXE;
};

// ------------------------------------------------------------------ the tables

extern const DF_INFO_REC DF_INFO[DF_END];
extern const IFN_INFO_REC IFN_INFO[IFN_END];
extern const IPR_INFO_REC IPR_INFO[IPR_END];
extern const FORM_INFO_REC FORM_INFO[FORM_HAZARD];  // FORM_UDF .. FORM_POWEREXP
extern const PART_INFO_REC PART_INFO[P_END];
extern const char* const DATF_STR[DATF_END];
extern const CONSTRAINT_INFO_REC CONSTRAINT_INFO[N_CONSTRAINT_KINDS];
extern const char* const PC_STR[PC_END];
extern const WITH_TYPES WITH_INFO[MAXWITH];

// Optimizer outcomes: the optimizers set the index, reports print the text.
enum ZSTAT_TYPE : uint8_t {
  ZSTAT_NOTDONE, ZSTAT_MAXEVALS, ZSTAT_MAXITER, ZSTAT_MAXTIME, ZSTAT_TERMFILE, ZSTAT_CONVERGED,
  ZSTAT_ZERONOTBOUND, ZSTAT_OUTOFBOUNDS, ZSTAT_BADTEMP, ZSTAT_NOTCONVERGED,
  ZSTAT_END
};
extern const char* const ZSTAT_STR[ZSTAT_END];

// Statistics kept for every data variable; index 0 is unused.
enum DSTATS_TYPE : uint8_t {
  DSTAT_UNDEF, DSUM, DSUMSQ, DMEAN, DVAR, DSTDEV, DMIN, DMAX,
  DSTAT_END
};
extern const char* const DSTATS_STR[DSTAT_END];

// ------------------------------------------------------------- keyword tables

// A name table mapping words to codes.  Words compare as symbol names do:
// equal length and equal bytes once bit 5 of each is set, so letters match
// regardless of case.
struct PARSE_TABLE {
  std::unordered_map<std::string, int32_t> CODES;
};

// Stores or overwrites one entry.
void SET_PARSE_I(const std::string& word, int32_t code, PARSE_TABLE& table);
// The word's code, or 0 when the table does not know it.
int32_t GET_PARSE_I(const std::string& word, const PARSE_TABLE& table);

// The catalogues' name tables, each loaded in enumeration order on first use
// (a later entry replaces an earlier one of the same name).
const PARSE_TABLE& PART_NAMES();
const PARSE_TABLE& IFN_NAMES();
const PARSE_TABLE& IPR_NAMES();
const PARSE_TABLE& DF_NAMES();
const PARSE_TABLE& FORM_NAMES();
const PARSE_TABLE& DATF_NAMES();

// What every catalogue knows about one word (0 where it does not know it).
struct CATALOG_CODES {
  DF_TYPE DFN = DF_UNDEF;
  PART_TYPE PART = P_UNDEF;
  IFN_TYPE IFN = IFN_UNDEF;
  IPR_TYPE IPR = IPR_UNDEF;
  FORM_TYPES FORM = FORM_UDF;
  DATF_TYPES DATF = DATF_UDF;
};
CATALOG_CODES CLASSIFY_WORD(const std::string& word);

// ----------------------------------------------------------------- accessors

// The display text of a constraint kind for the constrained name x and the
// distribution's parameter names.
std::string CONSTRAINT_TEXT(CONSTRAINT_TYPE kind, const std::string& x,
                            const PNAME_INFO_TYPE& names);

// The admissible time interval of a time constraint at the parameter values
// a, b, c.  A kind without an interval is the fatal error "Internal error
// finding constraints".
void SET_MIN_MAX_T(CONSTRAINT_TYPE kind, double a, double b, double c, double& tmin,
                   double& tmax);

// Defaults of a parameter that gives no LOW, HIGH or START: the range codes
// MINV and MAXV, and their mean with the remainder dropped for START.
int8_t FORM_START_CODE(FORM_TYPES form);
// The value a range code stands for: -oo, -1, 0, 1 or +oo.
double FORM_RANGE_VALUE(int8_t code);

// Plot-style lookup: the first style (in table order) whose name equals the
// leading characters of the style text, compared case-sensitively; adds its
// extra expression counts to min_count and max_count and reports whether it
// allows 3-D curves.  Returns false, changing nothing, when no style matches.
bool GET_WITH_RANGE(const std::string& style, int& min_count, int& max_count, bool& three_ok);

}  // namespace tav
