// The plot statements PLOT and MULTIPLOT around their bodies, and the end of
// a plot file: FINISHPLOT closes the command file and starts the plotting
// program on it.  The curves themselves, the data files and the grid
// positions are interp/plotfiles.
// Calls: interp/plotfiles, interp/exec (the bodies), interp/eval (the
// statements' expressions), interp/textfiles (FPLOT), lang/symbols (PLOTFILENAME,
// PLOTINIT, MULTIPLOTINIT, MPLOTXSCALE, MPLOTYSCALE, GNUPLOT, DEBUG_EXEC),
// platform/process (FIND_PROGRAM, RUN_PROGRAM), platform/os (environment),
// base/fatal.
// State: none of its own; CURPLOT and CURMPLOT of interp/plotfiles are
// replaced for the duration of a body.
#pragma once

#include <cstdint>
#include <string>

#include "interp/exec.h"
#include "lang/nodes.h"
#include "lang/statements.h"

namespace tav {

// PLOT (s1 s2 ...) body END: writes PLOTINIT, the grid position inside a
// MULTIPLOT and the strings s1, s2, ... as lines, runs the body with a fresh
// plot record, and ends the plot command that its curves continued with an
// empty line.  Opens the default plot file when none is named.  The body's
// outcome.
XRESULT EXECUTE_PLOT(const FUNC_REC* prestr, const STATEMENT_TYPE* body, int32_t line);

// MULTIPLOT (nx, ny) body END: a grid of at least 1 x 1 graphs, each cell
// MPLOTXSCALE / nx by MPLOTYSCALE / ny of the page, between "set multiplot"
// with MULTIPLOTINIT and "unset multiplot".  The body's outcome.
XRESULT EXECUTE_MULTIPLOT(const FUNC_REC* mpx, const FUNC_REC* mpy, const STATEMENT_TYPE* body,
                          int32_t line);

// The plotting program FINISHPLOT starts: the built-in GNUPLOT, then the
// environment variable GNUPLOT, each as FIND_PROGRAM resolves it (a name
// with '/' as given, any other on PATH); "" when neither names a program.
std::string FIND_PLOTTER();

// FINISHPLOT(pause): ends the plot file (with "pause -1" when pause is set,
// so that the plotting program waits for the user, unless the file draws
// into a PDF), closes it and runs the plotting program with the plot file
// name as its only argument, waiting for it to end.  No plotting program, one
// that cannot start and one that ends with an error are each a message
// ("GNUPLOT program failed on " + name + ": " + why), not an error.
void DO_FINISHPLOT(bool pause);

}  // namespace tav
