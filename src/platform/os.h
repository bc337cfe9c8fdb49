// Operating-system services: platform identity, the clock, error texts,
// file and directory queries, the environment.  The lowest layer: it never
// stops the run; failures are return values.  Its other modules: paths
// (pure name operations), files (attributes, times, directory search),
// process (programs, fork, pipes), env (environment, date and time) and
// keyboard (the console).
// State: OSSEP, PARALLEL_OS and the platform identity, set by INIT_HARDWARE.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Start-up facts about the platform, read once by INIT_HARDWARE.
struct PLATFORM_IDENTITY {
  std::string OS;        // "Linux"
  double OSVERSION;      // kernel major + minor/100
  std::string COMPILER;  // e.g. "GCC 12"
  int32_t MAX_CHILDREN;  // processors online
  std::string GNUPLOTNAME;  // full path of "gnuplot" on PATH, empty when not found
  bool TEST_PLATFORM;    // the fixed test identity is in use
};

extern char OSSEP;         // the directory separator, '/'
extern bool PARALLEL_OS;   // child processes can be forked: TRUE once INIT_HARDWARE ran

// Reads the platform identity and the test seams (the frozen clock below,
// TAV_TEST_PLATFORM's fixed identity, TAV_TEST_KEYS' scripted key presses)
// and sets PARALLEL_OS.
void INIT_HARDWARE();
void DEINIT_HARDWARE();
const PLATFORM_IDENTITY& PLATFORM();

// One reading of the local clock gives date and time together.  With
// SOURCE_DATE_EPOCH set, the clock is frozen at that instant (read as UTC);
// the test-only TAV_TEST_CLOCK_STEP (seconds) then advances it by a fixed
// step per reading.
struct CLOCK_READING {
  int32_t YEAR, MONTH, DAY;              // MONTH 1..12
  int32_t HOUR, MINUTE, SECOND, HUNDREDTHS;
  int32_t WEEKDAY;                       // 1 = Sunday .. 7 = Saturday
  double EPOCH_SECONDS;                  // seconds since 1 January 1970, local time
};
CLOCK_READING READ_CLOCK();

// Reference error code of an errno value (2 file not found, 5 access denied,
// ...); reading tells EIO apart as a read (100) or write (101) failure.
int32_t ERRNO_TO_CODE(int err, bool reading);
// The same for a failed operation on the named file, where a missing file
// whose directory is missing too gives 3 ("Path was not found").
int32_t PATH_ERROR_CODE(int err, const std::string& name, bool reading);
// Text of a reference error code.
std::string ERROR_STR(int32_t code);

bool EXISTS(const std::string& name);     // exists and is not a directory
bool DIREXISTS(const std::string& name);  // a directory the process may change into
std::string FEXPANDTAV(const std::string& name);  // absolute, '.' and '..' resolved lexically
std::string GETDIRTAV();
std::string GETENVTAV(const std::string& name);

}  // namespace tav
