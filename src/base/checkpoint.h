// Check points of long computations, and the stop for a signal.  The
// optimizers, the precision estimates, FINDZERO and the quantile solver call
// CHECKPOINT once per step: a pending stop signal ends the run there, and a
// key pressed at the console (or One step asked for in the inspector) opens
// the inspector with a text saying where the computation stands.  The text
// is built only then, so a check point costs a flag test and, while keys are
// caught, a clock reading.  The inspector belongs to the driver, which fills
// INSPECTOR_HOOK at start-up; without it (unit tests, fuzz targets) a check
// point only stops for signals.  Statements, objective evaluations, data
// records and interrupted waits call STOP_IF_SIGNALLED.
// Calls: platform/keyboard (IS_KEYPRESSED), platform/signals, base/fatal
// (TAV_EXIT).
// State: INSPECTOR_HOOK.
#pragma once

#include <string>

#include "platform/keyboard.h"
#include "platform/signals.h"

namespace tav {

using INSPECTOR_FN = void (*)(const std::string& context);
extern INSPECTOR_FN INSPECTOR_HOOK;

// Stops the run for the pending signal (status 128 + its number).
[[noreturn]] void STOP_FOR_SIGNAL();

inline void STOP_IF_SIGNALLED() {
  if (STOP_SIGNAL_PENDING()) [[unlikely]] STOP_FOR_SIGNAL();
}

// Opens the inspector (when there is one) with the context text, then stops
// if a signal came meanwhile.
void OPEN_INSPECTOR(const std::string& context);

// context() gives the text, e.g. [&] { return "In simplex iteration " + ...; }.
template <typename CONTEXT_TEXT>
inline void CHECKPOINT(CONTEXT_TEXT&& context) {
  STOP_IF_SIGNALLED();
  USERDEBUG = IS_KEYPRESSED();
  if (USERDEBUG) [[unlikely]] OPEN_INSPECTOR(context());
}

}  // namespace tav
