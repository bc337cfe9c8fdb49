// The signals that ask the process to stop: SIGINT, SIGTERM and SIGHUP.  A
// handler only records the signal; the run notices it at its next poll (every
// statement, every objective evaluation, every check point of a long
// computation, every data record, and every blocking wait that it breaks),
// and stops through the one stop path, which flushes and closes every file
// and gives the terminal back, then ends by the signal itself (a shell
// reports status 128 + the signal's number).  A
// second signal a second or more after the first ends the process at once
// (the terminal restored first), for a run that no longer polls; one that
// follows at once is the same request sent twice (to the process and to its
// group, as `timeout` does) and changes nothing.  The handlers do
// not restart interrupted calls, so a read of standard input or a wait for a
// child returns and its caller sees the pending stop.  A signal ignored when
// the process started (nohup) stays ignored.
// Calls: platform/keyboard (the terminal, restored on the immediate end).
// State: the pending signal.
#pragma once

#include <cstdint>

namespace tav {

// Status of a run stopped by signal s: 128 + s, as a shell reports it.
constexpr int SIGNAL_EXIT_BASE = 128;

// Ends the process by the pending stop signal, its default action restored,
// as the signal would have ended it without a handler: the parent sees the
// signal, so a shell reports 128 + its number and abandons the rest of a
// command list, as it does for any program stopped by Ctrl-C.  Called once
// the orderly stop has flushed and closed everything; returns only when no
// stop signal is pending.
void END_BY_PENDING_SIGNAL();

// Installs the handlers; once at start-up, and again harmlessly.
void INSTALL_STOP_SIGNALS();

// A stop signal has arrived and the run has not stopped for it yet.
bool STOP_SIGNAL_PENDING();
// The number of the pending signal, 0 when none.
int STOP_SIGNAL();

// Waits until descriptor fd can be read without blocking (or has hung up);
// false, at once, when a stop signal is pending or arrives during the wait.
// The signals are blocked between the test and the wait, so none can slip in
// unseen and leave the wait blocked.
bool WAIT_UNTIL_READABLE(int fd);

// Sleeps ms milliseconds; false, as soon as it comes, when a stop signal
// ends the sleep early (or was pending already).
bool SLEEP_UNLESS_STOPPED(int32_t ms);

}  // namespace tav
