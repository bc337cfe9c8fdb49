// Command-line processing: the options, the usage text, the start-up header
// and the program-argument bookkeeping.
// Calls: lang/valnum (-d, -pn), numlib/numtext, driver/help/help, the settings.
// State: the command-line variables below, process-wide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/cmdargs.h"

namespace tav {

void DO_COMMANDLINE();

// Prints the usage text with the message and stops with EXIT_ERROR.
[[noreturn]] void USAGE(const std::string& message);
// The usage text alone, from its first "Usage:" line (what --help prints
// before it stops with EXIT_NORMAL).
void PRINT_USAGE_TEXT();

// The -pn report of one argument.
std::string NUMBER_REPORT(const std::string& text);

// The start-up header line (without its line end).
std::string HEADER_LINE();

}  // namespace tav
