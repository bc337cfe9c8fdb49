/*
 * Runs a tav process from start to end. TAV_MAIN clears the error position, stores the process
 * arguments in ARGV and then calls, in order, the hardware set-up, INITIALIZE, READCONFIG, CLEANUP
 * and the hardware release. The symbol table and internal variables are built before
 * DO_COMMANDLINE because the options store TAVFILE as a symbol, and the output file is opened only
 * after the options are read. READCONFIG then hands the chosen program file to the parser.
 */
#include "driver/driver.h"

#include <cstdio>

#include "driver/commandline.h"
#include "driver/fatal.h"
#include "interp/files.h"
#include "interp/plotfiles.h"
#include "lang/exprparse.h"
#include "lang/stmtparse.h"
#include "lang/symbols/builtins.h"
#include "lang/symbols/symtab.h"
#include "numlib/mathrules.h"
#include "numlib/special_functions.h"
#include "platform/os.h"

namespace tav {

namespace {

void INITIALIZE() {
  INIT_MATH();
  INIT_SPECFUN();
  UNIQ_TEMP = 0;
  ISAPP = false;
  INIT_GLOBAL_TABLE();
  CREATE_INTERNAL_VARS();
  RESET_PLOT_STATE();
  // QUIETMODE is cleared before the options are read, because -q sets it there.
  QUIETMODE = false;
  DO_COMMANDLINE();
  OPEN_INITIAL_OUTFILE();
}

void READCONFIG() {
  std::string name = GET_INTERNAL_S("TAVFILE");
  // An empty name, as left by -i, skips the existence check and still reaches PARSER.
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

void OPEN_INITIAL_OUTFILE() { DO_OPEN_OUTFILE(GET_INTERNAL_S("OUTFILENAME"), true); }

void COMMANDLINEPARSER(bool as_statements) { PARSE_COMMANDLINE_SOURCE(as_statements); }

int TAV_MAIN(int argc, char** argv) {
  ERR = ERR_TYPE{};
  PARALLEL_OS = false;
  ARGV.assign(argv, argv + argc);
  INIT_HARDWARE();
  INITIALIZE();
  READCONFIG();
  CLEANUP();
  DEINIT_HARDWARE();
  return EXIT_NORMAL;
}

}  // namespace tav
