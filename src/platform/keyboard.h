// The console keyboard: key presses that interrupt long computations, the
// inspector's keys and lines.  Keys come from the controlling terminal
// (/dev/tty, never standard input, which may carry the program), and only
// when batch mode is off, the process is not a forked child and it runs in
// the terminal's foreground.  While keys are caught the terminal is in
// non-canonical no-echo mode; its saved state is put back on every way out:
// DEINIT_KBCATCH, the exit hooks (which every stop runs, SIGINT, SIGTERM and
// SIGHUP included: see platform/signals), SIGQUIT (restores and re-raises)
// and SIGTSTP (restores, stops, and catches keys again when continued).  Keys
// typed while they are caught are the run's: whatever is still waiting when
// catching ends, however it ends, is discarded, never left for the shell.
// Calls: platform/process_end (REGISTER_EXIT_HOOK), platform/process
// (IS_FORKED_CHILD), platform/signals (waits that a stop signal breaks).
// State: USERDEBUG, BATCHMODE, the terminal and its saved state, the scripted
// keys.
#pragma once

#include <cstddef>
#include <string>

namespace tav {

extern bool USERDEBUG;  // a key press asked for the inspector; FALSE at start
// The built-in switch BATCHMODE (-b): never touch the keyboard.  Its storage
// lives here, where it is read; the settings table binds it.
extern bool BATCHMODE;

// TAVGETCHAR's answer when no key can ever come (no terminal, or the
// scripted keys are used up): the terminal's end-of-input character.
constexpr char KEY_END = '\x04';

// Test seam, read once at start-up (INIT_HARDWARE): when TAV_TEST_KEYS is
// set, its characters are the only key presses there are, in order, and the
// terminal is never touched.  IS_KEYPRESSED takes one when it needs a press
// (not while USERDEBUG already says TRUE), TAVGETCHAR takes one per call,
// READ_TERMINAL_LINE takes them up to the next Enter, written "\n" ("\\" is
// a backslash).  Only the tests use it.
void READ_KEY_SEAM();

// Start and stop catching keys (around model runs).  Nesting is harmless:
// the first INIT_KBCATCH and the first DEINIT_KBCATCH count.
void INIT_KBCATCH();
void DEINIT_KBCATCH();
// Keys are being caught (between INIT_KBCATCH and DEINIT_KBCATCH, with a
// terminal).
bool KEYS_CAUGHT();
// FALSE in batch mode and in a forked child; otherwise TRUE when USERDEBUG
// is set or a key was pressed while keys are caught (between INIT_KBCATCH
// and DEINIT_KBCATCH).  Never waits; every waiting key is discarded, so one
// press counts once.  The terminal itself is read at most every 20 ms, so
// that a computation may poll at every step.
bool IS_KEYPRESSED();
// Waits for one key and returns its character: KEY_END when none can come
// (no terminal, the scripted keys used up, or a stop signal arrived), which
// NO_MORE_KEYS then tells apart from the Ctrl-D key itself.
char TAVGETCHAR();
bool NO_MORE_KEYS();
// One line typed at the terminal (never standard input), without its line
// end, cut to max_length characters; meanwhile the terminal echoes and edits
// in its own state.  False when no line can come (no terminal, the scripted
// keys used up, or a stop signal arrived).
bool READ_TERMINAL_LINE(std::string& line, size_t max_length);
// One line of standard input, without its line end (LF, CR LF or CR), cut to
// max_length characters; false at the end of input.  While keys are
// caught the terminal is given its own state back for the line, so that it
// echoes and can be edited.
bool READALINE(std::string& line, size_t max_length);

// For platform/process: give the terminal its saved state while another
// program runs, and take it again afterwards; in a forked child, let go of
// the terminal without touching it (it belongs to the parent).
void KBCATCH_SUSPEND();
void KBCATCH_RESUME();
void KBCATCH_FORGET();

// For platform/signals, from a signal handler: the waiting keys discarded and
// the terminal as it was found, with async-signal-safe calls only.
void RESTORE_TERMINAL_AT_ONCE();

}  // namespace tav
