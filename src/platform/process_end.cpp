// The orderly end of the process: see process_end.h.
#include "platform/process_end.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/signals.h"

namespace tav {

namespace {

CHILD_END child_end = nullptr;  // set in a child of a parallel construct

std::vector<EXIT_HOOK>& exit_hooks() {
  static std::vector<EXIT_HOOK> hooks;
  return hooks;
}

bool ending = false;

}  // namespace

void REGISTER_EXIT_HOOK(EXIT_HOOK hook) { exit_hooks().push_back(hook); }

void SET_CHILD_END(CHILD_END end) { child_end = end; }

void RUN_EXIT_HOOKS() {
  // Each hook leaves the list before it runs, so a hook that stops the
  // process cannot run twice.
  ending = true;
  auto& hooks = exit_hooks();
  while (!hooks.empty()) {
    EXIT_HOOK hook = hooks.back();
    hooks.pop_back();
    hook();
  }
  std::fflush(nullptr);
}

bool PROCESS_ENDING() { return ending; }

[[noreturn]] void END_PROCESS(int status) {
  if (child_end != nullptr) {
    child_end(status);
    END_FORKED_CHILD(status);
  }
  RUN_EXIT_HOOKS();
  if (STOP_SIGNAL() != 0 && status == SIGNAL_EXIT_BASE + STOP_SIGNAL()) END_BY_PENDING_SIGNAL();
  std::exit(status);
}

[[noreturn]] void END_FORKED_CHILD(int status) {
  if (std::fflush(nullptr) != 0 && status == 0) status = 1;
  _exit(status);
}

}  // namespace tav
