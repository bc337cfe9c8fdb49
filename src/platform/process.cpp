// Processes on Linux: see process.h.
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "platform/keyboard.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "platform/signals.h"

extern char** environ;

namespace tav {

bool DEBUG_EXEC = false;

bool IS_FORKED_CHILD = false;

namespace {

// The children of the parallel constructs, shared by the first process that
// needs them and every process forked after that: how many slots are held,
// and who holds each (0 free, RESERVED between taking and forking, else
// the child's process identifier), so that the slot of a child whose
// parent died before reaping it is found again.
constexpr int32_t RESERVED = -1;
struct CHILD_SLOTS {
  std::atomic<int32_t> HELD;
  std::atomic<int32_t> HOLDER[MOST_CHILD_SLOTS];
};
CHILD_SLOTS* child_slots = nullptr;

CHILD_SLOTS* SHARED_SLOTS() {
  static_assert(std::atomic<int32_t>::is_always_lock_free,
                "the slots are shared between processes, which only lock-free words allow");
  if (child_slots != nullptr) return child_slots;
  void* memory = mmap(nullptr, sizeof(CHILD_SLOTS), PROT_READ | PROT_WRITE,
                      MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  child_slots = new (memory) CHILD_SLOTS{};
  return child_slots;
}

// Frees the slots of holders that no longer exist: a child is reaped by its
// parent, which gives its slot back, unless the parent ended first.
void TAKE_BACK_ABANDONED(CHILD_SLOTS& slots) {
  for (std::atomic<int32_t>& holder : slots.HOLDER) {
    int32_t pid = holder.load();
    if (pid <= 0 || kill(pid, 0) == 0 || errno != ESRCH) continue;
    if (holder.compare_exchange_strong(pid, 0)) slots.HELD.fetch_sub(1);
  }
}
// SIGXFSZ had its default action when tav started.
bool FILE_SIZE_SIGNAL_WAS_DEFAULT = false;

int32_t START_ERROR_CODE(int err) {
  switch (err) {
    case ENOENT: case ENOTDIR: return RUN_NOT_FOUND;
    case EACCES: case EPERM: return RUN_ACCESS_DENIED;
    case ENOMEM: case E2BIG: return RUN_NO_MEMORY;
    case ENOEXEC: return RUN_BAD_FORMAT;
    default: return RUN_GENERAL_FAILURE;
  }
}

bool EXECUTABLE(const std::string& path) {
  return faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

// While a started program runs, the keyboard's interrupt and quit belong to
// it alone (tav waits and goes on), as with any program run from a shell.
struct IGNORED_INTERRUPTS {
  struct sigaction old_int{}, old_quit{};
  IGNORED_INTERRUPTS() {
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGQUIT, &ignore, &old_quit);
  }
  ~IGNORED_INTERRUPTS() {
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
  }
};

// Starts path with argv (argv[0] included) on the inherited standard streams
// and waits for it to end; its wait status goes to wait_status when given.
int32_t START_AND_WAIT(const std::string& path, const std::vector<std::string>& args,
                       int32_t* wait_status = nullptr) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, empty;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  if (FILE_SIZE_SIGNAL_WAS_DEFAULT) sigaddset(&defaults, SIGXFSZ);
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &empty);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  int err;
  {
    IGNORED_INTERRUPTS quiet;
    KBCATCH_SUSPEND();
    std::fflush(nullptr);
    pid_t pid;
    err = posix_spawn(&pid, path.c_str(), nullptr, &attr, argv.data(), environ);
    if (err == 0) {
      int status = 0;
      // A stop signal is passed on once (the program may not have had it:
      // kill sends to tav alone) and the program's end awaited; the run then
      // stops at its next statement.
      bool passed_on = false;
      for (;;) {
        if (STOP_SIGNAL_PENDING() && !passed_on) {
          kill(pid, STOP_SIGNAL());
          passed_on = true;
        }
        status = 0;
        if (waitpid(pid, &status, 0) >= 0 || errno != EINTR) break;
      }
      if (wait_status != nullptr) *wait_status = status;
    }
    KBCATCH_RESUME();
  }
  posix_spawnattr_destroy(&attr);
  return err == 0 ? RUN_STARTED : START_ERROR_CODE(err);
}

void PAUSE(int32_t ms) {
  if (ms > 0) SLEEP_UNLESS_STOPPED(ms);
}

}  // namespace

void IGNORE_FILE_SIZE_SIGNAL() {
  struct sigaction ignore{}, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  if (sigaction(SIGXFSZ, &ignore, &old) == 0 && old.sa_handler == SIG_DFL)
    FILE_SIZE_SIGNAL_WAS_DEFAULT = true;
}

int32_t TAV_FORK() {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    IS_FORKED_CHILD = true;
    KBCATCH_FORGET();
  }
  return static_cast<int32_t>(pid);
}

int32_t TAV_WAITPID(int32_t pid, int32_t* status, int32_t options) {
  int raw = 0;
  pid_t r = -1;
  while (!STOP_SIGNAL_PENDING()) {
    r = waitpid(static_cast<pid_t>(pid), &raw, options);
    if (r >= 0 || errno != EINTR) break;
  }
  if (r > 0 && status != nullptr) *status = raw;
  return r < 0 ? -1 : static_cast<int32_t>(r);
}

void REAP_PASSING_STOP(int32_t pid, int32_t* status) {
  if (STOP_SIGNAL_PENDING()) kill(static_cast<pid_t>(pid), STOP_SIGNAL());
  int raw = 0;
  pid_t r = -1;
  do {
    r = waitpid(static_cast<pid_t>(pid), &raw, 0);
  } while (r < 0 && errno == EINTR);
  if (r > 0 && status != nullptr) *status = raw;
}

std::string WAIT_STATUS_FAILURE(int32_t status) {
  if (WIFEXITED(status))
    return WEXITSTATUS(status) == 0 ? "" : "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status))
    return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  return "wait status " + std::to_string(status);
}

bool TAV_ASSIGNPIPE(std::FILE*& reading, std::FILE*& writing) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  reading = fdopen(fds[0], "r");
  writing = reading != nullptr ? fdopen(fds[1], "w") : nullptr;
  if (writing == nullptr) {
    int err = errno;
    if (reading != nullptr)
      std::fclose(reading);
    else
      close(fds[0]);
    close(fds[1]);
    reading = nullptr;
    errno = err;
    return false;
  }
  std::setvbuf(reading, nullptr, _IONBF, 0);
  std::setvbuf(writing, nullptr, _IOLBF, 0);
  return true;
}

std::string TAKE_PIPE_CONTENTS(std::FILE* reading) {
  int fd = fileno(reading);
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::string contents;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) contents.append(buffer, static_cast<size_t>(n));
  return contents;
}

int32_t GETMAXCHILDREN() { return PLATFORM().MAX_CHILDREN; }

int32_t TAV_GETPID() { return static_cast<int32_t>(getpid()); }

int32_t TAV_GETPPID() { return static_cast<int32_t>(getppid()); }

std::string TAV_GETUNIXERRORSTR() { return std::strerror(errno); }

void TAV_MILLIPAUSE(int32_t ms) { PAUSE(ms); }

void TAV_SLEEP(int32_t ms) { PAUSE(ms); }

static_assert(TAV_WNOHANG == WNOHANG);

bool CHILD_COUNT_READY() { return SHARED_SLOTS() != nullptr; }

int32_t TAKE_CHILD_SLOT(int32_t limit) {
  CHILD_SLOTS* slots = SHARED_SLOTS();
  if (slots == nullptr) return -1;
  limit = std::min(limit, MOST_CHILD_SLOTS);
  int32_t held = slots->HELD.load();
  if (held >= limit) {
    TAKE_BACK_ABANDONED(*slots);
    held = slots->HELD.load();
  }
  do {
    if (held >= limit) return -1;
  } while (!slots->HELD.compare_exchange_weak(held, held + 1));
  // Fewer than MOST_CHILD_SLOTS are held by others, so a free one turns up.
  for (;;) {
    for (int32_t k = 0; k < MOST_CHILD_SLOTS; ++k) {
      int32_t free = 0;
      if (slots->HOLDER[k].compare_exchange_strong(free, RESERVED)) return k;
    }
  }
}

void NAME_SLOT_HOLDER(int32_t slot, int32_t pid) {
  if (CHILD_SLOTS* slots = SHARED_SLOTS()) slots->HOLDER[slot].store(pid);
}

void GIVE_BACK_CHILD_SLOT(int32_t slot) {
  CHILD_SLOTS* slots = SHARED_SLOTS();
  if (slots == nullptr || slot < 0) return;
  int32_t holder = slots->HOLDER[slot].load();
  if (holder != 0 && slots->HOLDER[slot].compare_exchange_strong(holder, 0))
    slots->HELD.fetch_sub(1);
}

int32_t CHILDREN_COUNTED() {
  CHILD_SLOTS* slots = SHARED_SLOTS();
  return slots != nullptr ? slots->HELD.load() : 0;
}

int32_t WATCH_CHILD(int32_t pid) {
  long fd = syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0);
  return fd < 0 ? -1 : static_cast<int32_t>(fd);
}

void CLOSE_DESCRIPTOR(int32_t fd) {
  if (fd >= 0) close(fd);
}

void WAIT_FOR_WATCHED(const std::vector<int32_t>& watches, int32_t ms) {
  std::vector<pollfd> fds;
  for (int32_t fd : watches)
    if (fd >= 0) fds.push_back(pollfd{fd, POLLIN, 0});
  if (fds.empty()) return PAUSE(ms);
  // An interruption only ends the pause early; the caller asks again.
  poll(fds.data(), fds.size(), ms);
}

std::string MAKE_PRIVATE_DIR() {
  std::string base = GETENVTAV("TMPDIR");
  if (base.empty() || base[0] != '/') base = "/tmp";
  std::string pattern = JOIN_PATH(base, "tav-XXXXXX");
  if (mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}

int32_t CREATE_EXCLUSIVE(const std::string& name) {
  return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool REDIRECT_STANDARD_OUTPUT(int32_t fd) {
  std::fflush(stdout);
  return dup2(fd, STDOUT_FILENO) >= 0;
}

std::vector<std::string> SPLIT_PARAMETERS(const std::string& params) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  bool quoted = false;
  for (char c : params) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

std::string FIND_PROGRAM(const std::string& command) {
  if (command.empty()) return "";
  if (command.find('/') != std::string::npos) return EXISTS(command) ? command : "";
  std::string fallback;
  for (const std::string& dir : SPLIT_PATH_LIST(GETENVTAV("PATH"))) {
    // A relative entry would make the current directory decide what runs.
    if (dir[0] != '/') continue;
    std::string candidate = JOIN_PATH(dir, command);
    if (!EXISTS(candidate)) continue;
    if (EXECUTABLE(candidate)) return candidate;
    if (fallback.empty()) fallback = candidate;
  }
  return fallback;
}

int32_t RUN_PROGRAM(const std::string& command, const std::vector<std::string>& args,
                    int32_t* wait_status) {
  std::string program = FIND_PROGRAM(command);
  if (program.empty()) return RUN_NOT_FOUND;
  std::vector<std::string> argv{command};
  argv.insert(argv.end(), args.begin(), args.end());
  return START_AND_WAIT(program, argv, wait_status);
}

int32_t DOCOMMAND(const std::string& command, const std::string& params) {
  if (command.empty()) {
    std::string shell = FIND_PROGRAM(GETENVTAV("SHELL"));
    if (shell.empty()) shell = "/bin/sh";
    START_AND_WAIT(shell, {shell});
    return RUN_STARTED;
  }
  std::string program = FIND_PROGRAM(command);
  if (program.empty()) return RUN_NOT_FOUND;
  if (DEBUG_EXEC)
    std::printf("Executing command >%s< with params >%s<\n", program.c_str(), params.c_str());
  std::vector<std::string> argv{command};
  for (std::string& word : SPLIT_PARAMETERS(params)) argv.push_back(std::move(word));
  return START_AND_WAIT(program, argv);
}

}  // namespace tav
