// The data file at the character level: buffered reading with every kind of
// line end, and field splitting.
#include "interp/datafile.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstring>

#include "base/fatal.h"
#include "platform/os.h"

namespace tav {

namespace {

// Bytes read from the file at a time.
constexpr size_t SOURCE_CHUNK = 1 << 16;

}  // namespace

void OPEN_DATA_SOURCE(DATA_SOURCE& src, const std::string& name) {
  // Closing first lets one record be reopened; CLOSE_DATA_SOURCE also resets POS and LEN, and the
  // next three lines restart the line count and the field gap.
  CLOSE_DATA_SOURCE(src);
  src.LINES_TAKEN = 0;
  src.AFTER_LINE_END = false;
  src.GAP = GAP_LINE_START;
  src.NAME = name;
  std::FILE* fp = std::fopen(name.c_str(), "re");
  // The code is 0 when the open succeeded, so IOERRCHECK below sees a failure only from fopen or
  // the directory test.
  int32_t code = fp == nullptr ? PATH_ERROR_CODE(errno, name, true) : 0;
  // A directory opens for reading here but cannot be read.
  struct stat st {};
  if (fp != nullptr && fstat(fileno(fp), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(fp);
    fp = nullptr;
    code = ERRNO_TO_CODE(EISDIR, true);
  }
  IOERRCHECK(code, "opening for reading FILE", name);
  src.FP = fp;
  src.BUF.resize(SOURCE_CHUNK);
}

void CLOSE_DATA_SOURCE(DATA_SOURCE& src) {
  if (src.FP != nullptr) std::fclose(src.FP);
  src.FP = nullptr;
  src.POS = src.LEN = 0;
}

bool FILL_DATA_SOURCE(DATA_SOURCE& src) {
  if (src.FP == nullptr) return false;
  // The unread tail moves to the front and the read fills the space after it: with POS 65000 and
  // LEN 65536, 536 bytes move and up to 65000 are read.
  size_t kept = src.LEN - src.POS;
  if (kept > 0 && src.POS > 0) std::memmove(src.BUF.data(), src.BUF.data() + src.POS, kept);
  src.POS = 0;
  src.LEN = kept;
  // errno is cleared so a read error that sets none is reported as EIO.
  errno = 0;
  size_t got = std::fread(src.BUF.data() + kept, 1, src.BUF.size() - kept, src.FP);
  // A short read at the end of the file is not an error; only ferror raises one.
  if (got == 0 && std::ferror(src.FP))
    IOERRCHECK(ERRNO_TO_CODE(errno != 0 ? errno : EIO, true), "reading FILE", src.NAME);
  src.LEN += got;
  return src.LEN > src.POS;
}

void SKIP_DATA_LINE(DATA_SOURCE& src) {
  src.GAP = GAP_LINE_START;
  for (int c; (c = PEEK_DATA(src)) != END_OF_DATA;) {
    TAKE_DATA(src);
    if (c == '\n') return;
  }
}

int32_t DATA_LINE_NUMBER(const DATA_SOURCE& src) {
  // The open line after the last line end counts only while more can come: "1\n2\n" read to the
  // end gives 2 + 0, "1\n2" gives 1 + 1.
  bool ended = src.POS == src.LEN && (src.FP == nullptr || std::feof(src.FP));
  return src.LINES_TAKEN + (ended && src.AFTER_LINE_END ? 0 : 1);
}

std::string AT_DATA_LINE(const DATA_SOURCE& src, int32_t line) {
  return ", at line " + std::to_string(line) + " of " + src.NAME;
}

DELIMITER_SET MAKE_DELIMITER_SET(std::string_view delimiters) {
  DELIMITER_SET set{};
  for (char c : delimiters) set[static_cast<unsigned char>(c)] = true;
  // Line ends are never delimiters, even when named, so they always end a line.
  set['\n'] = set['\r'] = false;
  return set;
}

void TESTEOF(DATA_SOURCE& src, const FIELD_POSITION& at) {
  if (!AT_END_OF_DATA(src)) return;
  FATALERROR(E_DAT, "Unexpected end of file " + src.NAME + " reading observation " +
                        std::to_string(at.OBS) + ", line " + std::to_string(at.LINENO) + " of " +
                        std::to_string(at.LINESPEROBS) + ", field " + std::to_string(at.FIELD) +
                        " of " + std::to_string(at.FIELDCOUNT) +
                        AT_DATA_LINE(src, DATA_LINE_NUMBER(src)));
}

bool GET_DATA_TOKEN(DATA_SOURCE& src, const DELIMITER_SET& delimit, const FIELD_POSITION& at,
                    FIELD_TEXT* text) {
  if (text != nullptr) {
    text->LEN = 0;
    text->FILE_LINE = DATA_LINE_NUMBER(src);
  }
  int c;
  for (;;) {
    c = PEEK_DATA(src);
    // A delimiter that ends the line leaves one more field there, empty.
    if ((c == '\n' || c == END_OF_DATA) && src.GAP == GAP_CLOSED) {
      src.GAP = GAP_OPEN;
      return true;
    }
    TESTEOF(src, at);
    if (c == '\n') return false;
    if (!delimit[static_cast<size_t>(c)]) break;
    TAKE_DATA(src);
    // Blanks only pad and leave the gap as it was.
    if (c == ' ') continue;
    // A closing delimiter where the field should start closes it empty.
    if (src.GAP != GAP_OPEN) {
      src.GAP = GAP_CLOSED;
      return true;
    }
    // The first non-blank delimiter after a field closes that field, and the search goes on for
    // the next field's text.
    src.GAP = GAP_CLOSED;
  }
  src.GAP = GAP_OPEN;
  for (;;) {
    TAKE_DATA(src);
    if (text != nullptr && text->LEN < MAX_STRING_LEN) text->S[text->LEN++] = static_cast<char>(c);
    c = PEEK_DATA(src);
    if (c == '\n' || c == END_OF_DATA) return false;
    if (delimit[static_cast<size_t>(c)]) {
      TAKE_DATA(src);
      // A blank after the text leaves the gap open, so in "1 , 2" the comma closes field 1 instead
      // of making an empty field.
      if (c != ' ') src.GAP = GAP_CLOSED;
      return false;
    }
  }
}

}  // namespace tav
