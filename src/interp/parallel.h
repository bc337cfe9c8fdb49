// Parallel execution: the child processes of PFOR, PBEGIN, PMODEL and PDATA.
// Each piece of such a construct (an iteration, a statement, a run, an
// observation) runs in a forked child with its own copy of every variable.
// At most MAX_CHILDREN children run at once, counted over this process and
// every process forked from it; the process that creates a child gives its
// slot back when it reaps the child, whatever became of it.  A process
// that is not itself such a child waits for a slot; a child never waits but
// runs the piece in its own process, so nested constructs cannot deadlock.
// A child's standard output, output file and result file are files made
// exclusively in a private directory; the parent copies them into its own
// output in the order the children were created, reads the results it
// expects and nothing else, and erases them.  A child whose status is not a
// clean zero is reported and its results are not taken; the parent goes on.
// Calls: platform/process (fork, wait, the shared count, private files),
// platform/process_end (a child's end wherever it stops), interp/textfiles (output files), interp/ifn (the pieces' random numbers),
// base/settings (MAX_CHILDREN, WAIT_ON_CHILD), base/fatal, lang/statements.
// State: the constructs open in this process, whether this process is a
// child of a construct and which piece it runs, the count of constructs
// started (every piece's random numbers depend on it).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "interp/ifn.h"
#include "lang/statements.h"

namespace tav {

// Where a piece runs: the parent goes on at once; a child runs the piece
// and ends; a process that found no free slot runs it itself.
enum PIECE_PLACE : uint8_t { PLACE_PARENT, PLACE_CHILD, PLACE_INLINE };

// One piece of a construct, kept by the parent in creation order.
struct PID_TYPE {
  int32_t PID = 0;          // the child's process identifier; 0 for a piece run inline
  int32_t EXITSTAT = 0;     // the child's wait status, once REAPED
  bool REAPED = false;
  PIECE_PLACE PLACE = PLACE_INLINE;
  int32_t PIECE = 0;        // 1, 2, ... in creation order
  int32_t INDEX = 0;        // ST_MODEL: the run number; ST_DATA: the observation
  std::string FONAME;       // base name of the child's files in the private directory
  bool OUTFILE_MADE = false;  // FONAME itself is the child's output file
  std::FILE* PIPIN = nullptr;   // ST_DATA: reading end of the child's result pipe
  std::FILE* PIPOUT = nullptr;  // in the child: the result pipe (ST_DATA) or file (ST_MODEL)
  int32_t WATCH = -1;       // readable once the child has ended
  int32_t SLOT = -1;        // the shared slot the child holds until it is reaped
  std::string RESULT;       // ST_DATA: the child's line, read when it is reaped
  std::vector<std::string> NAMES;  // ST_MODEL: the run's free parameters, in order
  PID_TYPE* NEXT = nullptr;
};

// Reads a ST_MODEL child's result file: takes the results over and returns
// true, or returns false with why when the file is not what the run should
// have written (then nothing is taken over).
using RESULT_READER = bool (*)(const PID_TYPE& record, std::FILE* results, std::string& why);

// One parallel construct while it runs.  Leaving it by a stop (its scope
// unwinding) waits for its children and erases their files, so that no
// child outlives the construct and no file stays behind.
struct CHILD_LIST {
  explicit CHILD_LIST(STATEMENTS kind, RESULT_READER reader = nullptr);
  ~CHILD_LIST();
  CHILD_LIST(const CHILD_LIST&) = delete;
  CHILD_LIST& operator=(const CHILD_LIST&) = delete;

  STATEMENTS KIND;          // ST_FOR, ST_COMPOUND, ST_MODEL or ST_DATA
  RESULT_READER READER;     // ST_MODEL: takes a child's results over
  PID_TYPE* HEAD = nullptr;
  PID_TYPE* TAIL = nullptr;
  int32_t PIECES = 0;       // pieces started
  uint64_t SERIAL = 0;      // this process's count of constructs, this one included
  int32_t OWNER = 0;        // the process that runs the construct
  std::string DIR;          // the private directory, made with the first child
};

// True in a child forked for a piece, for the rest of its life.
extern bool IN_PARALLEL_CHILD;

// Starts the next piece of the construct and says where it runs; the
// piece's record is kids.TAIL.  In the child the output and result files
// are in place and the random numbers derived for the piece (SEED_PIECE).
// Before a piece that writes output runs inline, the construct's earlier
// children are collected (as POST_PROCESS_KIDS does), so that output still
// stands in creation order.
// Stops the run with "Error assigning result pipe for data: " or
// "Couldn't fork a parallel child process: " and the system's reason.
PIECE_PLACE NEW_PID(CHILD_LIST& kids);
// In a child, after its piece, whatever the piece's outcome, and at every
// stop inside it: waits for the piece's own children, hands the results over
// and ends the process with status (a failure to write them out makes it 1)
// without the parent's exit hooks.  Never returns.
[[noreturn]] void EXIT_CHILD(int status);
// Waits for every child of the construct that has not been reaped.
void WAIT_FOR_KIDS(CHILD_LIST& kids);
// Why a reaped child failed, "" when it ended with status 0.
std::string CHILD_FAILURE(const PID_TYPE& record);
// "Child process " PID " returned an error: " why, on standard output.
void REPORT_FAILED_CHILD(const PID_TYPE& record, const std::string& why);

// At the end of a parallel block, loop or model: waits for every child,
// then, in creation order, copies each child's standard output and output
// file into the parent's, takes over its results (ST_MODEL), reports a
// failed child, and erases its files ("erasing child FILE " and the name
// when that fails).
void POST_PROCESS_KIDS(CHILD_LIST& kids);
// Releases the records of a construct whose results the caller took
// itself after WAIT_FOR_KIDS (ST_DATA).
void RELEASE_KIDS(CHILD_LIST& kids);

// A piece run by the process that found no free slot: its random numbers
// are those a child would have drawn, and the caller's are left as they were.
struct INLINE_PIECE {
  explicit INLINE_PIECE(const CHILD_LIST& kids);
  ~INLINE_PIECE();
  INLINE_PIECE(const INLINE_PIECE&) = delete;
  INLINE_PIECE& operator=(const INLINE_PIECE&) = delete;
  SEEDED_RANDOMS RANDOMS;
  uint64_t CONSTRUCTS;
};

// Runs piece(record) as the next piece of the construct: in a new child,
// which ends after it whatever happens (a stop inside it ends the child
// where it stops, with the stop's status, through EXIT_CHILD; an exception
// ends it with status 1; neither reaches the parent's code), or inline.
template <typename PIECE>
void RUN_PIECE(CHILD_LIST& kids, PIECE&& piece) {
  switch (NEW_PID(kids)) {
    case PLACE_PARENT: return;
    case PLACE_INLINE: {
      INLINE_PIECE scope(kids);
      piece(*kids.TAIL);
      return;
    }
    case PLACE_CHILD: {
      int status = EXIT_NORMAL;
      try {
        piece(*kids.TAIL);
      } catch (...) {
        status = EXIT_ERROR;
      }
      EXIT_CHILD(status);
    }
  }
}

}  // namespace tav
