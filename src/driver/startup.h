// Program entry: start-up order, the choice of the program source, the
// hand-over to the parser and the closing of files at the end.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Runs tav with the process arguments and returns the exit status: every way
// out (the normal end, HALT, help, errors) ends here, with the exit hooks run.
int TAV_MAIN(int argc, char** argv);

// Runs one -e (statements) or -ex (expressions) argument.
void COMMANDLINEPARSER(bool as_statements);

// Sets the stack guard of the calling thread and sizes the depth limits
// (user calls, parse nesting) from the stack it has: the defaults on a stack
// of their size, proportionally fewer levels on a smaller one (main.cpp takes
// what an address-space limit leaves).  Where the stack cannot be found the
// limits stay as they are.
void SIZE_DEPTH_LIMITS();

// Makes the file named by OUTFILENAME the output file at start-up.
void OPEN_INITIAL_OUTFILE();

}  // namespace tav
