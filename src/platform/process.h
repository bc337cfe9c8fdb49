// Processes: outside programs started and waited for, forked children, pipes
// between processes, process identifiers and pauses.  No shell ever stands
// between tav and a program it starts: parameters are split here and the
// program is found on PATH here.
// Calls: platform/os, platform/paths, platform/keyboard (the terminal is
// handed back while another program runs), base/settings (DEBUG_EXEC).
// State: IS_FORKED_CHILD.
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
// child's identifier, -1 on failure.
int32_t TAV_WAITPID(int32_t pid, int32_t* status, int32_t options);
// "" when a wait status is a normal end with exit status 0, otherwise why the
// child failed ("exit status 3", "signal 9 (Killed)").
std::string WAIT_STATUS_FAILURE(int32_t status);
// A pipe as two text streams.  The writing end is line-buffered so that each
// line reaches the reader at once; the reading end is unbuffered so that a
// reader never takes more than its own line out of a pipe that several
// processes share.  Both ends are closed in programs started later.
bool TAV_ASSIGNPIPE(std::FILE*& reading, std::FILE*& writing);

int32_t GETMAXCHILDREN();  // processors online (2 under the fixed test identity)
int32_t TAV_GETPID();
int32_t TAV_GETPPID();
std::string TAV_GETUNIXERRORSTR();  // the text of errno
void TAV_MILLIPAUSE(int32_t ms);    // pause while children run
void TAV_SLEEP(int32_t ms);         // the procedure SLEEP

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
