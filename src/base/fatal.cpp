// Error reports and the stop path (see fatal.h).
#include "base/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/os.h"
#include "platform/paths.h"
#include "platform/process_end.h"

namespace tav {

const char* const ERR_TYPE_STR[] = {"Unknown", "math", "run time", "sym table", "parser", "data", "funct"};

ERR_TYPE ERR;
bool ISAPP = false;
bool STOP_UNWINDS = false;

namespace {

std::vector<EXIT_HOOK>& fatal_report_hooks() {
  static std::vector<EXIT_HOOK> hooks;
  return hooks;
}

}  // namespace

void REGISTER_FATAL_REPORT_HOOK(EXIT_HOOK hook) { fatal_report_hooks().push_back(hook); }

[[noreturn]] void TAV_EXIT(int status) {
  if (STOP_UNWINDS) throw TAV_STOP{status};
  END_PROCESS(status);
}

int FINISH_PROCESS(int status) {
  STOP_UNWINDS = false;
  RUN_EXIT_HOOKS();
  return status;
}

void ERRAPP() {
  if (!ISAPP || ERR.NAME.empty()) return;
  std::string name = STRIPEXTENSION(ERR.NAME) + ".erk";
  FILE* f = std::fopen(name.c_str(), "we");
  if (f == nullptr) return;
  std::fprintf(f, "%s\n%d %d\n", FEXPANDTAV(ERR.NAME).c_str(), ERR.LINE, ERR.COL);
  std::fclose(f);
}

[[noreturn]] void STOP_ON_ERROR(const std::string& report) {
  for (EXIT_HOOK hook : fatal_report_hooks()) hook();
  std::fwrite(report.data(), 1, report.size(), stdout);
  std::fflush(stdout);
  ERRAPP();
  TAV_EXIT(EXIT_ERROR);
}

[[noreturn]] void FATALERROR(ERR_RANGE kind, const std::string& message) {
  std::string report = ERR.NAME + "(" + std::to_string(ERR.LINE) + "," + std::to_string(ERR.COL) +
                       ") Error (" + ERR_TYPE_STR[kind] + "): " + message + "\n";
  if (ERR.LINE > 0) report += " Line " + std::to_string(ERR.LINE) + " of " + ERR.NAME + "\n";
  STOP_ON_ERROR(report);
}

[[noreturn]] void IOERROR(int32_t code, const std::string& what, const std::string& name) {
  FATALERROR(E_RUN, what + " " + name + " : " + ERROR_STR(code));
}

int32_t IOERRCHECK(int32_t code, const std::string& what, const std::string& name) {
  if (code != 0) IOERROR(code, what, name);
  return code;
}

}  // namespace tav
