// Pure operations on file names.  '/' and '\' both separate directories so
// that names written for either platform split the same way.
#pragma once

#include <string>

namespace tav {

// The name before its extension: the last '.' of the last path component,
// where a '.' in the first position of the whole name gives the empty name.
std::string STRIPEXTENSION(const std::string& name);

}  // namespace tav
