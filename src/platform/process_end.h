// The orderly end of the process.  Modules that hold resources (open files,
// the terminal) register a hook here, and every way out of the process runs
// the hooks once, newest first, then flushes every stream.
// Calls: platform/signals (the stop for a signal).
// State: the hook list and whether the hooks have started running.
#pragma once

namespace tav {

// A hook releases what its module holds; it may stop the process itself (a
// file that cannot be flushed), in which case the remaining hooks still run.
using EXIT_HOOK = void (*)();
void REGISTER_EXIT_HOOK(EXIT_HOOK hook);

// Runs every hook not yet run (newest first, each once) and flushes every
// stream.  Safe to call again from inside a hook.
void RUN_EXIT_HOOKS();

// The hooks have started running: the process is on its way out.
bool PROCESS_ENDING();

// RUN_EXIT_HOOKS, then ends the process with the status; the stop for a
// signal (status 128 + its number) ends by that signal instead.
[[noreturn]] void END_PROCESS(int status);

}  // namespace tav
