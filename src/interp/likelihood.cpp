// The data nodes of likelihood expressions (see likelihood.h).
//
// The observation loops are the innermost loops of every fit: they work on
// the expression tree and the stored columns directly, allocate nothing and
// look nothing up by name per observation.
#include "interp/likelihood.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "base/settings.h"
#include "interp/datareader.h"
#include "interp/distnodes.h"
#include "interp/eval.h"
#include "interp/exec.h"
#include "lang/symbols/symtab.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

bool IS_PRODUCT(DATF_TYPES SF) { return SF == DATF_PROD || SF == DATF_PRODUCT; }

int32_t ROWS_NOW() { return CUR_VARS != nullptr ? CUR_VARS->ROWS : 0; }

double* ILIK_ARRAY() { return CUR_VARS != nullptr ? CUR_VARS->ILIK : nullptr; }

// Frequency of the current observation: the frequency variable's value, 1
// without one.
double FREQUENCY_NOW() {
  const SYM_ENTRY_TYPE* freq = CUR_VARS != nullptr ? CUR_VARS->FREQDAT : nullptr;
  return freq != nullptr ? GET_R_VALUE(freq, DATA_IDX) : 1.0;
}

// Stores a per-observation frequency when a FREQ array is attached.
void STORE_FREQ(int32_t i, double f) {
  if (CUR_VARS == nullptr || CUR_VARS->FREQ == nullptr) return;
  if (i >= 1 && i <= CUR_VARS->ROWS) CUR_VARS->FREQ[i - 1] = f;
}

void STORE_TERM(double* ILLIKS, double term) {
  if (ILLIKS != nullptr && DATA_IDX >= 1 && DATA_IDX <= ROWS_NOW()) ILLIKS[DATA_IDX - 1] = term;
}

std::string FIXED8(double x) { return REALSTRING(x, 8, -8); }

// The value of one observation: the expression between its statement lists
// when its frequency is positive.  An observation that is not evaluated
// takes the form's neutral value, so it adds nothing to a sum (ln 1 = 0 for
// SUMLL, 0 for SUM) and multiplies a product by 1.
double OBSERVATION_VALUE(const FUNC_REC* F, const STATEMENT_TYPE* SPRE,
                         const STATEMENT_TYPE* SPOST, DATF_TYPES SF, double f) {
  if (!(f > 0)) return (SF == DATF_SUM || SF == DATF_SUMMATION) ? 0.0 : 1.0;
  if (SPRE != nullptr) RUN_STATEMENTS(SPRE, false);
  double v = RFUNC(F);
  if (SPOST != nullptr) RUN_STATEMENTS(SPOST, false);
  return v;
}

// OBSERVATION_VALUE for a prepared PDF term without statement lists.
double PREPARED_OBSERVATION_VALUE(PDF_TERM& term, DATF_TYPES SF, double f) {
  if (!(f > 0)) return (SF == DATF_SUM || SF == DATF_SUMMATION) ? 0.0 : 1.0;
  return PDF_TERM_VALUE(term);
}

// The pass a fit makes most: a prepared term under SUMLL without a frequency
// variable, attached arrays or traces.  Each observation then adds its clamped
// log alone, which is COMBINE_LOGLIK's sum (a frequency of 1 multiplies it
// unchanged), exactly or, where the term takes its log in log space, to
// rounding.
bool IS_PLAIN_SUMLL(DATF_TYPES SF) {
  return SF == DATF_SUMLL && CUR_VARS != nullptr && CUR_VARS->FREQDAT == nullptr &&
         CUR_VARS->ILIK == nullptr && CUR_VARS->FREQ == nullptr &&
         DEBUG < TRACE_OBSERVATIONS;
}

// The logs a term takes in log space (PDF_TERM_LN_LIKELIHOOD) replace
// GIVE_LOGLIK's only inside this band: there the likelihood they stand for
// is a normal number strictly between the clamping limits, so the clamp
// would have taken its log.  The margin outweighs the rounding by which
// the two ways differ (below 1e-12 for logs of this size), so the clamp
// decides every observation as it would on the likelihood.  A limit that
// is not a number leaves the band empty.
constexpr double LOG_SPACE_MARGIN = 1e-6;

struct LOG_SPACE_BAND {
  double LOW;
  double HIGH;
};

LOG_SPACE_BAND LOG_SPACE_BAND_NOW() {
  constexpr double tiny = std::numeric_limits<double>::min();
  constexpr double huge = std::numeric_limits<double>::max();
  double low = SMALLEST_LIKELIHOOD <= tiny ? std::log(tiny) : std::log(SMALLEST_LIKELIHOOD);
  double high = LARGEST_LIKELIHOOD >= huge ? std::log(huge) : std::log(LARGEST_LIKELIHOOD);
  return {low + LOG_SPACE_MARGIN, high - LOG_SPACE_MARGIN};
}

double PLAIN_SUMLL(PDF_TERM& term) {
  const LOG_SPACE_BAND band = LOG_SPACE_BAND_NOW();
  double total = 0;
  int32_t rows = CUR_VARS->ROWS;
  PDF_TERM_ARGS args;
  PDF_TERM_FIXED_ARGUMENTS(term, args);
  for (DATA_IDX = 1; DATA_IDX <= rows; ++DATA_IDX) {
    PDF_TERM_ROW_ARGUMENTS(term, args);
    double ln;
    if (PDF_TERM_LN_LIKELIHOOD(term, args, ln) && ln > band.LOW && ln < band.HIGH)
      total += ln;
    else
      total += GIVE_LOGLIK(PDF_TERM_LIKELIHOOD(term, args), DATF_SUMLL, nullptr);
  }
  return total;
}

void TRACE_OBSERVATION(double l, double v, double f, double total) {
  std::printf("llik=%s lik=%s freq=%s Sllik=%s\n", REALSTRING(l, 9, 2).c_str(),
              REALSTRING(v, 9, 2).c_str(), REALSTRING(f, 9, 2).c_str(),
              REALSTRING(total, 9, 2).c_str());
}

// One member of a LEVEL or LEVELDELTA group at the current observation.  Its
// FREQ entry is cleared: the group's frequency belongs where the enclosing
// node stores the group's term.
void COMBINE_MEMBER(const FUNC_REC* F, const STATEMENT_TYPE* SPRE, const STATEMENT_TYPE* SPOST,
                    DATF_TYPES SF, double& total) {
  int32_t i = DATA_IDX;
  double f = FREQUENCY_NOW();
  double v = OBSERVATION_VALUE(F, SPRE, SPOST, SF, f);
  double* ilik = ILIK_ARRAY();
  COMBINE_LOGLIK(GIVE_LOGLIK(v, SF, ilik), v, total, f, SF, ilik);
  STORE_FREQ(i, 0);
}

}  // namespace

void INIT_DATF(double& result, DATF_TYPES SF) { result = IS_PRODUCT(SF) ? 1.0 : 0.0; }

double GIVE_LOGLIK(double ILIK, DATF_TYPES SF, const double* ILLIKS) {
  bool take_log = SF == DATF_SUMLL || (ILLIKS != nullptr && IS_PRODUCT(SF));
  if (!take_log) return ILIK;
  if (ILIK > SMALLEST_LIKELIHOOD)
    return ILIK >= LARGEST_LIKELIHOOD ? LARGEST_LLIKELIHOOD : std::log(ILIK);
  return SMALLEST_LLIKELIHOOD;  // zero, negative, tiny or not a number
}

void COMBINE_LOGLIK(double LOGLIK, double ILIK, double& TOTALLIK, double FREQ, DATF_TYPES SF,
                    double* ILLIKS) {
  switch (SF) {
    case DATF_SUMLL:
      TOTALLIK += FREQ == 0 ? LOGLIK : LOGLIK * FREQ;
      STORE_TERM(ILLIKS, LOGLIK);
      if (DEBUG >= TRACE_LIKELIHOOD_TERMS)
        std::printf("illik = %s Sum(illik) = %s\n", FIXED8(ILIK).c_str(),
                    FIXED8(TOTALLIK).c_str());
      break;
    case DATF_SUM:
    case DATF_SUMMATION:
      TOTALLIK += FREQ == 0 ? ILIK : ILIK * FREQ;
      STORE_TERM(ILLIKS, ILIK);
      if (DEBUG >= TRACE_LIKELIHOOD_TERMS)
        std::printf("f = %s Sum(f) = %s\n", FIXED8(ILIK).c_str(), FIXED8(TOTALLIK).c_str());
      break;
    case DATF_PROD:
    case DATF_PRODUCT:
      TOTALLIK = FREQ == 0 ? TOTALLIK * ILIK : TOTALLIK * PWR(ILIK, FREQ);
      STORE_TERM(ILLIKS, LOGLIK);
      if (DEBUG >= TRACE_LIKELIHOOD_TERMS)
        std::printf("f = %s prod(f) = %s\n", FIXED8(ILIK).c_str(), FIXED8(TOTALLIK).c_str());
      break;
    default: break;
  }
}

double DATA_FUNC(const FUNC_REC* F, const STATEMENT_TYPE* SPRE, const STATEMENT_TYPE* SPOST,
                 DATF_TYPES SUBFUNC) {
  double total = 0;
  INIT_DATF(total, SUBFUNC);
  // A lone PDF term whose arguments change nothing is prepared once for all
  // observations.
  PDF_TERM term;
  bool prepared = SPRE == nullptr && SPOST == nullptr && PREPARE_PDF_TERM(F, term);
  if (prepared && IS_PLAIN_SUMLL(SUBFUNC)) return PLAIN_SUMLL(term);
  DATA_IDX = 1;
  while (DATA_IDX <= ROWS_NOW()) {
    double f = FREQUENCY_NOW();
    double v = prepared ? PREPARED_OBSERVATION_VALUE(term, SUBFUNC, f)
                        : OBSERVATION_VALUE(F, SPRE, SPOST, SUBFUNC, f);
    double* ilik = ILIK_ARRAY();
    double l = GIVE_LOGLIK(v, SUBFUNC, ilik);
    COMBINE_LOGLIK(l, v, total, f, SUBFUNC, ilik);
    // A nested group leaves DATA_IDX where its term was stored; its
    // frequency goes with the term.
    STORE_FREQ(DATA_IDX, f);
    if (DEBUG >= TRACE_OBSERVATIONS) TRACE_OBSERVATION(l, v, f, total);
    DATA_IDX += 1;
  }
  return total;
}

// Without child processes in this build, a parallel data node evaluates its
// observations in this process, exactly as DATA does.
double PDATA_FUNC(const FUNC_REC* F, const STATEMENT_TYPE* SPRE, const STATEMENT_TYPE* SPOST,
                  DATF_TYPES SUBFUNC) {
  return DATA_FUNC(F, SPRE, SPOST, SUBFUNC);
}

double LEVEL_FUNC(const FUNC_REC* F, const FUNC_REC* S1, const STATEMENT_TYPE* SPRE,
                  const STATEMENT_TYPE* SPOST, DATF_TYPES SUBFUNC) {
  double total = 0;
  INIT_DATF(total, SUBFUNC);
  while (DATA_IDX < ROWS_NOW()) {
    DATA_IDX += 1;
    if (!BFUNC(S1)) return total;
    COMBINE_MEMBER(F, SPRE, SPOST, SUBFUNC, total);
  }
  return total;
}

double DELTA_LEVEL_FUNC(const FUNC_REC* F, const FUNC_REC* S1, const STATEMENT_TYPE* SPRE,
                        const STATEMENT_TYPE* SPOST, DATF_TYPES SUBFUNC) {
  double total = 0;
  INIT_DATF(total, SUBFUNC);
  bool first = true;
  double level = 0;
  while (DATA_IDX <= ROWS_NOW()) {
    double d = RFUNC(S1);
    if (first) {
      level = d;
      first = false;
    } else if (d != level && !std::isnan(d) && !std::isnan(level)) {
      DATA_IDX -= 1;
      return total;
    }
    COMBINE_MEMBER(F, SPRE, SPOST, SUBFUNC, total);
    DATA_IDX += 1;
  }
  // The data ran out: stay on the group's last observation, as LEVEL does,
  // so the enclosing node stores the group's term there.
  if (!first) DATA_IDX -= 1;
  return total;
}

double DATA_NODE_VALUE(const FUNC_REC* node) {
  DATF_TYPES form = static_cast<DATF_TYPES>(node->SUBFUNC);
  switch (node->FUNC) {
    case P_DATA:
      return DATA_FUNC(node->SLOT(2), node->STMT_SLOT(1), node->STMT_SLOT(3), form);
    case P_PDATA:
      return PDATA_FUNC(node->SLOT(2), node->STMT_SLOT(1), node->STMT_SLOT(3), form);
    case P_LEV:
      return LEVEL_FUNC(node->SLOT(3), node->SLOT(1), node->STMT_SLOT(2), node->STMT_SLOT(4), form);
    default:
      return DELTA_LEVEL_FUNC(node->SLOT(3), node->SLOT(1), node->STMT_SLOT(2),
                              node->STMT_SLOT(4), form);
  }
}

}  // namespace tav
