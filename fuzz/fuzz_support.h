// What the fuzz targets share: the start of the library once per process, as
// the driver starts a run, and the return of the process-wide state to that
// start after every input, so that one input never changes how the next one
// runs and the memory of a long campaign stays flat.
//
// The state one input may leave behind, and what gives it back:
// - the scanner (source stack, line, lookahead) and the statement sets:
//   CLOSEPARSEFILES, INITPARSER;
// - the current scope (a routine's table when a definition stopped half
//   way), global-static mode, the data squash, the calculator flag, the
//   model being parsed and the model and run counters, the literal counter,
//   the parse and call depths, the error position;
// - the global scope table: the entries the input declared (variables,
//   routines, literal constants) are freed, the storage, size and bounds of
//   the entries it found are put back (the INPUT_* built-ins point at the
//   arrays of the last DATA statement parsed, data variables at the columns
//   last read), and so are the buckets, slot counts and activations;
// - every tree, statement, model record and routine table the input made
//   (RELEASE_PERMANENT_SINCE);
// - the bound settings (RESET_SETTINGS) and the data spaces of DATA
//   statements run (FORGET_DATA_SPACES);
// - the distribution-time dummies (DE_INIT_DF_DUMMIES).
// Standard output goes to /dev/null; a stop unwinds as TAV_STOP.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tav::fuzz {

// Starts the library once (later calls do nothing): the stack guard and the
// depth limits for the calling thread, the platform, the numerical library,
// the hooks, the global scope with the built-in variables, the parser, the
// output file on standard output (sent to /dev/null), and stops that unwind.
void START_ONCE();

// The state every input starts from, taken when the first input begins
// (after a target's own start, such as parsing its fixed programs), and put
// back when each input ends, also when it ends in a stop.
struct INPUT_SCOPE {
  INPUT_SCOPE();
  ~INPUT_SCOPE();
  INPUT_SCOPE(const INPUT_SCOPE&) = delete;
  INPUT_SCOPE& operator=(const INPUT_SCOPE&) = delete;
};

// Runs f, catching the stop that ends a run with an error; returns the stop's
// status (0 when f returned).
template <typename FN>
int RUN_TO_STOP(FN f);

// The input as text, cut at max bytes.
std::string TEXT_OF(const uint8_t* data, size_t size, size_t max);

// True when the text names (in any case) one of the words, which is how a
// target keeps inputs away from what reaches outside the process.
bool NAMES_ANY(std::string_view text, const std::vector<const char*>& words);

// A scratch directory of this process for the files a target reads.
const std::string& SCRATCH_DIR();
// Writes the bytes to a file of the scratch directory and returns its name.
std::string WRITE_SCRATCH_FILE(const std::string& name, const uint8_t* data, size_t size);

}  // namespace tav::fuzz

#include "base/fatal.h"

template <typename FN>
int tav::fuzz::RUN_TO_STOP(FN f) {
  try {
    f();
  } catch (const TAV_STOP& stop) {
    return stop.STATUS;
  }
  return 0;
}
