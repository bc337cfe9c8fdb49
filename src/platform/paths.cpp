#include "platform/paths.h"

namespace tav {

std::string STRIPEXTENSION(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  size_t sep = name.find_last_of("/\\");
  if (sep != std::string::npos && sep > dot) return name;
  return name.substr(0, dot);
}

}  // namespace tav
