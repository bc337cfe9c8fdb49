// The terminal as an output device on Linux (see terminal.h).
#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>
#include <cerrno>
#include <ctime>

namespace tav {

bool IS_TERMINAL(int fd) { return isatty(fd) == 1; }

// TIOCGWINSZ asks the terminal driver for its window size; on a descriptor that is no terminal the
// ioctl fails and the width is reported as 0.
int TERMINAL_COLUMNS(int fd) {
  struct winsize size {};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

double MONOTONIC_SECONDS() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Loops because write may take only part of the text; EINTR is retried, while any other failure or
// a zero count gives up and leaves the rest unwritten.
void WRITE_STANDARD_ERROR(const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(STDERR_FILENO, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

}  // namespace tav
