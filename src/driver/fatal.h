// The one way a run stops on an error, and the source position every report
// names.  A leaf module: every subsystem may call it; it calls only the
// platform layer.  Modules that hold resources (open files, the terminal)
// register an exit hook so that every way out of the process releases them.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

enum ERR_RANGE : uint8_t { E_UNKNOWN, E_MATH, E_RUN, E_SYMBOL, E_PARSER, E_DAT, E_FUNCT };

extern const char* const ERR_TYPE_STR[];

// Current source position: the scanner keeps it current while parsing, the
// executor sets LINE and COL before each statement.
struct ERR_TYPE {
  std::string NAME;
  int32_t LINE = 0;
  int32_t COL = 0;
};
extern ERR_TYPE ERR;

// Set by -af: a fatal error also writes the error-position file.
extern bool ISAPP;

// Exit statuses of the process.
constexpr int EXIT_NORMAL = 0;
constexpr int EXIT_ERROR = 1;  // fatal, syntax and usage errors

// Prints the two-line report, writes the .erk file under -af, and stops with
// EXIT_ERROR.
[[noreturn]] void FATALERROR(ERR_RANGE kind, const std::string& message);

// Writes the error-position file beside the source when ISAPP is set.
void ERRAPP();

// Returns code when it is 0; otherwise a fatal run-time error naming the
// operation, the file and the operating system's text for the code.
int32_t IOERRCHECK(int32_t code, const std::string& what, const std::string& name);

// Orderly end of the process: runs the exit hooks (newest first, each once),
// flushes standard output and exits with the status.
[[noreturn]] void TAV_EXIT(int status);

// A hook runs on every way out of the process; it must not stop the process
// itself.
using EXIT_HOOK = void (*)();
void REGISTER_EXIT_HOOK(EXIT_HOOK hook);
// A hook runs before the fatal error report is printed: a module that draws
// a transient line on the terminal erases it so the report starts on a
// clean line.
void REGISTER_FATAL_REPORT_HOOK(EXIT_HOOK hook);

}  // namespace tav
