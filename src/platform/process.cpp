// Processes on Linux: see process.h.
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "platform/keyboard.h"
#include "platform/os.h"
#include "platform/paths.h"

extern char** environ;

namespace tav {

bool DEBUG_EXEC = false;

bool IS_FORKED_CHILD = false;

namespace {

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
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      if (wait_status != nullptr) *wait_status = status;
    }
    KBCATCH_RESUME();
  }
  posix_spawnattr_destroy(&attr);
  return err == 0 ? RUN_STARTED : START_ERROR_CODE(err);
}

void PAUSE(int32_t ms) {
  if (ms <= 0) return;
  timespec left{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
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
  pid_t r;
  while ((r = waitpid(static_cast<pid_t>(pid), &raw, options)) < 0 && errno == EINTR) {
  }
  if (r > 0 && status != nullptr) *status = raw;
  return r < 0 ? -1 : static_cast<int32_t>(r);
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

int32_t GETMAXCHILDREN() { return PLATFORM().MAX_CHILDREN; }

int32_t TAV_GETPID() { return static_cast<int32_t>(getpid()); }

int32_t TAV_GETPPID() { return static_cast<int32_t>(getppid()); }

std::string TAV_GETUNIXERRORSTR() { return std::strerror(errno); }

void TAV_MILLIPAUSE(int32_t ms) { PAUSE(ms); }

void TAV_SLEEP(int32_t ms) { PAUSE(ms); }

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
