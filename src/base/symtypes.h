// Value types, symbol attributes and the counted string shared by the whole
// system.  Plain declarations only; the symbol table (symtab.cpp) defines the
// type-name texts.
#pragma once

#include <cstdint>

namespace tav {

enum SYM_TYPE : uint8_t {
  S_UNDEF,
  S_CHAR,
  S_POINTER,
  S_BOOL,
  S_INTEGER,
  S_REAL_,
  S_COMPLEX,
  S_STRING,
  S_PROC,
  S_FUNC,
  S_FILE,
  S_END
};

extern const char* const SYM_TYPE_STR[];  // "undef type", "CHAR", ... indexed by SYM_TYPE

enum SPECIALS : uint8_t { SP_UNDEF, SP_CONST, SP_STATIC, SP_MODELPARAM, SP_VARPARAM, SP_ISDATA };

// A set of SPECIALS, one bit each.
using SPECIAL_TYPE = uint8_t;
constexpr SPECIAL_TYPE SPECIAL_BIT(SPECIALS s) { return static_cast<SPECIAL_TYPE>(1u << s); }

// Counted string: LEN bytes at S, no terminator, any byte allowed.  The buffer
// is malloc'ed and owned by whoever holds the descriptor; S is null when LEN
// is 0.  All-zero bytes are the empty string, so zero-filled storage holds
// valid empty strings.
struct STRING_TYPE {
  int32_t LEN;
  char* S;
};

}  // namespace tav
