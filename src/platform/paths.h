// Pure operations on file names and directory lists.  Owns no state and
// calls nothing but the C++ library, so every result depends on its
// arguments alone.  The name-part functions treat '/' and '\' alike and know
// the "X:" drive prefix, so that names written for either platform split the
// same way; names handed to the operating system stay unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// The name before its extension: the last '.' of the last path component,
// where a '.' in the first position of the whole name gives the empty name.
std::string STRIPEXTENSION(const std::string& name);

// Parts of a file name.  D:\data\run.dat has the drive "D:", the path
// "D:\data\" (up to and including the last separator or drive colon), the
// name part "run.dat" and the extension ".dat" (from the last '.' of the name
// part, empty when it has none).  A network name "\\server\share\..." has the
// drive "\\server\share"; Linux paths have none.
std::string GETFILEDRIVE(const std::string& name);
std::string GETFILEPATH(const std::string& name);
std::string GETFILEBNAME(const std::string& name);
std::string GETFILEEXT(const std::string& name);

// Restart-file name of a program file: its directory and base name without
// the extension, then "_" + model and "." + run (growth.tav, model 1, run 2
// give growth_1.2).  The base name is never shortened.
std::string GETSTARTNAME(const std::string& name, int32_t run, int32_t model);

// The directories of a list such as PATH or an include path: entries are
// separated by ':' or ';' and empty entries are dropped.
std::vector<std::string> SPLIT_PATH_LIST(const std::string& list);
// dir + '/' + name, without doubling a '/' that ends dir.
std::string JOIN_PATH(const std::string& dir, const std::string& name);

// Directory-search patterns: '*' stands for any run of characters, '?' for
// one; every other character stands for itself (case counts), and "*.*"
// matches every name, with or without a '.'.
bool HAS_WILDCARD(const std::string& name);
bool WILDCARD_MATCH(const std::string& pattern, const std::string& name);

}  // namespace tav
