// The process arguments: see cmdargs.h.
#include "base/cmdargs.h"

namespace tav {

std::vector<std::string> ARGV;
int32_t ARGCOUNT = 0;
int32_t COMMANDLINEEXE = 0;
std::string INCLUDEPATH;
bool QUIETMODE = false;

std::string ARGSTRING(int32_t k) {
  // 64-bit offset arithmetic: extreme k must not overflow.
  const int64_t after_name = static_cast<int64_t>(ARGV.size()) - 1;
  const int64_t i = after_name - ARGCOUNT + k;
  return (i >= 0 && i <= after_name) ? ARGV[i] : std::string();
}

}  // namespace tav
