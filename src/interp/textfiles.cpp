// Text files of the language: the TAV_FILE protocol, checked writing, the
// reader's characters and tokens, and the output file.
#include "interp/textfiles.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/checkpoint.h"
#include "base/fatal.h"
#include "base/limits.h"
#include "base/settings.h"
#include "lang/symbols/symtab.h"
#include "platform/files.h"
#include "platform/os.h"

namespace tav {

TAV_FILE STANDARD_INPUT{stdin, FM_READ, true, 0, {}};
TAV_FILE STANDARD_OUTPUT{stdout, FM_WRITE, true, 0, {}};

namespace {

// Every stream opened for writing and not yet closed, whether or not a
// record still holds it (a routine's local FILE variable goes with its
// activation), so that the end of the run can check that all output arrived.
std::vector<std::FILE*> WRITING_STREAMS;

bool IS_OPEN(const TAV_FILE* file) { return file->FP != nullptr && file->MODE != FM_CLOSED; }

void SET_NAME(TAV_FILE* file, std::string_view name) {
  size_t n = name.size() < MAX_STRING_LEN ? name.size() : MAX_STRING_LEN;
  if (n > 0) std::memcpy(file->NAME, name.data(), n);
  file->NAME[n] = '\0';
  file->NAMELEN = static_cast<int32_t>(n);
}

std::string_view NAME_OF(const TAV_FILE* file) {
  return std::string_view(file->NAME, static_cast<size_t>(file->NAMELEN));
}

// Every way out of the process writes out what the program's files and the
// output file still hold, HALT and fatal errors included.
void FLUSH_EVERY_FILE() { std::fflush(nullptr); }

void REGISTER_FLUSH_AT_EXIT() {
  static const bool registered = (REGISTER_EXIT_HOOK(FLUSH_EVERY_FILE), true);
  (void)registered;
}

// Releases the record's stream.  tav never closes the process's own
// standard streams: a console record is only flushed and let go.
int32_t CLOSE_CODE(TAV_FILE* file) {
  if (!IS_OPEN(file)) return CODE_NOT_OPEN;
  bool reading = file->MODE == FM_READ;
  int result = 0;
  if (!file->CONSOLE) {
    std::erase(WRITING_STREAMS, file->FP);
    result = std::fclose(file->FP);
  } else if (!reading) {
    result = std::fflush(file->FP);
  }
  int err = errno;
  file->FP = nullptr;
  file->MODE = FM_CLOSED;
  file->CONSOLE = false;
  return result == 0 ? 0 : ERRNO_TO_CODE(err, reading);
}

// A file open for reading has nothing to write out.
int32_t FLUSH_CODE(TAV_FILE* file) {
  if (!IS_OPEN(file)) return CODE_NOT_OPEN;
  if (file->MODE != FM_WRITE || std::fflush(file->FP) == 0) return 0;
  return ERRNO_TO_CODE(errno, false);
}

// Binds the record to the name and opens it; how is the C library's mode,
// with "e" so that programs tav starts never inherit the descriptor.  A null
// how creates a derived file for writing (CREATE_DERIVED_FILE).
int32_t OPEN_CODE(TAV_FILE* file, std::string_view name, FILE_MODE mode, const char* how) {
  // Opening a record that is open binds it anew: what it held is closed.
  int32_t code = IS_OPEN(file) ? CLOSE_CODE(file) : 0;
  SET_NAME(file, name);
  if (code != 0) return code;
  if (name.empty()) {
    file->FP = mode == FM_READ ? stdin : stdout;
    file->MODE = mode;
    file->CONSOLE = true;
    return 0;
  }
  std::string path(NAME_OF(file));
  std::FILE* fp = how != nullptr ? std::fopen(path.c_str(), how) : CREATE_DERIVED_FILE(path);
  if (fp == nullptr) return PATH_ERROR_CODE(errno, path, mode == FM_READ);
  // A directory opens for reading on this platform but cannot be read.
  struct stat st {};
  if (mode == FM_READ && fstat(fileno(fp), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(fp);
    return ERRNO_TO_CODE(EISDIR, true);
  }
  file->FP = fp;
  file->MODE = mode;
  file->CONSOLE = false;
  if (mode == FM_WRITE) WRITING_STREAMS.push_back(fp);
  REGISTER_FLUSH_AT_EXIT();
  return 0;
}

// The words of the fatal error of each operation.
const char* OPERATION_WORDS(IPR_TYPE operation) {
  switch (operation) {
    case IPR_CLOSE: return "closing FILE";
    case IPR_FLUSH_: return "flushing FILE";
    case IPR_OPENAPPND: return "opening for appending FILE";
    case IPR_OPENREAD: return "opening for reading FILE";
    case IPR_OPENWRITE: return "opening for writing FILE";
    default: return "";
  }
}

void CHECK_WRITING(int32_t code) { IOERRCHECK(code, "writing to a file", ""); }

// The next character without taking it; a line end shows as '\n'.
int PEEK_CHAR(TAV_FILE* file) {
  if (!IS_OPEN(file) || file->MODE != FM_READ) return EOF;
  int c = std::getc(file->FP);
  if (c == EOF) {
    STOP_IF_SIGNALLED();  // the read was broken by a stop signal
    return EOF;
  }
  std::ungetc(c, file->FP);
  return c == '\r' ? '\n' : c;
}

bool IS_DELIMITER(int c, std::string_view delimiters) {
  return delimiters.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

int32_t FILE_STUFF(TAV_FILE* file, std::string_view name, IPR_TYPE operation, bool check) {
  int32_t code = 0;
  switch (operation) {
    case IPR_CLOSE:
      code = CLOSE_CODE(file);
      name = NAME_OF(file);
      break;
    case IPR_FLUSH_:
      code = FLUSH_CODE(file);
      name = NAME_OF(file);
      break;
    case IPR_OPENAPPND: code = OPEN_CODE(file, name, FM_WRITE, "ae"); break;
    case IPR_OPENREAD: code = OPEN_CODE(file, name, FM_READ, "re"); break;
    case IPR_OPENWRITE: code = OPEN_CODE(file, name, FM_WRITE, "we"); break;
    default: return 0;
  }
  if (check) IOERRCHECK(code, OPERATION_WORDS(operation), std::string(name));
  return code;
}

void OPEN_DERIVED_FILE(TAV_FILE* file, std::string_view name) {
  int32_t code = OPEN_CODE(file, name, FM_WRITE, nullptr);
  if (code == ERRNO_TO_CODE(ELOOP, false)) FATALERROR(E_RUN, LINK_REFUSED_MESSAGE(std::string(name)));
  IOERRCHECK(code, OPERATION_WORDS(IPR_OPENWRITE), std::string(name));
}

void WRITE_FILE(TAV_FILE* file, std::string_view text) {
  if (!IS_OPEN(file)) return CHECK_WRITING(CODE_NOT_OPEN);
  if (file->MODE != FM_WRITE) return CHECK_WRITING(CODE_NOT_OPEN_FOR_WRITING);
  if (text.empty()) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file->FP) != text.size())
    CHECK_WRITING(ERRNO_TO_CODE(errno != 0 ? errno : EIO, false));
}

void WRITELN_FILE(TAV_FILE* file, std::string_view text) {
  WRITE_FILE(file, text);
  WRITE_FILE(file, "\n");
}

void FLUSH_FILE(TAV_FILE* file) {
  if (!IS_OPEN(file)) return CHECK_WRITING(CODE_NOT_OPEN);
  CHECK_WRITING(FLUSH_CODE(file));
}

void DO_OPEN_OUTFILE(std::string_view name, bool initial) {
  SET_INTERNAL_S("OUTFILENAME", name);
  if (initial) {
    if (IS_OPEN(&FOUTFILE) && FOUTFILE.MODE == FM_WRITE && NAME_OF(&FOUTFILE) == name) return;
    if (IS_OPEN(&FOUTFILE)) FILE_STUFF(&FOUTFILE, "", IPR_CLOSE, false);
  } else {
    if (VERBOSE)
      std::printf("Opening OUTFILE %.*s for writing\n", static_cast<int>(name.size()), name.data());
    // An output file the program has closed itself is complete already.
    if (IS_OPEN(&FOUTFILE)) FILE_STUFF(&FOUTFILE, "", IPR_CLOSE, true);
  }
  FILE_STUFF(&FOUTFILE, name, IPR_OPENWRITE, true);
}

void ADOPT_OUTFILE(std::FILE* stream, std::string_view name) {
  if (IS_OPEN(&FOUTFILE) && !FOUTFILE.CONSOLE) {
    std::erase(WRITING_STREAMS, FOUTFILE.FP);
    std::fclose(FOUTFILE.FP);
  }
  FOUTFILE.FP = stream;
  FOUTFILE.MODE = FM_WRITE;
  FOUTFILE.CONSOLE = false;
  SET_NAME(&FOUTFILE, name);
  WRITING_STREAMS.push_back(stream);
  SET_INTERNAL_S("OUTFILENAME", name);
}

bool OUTFILE_IS_NAMED_FILE() {
  return IS_OPEN(&FOUTFILE) && FOUTFILE.MODE == FM_WRITE && !FOUTFILE.CONSOLE;
}

bool COPY_FILE_INTO(const std::string& name, TAV_FILE* file) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> from(std::fopen(name.c_str(), "rbe"),
                                                        std::fclose);
  if (from == nullptr) return false;
  char buffer[8192];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, from.get())) > 0)
    WRITE_FILE(file, std::string_view(buffer, n));
  return true;
}

void CLOSE_SYSTEM_FILES() {
  for (std::FILE* stream : WRITING_STREAMS)
    if (std::fflush(stream) != 0) CHECK_WRITING(ERRNO_TO_CODE(errno, false));
  if (std::fflush(stdout) != 0) CHECK_WRITING(ERRNO_TO_CODE(errno, false));
  FILE_STUFF(&FOUTPUT, "", IPR_CLOSE, false);
  FILE_STUFF(&FOUTFILE, "", IPR_CLOSE, false);
  if (FIND_SYM_P("PLOTFILENAME") != nullptr) FILE_STUFF(&FPLOT, "", IPR_CLOSE, false);
  FILE_STUFF(&FPLOTDATA, "", IPR_CLOSE, false);
}

// ---- Reading ----

bool AT_END_OF_FILE(const TAV_FILE* file) {
  if (!IS_OPEN(file) || file->MODE != FM_READ) return true;
  if (!EOFTAV(file->FP)) return false;
  STOP_IF_SIGNALLED();  // not the end: a stop signal broke the read
  return true;
}

void TESTREADEOF(const TAV_FILE* file) {
  if (AT_END_OF_FILE(file)) FATALERROR(E_DAT, "Unexpected end of file in READ/READLN statement");
}

int READ_CHAR(TAV_FILE* file) {
  int c = std::getc(file->FP);
  if (c == EOF) STOP_IF_SIGNALLED();
  if (c != '\r') return c;
  int next = std::getc(file->FP);
  if (next != '\n' && next != EOF) std::ungetc(next, file->FP);
  return '\n';
}

std::string GET_READ_TOKEN(TAV_FILE* file, std::string_view delimiters) {
  // A line end separates values whatever READDELIMITERS holds, so that no
  // line-end character ever becomes part of a value.
  int c;
  do {
    TESTREADEOF(file);
    c = READ_CHAR(file);
  } while (c == '\n' || IS_DELIMITER(c, delimiters));
  std::string token(1, static_cast<char>(c));
  for (;;) {
    int next = PEEK_CHAR(file);
    if (next == EOF || next == '\n') break;
    c = READ_CHAR(file);
    if (IS_DELIMITER(c, delimiters)) break;
    if (token.size() < MAX_STRING_LEN) token += static_cast<char>(c);
  }
  return token;
}

void SKIP_LINE(TAV_FILE* file) {
  if (!IS_OPEN(file) || file->MODE != FM_READ) return;
  int c;
  do c = READ_CHAR(file);
  while (c != '\n' && c != EOF);
}

}  // namespace tav
