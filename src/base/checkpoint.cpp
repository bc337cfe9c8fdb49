// Check points and the stop for a signal (see checkpoint.h).
#include "base/checkpoint.h"

#include "base/fatal.h"

namespace tav {

INSPECTOR_FN INSPECTOR_HOOK = nullptr;

[[noreturn]] void STOP_FOR_SIGNAL() { TAV_EXIT(SIGNAL_EXIT_BASE + STOP_SIGNAL()); }

void OPEN_INSPECTOR(const std::string& context) {
  if (INSPECTOR_HOOK != nullptr)
    INSPECTOR_HOOK(context);
  else
    USERDEBUG = false;  // nothing to open: the next check point asks the keyboard again
  STOP_IF_SIGNALLED();
}

}  // namespace tav
