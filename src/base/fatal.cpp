// Error reports and the stop path (see fatal.h).
#include "base/fatal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/checkpoint.h"
#include "platform/files.h"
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

std::string LINK_REFUSED_MESSAGE(const std::string& name) {
  return "opening for writing FILE " + name + " : Refusing to follow a symbolic link";
}

void ERRAPP() {
  if (!ISAPP || ERR.NAME.empty()) return;
  std::string name = STRIPEXTENSION(ERR.NAME) + ".erk";
  FILE* f = CREATE_DERIVED_FILE(name);
  if (f == nullptr) {
    if (errno == ELOOP) {
      std::string line = LINK_REFUSED_MESSAGE(name) + "\n";
      std::fwrite(line.data(), 1, line.size(), stdout);
      std::fflush(stdout);
    }
    return;
  }
  std::fprintf(f, "%s\n%d %d\n", FEXPANDTAV(ERR.NAME).c_str(), ERR.LINE, ERR.COL);
  std::fclose(f);
}

namespace {

// A NUL byte read from a source or data file is shown as "\0": written as it
// is, it ends the line for many a terminal and tool that shows the report.
std::string SHOW_NUL_BYTES(const std::string& text) {
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    if (c == '\0') {
      shown += "\\0";
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

[[noreturn]] void STOP_ON_ERROR(const std::string& report) {
  // A read or wait broken by a stop signal looks like an end of input or an
  // I/O error to its caller: the signal is the cause, so it is the stop.
  // (Once the process is ending, an error while the files are closed is
  // reported.)
  if (!PROCESS_ENDING()) STOP_IF_SIGNALLED();
  for (EXIT_HOOK hook : fatal_report_hooks()) hook();
  std::string text = SHOW_NUL_BYTES(report);
  bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // Every message goes to standard output; when that cannot be written (a
  // full disk, a closed descriptor) the reason for the stop would be lost.
  if (std::fflush(stdout) != 0 || !written || std::ferror(stdout) != 0) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }
  ERRAPP();
  TAV_EXIT(EXIT_ERROR);
}

void REPORT_NO_MEMORY() {
  for (FILE* stream : {stdout, stderr}) {
    std::fprintf(stream, "%s(%d,%d) Error (%s): Not enough memory\n", ERR.NAME.c_str(), ERR.LINE,
                 ERR.COL, ERR_TYPE_STR[E_RUN]);
    if (ERR.LINE > 0) std::fprintf(stream, " Line %d of %s\n", ERR.LINE, ERR.NAME.c_str());
    if (std::fflush(stream) == 0 && std::ferror(stream) == 0) break;
  }
}

[[noreturn]] void FATALERROR(ERR_RANGE kind, const std::string& message) {
  std::string report = ERR.NAME + "(" + std::to_string(ERR.LINE) + "," + std::to_string(ERR.COL) +
                       ") Error (" + ERR_TYPE_STR[kind] + "): " + message + "\n";
  if (ERR.LINE > 0) report += " Line " + std::to_string(ERR.LINE) + " of " + ERR.NAME + "\n";
  STOP_ON_ERROR(report);
}

void NESTED_TOO_DEEPLY_FOR_THE_STACK() {
  FATALERROR(E_RUN, "Expressions or statements are nested too deeply for the stack");
}

[[noreturn]] void IOERROR(int32_t code, const std::string& what, const std::string& name) {
  FATALERROR(E_RUN, what + " " + name + " : " + ERROR_STR(code));
}

int32_t IOERRCHECK(int32_t code, const std::string& what, const std::string& name) {
  if (code != 0) IOERROR(code, what, name);
  return code;
}

}  // namespace tav
