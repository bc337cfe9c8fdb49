// The console keyboard on Linux: see keyboard.h.  The signal handlers and
// RESTORE_TERMINAL_AT_ONCE touch only the terminal descriptor, the two saved
// states and the applied flag, with async-signal-safe calls.
#include "platform/keyboard.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/process.h"
#include "platform/process_end.h"
#include "platform/signals.h"

namespace tav {

bool USERDEBUG = false;
bool BATCHMODE = false;

namespace {

volatile sig_atomic_t tty_fd = -1;  // /dev/tty while keys are caught, else -1
termios saved_state{};               // the terminal as it was found
termios catching_state{};            // non-canonical, no echo
volatile sig_atomic_t applied = 0;   // catching_state is on the terminal
bool suspended = false;              // another program or a line read has the terminal
bool exit_hooks_registered = false;

// The signals that end at once or stop the process while keys are caught,
// with the actions they had before.  (SIGINT, SIGTERM and SIGHUP stop the run
// in order: see platform/signals.)
struct HANDLED_SIGNAL {
  int SIG;
  struct sigaction OLD;
  bool INSTALLED;
};
HANDLED_SIGNAL handled[] = {{SIGQUIT, {}, false}, {SIGTSTP, {}, false}};

// The scripted keys of the test seam.
bool scripted = false;
std::string script;
size_t script_next = 0;

// The last TAVGETCHAR found that no key could come.
bool keys_ended = false;

// The terminal is read for waiting keys at most this often: a check point
// then costs a clock reading, however many a computation passes.
constexpr long POLL_INTERVAL_NANOSECONDS = 20000000L;
timespec last_poll{};

// The last line read ended with CR: a LF right after it belongs to that end.
bool line_ended_by_cr = false;

// Setting the terminal from the background would stop the process with
// SIGTTOU; with SIGTTOU blocked the setting is simply made.
void SET_TERMINAL(const termios& state) {
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &block, &old);
  tcsetattr(tty_fd, TCSANOW, &state);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

bool IN_FOREGROUND() { return tcgetpgrp(tty_fd) == getpgrp(); }

void RESTORE_TERMINAL() {
  if (!applied) return;
  SET_TERMINAL(saved_state);
  applied = 0;
}

// Keys typed while they were caught belong to the run: none is left in the
// terminal's queue for the shell or the next reader.  Only in the
// foreground, where the queue is the process's own.
void DISCARD_WAITING_KEYS() {
  if (tty_fd < 0 || !IN_FOREGROUND()) return;
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &block, &old);
  tcflush(tty_fd, TCIFLUSH);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

// Only in the foreground: a process sent to the background by the shell
// takes the terminal again when it is brought back (the next poll).
void APPLY_CATCHING() {
  if (applied || suspended || tty_fd < 0 || !IN_FOREGROUND()) return;
  SET_TERMINAL(catching_state);
  applied = 1;
}

void ON_SIGNAL(int sig);

void INSTALL(HANDLED_SIGNAL& h) {
  struct sigaction action{};
  action.sa_handler = ON_SIGNAL;
  sigemptyset(&action.sa_mask);
  for (const HANDLED_SIGNAL& other : handled) sigaddset(&action.sa_mask, other.SIG);
  action.sa_flags = SA_RESTART;
  sigaction(h.SIG, &action, nullptr);
}

HANDLED_SIGNAL* FIND_HANDLED(int sig) {
  for (HANDLED_SIGNAL& h : handled)
    if (h.SIG == sig) return &h;
  return nullptr;
}

// Stops the process with the terminal as it was found, and catches keys
// again once the process is continued in the foreground.
void STOP_WITH_TERMINAL_RESTORED() {
  struct sigaction dfl{};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(SIGTSTP, &dfl, nullptr);
  raise(SIGTSTP);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);  // the process stops here
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  INSTALL(*FIND_HANDLED(SIGTSTP));
  APPLY_CATCHING();
}

void ON_SIGNAL(int sig) {
  int saved_errno = errno;
  if (sig != SIGTSTP) DISCARD_WAITING_KEYS();
  RESTORE_TERMINAL();
  HANDLED_SIGNAL* h = FIND_HANDLED(sig);
  if (sig == SIGTSTP) {
    STOP_WITH_TERMINAL_RESTORED();
  } else {
    // The signal's own action (normally the end of the process) follows as
    // soon as this handler returns.
    sigaction(sig, &h->OLD, nullptr);
    raise(sig);
  }
  errno = saved_errno;
}

// A signal that was ignored when tav started stays ignored.
void INSTALL_HANDLERS() {
  for (HANDLED_SIGNAL& h : handled) {
    sigaction(h.SIG, nullptr, &h.OLD);
    h.INSTALLED = h.OLD.sa_handler != SIG_IGN;
    if (h.INSTALLED) INSTALL(h);
  }
}

void UNINSTALL_HANDLERS() {
  for (HANDLED_SIGNAL& h : handled) {
    if (h.INSTALLED) sigaction(h.SIG, &h.OLD, nullptr);
    h.INSTALLED = false;
  }
}

// The exit hooks run on TAV_EXIT; the atexit handler covers the return from
// main as well.
void REGISTER_EXIT_HOOKS() {
  if (exit_hooks_registered) return;
  exit_hooks_registered = true;
  REGISTER_EXIT_HOOK(DEINIT_KBCATCH);
  std::atexit(DEINIT_KBCATCH);
}

bool POLL_DUE() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  long long elapsed =
      (now.tv_sec - last_poll.tv_sec) * 1000000000LL + (now.tv_nsec - last_poll.tv_nsec);
  if (elapsed >= 0 && elapsed < POLL_INTERVAL_NANOSECONDS) return false;
  last_poll = now;
  return true;
}

// Reads and discards every waiting key; true when there was one.
bool POLL_TERMINAL() {
  if (tty_fd < 0 || suspended || !POLL_DUE() || !IN_FOREGROUND()) return false;
  APPLY_CATCHING();
  char buffer[64];
  bool any = false;
  while (read(tty_fd, buffer, sizeof buffer) > 0) any = true;
  return any;
}

// One key; false when none can come (no terminal, its end, or a stop
// signal: the run is about to stop).
bool READ_ONE_KEY(char& c) {
  if (tty_fd < 0) return false;
  APPLY_CATCHING();
  for (;;) {
    if (!WAIT_UNTIL_READABLE(tty_fd)) return false;
    ssize_t n = read(tty_fd, &c, 1);
    if (n == 1) return true;
    if (n == 0) return false;
    if (errno != EAGAIN && errno != EINTR) return false;
  }
}

// One line typed at the terminal, which echoes and edits it in its own
// state meanwhile.  The descriptor does not block: each read waits first.
bool READ_TERMINAL_LINE_FROM_TTY(std::string& line, size_t max_length) {
  KBCATCH_SUSPEND();
  bool got_line = false;
  for (;;) {
    if (!WAIT_UNTIL_READABLE(tty_fd)) break;
    char buffer[256];
    ssize_t n = read(tty_fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    got_line = n >= 0;
    if (n <= 0) break;  // the end-of-input key ends the line as typed so far
    size_t end = 0;
    while (end < static_cast<size_t>(n) && buffer[end] != '\n') ++end;
    for (size_t i = 0; i < end && line.size() < max_length; ++i) line += buffer[i];
    if (end < static_cast<size_t>(n)) break;
  }
  KBCATCH_RESUME();
  return got_line;
}

// The scripted keys up to the next line end, which is taken too; the
// terminal would have echoed them, so they are written to standard output.
bool READ_SCRIPTED_LINE(std::string& line, size_t max_length) {
  if (script_next >= script.size()) return false;
  while (script_next < script.size()) {
    char c = script[script_next++];
    if (c == '\n' || c == '\r') break;
    if (line.size() < max_length) line += c;
  }
  std::printf("%s\n", line.c_str());
  return true;
}

// The seam's text with its escapes: "\n" is the Enter key, "\\" a backslash.
std::string UNESCAPE_KEYS(const char* keys) {
  std::string out;
  for (const char* p = keys; *p != '\0'; ++p) {
    if (*p == '\\' && p[1] == 'n') {
      out += '\n';
      ++p;
    } else if (*p == '\\' && p[1] == '\\') {
      out += '\\';
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

void READ_KEY_SEAM() {
  const char* keys = std::getenv("TAV_TEST_KEYS");
  scripted = keys != nullptr;
  script = scripted ? UNESCAPE_KEYS(keys) : "";
  script_next = 0;
  keys_ended = false;
}

void INIT_KBCATCH() {
  if (BATCHMODE || IS_FORKED_CHILD || scripted || tty_fd >= 0) return;
  int fd = open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  termios state{};
  if (tcgetpgrp(fd) != getpgrp() || tcgetattr(fd, &state) != 0) {
    close(fd);
    return;
  }
  saved_state = state;
  catching_state = state;
  catching_state.c_lflag &= ~(ICANON | ECHO);
  catching_state.c_cc[VMIN] = 1;
  catching_state.c_cc[VTIME] = 0;
  tty_fd = fd;
  suspended = false;
  REGISTER_EXIT_HOOKS();
  INSTALL_HANDLERS();
  APPLY_CATCHING();
}

void DEINIT_KBCATCH() {
  if (tty_fd < 0) return;
  DISCARD_WAITING_KEYS();
  RESTORE_TERMINAL();
  UNINSTALL_HANDLERS();
  int fd = tty_fd;
  tty_fd = -1;
  close(fd);
  suspended = false;
}

bool IS_KEYPRESSED() {
  if (BATCHMODE || IS_FORKED_CHILD) return false;
  if (scripted) {
    if (USERDEBUG) return true;
    if (script_next >= script.size()) return false;
    ++script_next;
    return true;
  }
  bool pressed = POLL_TERMINAL();
  return USERDEBUG || pressed;
}

char TAVGETCHAR() {
  std::fflush(stdout);
  keys_ended = false;
  if (scripted) {
    keys_ended = script_next >= script.size();
    return keys_ended ? KEY_END : script[script_next++];
  }
  bool caught_here = tty_fd < 0;
  if (caught_here) INIT_KBCATCH();
  char c = KEY_END;
  keys_ended = !READ_ONE_KEY(c);
  if (caught_here) DEINIT_KBCATCH();
  return keys_ended ? KEY_END : c;
}

bool KEYS_CAUGHT() { return tty_fd >= 0; }

bool NO_MORE_KEYS() { return keys_ended; }

bool READ_TERMINAL_LINE(std::string& line, size_t max_length) {
  line.clear();
  std::fflush(stdout);
  if (scripted) return READ_SCRIPTED_LINE(line, max_length);
  bool caught_here = tty_fd < 0;
  if (caught_here) INIT_KBCATCH();
  bool got_line = tty_fd >= 0 && READ_TERMINAL_LINE_FROM_TTY(line, max_length);
  if (caught_here) DEINIT_KBCATCH();
  return got_line;
}

void RESTORE_TERMINAL_AT_ONCE() {
  DISCARD_WAITING_KEYS();
  RESTORE_TERMINAL();
}

bool READALINE(std::string& line, size_t max_length) {
  line.clear();
  std::fflush(stdout);
  KBCATCH_SUSPEND();
  int c = std::getchar();
  if (line_ended_by_cr && c == '\n') c = std::getchar();
  line_ended_by_cr = false;
  bool got_line = c != EOF;
  while (c != EOF && c != '\n' && c != '\r') {
    if (line.size() < max_length) line += static_cast<char>(c);
    c = std::getchar();
  }
  line_ended_by_cr = c == '\r';
  KBCATCH_RESUME();
  return got_line;
}

void KBCATCH_SUSPEND() {
  suspended = true;
  RESTORE_TERMINAL();
}

void KBCATCH_RESUME() {
  suspended = false;
  APPLY_CATCHING();
}

void KBCATCH_FORGET() {
  if (tty_fd < 0) return;
  UNINSTALL_HANDLERS();
  applied = 0;
  int fd = tty_fd;
  tty_fd = -1;
  close(fd);
  suspended = false;
}

}  // namespace tav
