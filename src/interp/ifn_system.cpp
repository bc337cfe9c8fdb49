// System, file and date functions: program arguments and the environment,
// processes, file and directory queries, file-name pieces, open text files,
// the clock and the calendar.  None stops the run when the operating system
// fails; each returns its plain failure value.
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/commandline.h"
#include "interp/ifn.h"
#include "lang/symbols/settings.h"
#include "lang/symbols/symtab.h"
#include "numlib/dates.h"
#include "platform/os.h"
#include "platform/process.h"

extern char** environ;

namespace tav {

namespace {

// File-attribute bits as the language reports them.
constexpr int32_t ATTR_READONLY = 1;
constexpr int32_t ATTR_HIDDEN = 2;
constexpr int32_t ATTR_SYSTEM = 4;
constexpr int32_t ATTR_VOLUME = 8;  // never set on this platform
constexpr int32_t ATTR_DIRECTORY = 16;
constexpr int32_t ATTR_ARCHIVE = 32;

// The Julian day number of 1 January 1970.
constexpr int32_t UNIX_EPOCH_DAY = 2440588;

bool IS_SEPARATOR(char c) { return c == '/' || c == '\\'; }

// Length of the drive part: "X:" or a network "\\server\share" prefix.
size_t DRIVE_LENGTH(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    return 2;
  if (name.size() >= 2 && IS_SEPARATOR(name[0]) && IS_SEPARATOR(name[1])) {
    size_t server_end = name.find_first_of("/\\", 2);
    if (server_end == std::string_view::npos) return name.size();
    size_t share_end = name.find_first_of("/\\", server_end + 1);
    return share_end == std::string_view::npos ? name.size() : share_end;
  }
  return 0;
}

// Start of the last component: after the last separator or drive colon.
size_t LAST_COMPONENT(std::string_view name) {
  size_t last = name.find_last_of("/\\");
  size_t start = last == std::string_view::npos ? 0 : last + 1;
  if (start == 0 && DRIVE_LENGTH(name) == 2) start = 2;
  return start;
}

// The entries of a directory list (PATH, FSEARCH): separated by ':' or ';',
// empty entries dropped.
std::vector<std::string> PATH_ENTRIES(std::string_view list) {
  std::vector<std::string> entries;
  size_t i = 0;
  while (i <= list.size()) {
    size_t j = list.find_first_of(":;", i);
    if (j == std::string_view::npos) j = list.size();
    if (j > i) entries.emplace_back(list.substr(i, j - i));
    i = j + 1;
  }
  return entries;
}

std::string JOIN_PATH(const std::string& dir, std::string_view name) {
  return dir + (dir.back() == '/' ? "" : "/") + std::string(name);
}

// The shared directory search of FINDFIRST and FINDNEXT: the matching names,
// sorted, and the next one to report.
struct DIRECTORY_SEARCH {
  std::vector<std::string> NAMES;
  size_t NEXT = 0;
};
DIRECTORY_SEARCH SEARCH;

// Attribute bits that must be allowed for an entry to match.
constexpr int32_t SPECIAL_ATTRIBUTES = ATTR_HIDDEN | ATTR_SYSTEM | ATTR_VOLUME | ATTR_DIRECTORY;

bool NAME_MATCHES(const std::string& pattern, const std::string& name) {
  if (pattern == "*.*") return true;
  return fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

int32_t DAY_NUMBER(const CLOCK_READING& clock) {
  bool ok = true;
  return DMY2NDAYS(clock.DAY, clock.MONTH, clock.YEAR, ok);
}

}  // namespace

int32_t ARGCOUNT_VALUE() { return ARGCOUNT; }

SHORTSTRING ARGSTRING_VALUE(int32_t k) { return MAKE_SHORTSTRING(ARGSTRING(k)); }

int32_t ENVCOUNT_VALUE() {
  int32_t n = 0;
  while (environ != nullptr && environ[n] != nullptr) ++n;
  return n;
}

SHORTSTRING ENVSTRING_VALUE(int32_t i) {
  if (i < 1 || i > ENVCOUNT_VALUE()) return SHORTSTRING{};
  return MAKE_SHORTSTRING(environ[i - 1]);
}

SHORTSTRING GETENV_VALUE(std::string_view name) {
  return MAKE_SHORTSTRING(GETENVTAV(std::string(name)));
}

// Sizes beyond the integer range keep their low 32 bits.
int32_t FILESIZE_VALUE(std::string_view name) {
  std::FILE* f = std::fopen(std::string(name).c_str(), "rb");
  if (f == nullptr) return 0;
  struct stat st {};
  int32_t size = fstat(fileno(f), &st) == 0 ? static_cast<int32_t>(static_cast<uint32_t>(st.st_size)) : 0;
  std::fclose(f);
  return size;
}

int32_t GETFILEATTR_VALUE(std::string_view name) {
  std::string path(name);
  struct stat st {};
  if (path.empty() || stat(path.c_str(), &st) != 0) return -1;
  int32_t attr = 0;
  if (access(path.c_str(), W_OK) != 0) attr |= ATTR_READONLY;
  std::string_view base = name.substr(LAST_COMPONENT(name));
  if (!base.empty() && base[0] == '.') attr |= ATTR_HIDDEN;
  if (S_ISDIR(st.st_mode))
    attr |= ATTR_DIRECTORY;
  else if (S_ISREG(st.st_mode))
    attr |= ATTR_ARCHIVE;
  else
    attr |= ATTR_SYSTEM;
  return attr;
}

SHORTSTRING GETFILEBNAME(std::string_view name) {
  return MAKE_SHORTSTRING(name.substr(LAST_COMPONENT(name)));
}

SHORTSTRING GETFILEDRIVE(std::string_view name) {
  return MAKE_SHORTSTRING(name.substr(0, DRIVE_LENGTH(name)));
}

SHORTSTRING GETFILEEXT(std::string_view name) {
  std::string_view base = name.substr(LAST_COMPONENT(name));
  size_t dot = base.find_last_of('.');
  return dot == std::string_view::npos ? SHORTSTRING{} : MAKE_SHORTSTRING(base.substr(dot));
}

SHORTSTRING GETFILEPATH(std::string_view name) {
  return MAKE_SHORTSTRING(name.substr(0, LAST_COMPONENT(name)));
}

SHORTSTRING GETDIR_VALUE() { return MAKE_SHORTSTRING(GETDIRTAV()); }

// The program file name with its extension changed; empty without one.
SHORTSTRING DEFAULT_NAME(std::string_view ext) {
  std::string program = GET_INTERNAL_S("TAVFILE");
  if (program.empty()) return SHORTSTRING{};
  return MAKE_SHORTSTRING(CHANGEEXTENSION(program, ext));
}

// A file that cannot be read counts as ended.
bool EOF_VALUE(TAV_FILE* file) {
  if (file->FP == nullptr || file->MODE != FM_READ) return true;
  int c = std::getc(file->FP);
  if (c == EOF) return true;
  std::ungetc(c, file->FP);
  return false;
}

bool EOLN_VALUE(TAV_FILE* file) {
  if (file->FP == nullptr || file->MODE != FM_READ) return true;
  int c = std::getc(file->FP);
  if (c == EOF) return true;
  std::ungetc(c, file->FP);
  return c == '\n' || c == '\r';
}

int32_t TODAY_VALUE() { return DAY_NUMBER(READ_CLOCK()); }

// Seconds since 1 January 1970 of the local clock, to the hundredth, from one
// reading of date and time.
double NOW_VALUE() {
  CLOCK_READING clock = READ_CLOCK();
  double days = static_cast<double>(DAY_NUMBER(clock)) - UNIX_EPOCH_DAY;
  return ((days * 24 + clock.HOUR) * 60 + clock.MINUTE) * 60 + clock.SECOND +
         clock.HUNDREDTHS / 100.0;
}

// Through the platform layer, so that the child lets go of the terminal.
int32_t FORK_VALUE() { return TAV_FORK(); }

int32_t WAITPID_VALUE(int32_t pid) { return TAV_WAITPID(pid, nullptr, 0); }

SHORTSTRING FSEARCH_VALUE(std::string_view name, std::string_view dirlist) {
  std::string file(name);
  if (EXISTS(file)) return MAKE_SHORTSTRING(FEXPANDTAV(file));
  if (file.empty() || file.find_first_of("*?") != std::string::npos) return SHORTSTRING{};
  for (const std::string& dir : PATH_ENTRIES(dirlist)) {
    std::string candidate = JOIN_PATH(dir, file);
    if (EXISTS(candidate)) return MAKE_SHORTSTRING(FEXPANDTAV(candidate));
  }
  return SHORTSTRING{};
}

SHORTSTRING FINDFIRST_VALUE(std::string_view pattern, int32_t attr) {
  SEARCH = DIRECTORY_SEARCH{};
  size_t slash = pattern.find_last_of('/');
  std::string dir = slash == std::string_view::npos ? "." : std::string(pattern.substr(0, slash + 1));
  std::string name_pattern(slash == std::string_view::npos ? pattern : pattern.substr(slash + 1));
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return SHORTSTRING{};
  while (dirent* entry = readdir(d)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || !NAME_MATCHES(name_pattern, name)) continue;
    int32_t special = GETFILEATTR_VALUE(JOIN_PATH(dir, name)) & SPECIAL_ATTRIBUTES;
    if ((special & ~attr) == 0) SEARCH.NAMES.push_back(name);
  }
  closedir(d);
  std::sort(SEARCH.NAMES.begin(), SEARCH.NAMES.end());
  return FINDNEXT_VALUE();
}

SHORTSTRING FINDNEXT_VALUE() {
  if (SEARCH.NEXT >= SEARCH.NAMES.size()) return SHORTSTRING{};
  return MAKE_SHORTSTRING(SEARCH.NAMES[SEARCH.NEXT++]);
}

int32_t GETPID_VALUE() { return static_cast<int32_t>(getpid()); }
int32_t GETPPID_VALUE() { return static_cast<int32_t>(getppid()); }

}  // namespace tav
