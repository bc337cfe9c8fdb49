// The files written for the plotting program: the plot command file FPLOT
// (opened by PLOTFILE, headed by GNUPLOTINIT), the numbered plot data files
// that every curve and distribution plot writes its points to, the grid
// position of the next graph of a MULTIPLOT, and the CURVE statement's
// writing of its using clause and its data file.  The PLOT and MULTIPLOT
// statements install the plot records below around their bodies.
// Calls: interp/textfiles (FILE_STUFF, WRITE_FILE), interp/eval (curve
// expressions and ranges), lang/symbols (PLOTFILENAME, PLOTDATAFILENAME,
// GNUPLOTINIT, MULTIPLOTINIT, INTERMPLOT, number formats),
// platform/paths (STRIPEXTENSION), platform/os (the environment),
// numlib/numtext, base/fatal.
// State: PLOTDATASERIAL, PLOT_HEADLESS, CURPLOT and CURMPLOT below.
#pragma once

#include <cstdint>
#include <string>

#include "interp/exec.h"
#include "lang/statements.h"

namespace tav {

// The PLOT being run: its curves are all 2-D or all 3-D.
struct PLOT_REC {
  bool IS_TWOD = true;   // the plot's curves are two-dimensional
  bool IS_FIRST = true;  // no curve has run in it yet
};

// The MULTIPLOT being run: a grid of XDIVS x YDIVS graphs filled left to
// right, then top to bottom.
struct MPLOT_REC {
  int32_t XDIVS = 1, YDIVS = 1;  // graphs across and down
  uint32_t CURX = 1, CURY = 1;   // the next cell, counted from 1
  double XSIZE = 1, YSIZE = 1;   // one cell as a fraction of the page
};

// Serial of the last plot data file: 0 when a plot file is opened, then
// 1 ... 999, wrapping to 0.
extern int32_t PLOTDATASERIAL;
// The plot file being written draws into a PDF beside it: it was opened
// where no display is (HEADLESS_DISPLAY) and GNUPLOTINIT chose no terminal.
// Nobody could answer a pause there, so none is written.
extern bool PLOT_HEADLESS;
// The innermost PLOT and MULTIPLOT being run; none outside them.
extern PLOT_REC* CURPLOT;
extern MPLOT_REC* CURMPLOT;

// Forgets every plot state (process start-up).
void RESET_PLOT_STATE();

// Neither DISPLAY nor WAYLAND_DISPLAY nor GNUTERM is set: the plotting
// program has no window to draw in and no terminal chosen by the user.
bool HEADLESS_DISPLAY();

// PLOTFILE(name): closes the previous plot file, names the data files after
// this one (curves.plt gives curves.001, ...), opens it and writes
// GNUPLOTINIT as its first line.  Where no display is, and unless
// GNUPLOTINIT sets a terminal itself, "set terminal pdfcairo" and
// "set output 'curves.pdf'" come first, so that every page of the script
// lands in one PDF beside it.  The empty name (standard output) gets no
// such lines: there is no file to put the PDF beside.
void OPEN_PLOTFILE(const std::string& name);

// Opens the program's name with the extension plt (DEFAULTPLOTNAME) when
// no plot file has been named: the first PLOT, MULTIPLOT or distribution
// plot of a program that never called PLOTFILE.
void OPEN_DEFAULT_PLOTFILE();

// Writes "pause -1", which makes the plotting program wait for the user,
// unless the plot file draws into a PDF.
void PLOT_PAUSE();

// Opens the next plot data file as FPLOTDATA and returns its name.
std::string NEXTPLOTDATAFILE();

// Writes the size and origin of the next graph of the current MULTIPLOT,
// starting a new page when the grid is full.
void PRINTMPLOTSTUFF();

// One CURVE of the current PLOT (the run-time error "PLOT statement must be
// executed before CURVE" outside one): continues the plot command with the
// curve's data file and columns, then samples the expressions over the
// curve's grid into that file.
XRESULT EXECUTE_CURVE(const CURVE_TYPE* curve, int32_t line);

}  // namespace tav
