// Program entry and command line: start-up order, options, header, choice of
// the program source, hand-over to the parser, and the usage text.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Runs tav with the process arguments; returns the exit status of a normal end
// (every other way out stops the process through TAV_EXIT).
int TAV_MAIN(int argc, char** argv);

}  // namespace tav
