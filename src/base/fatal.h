// The one way a run stops, and the source position every report names.  Every
// fatal, syntax, usage and internal error writes its report through
// STOP_ON_ERROR; every stop, normal or not, goes through TAV_EXIT, which runs
// the exit hooks (files flushed and closed, the terminal given back) and ends
// the process.  A harness that drives the library in its own process (a fuzz
// target, a test) sets STOP_UNWINDS: the stop then unwinds to it as a
// TAV_STOP.  The program itself does not unwind: its parse trees are
// permanent and half-built nodes are held only by the frames a stop would
// unwind, so unwinding gains nothing at the end of the process.
// Calls: platform (the error-position file's name and creation, the exit
// hooks, the stack's floors), base/checkpoint (an error while a stop signal
// is pending).
// State: ERR, ISAPP, STOP_UNWINDS.
#pragma once

#include <cstdint>
#include <string>

#include "platform/process_end.h"
#include "platform/stack.h"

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

// A stop on its way to the driver: thrown by TAV_EXIT while STOP_UNWINDS is
// set, caught where the run began.
struct TAV_STOP {
  int STATUS;
};

// Whether a stop unwinds to the harness that set it or ends the process at
// once (the default: the program, and the death tests).
extern bool STOP_UNWINDS;

// Prints the two-line report, writes the .erk file under -af, and stops with
// EXIT_ERROR.
[[noreturn]] void FATALERROR(ERR_RANGE kind, const std::string& message);

// The one report path of every error that stops the run: writes the report
// (whole lines, each ending in a line end) to standard output, writes the
// error-position file under -af, and stops with EXIT_ERROR.  While a stop
// signal is pending during the run, the error is that signal's doing (an
// interrupted read or wait) and the stop is the signal's, without a report.
[[noreturn]] void STOP_ON_ERROR(const std::string& report);

// The backstop of every recursion that follows the program's nesting (the
// evaluators, statement lists, walks over expression trees): when only the
// stack's last reserve is left, a fatal run-time error instead of a
// segmentation fault.  The parser and user calls stop earlier with their own
// depth errors.
[[noreturn]] void NESTED_TOO_DEEPLY_FOR_THE_STACK();
[[gnu::always_inline]] inline void CHECK_STACK() {
  if (STACK_EXHAUSTED()) [[unlikely]]
    NESTED_TOO_DEEPLY_FOR_THE_STACK();
}

// The fatal report of a run that ran out of memory (the driver catches the
// failed allocation): "Not enough memory", written without asking for more
// memory, since the report FATALERROR builds could fail the same way.
void REPORT_NO_MEMORY();

// Writes the error-position file beside the source when ISAPP is set (never
// through a symbolic link: a link there is reported on a line of its own and
// left alone).
void ERRAPP();

// The message when a file tav derives from another name (plot files, the
// error-position file) is not written because a symbolic link stands there.
std::string LINK_REFUSED_MESSAGE(const std::string& name);

// Returns code when it is 0; otherwise a fatal run-time error naming the
// operation, the file and the operating system's text for the code.
int32_t IOERRCHECK(int32_t code, const std::string& what, const std::string& name);
// A hook that runs before an error report is written: a module that draws a
// transient line on the terminal erases it so the report starts on a clean
// line.
void REGISTER_FATAL_REPORT_HOOK(EXIT_HOOK hook);

// IOERRCHECK's error for a code known to be non-zero.
[[noreturn]] void IOERROR(int32_t code, const std::string& what, const std::string& name);

// Every stop: throws TAV_STOP while STOP_UNWINDS is set, otherwise ends the
// process through FINISH_PROCESS.
[[noreturn]] void TAV_EXIT(int status);

// The end of the process for a stop that reached the driver: clears
// STOP_UNWINDS (a hook that stops again ends the process at once), runs the
// exit hooks and flushes every stream; returns the status.
int FINISH_PROCESS(int status);

}  // namespace tav
