// The child processes of the parallel constructs: creating a child for a
// piece (or running it inline when no slot is free in a child), counting and
// reaping children, their files in a private directory, ending a child, and
// collecting output and results in creation order (see parallel.h).
#include "interp/parallel.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/settings.h"
#include "interp/textfiles.h"
#include "platform/files.h"
#include "platform/os.h"
#include "platform/process.h"
#include "platform/process_end.h"

namespace tav {

bool IN_PARALLEL_CHILD = false;

namespace {

std::vector<CHILD_LIST*> OPEN_LISTS;  // the constructs open in this process, outermost first
uint64_t CONSTRUCTS_STARTED = 0;      // constructs begun by this process and its ancestors
PID_TYPE* MY_PIECE = nullptr;         // in a child: the record of its own piece

// A child's files: FONAME itself is its output file when the parent's is a
// named file; its standard output and its results go beside it.
constexpr const char* STDOUT_SUFFIX = ".stdout";
constexpr const char* RESULT_SUFFIX = ".res";

[[noreturn]] void RUN_ERROR(const std::string& message) { FATALERROR(E_RUN, message); }

bool WRITES_FILES(STATEMENTS kind) { return kind != ST_DATA; }

// The pieces of one construct differ in their number, and the constructs of
// one process in their serial.
uint64_t PIECE_KEY(const CHILD_LIST& kids, const PID_TYPE& record) {
  return (kids.SERIAL << 32) ^ static_cast<uint32_t>(record.PIECE);
}

// A child that was created (PID set) and not yet waited for.
bool UNREAPED(const PID_TYPE& record) {
  return record.PLACE == PLACE_CHILD && record.PID > 0 && !record.REAPED;
}

// The first line the child wrote to its pipe (without its line end); the
// pipe is then let go, so only running children hold one.  The child has
// ended, so its line is whole in the pipe.
void TAKE_RESULT_LINE(PID_TYPE& record) {
  if (record.PIPIN == nullptr) return;
  std::string contents = TAKE_PIPE_CONTENTS(record.PIPIN);
  record.RESULT = contents.substr(0, contents.find('\n'));
  std::fclose(record.PIPIN);
  record.PIPIN = nullptr;
}

// The child has ended with status: its slot is free again.
void REAPED_NOW(PID_TYPE& record, int32_t status) {
  record.EXITSTAT = status;
  record.REAPED = true;
  GIVE_BACK_CHILD_SLOT(record.SLOT);
  record.SLOT = -1;
  CLOSE_DESCRIPTOR(record.WATCH);
  record.WATCH = -1;
  TAKE_RESULT_LINE(record);
}

[[noreturn]] void WAIT_FAILED(const PID_TYPE& record) {
  RUN_ERROR("Waiting for child process " + std::to_string(record.PID) + ": " +
            TAV_GETUNIXERRORSTR());
}

void WAIT_FOR(PID_TYPE& record) {
  if (!UNREAPED(record)) return;
  int32_t status = 0;
  if (TAV_WAITPID(record.PID, &status, 0) < 0) WAIT_FAILED(record);
  REAPED_NOW(record, status);
}

// Reaps every child of this process that has ended, in any open construct.
void REAP_FINISHED() {
  for (CHILD_LIST* kids : OPEN_LISTS) {
    for (PID_TYPE* r = kids->HEAD; r != nullptr; r = r->NEXT) {
      if (!UNREAPED(*r)) continue;
      int32_t status = 0;
      int32_t got = TAV_WAITPID(r->PID, &status, TAV_WNOHANG);
      if (got == r->PID) REAPED_NOW(*r, status);
      else if (got < 0) WAIT_FAILED(*r);
    }
  }
}

std::vector<int32_t> WATCHES() {
  std::vector<int32_t> watches;
  for (const CHILD_LIST* kids : OPEN_LISTS)
    for (const PID_TYPE* r = kids->HEAD; r != nullptr; r = r->NEXT)
      if (UNREAPED(*r)) watches.push_back(r->WATCH);
  return watches;
}

// Takes a slot for one more child: the parent of a construct waits for
// one, pausing at most WAIT_ON_CHILD milliseconds between looks (a child of
// its own ending cuts the pause short); a child never waits, because the
// slots it would wait for may be held by its own ancestors waiting for it.
// The slot's number, -1 when there is none.
int32_t FIND_SLOT() {
  if (!CHILD_COUNT_READY()) return -1;
  int32_t limit = std::max(MAX_CHILDREN, 1);
  for (;;) {
    REAP_FINISHED();
    int32_t slot = TAKE_CHILD_SLOT(limit);
    if (slot >= 0 || IN_PARALLEL_CHILD) return slot;
    WAIT_FOR_WATCHED(WATCHES(), std::max(WAIT_ON_CHILD, 1));
  }
}

// The descriptors a new child receives for its files.
struct CHILD_ENDS {
  int32_t STDOUT = -1;
  int32_t OUTFILE = -1;
  int32_t RESULTS = -1;

  void CLOSE() {
    for (int32_t* fd : {&STDOUT, &OUTFILE, &RESULTS}) {
      CLOSE_DESCRIPTOR(*fd);
      *fd = -1;
    }
  }
};

int32_t CREATE_CHILD_FILE(const std::string& name) {
  int32_t fd = CREATE_EXCLUSIVE(name);
  if (fd < 0) IOERROR(ERRNO_TO_CODE(errno, false), "creating child FILE", name);
  return fd;
}

// The private directory, made with the construct's first child, and the
// record's files in it; each is new (made exclusively), so nothing another
// process put there in advance can be written through or read back.
void MAKE_CHILD_FILES(CHILD_LIST& kids, PID_TYPE& record, CHILD_ENDS& ends) {
  if (kids.DIR.empty()) {
    kids.DIR = MAKE_PRIVATE_DIR();
    if (kids.DIR.empty())
      RUN_ERROR("Couldn't make a private directory for child files: " + TAV_GETUNIXERRORSTR());
  }
  record.FONAME = kids.DIR + "/piece" + std::to_string(record.PIECE);
  ends.STDOUT = CREATE_CHILD_FILE(record.FONAME + STDOUT_SUFFIX);
  if (OUTFILE_IS_NAMED_FILE()) {
    ends.OUTFILE = CREATE_CHILD_FILE(record.FONAME);
    record.OUTFILE_MADE = true;
  }
  if (kids.KIND == ST_MODEL) ends.RESULTS = CREATE_CHILD_FILE(record.FONAME + RESULT_SUFFIX);
}

// Prepares what the child needs before the fork; the slot is given back
// when that fails.
void PREPARE_CHILD(CHILD_LIST& kids, PID_TYPE& record, CHILD_ENDS& ends) {
  try {
    if (kids.KIND == ST_DATA) {
      if (!TAV_ASSIGNPIPE(record.PIPIN, record.PIPOUT))
        RUN_ERROR("Error assigning result pipe for data: " + TAV_GETUNIXERRORSTR());
    }
    if (WRITES_FILES(kids.KIND)) MAKE_CHILD_FILES(kids, record, ends);
  } catch (...) {
    ends.CLOSE();
    GIVE_BACK_CHILD_SLOT(record.SLOT);
    record.SLOT = -1;
    throw;
  }
}

// In the new child: what belongs to the parent is let go, the child's files
// take the place of its standard output, output file and results, and its
// random numbers are its own.
void BECOME_CHILD(CHILD_LIST& kids, PID_TYPE& record, CHILD_ENDS& ends) {
  IN_PARALLEL_CHILD = true;
  // A stop anywhere in the piece ends the child where it stops, as it ends
  // the program, but through the child's own end.
  STOP_UNWINDS = false;
  SET_CHILD_END(EXIT_CHILD);
  MY_PIECE = &record;
  record.PID = TAV_GETPID();
  for (CHILD_LIST* open : OPEN_LISTS) {
    for (PID_TYPE* r = open->HEAD; r != nullptr; r = r->NEXT) {
      if (r->PIPIN != nullptr) std::fclose(r->PIPIN);
      r->PIPIN = nullptr;
      CLOSE_DESCRIPTOR(r->WATCH);
      r->WATCH = -1;
    }
  }
  OPEN_LISTS.clear();
  if (WRITES_FILES(kids.KIND)) {
    if (!REDIRECT_STANDARD_OUTPUT(ends.STDOUT)) END_FORKED_CHILD(EXIT_ERROR);
    CLOSE_DESCRIPTOR(ends.STDOUT);
    if (ends.OUTFILE >= 0) {
      std::FILE* out = fdopen(ends.OUTFILE, "w");
      if (out == nullptr) END_FORKED_CHILD(EXIT_ERROR);
      ADOPT_OUTFILE(out, record.FONAME);
    }
    if (ends.RESULTS >= 0) {
      record.PIPOUT = fdopen(ends.RESULTS, "w");
      if (record.PIPOUT == nullptr) END_FORKED_CHILD(EXIT_ERROR);
    }
  }
  SEED_PIECE(PIECE_KEY(kids, record));
}

void ERASE_CHILD_FILE(const std::string& name, bool check) {
  if (TAV_DELETEFILE(name) || !check) return;
  IOERROR(ERRNO_TO_CODE(errno, false), "erasing child FILE", name);
}

void ERASE_CHILD_FILES(const CHILD_LIST& kids, const PID_TYPE& record, bool check) {
  if (record.PLACE != PLACE_CHILD || record.FONAME.empty()) return;
  ERASE_CHILD_FILE(record.FONAME + STDOUT_SUFFIX, check);
  if (record.OUTFILE_MADE) ERASE_CHILD_FILE(record.FONAME, check);
  if (kids.KIND == ST_MODEL) ERASE_CHILD_FILE(record.FONAME + RESULT_SUFFIX, check);
}

void UNREGISTER(CHILD_LIST& kids) { std::erase(OPEN_LISTS, &kids); }

// A construct left by a stop, or open when the process ends: its children
// are waited for (their work is dropped), a stop signal passed on to them
// first (one sent to this process alone, as a scheduler sends it, would
// otherwise leave them running on after it), their files erased.  Nothing
// here may stop the run again.
void ABANDON(CHILD_LIST& kids) {
  // A process made by the program's own FORK while the construct was open
  // holds a copy of it: the children, their slots and their files are not
  // its own to wait for, give back or erase.
  const bool own = kids.OWNER == TAV_GETPID();
  for (PID_TYPE* r = kids.HEAD; r != nullptr && own; r = r->NEXT) {
    if (!UNREAPED(*r)) continue;
    int32_t status = -1;
    REAP_PASSING_STOP(r->PID, &status);
    REAPED_NOW(*r, status);
  }
  while (PID_TYPE* r = kids.HEAD) {
    kids.HEAD = r->NEXT;
    if (r->PIPIN != nullptr) std::fclose(r->PIPIN);
    if (own) ERASE_CHILD_FILES(kids, *r, false);
    delete r;
  }
  kids.TAIL = nullptr;
  if (own && !kids.DIR.empty()) TAV_REMOVEDIR(kids.DIR);
  kids.DIR.clear();
  UNREGISTER(kids);
}

// Without unwinding (a library caller that lets a stop end the process at
// once), the exit hooks clean up the constructs still open.
void ABANDON_OPEN_LISTS() {
  if (IN_PARALLEL_CHILD) return;
  while (!OPEN_LISTS.empty()) ABANDON(*OPEN_LISTS.back());
}

void REGISTER_ABANDON_AT_EXIT() {
  static const bool registered = (REGISTER_EXIT_HOOK(ABANDON_OPEN_LISTS), true);
  (void)registered;
}

// Waits for the construct's children from the first up to (not including)
// stop, and in creation order copies each one's output into the parent's,
// takes its results over, reports it when it failed, erases its files and
// releases its record.
void COLLECT_BEFORE(CHILD_LIST& kids, PID_TYPE* stop) {
  for (PID_TYPE* r = kids.HEAD; r != stop; r = r->NEXT) WAIT_FOR(*r);
  while (kids.HEAD != stop) {
    std::unique_ptr<PID_TYPE> record(kids.HEAD);
    kids.HEAD = record->NEXT;
    if (kids.TAIL == record.get()) kids.TAIL = nullptr;
    const PID_TYPE& r = *record;
    if (r.PLACE != PLACE_CHILD) continue;
    COPY_FILE_INTO(r.FONAME + STDOUT_SUFFIX, &STANDARD_OUTPUT);
    if (r.OUTFILE_MADE) COPY_FILE_INTO(r.FONAME, &FOUTFILE);
    std::string why = CHILD_FAILURE(r);
    if (why.empty() && kids.READER != nullptr) {
      std::unique_ptr<std::FILE, int (*)(std::FILE*)> results(
          std::fopen((r.FONAME + RESULT_SUFFIX).c_str(), "re"), std::fclose);
      if (results == nullptr)
        why = "its result file cannot be read";
      else if (!kids.READER(r, results.get(), why) && why.empty())
        why = "its result file is not what the run writes";
    }
    if (!why.empty()) REPORT_FAILED_CHILD(r, why);
    ERASE_CHILD_FILES(kids, r, true);
  }
}

}  // namespace

CHILD_LIST::CHILD_LIST(STATEMENTS kind, RESULT_READER reader)
    : KIND(kind), READER(reader), SERIAL(++CONSTRUCTS_STARTED), OWNER(TAV_GETPID()) {
  REGISTER_ABANDON_AT_EXIT();
  OPEN_LISTS.push_back(this);
}

CHILD_LIST::~CHILD_LIST() { ABANDON(*this); }

PIECE_PLACE NEW_PID(CHILD_LIST& kids) {
  PID_TYPE* record = new PID_TYPE;
  record->PIECE = ++kids.PIECES;
  if (kids.TAIL != nullptr)
    kids.TAIL->NEXT = record;
  else
    kids.HEAD = record;
  kids.TAIL = record;
  record->SLOT = FIND_SLOT();
  if (record->SLOT < 0) {
    if (WRITES_FILES(kids.KIND)) COLLECT_BEFORE(kids, record);
    return PLACE_INLINE;
  }
  // From here on the record's files are erased whatever happens.
  record->PLACE = PLACE_CHILD;
  CHILD_ENDS ends;
  PREPARE_CHILD(kids, *record, ends);
  int32_t pid = TAV_FORK();
  if (pid == 0) {
    BECOME_CHILD(kids, *record, ends);
    return PLACE_CHILD;
  }
  ends.CLOSE();
  if (record->PIPOUT != nullptr) std::fclose(record->PIPOUT);
  record->PIPOUT = nullptr;
  if (pid < 0) {
    std::string why = TAV_GETUNIXERRORSTR();
    GIVE_BACK_CHILD_SLOT(record->SLOT);
    record->SLOT = -1;
    RUN_ERROR("Couldn't fork a parallel child process: " + why);
  }
  NAME_SLOT_HOLDER(record->SLOT, pid);
  record->PID = pid;
  record->WATCH = WATCH_CHILD(pid);
  return PLACE_PARENT;
}

[[noreturn]] void EXIT_CHILD(int status) {
  // Constructs of the piece's own still open (it stopped inside one): their
  // children are waited for and their files erased.
  while (!OPEN_LISTS.empty()) ABANDON(*OPEN_LISTS.back());
  if (MY_PIECE != nullptr && MY_PIECE->PIPOUT != nullptr) {
    bool lost = std::ferror(MY_PIECE->PIPOUT) != 0;
    if (std::fclose(MY_PIECE->PIPOUT) != 0) lost = true;
    if (lost && status == EXIT_NORMAL) status = EXIT_ERROR;
  }
  END_FORKED_CHILD(status);
}

void WAIT_FOR_KIDS(CHILD_LIST& kids) {
  for (PID_TYPE* r = kids.HEAD; r != nullptr; r = r->NEXT) WAIT_FOR(*r);
}

std::string CHILD_FAILURE(const PID_TYPE& record) {
  if (record.PLACE != PLACE_CHILD) return "";
  return WAIT_STATUS_FAILURE(record.EXITSTAT);
}

void REPORT_FAILED_CHILD(const PID_TYPE& record, const std::string& why) {
  WRITELN_FILE(&STANDARD_OUTPUT,
               "Child process " + std::to_string(record.PID) + " returned an error: " + why);
}

void POST_PROCESS_KIDS(CHILD_LIST& kids) {
  COLLECT_BEFORE(kids, nullptr);
  RELEASE_KIDS(kids);
}

void RELEASE_KIDS(CHILD_LIST& kids) {
  while (PID_TYPE* r = kids.HEAD) {
    kids.HEAD = r->NEXT;
    std::unique_ptr<PID_TYPE> record(r);
    if (r->PIPIN != nullptr) std::fclose(r->PIPIN);
    r->PIPIN = nullptr;
    ERASE_CHILD_FILES(kids, *r, true);
  }
  kids.TAIL = nullptr;
  if (!kids.DIR.empty() && !TAV_REMOVEDIR(kids.DIR))
    IOERROR(ERRNO_TO_CODE(errno, false), "erasing child FILE", kids.DIR);
  kids.DIR.clear();
}

INLINE_PIECE::INLINE_PIECE(const CHILD_LIST& kids)
    : RANDOMS(SAVE_SEEDED_RANDOMS()), CONSTRUCTS(CONSTRUCTS_STARTED) {
  SEED_PIECE(PIECE_KEY(kids, *kids.TAIL));
}

INLINE_PIECE::~INLINE_PIECE() {
  RESTORE_SEEDED_RANDOMS(RANDOMS);
  CONSTRUCTS_STARTED = CONSTRUCTS;
}

}  // namespace tav
