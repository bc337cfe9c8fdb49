// Linux implementation of the operating-system services: identity, clock,
// error codes and the basic file queries.  See os.h.
#include "platform/os.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/keyboard.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace tav {

// INIT_HARDWARE sets both again; until it runs, PARALLEL_OS reads false.
char OSSEP = '/';
bool PARALLEL_OS = false;

namespace {

// Filled by INIT_HARDWARE and handed out read-only by PLATFORM(); its fields are unset before that
// call.
PLATFORM_IDENTITY identity;

// Frozen-clock test seam: the frozen instant and its step per reading.
bool clock_frozen = false;
// While clock_frozen, reading n of READ_CLOCK (counted from 0) reports frozen_seconds + n *
// frozen_step; for example, start 100 with step 0.5 gives 100, 100.5, 101.
double frozen_seconds = 0;
double frozen_step = 0;
int32_t clock_readings = 0;

// Takes the release as "major.minor" with minor counted in hundredths: "6.1.0" gives 6 + 1/100 =
// 6.01. A release with only a major number gives that number, and one not starting with a number
// gives 0.
double kernel_version() {
  utsname u{};
  if (uname(&u) != 0) return 0;
  int major = 0, minor = 0;
  if (std::sscanf(u.release, "%d.%d", &major, &minor) < 1) return 0;
  return major + minor / 100.0;
}

// Only the major version is kept, so the text does not change between minor releases of a
// compiler.
std::string compiler_id() {
#if defined(__clang__)
  return "Clang " + std::to_string(__clang_major__);
#elif defined(__GNUC__)
  return "GCC " + std::to_string(__GNUC__);
#else
  return "C++";
#endif
}

// The plotting program on PATH: absolute directories only (a relative or
// empty entry would make the result depend on the current directory).
std::string find_gnuplot() {
  for (const std::string& dir : SPLIT_PATH_LIST(GETENVTAV("PATH"))) {
    // An empty entry reads as the string's terminating '\0' here, so it is skipped like a relative
    // one.
    if (dir[0] != '/') continue;
    std::string candidate = JOIN_PATH(dir, "gnuplot");
    // EXISTS refuses directories, and access tests execution with the real user and group ids.
    if (EXISTS(candidate) && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Runs again on each INIT_HARDWARE, so the reading counter restarts at 0 and the clock runs freely
// unless the variable is set anew.
void read_clock_seams() {
  clock_frozen = false;
  frozen_step = 0;
  clock_readings = 0;
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr || *epoch == '\0') return;
  char* end = nullptr;
  double seconds = std::strtod(epoch, &end);
  // A value with no leading number, such as "abc", leaves the clock running. TAV_TEST_CLOCK_STEP
  // is read only once the clock is frozen, and an unparsable step gives 0, so every reading is the
  // same instant.
  if (end == epoch) return;
  clock_frozen = true;
  frozen_seconds = seconds;
  if (const char* step = std::getenv("TAV_TEST_CLOCK_STEP")) frozen_step = std::strtod(step, nullptr);
}

}  // namespace

void INIT_HARDWARE() {
  OSSEP = '/';
  PARALLEL_OS = true;
  identity.OS = "Linux";
  // Test seam: a fixed identity so that headers and built-ins do not depend
  // on the machine.
  const char* test = std::getenv("TAV_TEST_PLATFORM");
  // An empty TAV_TEST_PLATFORM counts as unset.
  identity.TEST_PLATFORM = test != nullptr && *test != '\0';
  if (identity.TEST_PLATFORM) {
    identity.OSVERSION = 6.01;
    identity.COMPILER = "GCC 12";
    identity.MAX_CHILDREN = 2;
    identity.GNUPLOTNAME = "";
  } else {
    identity.OSVERSION = kernel_version();
    identity.COMPILER = compiler_id();
    // sysconf returns -1 when it cannot tell, and then one child is allowed.
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    identity.MAX_CHILDREN = n > 0 ? static_cast<int32_t>(n) : 1;
    identity.GNUPLOTNAME = find_gnuplot();
  }
  read_clock_seams();
  // The key seam must be read before any INIT_KBCATCH, which checks whether keys are scripted
  // before it opens the terminal.
  READ_KEY_SEAM();
  IGNORE_FILE_SIZE_SIGNAL();
}

void DEINIT_HARDWARE() {}

const PLATFORM_IDENTITY& PLATFORM() { return identity; }

CLOCK_READING READ_CLOCK() {
  CLOCK_READING r{};
  tm parts{};
  double seconds;
  if (clock_frozen) {
    // The frozen instant is broken down in UTC, so the result does not depend on the machine's
    // time zone.
    seconds = frozen_seconds + frozen_step * clock_readings++;
    time_t whole = static_cast<time_t>(std::floor(seconds));
    gmtime_r(&whole, &parts);
  } else {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    seconds = now.tv_sec + now.tv_nsec / 1e9;
    localtime_r(&now.tv_sec, &parts);
    // For example, at UTC+2 this adds 7200, so EPOCH_SECONDS and the fields below agree on local
    // time.
    seconds += parts.tm_gmtoff;  // local time, as the language counts it
  }
  r.YEAR = parts.tm_year + 1900;
  r.MONTH = parts.tm_mon + 1;
  r.DAY = parts.tm_mday;
  r.HOUR = parts.tm_hour;
  r.MINUTE = parts.tm_min;
  r.SECOND = parts.tm_sec;
  // The fractional part is truncated: 12.347 seconds gives 34.
  r.HUNDREDTHS = static_cast<int32_t>((seconds - std::floor(seconds)) * 100);
  // tm_wday counts Sunday as 0, so WEEKDAY runs from 1 (Sunday) to 7.
  r.WEEKDAY = parts.tm_wday + 1;
  r.EPOCH_SECONDS = seconds;
  return r;
}

int32_t ERRNO_TO_CODE(int err, bool reading) {
  switch (err) {
    case 0: return 0;
    case ENOENT: return 2;
    case ENOTDIR: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EISDIR: return 5;
    case EBADF: return 6;
    case ENOMEM: return 8;
    case EBUSY: case ENOTEMPTY: return 16;
    case EXDEV: return 17;
    // Only EIO depends on the direction of the transfer.
    case EIO: return reading ? 100 : 101;
    case ENOSPC: case EFBIG: return 101;
    case EROFS: return 150;
    // Any unlisted errno value is passed through with 1000 added; ERROR_STR shows such codes with
    // their number.
    default: return 1000 + err;
  }
}

int32_t PATH_ERROR_CODE(int err, const std::string& name, bool reading) {
  if (err == ENOENT) {
    size_t slash = name.find_last_of('/');
    // An ENOENT whose parent directory is missing or cannot be searched becomes 3. With "a/b/c"
    // and no "a/b", the result is 3. A name with no slash, or one directly under "/", keeps 2.
    if (slash != std::string::npos && slash > 0 && !DIREXISTS(name.substr(0, slash))) return 3;
  }
  return ERRNO_TO_CODE(err, reading);
}

std::string ERROR_STR(int32_t code) {
  switch (code) {
    case 2: return "File was not found";
    case 3: return "Path was not found";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 6: case 12: return "Invalid file reference";
    case 8: return "Not enough memory";
    case 10: return "Invalid environment";
    case 15: return "Invalid drive letter";
    case 16: return "Can't remove current directory";
    case 17: return "Can't rename files across drives";
    case 100: return "Disk read error";
    case 101: return "Disk write error";
    case 102: return "File not assigned";
    case 103: return "File is not open";
    case 104: return "File not open for reading";
    case 105: return "File not open for writing";
    case 106: return "reading a bad number";
    case 150: return "Disk is write-protected";
    case 151: return "Unknown device";
    case 152: return "Disk drive is not ready";
    case 154: case 155: case 156: case 158:
      return "Disk sector, seek or crc error (" + std::to_string(code) + ")";
    case 157: return "Unknown media";
    case 159: return "The printer is out of paper";
    case 160: return "Error trying to write to the output device";
    case 161: return "Error trying to read an input device";
    case 162: return "A hardware failure occured";
    default: return "An error has occurred (" + std::to_string(code) + ")";
  }
}

bool EXISTS(const std::string& name) {
  struct stat st{};
  // Symbolic links are followed, and anything but a directory counts, devices and FIFOs included.
  return !name.empty() && stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Asked without changing directory, so the current directory stays as it
// is whatever happens: a directory whose search permission is missing cannot
// be changed into.
bool DIREXISTS(const std::string& name) {
  struct stat st{};
  // AT_EACCESS checks search permission with the effective ids, the ones that a later open or
  // chdir uses.
  return !name.empty() && stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         faccessat(AT_FDCWD, name.c_str(), X_OK, AT_EACCESS) == 0;
}

std::string GETDIRTAV() {
  std::vector<char> buf(4096);
  // Each ERANGE doubles the buffer (4096, 8192, …). Any other failure, such as a removed current
  // directory, gives "".
  while (getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return "";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

std::string FEXPANDTAV(const std::string& name) {
  // The expansion is textual and never resolves symbolic links. If GETDIRTAV fails, a relative
  // name resolves against "/".
  std::string path = (!name.empty() && name[0] == '/') ? name : GETDIRTAV() + "/" + name;
  std::vector<std::string> parts;
  size_t i = 0;
  // The bound includes path.size() so that the last part is taken; j + 1 then passes the end and
  // stops the loop. For example, "/a/./b/../c//" gives "/a/c", and ".." at the root stays at "/".
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const auto& p : parts) out += "/" + p;
  return out.empty() ? "/" : out;
}

std::string GETENVTAV(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  // An unset variable and an empty one both give "".
  return v ? v : "";
}

}  // namespace tav
