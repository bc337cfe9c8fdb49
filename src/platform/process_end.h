// The orderly end of the process.  Modules that hold resources (open files,
// the terminal) register a hook here, and every way out of the process runs
// the hooks once, newest first, then flushes every stream.
// Calls: platform/signals (the stop for a signal).
// State: the hook list and whether the hooks have started running; the end
// of a child of a parallel construct.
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
// signal (status 128 + its number) ends by that signal instead; in a child
// that runs a piece of a parallel construct, the child's own end instead.
[[noreturn]] void END_PROCESS(int status);

// A forked child that runs a piece of a parallel construct ends through end
// wherever it stops, and never through the exit hooks, which release files
// and a terminal that belong to the parent.  end does not return.
using CHILD_END = void (*)(int status);
void SET_CHILD_END(CHILD_END end);

// The end of a child forked for a piece of a parallel construct: every
// stream is written out (a failure there makes a zero status 1), and nothing
// else runs: the exit hooks and the C library's exit handlers release files
// and a terminal that belong to the parent.
[[noreturn]] void END_FORKED_CHILD(int status);

}  // namespace tav
