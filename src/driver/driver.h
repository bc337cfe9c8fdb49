// Program entry: start-up order, the choice of the program source, the
// hand-over to the parser and the closing of files at the end.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Runs tav with the process arguments; returns the exit status of a normal end
// (every other way out stops the process through TAV_EXIT).
int TAV_MAIN(int argc, char** argv);

// Runs one -e (statements) or -ex (expressions) argument.
void COMMANDLINEPARSER(bool as_statements);

// Makes the file named by OUTFILENAME the output file at start-up.
void OPEN_INITIAL_OUTFILE();

}  // namespace tav
