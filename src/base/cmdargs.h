// The process arguments and what option processing learned from them, read
// by the scanner (the -e source text, -I), the language's ARGCOUNT and
// ARGSTRING, and the driver, which fills them.
// Calls: nothing.
// State: the variables below, process-wide.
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
extern std::string INCLUDEPATH;  // -I directories
extern bool QUIETMODE;           // -q: no start-up header

// Process argument k of the program (0 is the program file itself); empty
// outside the range.
std::string ARGSTRING(int32_t k);

}  // namespace tav
