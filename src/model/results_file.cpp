// The results file (see results_file.h).
#include "model/results_file.h"

#include <unistd.h>
#include <cerrno>
#include <cmath>

#include "base/fatal.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "lang/symbols/symtab.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"
#include "platform/files.h"
#include "platform/os.h"

namespace tav {

// Seven per-record fields (model through upper) come first, then the eight run fields in the order
// that run_fields in WRITE_RUN_RESULTS builds them; a column added here needs a field there at the
// same position.
const std::vector<std::string> RESULTS_COLUMNS = {
    "model",       "run", "parameter", "estimate", "se",   "lower",          "upper",
    "loglikelihood", "free_params", "aic", "aicc", "bic", "converge_flag", "outcome",
    "observations"};

namespace {

constexpr const char* LINE_END = "\r\n";

// The file written to, kept open between runs.
struct RESULTS_STATE {
  std::string NAME;
  // FD is -1 while nothing is open; NAME is meaningful only while FD is non-negative.
  int FD = -1;
};
RESULTS_STATE RESULTS;

// Each field goes through CSV_FIELD and the fields are joined by commas; an empty vector yields a
// line holding only the line end.
std::string RECORD(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) line += ",";
    line += CSV_FIELD(fields[k]);
  }
  return line + LINE_END;
}

[[noreturn]] void FAILED(const std::string& what, const std::string& name, int err) {
  // These three codes are reported as a file that is not regular rather than through the general
  // path error.
  if (err == ELOOP || err == EINVAL || err == ENXIO)
    FATALERROR(E_RUN, "Results file " + name + " is not a regular file");
  IOERRCHECK(PATH_ERROR_CODE(err, name, false), what, name);
  TAV_EXIT(EXIT_ERROR);  // not reached: IOERRCHECK stops on every error code
}

// The descriptor of the file RESULTS_FILE names, a header written first
// into a file that holds nothing.
int RESULTS_FD(const std::string& name) {
  // An open descriptor is reused only for the same name; a changed RESULTS_FILE closes the old
  // file before the new one is opened.
  if (RESULTS.FD >= 0 && RESULTS.NAME == name) return RESULTS.FD;
  if (RESULTS.FD >= 0) close(RESULTS.FD);
  // Cleared before the open, so RESULTS never keeps a name or descriptor that is already closed.
  RESULTS = RESULTS_STATE{};
  bool empty = false;
  int fd = OPEN_FOR_APPENDING(name, empty);
  if (fd < 0) FAILED("opening for appending FILE", name, errno);
  // The header goes only into a file that OPEN_FOR_APPENDING reports as empty, so appending to
  // earlier runs' records does not repeat it.
  if (empty && !APPEND_TEXT(fd, RECORD(RESULTS_COLUMNS))) {
    // errno is saved before close, which may change it.
    int err = errno;
    close(fd);
    FAILED("writing FILE", name, err);
  }
  RESULTS.NAME = name;
  RESULTS.FD = fd;
  return fd;
}

std::string NUMBER(double x) { return EXACTREALSTRING(x); }

}  // namespace

std::string CSV_FIELD(const std::string& text) {
  // Text holding no comma, quote, CR or LF, including empty text, is returned unchanged; for
  // example a"b,c becomes "a""b,c".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

void PREPARE_RESULTS_FILE() {
  std::string name = GET_INTERNAL_S("RESULTS_FILE");
  // Opening here, before the fit, lets a bad name stop the program early; an empty name opens
  // nothing.
  if (!name.empty()) RESULTS_FD(name);
}

void WRITE_RUN_RESULTS(const MODEL_TYPE* M, const RUN_RESULTS& run) {
  std::string name = GET_INTERNAL_S("RESULTS_FILE");
  if (name.empty()) return;
  // The information criteria as the model-selection report computes them,
  // from the run's own log-likelihood and count of free parameters.
  double LL = -LOGLIKELIHOOD;
  double K = static_cast<double>(M->P.size());
  // Worked example: K = 2, n = 10, LL = -5 gives aic = 4 + 10 = 14 and aicc = 12 / 7 + 14, about
  // 15.71.
  double n = IC_SAMPLE_SIZE > 0 ? IC_SAMPLE_SIZE : TOTAL_OBS;
  double aic = 2 * K - 2 * LL;
  double aicc = 2 * K * (K + 1) / (n - K - 1) + aic;
  double bic = K * std::log(n) - 2 * LL;
  // The outcome words appear only when the flag indexes ZSTAT_STR; any other code leaves the field
  // empty.
  std::string outcome = CONVERGE_FLAG >= 0 && CONVERGE_FLAG < ZSTAT_END
                            ? ZSTAT_STR[CONVERGE_FLAG] : "";
  std::vector<std::string> run_fields = {NUMBER(LL),       std::to_string(M->P.size()),
                                         NUMBER(aic),      NUMBER(aicc),
                                         NUMBER(bic),      std::to_string(CONVERGE_FLAG),
                                         outcome,          NUMBER(n)};
  auto record = [&](const std::string& param, const std::string& estimate, const std::string& se,
                    const std::string& lower, const std::string& upper) {
    std::vector<std::string> fields = {std::to_string(run.MODEL), std::to_string(run.RUN), param,
                                       estimate, se, lower, upper};
    fields.insert(fields.end(), run_fields.begin(), run_fields.end());
    return RECORD(fields);
  };
  std::string text;
  size_t k = 0;
  // k counts free parameters in PARAMS order, which is the order of the P, SESQ, CI_LO and CI_UP
  // arrays; the k bound keeps the indexing within them.
  for (const MODEL_PARAM_TYPE* param : M->PARAMS) {
    if (param->CLASS != PARAM_FREE || k >= M->P.size()) continue;
    text += record(SYMNAME(param->P), NUMBER(*M->P[k]),
                   run.HAS_SE ? NUMBER(ESQRT(*M->SESQ[k])) : "",
                   run.HAS_LIMITS ? NUMBER(*M->CI_LO[k]) : "",
                   run.HAS_LIMITS ? NUMBER(*M->CI_UP[k]) : "");
    ++k;
  }
  // A run without free parameters still has its log-likelihood.
  if (k == 0) text += record("", "", "", "", "");
  // The file is opened only after all the text is built, and the run's records are appended in a
  // single call.
  int fd = RESULTS_FD(name);
  if (!APPEND_TEXT(fd, text)) FAILED("writing FILE", name, errno);
}

}  // namespace tav
