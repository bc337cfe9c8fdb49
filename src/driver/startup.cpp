// Start-up and the one end of the process: see startup.h.
#include "driver/startup.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "base/fatal.h"
#include "base/limits.h"
#include "driver/commandline.h"
#include "driver/inspector.h"
#include "driver/program.h"
#include "interp/exec.h"
#include "interp/model_hooks.h"
#include "interp/plotfiles.h"
#include "interp/textfiles.h"
#include "lang/exprparse.h"
#include "lang/stmtparse.h"
#include "lang/symbols/builtins.h"
#include "lang/symbols/symtab.h"
#include "model/rundriver.h"
#include "numlib/mathrules.h"
#include "numlib/special_functions.h"
#include "platform/os.h"
#include "platform/signals.h"
#include "platform/stack.h"

namespace tav {

namespace {

void INITIALIZE() {
  INIT_MATH();
  INIT_SPECIAL_FUNCTIONS();
  UNIQ_TEMP = 0;
  ISAPP = false;
  INSTALL_INTERP_HOOKS();
  INSTALL_MODEL_HOOKS();
  INSTALL_INSPECTOR();
  INIT_GLOBAL_TABLE();
  CREATE_INTERNAL_VARS();
  RESET_PLOT_STATE();
  QUIETMODE = false;
  DO_COMMANDLINE();
  OPEN_INITIAL_OUTFILE();
}

void READCONFIG() {
  std::string name = GET_INTERNAL_S("TAVFILE");
  if (!name.empty() && !EXISTS(name)) USAGE("Couldn't find program file " + name);
  ERR.LINE = 0;
  ERR.COL = 0;
  PARSER(name);
}

void CLEANUP() {
  CLOSE_SYSTEM_FILES();
  std::fflush(stdout);
}

}  // namespace

void SIZE_DEPTH_LIMITS() {
  size_t room = INIT_STACK_GUARD();
  if (room == 0) return;
  size_t levels = std::max(room / STACK_BYTES_PER_LEVEL, static_cast<size_t>(MIN_DEPTH_LIMIT));
  MAX_RECURSION = static_cast<int32_t>(std::min(levels, static_cast<size_t>(DEFAULT_MAX_RECURSION)));
  PARSE_DEPTH_LIMIT = static_cast<int32_t>(std::min(levels, static_cast<size_t>(MAX_PARSE_DEPTH)));
}

void OPEN_INITIAL_OUTFILE() { DO_OPEN_OUTFILE(GET_INTERNAL_S("OUTFILENAME"), true); }

void COMMANDLINEPARSER(bool as_statements) { PARSE_COMMANDLINE_SOURCE(as_statements); }

int TAV_MAIN(int argc, char** argv) {
  // A stop ends the process where it happens, through the exit hooks; a
  // harness that drives tav in its own process (a fuzz target) sets
  // STOP_UNWINDS and the stop comes back here instead.
  INSTALL_STOP_SIGNALS();
  int status = EXIT_NORMAL;
  try {
    ERR = ERR_TYPE{};
    SIZE_DEPTH_LIMITS();
    PARALLEL_OS = false;
    ARGV.assign(argv, argv + argc);
    INIT_HARDWARE();
    INITIALIZE();
    READCONFIG();
    CLEANUP();
    DEINIT_HARDWARE();
  } catch (const TAV_STOP& stop) {
    status = stop.STATUS;
  } catch (const std::bad_alloc&) {
    // Out of memory anywhere (a limited address space, a huge array): the
    // report, and the same end as every other fatal error.
    REPORT_NO_MEMORY();
    status = EXIT_ERROR;
  }
  return FINISH_PROCESS(status);
}

}  // namespace tav
