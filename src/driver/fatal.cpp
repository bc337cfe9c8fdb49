/*
 * Holds the current source position and provides the single way a run stops. FATALERROR first runs
 * the fatal-report hooks, then prints the report, writes the .erk position file when ISAPP is set,
 * and calls TAV_EXIT. TAV_EXIT pops and runs the exit hooks newest first, flushes every output
 * stream and ends the process.
 */
#include "driver/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/os.h"
#include "platform/paths.h"

namespace tav {

// Indexed by ERR_RANGE, so its order must follow that enum: E_FUNCT (6) picks "funct".
const char* const ERR_TYPE_STR[] = {"Unknown", "math", "run time", "sym table", "parser", "data", "funct"};

ERR_TYPE ERR;
bool ISAPP = false;

namespace {

// A function-local static is built on first use, so a hook can be registered before any other
// global of this file is initialised.
std::vector<EXIT_HOOK>& exit_hooks() {
  static std::vector<EXIT_HOOK> hooks;
  return hooks;
}

bool exiting = false;

std::vector<EXIT_HOOK>& fatal_report_hooks() {
  static std::vector<EXIT_HOOK> hooks;
  return hooks;
}

}  // namespace

void REGISTER_EXIT_HOOK(EXIT_HOOK hook) { exit_hooks().push_back(hook); }

void REGISTER_FATAL_REPORT_HOOK(EXIT_HOOK hook) { fatal_report_hooks().push_back(hook); }

[[noreturn]] void TAV_EXIT(int status) {
  // A failure inside a hook must not run the hooks again.
  if (!exiting) {
    exiting = true;
    auto& hooks = exit_hooks();
    while (!hooks.empty()) {
      EXIT_HOOK hook = hooks.back();
      // Each hook is removed before it runs, so no hook is left on the list to run a second time.
      hooks.pop_back();
      hook();
    }
  }
  // Passing nullptr flushes every open output stream, not only standard output.
  std::fflush(nullptr);
  std::exit(status);
}

void ERRAPP() {
  if (!ISAPP || ERR.NAME.empty()) return;
  std::string name = STRIPEXTENSION(ERR.NAME) + ".erk";
  FILE* f = std::fopen(name.c_str(), "we");
  if (f == nullptr) return;
  // The .erk file holds two lines: the expanded source name, then the line and column.
  std::fprintf(f, "%s\n%d %d\n", FEXPANDTAV(ERR.NAME).c_str(), ERR.LINE, ERR.COL);
  std::fclose(f);
}

[[noreturn]] void FATALERROR(ERR_RANGE kind, const std::string& message) {
  for (EXIT_HOOK hook : fatal_report_hooks()) hook();
  std::printf("%s(%d,%d) Error (%s): %s\n", ERR.NAME.c_str(), ERR.LINE, ERR.COL,
              ERR_TYPE_STR[kind], message.c_str());
  if (ERR.LINE > 0) std::printf(" Line %d of %s\n", ERR.LINE, ERR.NAME.c_str());
  ERRAPP();
  TAV_EXIT(EXIT_ERROR);
}

int32_t IOERRCHECK(int32_t code, const std::string& what, const std::string& name) {
  if (code != 0) FATALERROR(E_RUN, what + " " + name + " : " + ERROR_STR(code));
  return code;
}

}  // namespace tav
