// The symbol table: symbol entries, scope tables with their hashing,
// activation records, the storage of values and the accessors every module
// reads and writes values through, the bindings of built-in names to engine
// variables, and the symbol dumps.
// Calls: base/fatal (E_SYMBOL errors), numlib/numtext (numbers in dumps and
// messages), base/settings (DEBUG_SYM, DATA_IDX).
// State: the current table TABLE, GLOBALSTATIC and DATA_SQUASH (below).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings.h"
#include "base/symtypes.h"
#include "base/tavfile.h"
#include "numlib/mathrules.h"

namespace tav {

struct STATEMENT_TYPE;  // a routine's definition (the statement tree)
struct TABLE_TYPE;

// Buckets of a scope table's hash (bucket 0 holds only the empty name).
constexpr int32_t HASH_SIZE = 19998;

// Array descriptor: NDIMS pairs of bounds (owned arrays).
struct SUBDEF_TYPE {
  int32_t NDIMS;
  int32_t* LOW;
  int32_t* HI;
};

struct SYM_ENTRY_TYPE {
  STRING_TYPE SNAME;       // the name as declared
  SYM_TYPE STYPE;
  SPECIAL_TYPE SPCL;
  int32_t SIZE;            // elements: 1 scalar, product of extents for arrays, 0 routine/VAR
  SUBDEF_TYPE* SUBDEF;     // null for scalars
  SYM_ENTRY_TYPE* NEXT;    // next entry of the same bucket
  void* TP;                // static: storage; slot: owning table; routine: definition
  int32_t IDX;             // slot: 1-based slot number in the owning table; 0 otherwise
};

// One activation of a scope: the storage reference of every slot, and the
// storage the activation allocated itself (what DEACTIVATE releases, so that
// a slot re-pointed by ASSIGN_PTR never releases storage owned elsewhere).
struct AR_RECORD {
  void** ARR;   // N storage references, null while inactive
  void** OWN;   // N owned blocks (null for slots without storage)
  int32_t N;    // slots of this activation
};

// Saved earlier activations.
struct AR_STACK {
  AR_RECORD SAVED;
  AR_STACK* PREV_AR;
};

struct TABLE_TYPE {
  std::vector<int32_t> SIZEPROTO;  // bytes each slot needs in a new activation
  std::vector<SYM_TYPE> SLOTTYPE;  // value type of each slot (strings are released with it)
  int32_t AR_SIZE;                 // number of slots
  AR_RECORD AR;                    // the current activation
  AR_STACK* PREV_AR;
  SYM_ENTRY_TYPE* SYM[HASH_SIZE];
  TABLE_TYPE* NEXT;                // the enclosing scope
};

// Process-wide state.
extern TABLE_TYPE* TABLE;  // the current (innermost) scope table
extern bool GLOBALSTATIC;  // MK_SYM declares static entries (the -e runner)
extern bool DATA_SQUASH;   // data variables yield element 1 (set while a data row is read)

// Bytes of one element of each type (0: no elements).
constexpr int32_t ELEMENT_SIZE[S_END + 1] = {
    0,                                    // S_UNDEF
    sizeof(char),                         // S_CHAR
    sizeof(SYM_ENTRY_TYPE*),              // S_POINTER
    sizeof(bool),                         // S_BOOL
    sizeof(int32_t),                      // S_INTEGER
    sizeof(double),                       // S_REAL_
    sizeof(COMPLEX),                      // S_COMPLEX
    sizeof(STRING_TYPE),                  // S_STRING
    0,                                    // S_PROC
    0,                                    // S_FUNC
    sizeof(TAV_FILE),                     // S_FILE
    0};                                   // S_END

void INIT_GLOBAL_TABLE();

// Names and lookup.
bool NAMES_EQUAL(std::string_view a, std::string_view b);
int32_t HASH_VALUE(std::string_view name);
SYM_ENTRY_TYPE* FIND_SYMBOL_IN(std::string_view name, int32_t bucket, const TABLE_TYPE* table);
SYM_ENTRY_TYPE* FIND_SYM(const STRING_TYPE& name);
SYM_ENTRY_TYPE* FIND_SYM_P(std::string_view name);
SYM_ENTRY_TYPE* FIND_SYM_L(std::string_view name);
void* GET_POINTER(std::string_view name);

// Creation.
SYM_ENTRY_TYPE* ADD_SYM_NODE(std::string_view name);
SYM_ENTRY_TYPE* DIMENSION(const STRING_TYPE& name, SYM_TYPE type, SUBDEF_TYPE* subdef,
                          SPECIAL_TYPE attributes);
SYM_ENTRY_TYPE* DIMENSIONP(std::string_view name, SYM_TYPE type, SUBDEF_TYPE* subdef,
                           SPECIAL_TYPE attributes);
void ALLOCATE_MEM(SYM_ENTRY_TYPE* entry, SYM_TYPE type, SUBDEF_TYPE* subdef,
                  SPECIAL_TYPE attributes);
void STATIC_ALLOCATE_MEM(SYM_ENTRY_TYPE* entry, SYM_TYPE type, int32_t count,
                         SPECIAL_TYPE attributes);
int32_t COMPUTE_SIZE(SYM_TYPE type, const SUBDEF_TYPE* subdef);
void* CREATE_V_PTR(int32_t count, SYM_TYPE type);
SYM_ENTRY_TYPE* DIMENSION_VAR(const STRING_TYPE& name, SYM_TYPE type, SUBDEF_TYPE* subdef,
                              SPECIAL_TYPE attributes, bool no_storage);
SYM_ENTRY_TYPE* DIMENSIONP_VAR(std::string_view name, SYM_TYPE type, SUBDEF_TYPE* subdef,
                               SPECIAL_TYPE attributes, bool no_storage);
SYM_ENTRY_TYPE* MK_SYM(std::string_view name, SYM_TYPE type, SPECIAL_TYPE attributes);
SYM_ENTRY_TYPE* INITSYM(SYM_ENTRY_TYPE* entry, SYM_TYPE type, SUBDEF_TYPE* subdef,
                        SPECIAL_TYPE attributes);
SYM_ENTRY_TYPE* MAKE_R_ARRAY(std::string_view name, int32_t n);
SYM_ENTRY_TYPE* MAKE_R_MAT(std::string_view name, int32_t rows, int32_t cols);

// A descriptor of ndims dimensions, every bound 0.
SUBDEF_TYPE* NEW_SUBDEF(int32_t ndims);
void FREE_SUBDEF(SUBDEF_TYPE*& subdef);

// Scopes and activations.
TABLE_TYPE* PUSH_T(TABLE_TYPE* enclosing);
TABLE_TYPE* POP_T(TABLE_TYPE* table);
void ACTIVATE(TABLE_TYPE* table);
void DEACTIVATE(TABLE_TYPE* table);
// A user-routine call evaluates its arguments in the caller's activation:
// POP_AR takes the fresh activation off (the saved one is current again) and
// PUSH_AR puts it back.
AR_RECORD POP_AR(TABLE_TYPE* table);
void PUSH_AR(TABLE_TYPE* table, const AR_RECORD& record);

// Storage.
[[noreturn]] void NOT_DEFINED_HERE(const SYM_ENTRY_TYPE* entry);
[[noreturn]] void NO_SUCH_OBSERVATION(const SYM_ENTRY_TYPE* entry, int32_t index);

inline bool MATCH_SPECIAL(const SYM_ENTRY_TYPE* entry, SPECIALS s) {
  return entry != nullptr && (entry->SPCL & SPECIAL_BIT(s)) != 0;
}

// Where an entry's storage lives is fixed when it is declared: a slot has
// IDX >= 1, anything else keeps its storage in TP.  The SP_STATIC mark alone
// does not decide it, since the FOR runner marks a slot variable static while
// its body runs (a mark that only dumps show).
inline bool HAS_SLOT(const SYM_ENTRY_TYPE* entry) { return entry->IDX > 0; }

inline void* GIVE_SYM_PTR(const SYM_ENTRY_TYPE* entry) {
  if (!HAS_SLOT(entry)) return entry->TP;
  const TABLE_TYPE* owner = static_cast<const TABLE_TYPE*>(entry->TP);
  return entry->IDX <= owner->AR.N ? owner->AR.ARR[entry->IDX - 1] : nullptr;
}

// Storage of a slot in a given activation (a routine call binds its
// arguments into the fresh activation before making it current).
void* GIVE_SYM_PTR_IN(const SYM_ENTRY_TYPE* entry, const AR_RECORD& record);
void ASSIGN_PTR_IN(const SYM_ENTRY_TYPE* entry, AR_RECORD& record, void* storage);
void ASSIGN_PTR(SYM_ENTRY_TYPE* entry, void* storage);

// Storage that is present, or the "not defined here" fatal error.
inline void* SYM_STORAGE(const SYM_ENTRY_TYPE* entry) {
  void* p = GIVE_SYM_PTR(entry);
  if (p == nullptr) [[unlikely]] NOT_DEFINED_HERE(entry);
  return p;
}

// Element a reader takes: a data variable ignores k and yields the current
// observation (element 1 while a data row is squashed).
inline int32_t READ_INDEX(const SYM_ENTRY_TYPE* entry, int32_t k) {
  if (!(entry->SPCL & SPECIAL_BIT(SP_ISDATA))) return k;
  if (DATA_SQUASH) return 1;
  if (DATA_IDX < 1 || DATA_IDX > entry->SIZE) [[unlikely]] NO_SUCH_OBSERVATION(entry, DATA_IDX);
  return DATA_IDX;
}

template <typename T>
inline T* ELEMENT_AT(const SYM_ENTRY_TYPE* entry, int32_t k) {
  return static_cast<T*>(SYM_STORAGE(entry)) + (k - 1);
}

inline int32_t GET_I_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k) {
  return *ELEMENT_AT<int32_t>(entry, READ_INDEX(entry, k));
}
inline double GET_R_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k) {
  int32_t i = READ_INDEX(entry, k);
  if (entry->STYPE == S_INTEGER) return *ELEMENT_AT<int32_t>(entry, i);
  return *ELEMENT_AT<double>(entry, i);
}
inline COMPLEX GET_CX_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k) {
  switch (entry->STYPE) {
    case S_INTEGER: return COMPLEX{static_cast<double>(*ELEMENT_AT<int32_t>(entry, k)), 0.0};
    case S_REAL_: return COMPLEX{*ELEMENT_AT<double>(entry, k), 0.0};
    default: return *ELEMENT_AT<COMPLEX>(entry, k);
  }
}
inline bool GET_B_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k) {
  return *ELEMENT_AT<bool>(entry, READ_INDEX(entry, k));
}
inline char GET_C_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k) {
  return *ELEMENT_AT<char>(entry, READ_INDEX(entry, k));
}
inline SYM_ENTRY_TYPE* GET_P_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k) {
  return *ELEMENT_AT<SYM_ENTRY_TYPE*>(entry, READ_INDEX(entry, k));
}
inline TAV_FILE* GET_F_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k) {
  return ELEMENT_AT<TAV_FILE>(entry, k);
}
// A new copy of the whole string (the caller owns it).
STRING_TYPE GET_S_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k);
// The first 255 characters.
std::string GET_PS_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k);

inline void PUT_I_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k, int32_t v) {
  *ELEMENT_AT<int32_t>(entry, k) = v;
}
inline void PUT_R_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k, double v) {
  *ELEMENT_AT<double>(entry, k) = v;
}
inline void PUT_CX_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k, COMPLEX v) {
  *ELEMENT_AT<COMPLEX>(entry, k) = v;
}
inline void PUT_B_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k, bool v) {
  *ELEMENT_AT<bool>(entry, k) = v;
}
inline void PUT_C_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k, char v) {
  *ELEMENT_AT<char>(entry, k) = v;
}
inline void PUT_P_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k, SYM_ENTRY_TYPE* v) {
  *ELEMENT_AT<SYM_ENTRY_TYPE*>(entry, k) = v;
}
// Stores the descriptor and takes ownership of its buffer; the string held
// before is released.
void PUT_S_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k, STRING_TYPE value);
// Stores a new copy of text.
void PUT_PS_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k, std::string_view text);

inline STATEMENT_TYPE* GET_PROC_VALUE(const SYM_ENTRY_TYPE* entry) {
  return static_cast<STATEMENT_TYPE*>(entry->TP);
}
inline STATEMENT_TYPE* GET_FUNC_VALUE(const SYM_ENTRY_TYPE* entry) {
  return static_cast<STATEMENT_TYPE*>(entry->TP);
}
inline void PUT_PROC_VALUE(SYM_ENTRY_TYPE* entry, STATEMENT_TYPE* definition) {
  entry->TP = definition;
}
inline void PUT_FUNC_VALUE(SYM_ENTRY_TYPE* entry, STATEMENT_TYPE* definition) {
  entry->TP = definition;
}

// Address of element k of a data variable, of element 1 otherwise.
inline double* GIVE_R_POINTER(const SYM_ENTRY_TYPE* entry, int32_t k) {
  return ELEMENT_AT<double>(entry, MATCH_SPECIAL(entry, SP_ISDATA) ? k : 1);
}
inline int32_t* GIVE_I_POINTER(const SYM_ENTRY_TYPE* entry, int32_t k) {
  return ELEMENT_AT<int32_t>(entry, MATCH_SPECIAL(entry, SP_ISDATA) ? k : 1);
}

// Counted strings.
STRING_TYPE MKSSTRING(std::string_view text);
std::string MKPSTRING(const STRING_TYPE& s);
void FREE_STRING(STRING_TYPE& s);
void FREE_STRINGS(void*& storage, int32_t n);

// Release.
void FREEM(void*& storage, int32_t bytes);
void FREECHUNK(void*& storage, int32_t n, SYM_TYPE type);
void FREE_SYM(SYM_ENTRY_TYPE*& entry);

// Attributes and fields (all tolerate a null entry).
void ADD_SPECIAL(SYM_ENTRY_TYPE* entry, SPECIALS s);
void RM_SPECIAL(SYM_ENTRY_TYPE* entry, SPECIALS s);
std::string SYMNAME(const SYM_ENTRY_TYPE* entry);
SYM_TYPE SYMTYPE(const SYM_ENTRY_TYPE* entry);
int32_t SYMSIZE(const SYM_ENTRY_TYPE* entry);
SUBDEF_TYPE* SYMSUBDEF(const SYM_ENTRY_TYPE* entry);
int32_t SYMDIMS(const SYM_ENTRY_TYPE* entry);
int32_t SYMDIMLOW(const SYM_ENTRY_TYPE* entry, int32_t d);
int32_t SYMDIMHI(const SYM_ENTRY_TYPE* entry, int32_t d);
std::string SYMTYPESTR(const SYM_ENTRY_TYPE* entry);
void SETSYMTYPE(SYM_ENTRY_TYPE* entry, SYM_TYPE type);
void ASSIGN_SUBDEF(SYM_ENTRY_TYPE* entry, SUBDEF_TYPE* subdef);
void SET_SYM_SIZE(SYM_ENTRY_TYPE* entry, int32_t size);

// Bindings of built-in names to engine variables.
SYM_ENTRY_TYPE* EQUIV_INTERNAL_S(std::string_view name, STRING_TYPE& variable,
                                 SPECIAL_TYPE attributes = 0);
SYM_ENTRY_TYPE* EQUIV_INTERNAL_R(std::string_view name, double& variable,
                                 SPECIAL_TYPE attributes = 0);
SYM_ENTRY_TYPE* EQUIV_INTERNAL_B(std::string_view name, bool& variable,
                                 SPECIAL_TYPE attributes = 0);
SYM_ENTRY_TYPE* EQUIV_INTERNAL_I(std::string_view name, int32_t& variable,
                                 SPECIAL_TYPE attributes = 0);
SYM_ENTRY_TYPE* EQUIV_INTERNAL_F(std::string_view name, TAV_FILE& variable,
                                 SPECIAL_TYPE attributes = 0);
SYM_ENTRY_TYPE* EQUIV_REAL(std::string_view name, const SYM_ENTRY_TYPE* entry, int32_t k);

void SET_INTERNAL_I(std::string_view name, int32_t value, SPECIAL_TYPE attributes = 0);
void SET_INTERNAL_R(std::string_view name, double value, SPECIAL_TYPE attributes = 0);
void SET_INTERNAL_B(std::string_view name, bool value, SPECIAL_TYPE attributes = 0);
void SET_INTERNAL_S(std::string_view name, std::string_view value, SPECIAL_TYPE attributes = 0);
int32_t GET_INTERNAL_I(std::string_view name);
double GET_INTERNAL_R(std::string_view name);
bool GET_INTERNAL_B(std::string_view name);
std::string GET_INTERNAL_S(std::string_view name);

void DUP_ENTRY(std::string_view source, std::string_view target, SPECIAL_TYPE attributes);

// Dumps to standard output.
void DUMP_SYM(const SYM_ENTRY_TYPE* entry, bool brief);
void DUMP_SYM_TABLE_SEARCH(std::string_view pattern, const TABLE_TYPE* table, const bool& stop);

// Appends the dimension lo..hi as the last dimension of a descriptor,
// creating a one-dimensional descriptor when there is none.
void ADD_FORMAL_ARRAY_SUB(SUBDEF_TYPE*& subdef, int32_t lo, int32_t hi);

}  // namespace tav
