// Value types and symbol attributes shared by the whole system.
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

}  // namespace tav
