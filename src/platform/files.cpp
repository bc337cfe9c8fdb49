// Files and directories on Linux: see files.h.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/os.h"
#include "platform/paths.h"

namespace tav {

FIND_RECORD FINDREC;

namespace {

// Opens a file to look at it: never blocks on a FIFO or a device, never
// leaks into a started program.  -1 for a directory, as for a missing file.
int OPEN_FOR_QUERY(const std::string& name, struct stat& st) {
  int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

// When this process started, for telling a temporary it could have made from
// one a killed run left: read from the coarse clock that file times are
// stamped from, so that a file made after the start never looks older.
const timespec PROCESS_START = [] {
  timespec t{};
  clock_gettime(CLOCK_REALTIME_COARSE, &t);
  return t;
}();

constexpr size_t TEMPORARY_SUFFIX = 6;  // the X's of mkstemp

bool BEFORE_PROCESS_START(const timespec& t) {
  return t.tv_sec < PROCESS_START.tv_sec ||
         (t.tv_sec == PROCESS_START.tv_sec && t.tv_nsec < PROCESS_START.tv_nsec);
}

bool ALPHANUMERIC(const std::string& s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

// The last component of a name as the operating system reads it: trailing
// '/' ignored.
std::string LAST_COMPONENT(const std::string& name) {
  size_t end = name.find_last_not_of('/');
  if (end == std::string::npos) return "/";
  size_t start = name.find_last_of('/', end);
  start = start == std::string::npos ? 0 : start + 1;
  return name.substr(start, end + 1 - start);
}

bool WRITABLE(const std::string& name, const struct stat& st) {
  // The privileged user may write anything, yet a file that nobody may write
  // should still read as read-only, as the attribute does elsewhere.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0;
}

int32_t ATTRIBUTES_OF(const std::string& name, const struct stat& st) {
  int32_t attr = 0;
  if (!WRITABLE(name, st)) attr |= FA_READONLY;
  std::string base = LAST_COMPONENT(name);
  if (base[0] == '.' && base != "." && base != "..") attr |= FA_HIDDEN;
  if (S_ISDIR(st.st_mode))
    attr |= FA_DIRECTORY;
  else if (S_ISREG(st.st_mode))
    attr |= FA_ARCHIVE;
  else
    attr |= FA_SYSTEM;
  return attr;
}

// Attributes of a listed entry; a dangling symbolic link is listed too and
// counts as neither file nor directory.
int32_t ENTRY_ATTRIBUTES(const std::string& path) {
  struct stat st{};
  if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) return FA_SYSTEM;
  return ATTRIBUTES_OF(path, st);
}

// The search of TAV_FSEARCH and FINDBYPATH; "" when nothing is found.
std::string SEARCH_LIST(const std::string& name, const std::string& dirlist) {
  if (EXISTS(name)) return name;
  if (name.empty() || HAS_WILDCARD(name)) return "";
  for (const std::string& dir : SPLIT_PATH_LIST(dirlist)) {
    std::string candidate = JOIN_PATH(dir, name);
    if (EXISTS(candidate)) return candidate;
  }
  return "";
}

}  // namespace

int32_t FILESIZETAV(const std::string& name) {
  struct stat st{};
  int fd = OPEN_FOR_QUERY(name, st);
  if (fd < 0) return 0;
  close(fd);
  return static_cast<int32_t>(static_cast<uint32_t>(st.st_size));
}

int32_t GETFILEATTR(const std::string& name) {
  struct stat st{};
  if (name.empty() || stat(name.c_str(), &st) != 0) return -1;
  return ATTRIBUTES_OF(name, st);
}

FILE_TIME GETFILETIME(const std::string& name) {
  FILE_TIME t{};
  struct stat st{};
  int fd = OPEN_FOR_QUERY(name, st);
  if (fd < 0) return t;
  close(fd);
  tm parts{};
  if (localtime_r(&st.st_mtime, &parts) == nullptr) return t;
  t.YEAR = parts.tm_year + 1900;
  t.MONTH = parts.tm_mon + 1;
  t.DAY = parts.tm_mday;
  t.HOUR = parts.tm_hour;
  t.MINUTE = parts.tm_min;
  t.SECOND = parts.tm_sec;
  return t;
}

bool TAV_CREATEDIR(const std::string& name) { return mkdir(name.c_str(), 0777) == 0; }

bool TAV_DELETEFILE(const std::string& name) { return unlink(name.c_str()) == 0; }

bool TAV_REMOVEDIR(const std::string& name) { return rmdir(name.c_str()) == 0; }

bool TAV_CHANGEDIR(const std::string& name) { return chdir(name.c_str()) == 0; }

bool TAV_RENAMEFILE(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

std::string TAV_FINDFIRST(const std::string& pattern, int32_t attributes) {
  FINDREC = FIND_RECORD{};
  size_t slash = pattern.rfind('/');
  std::string dir = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
  std::string wanted = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  if (wanted.empty()) return "";
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return "";
  while (dirent* entry = readdir(d)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || !WILDCARD_MATCH(wanted, name)) continue;
    int32_t special = ENTRY_ATTRIBUTES(JOIN_PATH(dir, name)) & FA_SPECIAL;
    if ((special & ~attributes) == 0) FINDREC.MATCHES.push_back(name);
  }
  closedir(d);
  std::sort(FINDREC.MATCHES.begin(), FINDREC.MATCHES.end());
  return TAV_FINDNEXT();
}

std::string TAV_FINDNEXT() {
  FINDREC.NAME = FINDREC.NEXT < FINDREC.MATCHES.size() ? FINDREC.MATCHES[FINDREC.NEXT++] : "";
  return FINDREC.NAME;
}

void TAV_FINDQUIT() {}

std::string TAV_FSEARCH(const std::string& name, const std::string& dirlist) {
  std::string found = SEARCH_LIST(name, dirlist);
  return found.empty() ? "" : FEXPANDTAV(found);
}

std::string FINDBYPATH(const std::string& name, const std::string& dirlist) {
  std::string found = SEARCH_LIST(name, dirlist);
  return found.empty() ? name : found;
}

std::string TEMPORARY_PATTERN(const std::string& name) {
  return name + "." + std::string(TEMPORARY_SUFFIX, 'X');
}

void REMOVE_ORPHANED_TEMPORARIES(const std::string& name) {
  size_t slash = name.rfind('/');
  std::string dir = slash == std::string::npos ? "." : name.substr(0, slash + 1);
  std::string prefix = (slash == std::string::npos ? name : name.substr(slash + 1)) + ".";
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  while (dirent* entry = readdir(d)) {
    std::string entry_name = entry->d_name;
    if (entry_name.size() != prefix.size() + TEMPORARY_SUFFIX ||
        entry_name.compare(0, prefix.size(), prefix) != 0 ||
        !ALPHANUMERIC(entry_name.substr(prefix.size())))
      continue;
    std::string path = JOIN_PATH(dir, entry_name);
    struct stat st{};
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 &&
        st.st_uid == geteuid() && BEFORE_PROCESS_START(st.st_mtim))
      unlink(path.c_str());
  }
  closedir(d);
}

std::FILE* CREATE_DERIVED_FILE(const std::string& name) {
  int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                0666);
  if (fd < 0) return nullptr;
  std::FILE* f = fdopen(fd, "w");
  if (f == nullptr) {
    int err = errno;
    close(fd);
    errno = err;
  }
  return f;
}

bool EOFTAV(std::FILE* file) {
  if (file == nullptr) return true;
  bool had_error = std::ferror(file) != 0;
  int c = std::getc(file);
  if (c == EOF) {
    // A probe of a stream open for writing only must not mark it as failed.
    if (!had_error && std::ferror(file)) std::clearerr(file);
    return true;
  }
  std::ungetc(c, file);
  return false;
}

int OPEN_FOR_APPENDING(const std::string& name, bool& was_empty) {
  int fd = open(name.c_str(),
                O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                0666);
  if (fd < 0) return -1;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = S_ISREG(st.st_mode) ? errno : EINVAL;
    close(fd);
    errno = err;
    return -1;
  }
  was_empty = st.st_size == 0;
  return fd;
}

bool APPEND_TEXT(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace tav
