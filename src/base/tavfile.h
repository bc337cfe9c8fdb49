// One element of a FILE value: a text file of the platform with its name and
// mode.  The record is plain data so that zero-filled symbol storage is a
// valid closed, unnamed file.  The file procedures own the protocol of these
// fields; the symbol table only stores and dumps them.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/limits.h"

namespace tav {

enum FILE_MODE : uint8_t { FM_CLOSED, FM_READ, FM_WRITE };

struct TAV_FILE {
  FILE* FP;                        // null while closed
  FILE_MODE MODE;
  bool CONSOLE;                    // standard input or output: never closed by tav
  int32_t NAMELEN;                 // bytes of NAME in use
  char NAME[MAX_STRING_LEN + 1];   // file name, '\0'-terminated for the C library
};

}  // namespace tav
