// PLOT, MULTIPLOT and FINISHPLOT (see plotexec.h).
#include "interp/plotexec.h"

#include <cstdio>

#include "base/fatal.h"
#include "base/settings.h"
#include "interp/eval.h"
#include "interp/ifn.h"
#include "interp/plotfiles.h"
#include "interp/textfiles.h"
#include "lang/symbols/symtab.h"
#include "platform/os.h"
#include "platform/process.h"

namespace tav {

namespace {

void PLOTLN(const std::string& line) { WRITELN_FILE(&FPLOT, line); }

void TRACE(int32_t line, const char* what) {
  if (DEBUG_EXEC) std::printf("%d: %s\n", line, what);
}


// What a plot statement writes after its body is reported at the statement
// itself, not at the body's last statement.
struct STATEMENT_POSITION {
  int32_t LINE = ERR.LINE;
  int32_t COL = ERR.COL;
  void RESTORE() const {
    ERR.LINE = LINE;
    ERR.COL = COL;
  }
};

}  // namespace

XRESULT EXECUTE_PLOT(const FUNC_REC* prestr, const STATEMENT_TYPE* body, int32_t line) {
  TRACE(line, "PLOT");
  STATEMENT_POSITION at;
  OPEN_DEFAULT_PLOTFILE();
  PLOT_REC plot;
  PLOT_REC* outer = CURPLOT;
  CURPLOT = &plot;
  PLOTLN(GET_INTERNAL_S("PLOTINIT"));
  if (CURMPLOT != nullptr) PRINTMPLOTSTUFF();
  if (prestr != nullptr)
    for (int k = 1; k <= prestr->NARGS(); ++k) PLOTLN(SFUNC(prestr->SLOT(k)).STR());
  XRESULT outcome = RUN_STATEMENTS(body, false);
  at.RESTORE();
  PLOTLN("");
  CURPLOT = outer;
  return outcome;
}

XRESULT EXECUTE_MULTIPLOT(const FUNC_REC* mpx, const FUNC_REC* mpy, const STATEMENT_TYPE* body,
                          int32_t line) {
  TRACE(line, "MULTIPLOT");
  STATEMENT_POSITION at;
  OPEN_DEFAULT_PLOTFILE();
  MPLOT_REC grid;
  grid.XDIVS = IMAX(1, IFUNC(mpx));
  grid.YDIVS = IMAX(1, IFUNC(mpy));
  grid.XSIZE = MPLOTXSCALE / grid.XDIVS;
  grid.YSIZE = MPLOTYSCALE / grid.YDIVS;
  MPLOT_REC* outer = CURMPLOT;
  CURMPLOT = &grid;
  PLOTLN("set multiplot");
  PLOTLN(MKPSTRING(MULTIPLOTINIT));
  XRESULT outcome = RUN_STATEMENTS(body, false);
  at.RESTORE();
  // The current plotting program rejects the older "set nomultiplot".
  PLOTLN("unset multiplot");
  CURMPLOT = outer;
  return outcome;
}

std::string FIND_PLOTTER() {
  std::string program = FIND_PROGRAM(GET_INTERNAL_S("GNUPLOT"));
  if (program.empty()) program = FIND_PROGRAM(GETENVTAV("GNUPLOT"));
  return program;
}

// The plotting program gets the plot file name as one argument of its own,
// whatever blanks or quotes it holds: no shell stands between them.
// A plotting program that could not start, or that stopped with an error
// (a script it rejects, a terminal it lacks), is reported: the plot the
// program asked for was not drawn.  Neither stops the run.
void DO_FINISHPLOT(bool pause) {
  std::string plotfile = GET_INTERNAL_S("PLOTFILENAME");
  if (plotfile.empty()) FATALERROR(E_RUN, "FINISHPLOT: plotfile is not defined");
  PLOTLN("");
  if (pause) PLOT_PAUSE();
  FILE_STUFF(&FPLOT, "", IPR_CLOSE, false);
  std::string program = FIND_PLOTTER();
  if (program.empty()) {
    std::printf("GNUPLOT program not found at %s\n", plotfile.c_str());
    return;
  }
  if (DEBUG_EXEC)
    std::printf("Executing command >%s< with params >%s<\n", program.c_str(), plotfile.c_str());
  int32_t status = 0;
  int32_t code = RUN_PROGRAM(program, {plotfile}, &status);
  std::string failure = code != RUN_STARTED ? "not started: " + ERROR_STR(code)
                                            : WAIT_STATUS_FAILURE(status);
  if (!failure.empty())
    std::printf("GNUPLOT program failed on %s: %s\n", plotfile.c_str(), failure.c_str());
}

}  // namespace tav
