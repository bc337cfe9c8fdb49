#include "driver/driver.h"

#include <cstdio>

#include "driver/commandline.h"
#include "driver/fatal.h"
#include "lang/symbols/builtins.h"
#include "lang/symbols/symtab.h"
#include "numlib/mathrules.h"
#include "numlib/specfun.h"
#include "platform/os.h"

namespace tav {

namespace {

[[noreturn]] void no_interpreter_yet() {
  FATALERROR(E_PARSER, "This build of tav does not run programs yet");
}

void INITIALIZE() {
  INIT_MATH();
  INIT_SPECFUN();
  ISAPP = false;
  INIT_GLOBAL_TABLE();
  CREATE_INTERNAL_VARS();
  QUIETMODE = false;
  DO_COMMANDLINE();
  OPEN_INITIAL_OUTFILE();
}

void READCONFIG() {
  std::string name = GET_INTERNAL_S("TAVFILE");
  if (!name.empty() && !EXISTS(name)) USAGE("Couldn't find program file " + name);
  ERR.LINE = 0;
  ERR.COL = 0;
  no_interpreter_yet();
}

void CLEANUP() { std::fflush(stdout); }

}  // namespace

void OPEN_INITIAL_OUTFILE() {}

void COMMANDLINEPARSER(bool) { no_interpreter_yet(); }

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
