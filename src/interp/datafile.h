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

// An open data file read through a large buffer, so that a record costs one
// pass over its characters and no allocation.
struct DATA_SOURCE {
  std::FILE* FP = nullptr;
  std::string NAME;
  std::vector<char> BUF;
  size_t POS = 0;  // next unread byte of BUF
  size_t LEN = 0;  // bytes of BUF holding data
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
  if (c == '\r' && PEEK_DATA(src) == '\n' && src.BUF[src.POS] == '\n') ++src.POS;
}

inline bool AT_END_OF_DATA(DATA_SOURCE& src) { return PEEK_DATA(src) == END_OF_DATA; }

// Nothing is left on the current line: its end or the end of the file.
inline bool AT_END_OF_LINE(DATA_SOURCE& src) {
  int c = PEEK_DATA(src);
  return c == '\n' || c == END_OF_DATA;
}

// Takes the rest of the line and its end.
void SKIP_DATA_LINE(DATA_SOURCE& src);

// One field's text: at most MAX_STRING_LEN characters, kept in place.
struct FIELD_TEXT {
  int32_t LEN = 0;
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

// The next field: delimiters skipped (the end of the file there stops the
// program), then characters up to a delimiter (taken), the end of the line
// (not taken) or the end of the file; characters beyond the 255th are read
// and dropped.  A line end met where the field should start is the field's
// text: it is left in place and the field is empty, which no number reads.
// text may be null when the field is not wanted.
void GET_DATA_TOKEN(DATA_SOURCE& src, const DELIMITER_SET& delimit, const FIELD_POSITION& at,
                    FIELD_TEXT* text);

}  // namespace tav
