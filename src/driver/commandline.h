// Command-line processing: the options, the usage text, the start-up header
// and the program-argument bookkeeping.
// Calls: lang/valnum (-d, -pn), numlib/numtext, driver/help, the settings.
// State: the command-line variables below, process-wide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// Process arguments as given; ARGV[0] is the program's own name.
extern std::vector<std::string> ARGV;
// After option processing: the number of program arguments that follow the
// program file name.
extern int32_t ARGCOUNT;
// Index of the argument that serves as -e/-ex source text; 0 for a file or
// standard input.
extern int32_t COMMANDLINEEXE;
extern std::string INCLUDEPATH;
extern bool QUIETMODE;

void DO_COMMANDLINE();

// Prints the usage text with the message and stops with EXIT_ERROR.
[[noreturn]] void USAGE(const std::string& message);
// The usage text alone, from its first "Usage:" line (what --help prints
// before it stops with EXIT_NORMAL).
void PRINT_USAGE_TEXT();

// Process argument k of the program (0 is the program file itself); empty
// outside the range.
std::string ARGSTRING(int32_t k);

// The -pn report of one argument.
std::string NUMBER_REPORT(const std::string& text);

// The start-up header line (without its line end).
std::string HEADER_LINE();

}  // namespace tav
