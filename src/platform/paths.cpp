// Pure file-name operations: see paths.h.
#include "platform/paths.h"

namespace tav {

namespace {

bool IS_LETTER(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Length of the drive part: "X:", or "\\server\share" of a network name.
// Two leading '/' are an ordinary Linux path, not a network name.
size_t DRIVE_LENGTH(const std::string& name) {
  if (name.size() >= 2 && name[1] == ':' && IS_LETTER(name[0])) return 2;
  if (name.size() >= 2 && name[0] == '\\' && name[1] == '\\') {
    size_t server_end = name.find_first_of("/\\", 2);
    if (server_end == std::string::npos) return name.size();
    size_t share_end = name.find_first_of("/\\", server_end + 1);
    return share_end == std::string::npos ? name.size() : share_end;
  }
  return 0;
}

// Start of the name part: after the last separator or the drive colon.
size_t NAME_START(const std::string& name) {
  size_t last = name.find_last_of("/\\");
  if (last != std::string::npos) return last + 1;
  return DRIVE_LENGTH(name) == 2 ? 2 : 0;
}

}  // namespace

std::string STRIPEXTENSION(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return name;
  size_t sep = name.find_last_of("/\\");
  if (sep != std::string::npos && sep > dot) return name;
  return name.substr(0, dot);
}

std::string GETFILEDRIVE(const std::string& name) { return name.substr(0, DRIVE_LENGTH(name)); }

std::string GETFILEPATH(const std::string& name) { return name.substr(0, NAME_START(name)); }

std::string GETFILEBNAME(const std::string& name) { return name.substr(NAME_START(name)); }

std::string GETFILEEXT(const std::string& name) {
  std::string base = GETFILEBNAME(name);
  size_t dot = base.rfind('.');
  return dot == std::string::npos ? "" : base.substr(dot);
}

std::string GETSTARTNAME(const std::string& name, int32_t run, int32_t model) {
  std::string base = GETFILEBNAME(name);
  base.resize(base.size() - GETFILEEXT(name).size());
  return GETFILEPATH(name) + base + "_" + std::to_string(model) + "." + std::to_string(run);
}

std::vector<std::string> SPLIT_PATH_LIST(const std::string& list) {
  std::vector<std::string> entries;
  size_t i = 0;
  while (i <= list.size()) {
    size_t j = list.find_first_of(":;", i);
    if (j == std::string::npos) j = list.size();
    if (j > i) entries.push_back(list.substr(i, j - i));
    i = j + 1;
  }
  return entries;
}

std::string JOIN_PATH(const std::string& dir, const std::string& name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

bool HAS_WILDCARD(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// Greedy matching that backs up to the latest '*' on a mismatch: linear in
// practice and never recursive, whatever the pattern.
bool WILDCARD_MATCH(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*") return true;
  size_t p = 0, n = 0;
  size_t star = std::string::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace tav
