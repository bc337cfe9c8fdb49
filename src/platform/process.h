// Processes: outside programs started and waited for, forked children, pipes
// between processes, process identifiers and pauses, and what the children
// of the parallel constructs need from the system (the count of running
// children, watching a child's end, private files).  No shell ever stands
// between tav and a program it starts: parameters are split here and the
// program is found on PATH here.
// Calls: platform/os, platform/paths, platform/keyboard (the terminal is
// handed back while another program runs), platform/signals (a stop signal
// ends a wait or a pause early; a program waited for is passed the signal).
// State: IS_FORKED_CHILD; the shared slots of running children.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tav {

extern bool IS_FORKED_CHILD;  // this process was created by TAV_FORK
// The built-in switch DEBUG_EXEC (-dx): among its traces, the programs
// started.  Its storage lives here, where the lowest reader is; the settings
// table binds it.
extern bool DEBUG_EXEC;

// Result codes of starting a program: 0 started (whatever its exit code),
// otherwise the reference code of the failure.
constexpr int32_t RUN_STARTED = 0;
constexpr int32_t RUN_GENERAL_FAILURE = 1;
constexpr int32_t RUN_NOT_FOUND = 2;
constexpr int32_t RUN_ACCESS_DENIED = 5;
constexpr int32_t RUN_NO_MEMORY = 8;
constexpr int32_t RUN_BAD_FORMAT = 11;

// A file-size limit (ulimit -f) must end in the write error tav reports, not
// in SIGXFSZ's silent end of the process: the signal is ignored from
// start-up on.  Programs tav starts get its default action back when it had
// it at start-up.
void IGNORE_FILE_SIZE_SIGNAL();

// A copy of the running process, with standard output and every open stream
// flushed first so that no buffered text is written twice: the child's
// identifier in the parent, 0 in the child, negative on failure.
int32_t TAV_FORK();
// Waits for child pid and stores its wait status (when status is given); the
// child's identifier, -1 on failure or when a stop signal ended the wait.
// With the option TAV_WNOHANG it does not wait: 0 while the child runs.
int32_t TAV_WAITPID(int32_t pid, int32_t* status, int32_t options);
// Waits for child pid's end, through any signal, and stores its wait status
// (when status is given); a pending stop signal is passed on to the child
// first, so that it stops at its next statement instead of running on after
// its parent has gone (kill and schedulers signal one process, not a group).
void REAP_PASSING_STOP(int32_t pid, int32_t* status);
constexpr int32_t TAV_WNOHANG = 1;
// "" when a wait status is a normal end with exit status 0, otherwise why the
// child failed ("exit status 3", "signal 9 (Killed)").
std::string WAIT_STATUS_FAILURE(int32_t status);
// A pipe as two text streams.  The writing end is line-buffered so that each
// line reaches the reader at once; the reading end is unbuffered so that a
// reader never takes more than its own line out of a pipe that several
// processes share.  Both ends are closed in programs started later.
bool TAV_ASSIGNPIPE(std::FILE*& reading, std::FILE*& writing);
// Everything the pipe of a reading end holds now, without waiting for more
// (the reading end does not wait from then on).
std::string TAKE_PIPE_CONTENTS(std::FILE* reading);

int32_t GETMAXCHILDREN();  // processors online (2 under the fixed test identity)
int32_t TAV_GETPID();
int32_t TAV_GETPPID();
std::string TAV_GETUNIXERRORSTR();  // the text of errno
// Pauses end early when a stop signal arrives.
void TAV_MILLIPAUSE(int32_t ms);    // pause while children run
void TAV_SLEEP(int32_t ms);         // the procedure SLEEP

// ---- For the children of the parallel constructs ----

// The children of parallel constructs running now, counted over this
// process and every process forked from it after the first call, in memory
// all of them share and change atomically, so that no process can hold the
// others up (a child killed half-way leaves no lock behind).  The process
// that creates a child takes a slot for it and gives it back when it reaps
// the child; the slot of a child whose parent ended before reaping it is
// taken back once the child is gone too.  CHILD_COUNT_READY makes the
// shared memory when there is none yet and says whether there is;
// TAKE_CHILD_SLOT takes a slot when fewer than limit (at most
// MOST_CHILD_SLOTS) are held and returns its number, -1 when none is free;
// NAME_SLOT_HOLDER tells whose it is once the child exists.
constexpr int32_t MOST_CHILD_SLOTS = 256;
bool CHILD_COUNT_READY();
int32_t TAKE_CHILD_SLOT(int32_t limit);
void NAME_SLOT_HOLDER(int32_t slot, int32_t pid);
void GIVE_BACK_CHILD_SLOT(int32_t slot);
int32_t CHILDREN_COUNTED();
// A descriptor that becomes readable when child pid ends, -1 where the
// kernel cannot watch a process; close it with CLOSE_DESCRIPTOR.
int32_t WATCH_CHILD(int32_t pid);
void CLOSE_DESCRIPTOR(int32_t fd);
// Pauses until one of the watched children ends or ms milliseconds pass.
void WAIT_FOR_WATCHED(const std::vector<int32_t>& watches, int32_t ms);
// A new directory only this user can enter, under $TMPDIR (when absolute) or
// /tmp; "" on failure, errno telling why.
std::string MAKE_PRIVATE_DIR();
// Creates a new file for writing, only if no entry of that name exists (a
// symbolic link included), readable by this user only, not inherited by
// programs started later; the descriptor, -1 on failure (errno).
int32_t CREATE_EXCLUSIVE(const std::string& name);
// Makes fd the process's standard output (what stdout held is written out
// first); false on failure.
bool REDIRECT_STANDARD_OUTPUT(int32_t fd);

// The parameter string as arguments: split at blanks and tabs, a run in
// double quotes being one argument (quotes removed); nothing else is special.
std::vector<std::string> SPLIT_PARAMETERS(const std::string& params);
// The program a command names: a name with '/' as given, when such a file
// exists; otherwise the first executable file of that name in an absolute
// directory of PATH (a non-executable one when there is no other, so that
// starting it reports the access failure); "" when there is none.
std::string FIND_PROGRAM(const std::string& command);
// Starts the program that command names with the given arguments (after its
// own name) and waits for it; a RUN_ code.  When it started and wait_status
// is given, its wait status is stored there (see WAIT_STATUS_FAILURE).
int32_t RUN_PROGRAM(const std::string& command, const std::vector<std::string>& args,
                    int32_t* wait_status = nullptr);
// EXEC: RUN_PROGRAM with the split parameters, traced under DEBUG_EXEC.  An
// empty command starts the user's shell ($SHELL, else /bin/sh) on the
// inherited streams and returns 0.
int32_t DOCOMMAND(const std::string& command, const std::string& params);

}  // namespace tav
