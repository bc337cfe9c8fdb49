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

// Makes the file named by OUTFILENAME the output file at start-up.
void OPEN_INITIAL_OUTFILE();

}  // namespace tav
