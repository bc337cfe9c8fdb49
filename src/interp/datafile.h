// The data file at the character level: a buffered reader that shows every
// line end (LF, CR LF or a lone CR) as one '\n', and the splitting of a line
// into fields at the data delimiters.
// Calls: platform/os (error codes), base/fatal (open and read failures,
// the end-of-file message).
// State: none beyond the open source record the caller holds.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/limits.h"

namespace tav {

// What stands between the last field taken on the current line and the next
// one.  A non-blank delimiter (a comma, a tab, a semicolon) closes a field:
// a second one before any text, or one at the start of a line, closes an
// empty field.  Blanks only pad, so that "1 , 2" is two fields.
enum FIELD_GAP : uint8_t {
  GAP_LINE_START,  // no field taken yet on this line
  GAP_OPEN,        // the last field ended at a blank or at nothing
  GAP_CLOSED,      // a non-blank delimiter after the last field was taken
};

// An open data file read through a large buffer, so that a record costs one
// pass over its characters and no allocation.  The file is closed with the
// record, also when a stop unwinds past it: a harness that drives the library
// goes on after a stop, and a descriptor kept by every failed read would
// leave it none to open files with.
struct DATA_SOURCE {
  DATA_SOURCE() = default;
  DATA_SOURCE(const DATA_SOURCE&) = delete;
  DATA_SOURCE& operator=(const DATA_SOURCE&) = delete;
  ~DATA_SOURCE() {
    if (FP != nullptr) std::fclose(FP);
  }

  std::FILE* FP = nullptr;
  std::string NAME;
  std::vector<char> BUF;
  size_t POS = 0;            // next unread byte of BUF
  size_t LEN = 0;            // bytes of BUF holding data
  int32_t LINES_TAKEN = 0;   // line ends taken so far: the file's own line count
  bool AFTER_LINE_END = false;  // the last character taken ended a line
  FIELD_GAP GAP = GAP_LINE_START;
};

// Opens the file for reading; a failure is the fatal error
// "opening for reading FILE " + name + " : " + the system's text.
void OPEN_DATA_SOURCE(DATA_SOURCE& src, const std::string& name);
void CLOSE_DATA_SOURCE(DATA_SOURCE& src);

// Refills the buffer, keeping the unread bytes; false when nothing is left.
bool FILL_DATA_SOURCE(DATA_SOURCE& src);

constexpr int END_OF_DATA = -1;

// The next character without taking it: a line end of any kind is '\n',
// END_OF_DATA at the end of the file.
inline int PEEK_DATA(DATA_SOURCE& src) {
  if (src.POS == src.LEN && !FILL_DATA_SOURCE(src)) return END_OF_DATA;
  unsigned char c = static_cast<unsigned char>(src.BUF[src.POS]);
  return c == '\r' ? '\n' : c;
}

// Takes the next character; a CR LF pair is taken whole.
inline void TAKE_DATA(DATA_SOURCE& src) {
  if (src.POS == src.LEN && !FILL_DATA_SOURCE(src)) return;
  char c = src.BUF[src.POS++];
  src.AFTER_LINE_END = c == '\r' || c == '\n';
  if (src.AFTER_LINE_END) ++src.LINES_TAKEN;
  if (c == '\r' && PEEK_DATA(src) == '\n' && src.BUF[src.POS] == '\n') ++src.POS;
}

inline bool AT_END_OF_DATA(DATA_SOURCE& src) { return PEEK_DATA(src) == END_OF_DATA; }

// Nothing is left on the current line: its end or the end of the file.
inline bool AT_END_OF_LINE(DATA_SOURCE& src) {
  int c = PEEK_DATA(src);
  return c == '\n' || c == END_OF_DATA;
}

// Takes the rest of the line and its end; the next field starts a line.
void SKIP_DATA_LINE(DATA_SOURCE& src);

// The file's own number (from 1) of the line being read: the last line once
// the file has ended after its line end.
int32_t DATA_LINE_NUMBER(const DATA_SOURCE& src);
// ", at line N of NAME": what every data error adds, so that the message
// leads to the line of the file and not only to the record.
std::string AT_DATA_LINE(const DATA_SOURCE& src, int32_t line);

// One field's text: at most MAX_STRING_LEN characters, kept in place, and
// the file line it was read from.
struct FIELD_TEXT {
  int32_t LEN = 0;
  int32_t FILE_LINE = 0;
  char S[MAX_STRING_LEN];

  std::string_view VIEW() const { return std::string_view(S, static_cast<size_t>(LEN)); }
};

// The characters that separate fields (never a line end).
using DELIMITER_SET = std::array<bool, 256>;
DELIMITER_SET MAKE_DELIMITER_SET(std::string_view delimiters);

// Where a field is wanted, for the end-of-file message.
struct FIELD_POSITION {
  int32_t OBS, LINENO, LINESPEROBS, FIELD, FIELDCOUNT;
};

// Stops the program with the end-of-file message when the file is exhausted.
void TESTEOF(DATA_SOURCE& src, const FIELD_POSITION& at);

// The next field: blanks and the one non-blank delimiter that closes the
// previous field skipped (the end of the file there stops the program), then
// characters up to a delimiter (taken), the end of the line (not taken) or
// the end of the file; characters beyond the 255th are read and dropped.
// Returns true for an empty field: a non-blank delimiter where the field
// should start, after another one or at the start of the line, or the end of
// a line that such a delimiter left open.  A line end met after blanks is the
// field's text: it is left in place and the field is empty, which no number
// reads.  text may be null when the field is not wanted.
bool GET_DATA_TOKEN(DATA_SOURCE& src, const DELIMITER_SET& delimit, const FIELD_POSITION& at,
                    FIELD_TEXT* text);

}  // namespace tav
