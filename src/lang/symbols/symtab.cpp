// The symbol table (see symtab.h): entries, scopes, activations, storage,
// bindings and dumps.  Storage is zero-filled (calloc), so fresh numbers are
// 0, strings empty and files closed.
#include "lang/symbols/symtab.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/fatal.h"
#include "base/limits.h"
#include "base/permanent.h"
#include "numlib/numtext.h"

namespace tav {

// Indexed by SYM_TYPE value, so the order of these names must follow the enumeration; type_name
// falls back to the first entry for any value at or past S_END.
const char* const SYM_TYPE_STR[] = {"undef type", "CHAR",    "POINTER",   "BOOLEAN",
                                    "INTEGER",    "REAL",    "COMPLEX",   "STRING",
                                    "PROCEDURE",  "FUNCTION", "FILE"};

// Null until INIT_GLOBAL_TABLE pushes the global scope; every lookup and declaration starts from
// this pointer.
TABLE_TYPE* TABLE = nullptr;
bool GLOBALSTATIC = false;
bool DATA_SQUASH = false;

namespace {

// The mark that ALLOCATE_MEM, STATIC_ALLOCATE_MEM and internal_entry always add, and that MK_SYM
// tests to choose static storage.
constexpr SPECIAL_TYPE STATIC_BIT = SPECIAL_BIT(SP_STATIC);

// Every trace line of this module.
void trace(const std::string& line) {
  if (DEBUG_SYM) std::printf("%s\n", line.c_str());
}

std::string_view view(const STRING_TYPE& s) {
  // A zero-length counted string may hold a null buffer, so it maps to an empty view instead of
  // building one from a null pointer.
  return s.LEN > 0 ? std::string_view(s.S, s.LEN) : std::string_view();
}

std::string type_name(SYM_TYPE t) { return t < S_END ? SYM_TYPE_STR[t] : SYM_TYPE_STR[S_UNDEF]; }

std::string entry_name(const SYM_ENTRY_TYPE* entry) { return std::string(view(entry->SNAME)); }

// calloc zero-fills, which is what makes fresh strings empty (null buffer, length 0); any
// allocation failure is fatal, so callers never see null for a non-zero size.
void* zeroed(size_t bytes) {
  void* p = std::calloc(bytes, 1);
  if (p == nullptr) FATALERROR(E_SYMBOL, "Out of memory");
  return p;
}

// Releases the string buffers of n string elements.
void free_string_elements(void* storage, int32_t n) {
  STRING_TYPE* s = static_cast<STRING_TYPE*>(storage);
  for (int32_t i = 0; i < n; ++i) FREE_STRING(s[i]);
}

// Releases only the blocks the activation allocated itself (OWN), never the ARR references, since
// ASSIGN_PTR may have pointed a slot at storage owned elsewhere.
void release_activation(TABLE_TYPE* table, AR_RECORD& record) {
  for (int32_t slot = 0; slot < record.N; ++slot) {
    if (record.OWN[slot] == nullptr) continue;
    // String slots hold counted-string descriptors whose buffers live apart; the element count is
    // the slot's byte size divided by the descriptor size, e.g. 3 strings take 3 *
    // sizeof(STRING_TYPE) bytes.
    if (table->SLOTTYPE[slot] == S_STRING)
      free_string_elements(record.OWN[slot], table->SIZEPROTO[slot] / ELEMENT_SIZE[S_STRING]);
    std::free(record.OWN[slot]);
  }
  std::free(record.ARR);
  std::free(record.OWN);
  // Leaves an empty record with N 0, so a later GIVE_SYM_PTR_IN on it yields null.
  record = AR_RECORD{};
}

// The entry GET_INTERNAL_* reads; its callers guarantee that it exists.
const SYM_ENTRY_TYPE* builtin_entry(std::string_view name) {
  const SYM_ENTRY_TYPE* entry = FIND_SYM_P(name);
  if (entry == nullptr) FATALERROR(E_SYMBOL, "Symbol " + std::string(name) + " does not exist");
  return entry;
}

// The built-in bindings: a static entry whose storage is the engine's own
// variable.
SYM_ENTRY_TYPE* equiv(std::string_view name, SYM_TYPE type, void* variable,
                      SPECIAL_TYPE attributes) {
  // DIMENSIONP allocates one zeroed element of the type; that block is released next and replaced
  // by the engine variable's address, so reads and writes through the entry reach the variable
  // directly.
  SYM_ENTRY_TYPE* entry = DIMENSIONP(name, type, nullptr, attributes);
  std::free(entry->TP);
  entry->TP = variable;
  return entry;
}

// The entry SET_INTERNAL_* stores into.
SYM_ENTRY_TYPE* internal_entry(std::string_view name, SYM_TYPE type, SPECIAL_TYPE attributes) {
  // Finds an existing entry in any enclosing scope, whatever its type, before creating a static
  // one; the SET_INTERNAL_* callers check the type they got.
  return MK_SYM(name, type, attributes | STATIC_BIT);
}

[[noreturn]] void wrong_type(const std::string& what, const SYM_ENTRY_TYPE* entry) {
  FATALERROR(E_SYMBOL, "Wrong type: can't assign " + what + " to " + entry_name(entry) + " (" +
                           type_name(entry->STYPE) + ")");
}

std::string value_text(const SYM_ENTRY_TYPE* entry, int32_t k) {
  // Entries without storage (routines, unbound VAR parameters, undeclared slots) print as nil
  // before any element is read.
  if (GIVE_SYM_PTR(entry) == nullptr) return "nil";
  switch (entry->STYPE) {
    case S_CHAR: return std::string(1, GET_C_VALUE(entry, k));
    case S_POINTER:
      // A pointer's target is dumped in place in brief form, so the returned text is empty.
      std::printf(" PTR->");
      DUMP_SYM(GET_P_VALUE(entry, k), true);
      return "";
    case S_BOOL: return GET_B_VALUE(entry, k) ? "TRUE" : "FALSE";
    case S_INTEGER: return std::to_string(GET_I_VALUE(entry, k));
    case S_REAL_: return REALSTRING(GET_R_VALUE(entry, k), 13, 4);
    case S_COMPLEX: {
      COMPLEX z = GET_CX_VALUE(entry, k);
      return REALSTRING(z.RE, 9, 2) + "+" + REALSTRING(z.IM, 9, 2) + "i";
    }
    case S_STRING: {
      STRING_TYPE s = GET_S_VALUE(entry, k);
      // GET_S_VALUE hands back a fresh copy, which is released once its text is taken.
      std::string text(view(s));
      FREE_STRING(s);
      return text;
    }
    case S_PROC: return "user-defined procedure";
    case S_FUNC: return "user-defined function";
    case S_FILE: return "File";
    default: return "";
  }
}

void write_text(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

}  // namespace

// The global table has no enclosing scope; POP_T refuses to pop it.
void INIT_GLOBAL_TABLE() {
  GLOBALSTATIC = false;
  TABLE = PUSH_T(nullptr);
}

// ---- Names and lookup ----

bool NAMES_EQUAL(std::string_view a, std::string_view b) {
  // Compares bytes with bit 5 forced on, which folds ASCII letter case; any other pair of bytes
  // that differs only in that bit also compares equal.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if ((static_cast<unsigned char>(a[i]) | 32) != (static_cast<unsigned char>(b[i]) | 32))
      return false;
  return true;
}

int32_t HASH_VALUE(std::string_view name) {
  int32_t h = 0;
  // Only the previous value mod 4 and the last byte carry over, so a non-empty name lands in
  // buckets 1..35 and the empty name in bucket 0. Example: "ab" gives 0+1+1 = 2, then 2+1+2 = 5.
  for (unsigned char c : name) h = (h % 4) + 1 + (c % 32);
  return h % (HASH_SIZE - 1);
}

SYM_ENTRY_TYPE* FIND_SYMBOL_IN(std::string_view name, int32_t bucket, const TABLE_TYPE* table) {
  // A chain holds the newest declaration first, because ADD_SYM_NODE links new entries at the
  // head.
  for (SYM_ENTRY_TYPE* e = table->SYM[bucket]; e != nullptr; e = e->NEXT)
    if (NAMES_EQUAL(view(e->SNAME), name)) return e;
  return nullptr;
}

SYM_ENTRY_TYPE* FIND_SYM(const STRING_TYPE& name) { return FIND_SYM_P(view(name)); }

SYM_ENTRY_TYPE* FIND_SYM_P(std::string_view name) {
  int32_t bucket = HASH_VALUE(name);
  // Searches innermost to outermost, so an inner declaration hides an outer one of the same name.
  for (const TABLE_TYPE* t = TABLE; t != nullptr; t = t->NEXT)
    if (SYM_ENTRY_TYPE* e = FIND_SYMBOL_IN(name, bucket, t)) return e;
  return nullptr;
}

// Current scope only; the declaration checks use it, so a name may be declared again in an inner
// scope to shadow an outer one.
SYM_ENTRY_TYPE* FIND_SYM_L(std::string_view name) {
  return FIND_SYMBOL_IN(name, HASH_VALUE(name), TABLE);
}

// Null both when the name is unknown and when the entry has no storage in the current activation.
void* GET_POINTER(std::string_view name) {
  SYM_ENTRY_TYPE* e = FIND_SYM_P(name);
  return e != nullptr ? GIVE_SYM_PTR(e) : nullptr;
}

// ---- Creation ----

SYM_ENTRY_TYPE* ADD_SYM_NODE(std::string_view name) {
  // Links an entry with no name or type; callers fill SNAME and the rest right after.
  int32_t bucket = HASH_VALUE(name);
  SYM_ENTRY_TYPE* e = new SYM_ENTRY_TYPE{};
  e->NEXT = TABLE->SYM[bucket];
  TABLE->SYM[bucket] = e;
  trace("Adding symbol " + std::string(name) + " hashv= " + std::to_string(bucket));
  return e;
}

SYM_ENTRY_TYPE* DIMENSION(const STRING_TYPE& name, SYM_TYPE type, SUBDEF_TYPE* subdef,
                          SPECIAL_TYPE attributes) {
  return DIMENSIONP(view(name), type, subdef, attributes);
}

SYM_ENTRY_TYPE* DIMENSIONP(std::string_view name, SYM_TYPE type, SUBDEF_TYPE* subdef,
                           SPECIAL_TYPE attributes) {
  // Only the current scope is checked, so shadowing is allowed but a duplicate in the same scope
  // is fatal.
  if (const SYM_ENTRY_TYPE* old = FIND_SYM_L(name))
    FATALERROR(E_SYMBOL, "Declaring " + std::string(name) + " (" + type_name(type) +
                             "). Symbol exists already (" + type_name(old->STYPE) + ")");
  SYM_ENTRY_TYPE* e = ADD_SYM_NODE(name);
  e->SNAME = MKSSTRING(name);
  ALLOCATE_MEM(e, type, subdef, attributes);
  return e;
}

void ALLOCATE_MEM(SYM_ENTRY_TYPE* entry, SYM_TYPE type, SUBDEF_TYPE* subdef,
                  SPECIAL_TYPE attributes) {
  entry->STYPE = type;
  entry->SUBDEF = subdef;
  // A static VAR parameter, like any VAR parameter, has no storage of its
  // own: every call points it at the caller's.
  entry->SIZE = (attributes & SPECIAL_BIT(SP_VARPARAM)) ? 0 : COMPUTE_SIZE(type, subdef);
  // Every entry made here is static: IDX 0 means HAS_SLOT is false and the storage is TP itself.
  entry->SPCL = attributes | STATIC_BIT;
  entry->IDX = 0;
  entry->TP = CREATE_V_PTR(entry->SIZE, type);
}

void STATIC_ALLOCATE_MEM(SYM_ENTRY_TYPE* entry, SYM_TYPE type, int32_t count,
                         SPECIAL_TYPE attributes) {
  entry->STYPE = type;
  entry->SUBDEF = nullptr;
  entry->SIZE = count;
  entry->SPCL = attributes | STATIC_BIT;
  entry->IDX = 0;
  entry->TP = CREATE_V_PTR(count, type);
}

int32_t COMPUTE_SIZE(SYM_TYPE type, const SUBDEF_TYPE* subdef) {
  // Routines and undefined types take no storage; a scalar of any other type is one element.
  if (ELEMENT_SIZE[type] == 0) return 0;
  if (subdef == nullptr) return 1;
  // An empty or reversed range holds no elements; a product beyond 31 bits
  // would wrap into storage smaller than the subscripts reach.
  int64_t size = 1;
  for (int32_t d = 0; d < subdef->NDIMS; ++d) {
    // Example: bounds 1..3 and 0..4 give 3 * 5 = 15 elements; bounds 5..1 give extent -3, counted
    // as 0, so the whole array is empty.
    int64_t extent = static_cast<int64_t>(subdef->HI[d]) - subdef->LOW[d] + 1;
    size *= extent > 0 ? extent : 0;
    if (size > std::numeric_limits<int32_t>::max())
      FATALERROR(E_SYMBOL, "Array has more than 2147483647 elements");
  }
  return static_cast<int32_t>(size);
}

void* CREATE_V_PTR(int32_t count, SYM_TYPE type) {
  trace("Create " + type_name(type) + "[" + std::to_string(count) + " x " +
        std::to_string(ELEMENT_SIZE[type]) + "]");
  // No block for zero elements or element-less types; the entry's TP stays null.
  if (count <= 0 || ELEMENT_SIZE[type] == 0) return nullptr;
  return zeroed(static_cast<size_t>(count) * ELEMENT_SIZE[type]);
}

SYM_ENTRY_TYPE* DIMENSION_VAR(const STRING_TYPE& name, SYM_TYPE type, SUBDEF_TYPE* subdef,
                              SPECIAL_TYPE attributes, bool no_storage) {
  return DIMENSIONP_VAR(view(name), type, subdef, attributes, no_storage);
}

SYM_ENTRY_TYPE* DIMENSIONP_VAR(std::string_view name, SYM_TYPE type, SUBDEF_TYPE* subdef,
                               SPECIAL_TYPE attributes, bool no_storage) {
  // Same-scope duplicates are fatal, exactly as in DIMENSIONP.
  if (const SYM_ENTRY_TYPE* old = FIND_SYM_L(name))
    FATALERROR(E_SYMBOL, entry_name(old) + " already exists and cannot be declared again");
  if (TABLE->AR_SIZE == std::numeric_limits<int32_t>::max())
    FATALERROR(E_SYMBOL, "Too many variables in one scope declaring " + std::string(name));
  SYM_ENTRY_TYPE* e = ADD_SYM_NODE(name);
  e->SNAME = MKSSTRING(name);
  e->STYPE = type;
  e->SUBDEF = subdef;
  e->SPCL = attributes;
  e->SIZE = (attributes & SPECIAL_BIT(SP_VARPARAM)) ? 0 : COMPUTE_SIZE(type, subdef);
  // For a slot entry TP names the owning table, whose current activation GIVE_SYM_PTR reads.
  e->TP = TABLE;
  // Slots are numbered from 1, so slot n's prototype sits at SIZEPROTO[n - 1] and ACTIVATE
  // allocates it at ARR[n - 1].
  int32_t slot = TABLE->AR_SIZE + 1;
  e->IDX = slot;
  // With no_storage the slot gets 0 bytes, so each activation leaves it null until ASSIGN_PTR
  // points it somewhere. Example: REAL 1..10 needs 10 * sizeof(double) bytes.
  int64_t bytes = no_storage ? 0 : static_cast<int64_t>(ELEMENT_SIZE[type]) * e->SIZE;
  // An activation slot holds at most 2^31 - 1 bytes; the message counts the
  // elements of this type that fit, as the program declares elements.
  if (bytes > std::numeric_limits<int32_t>::max())
    FATALERROR(E_SYMBOL, "Array has more than " +
                             std::to_string(std::numeric_limits<int32_t>::max() / ELEMENT_SIZE[type]) +
                             " elements");
  // Slots declared after an activation was made are beyond its N, so they read as null there until
  // the next ACTIVATE.
  TABLE->SIZEPROTO.push_back(static_cast<int32_t>(bytes));
  TABLE->SLOTTYPE.push_back(type);
  TABLE->AR_SIZE = slot;
  trace("making variable " + std::to_string(slot) + " : " + std::string(name));
  return e;
}

SYM_ENTRY_TYPE* MK_SYM(std::string_view name, SYM_TYPE type, SPECIAL_TYPE attributes) {
  // An existing entry from any scope is returned as is, even when its type differs from the one
  // asked for.
  if (SYM_ENTRY_TYPE* e = FIND_SYM_P(name)) return e;
  // Static storage when the caller marks it static or the global-static mode is on; otherwise a
  // slot in the current table.
  if ((attributes & STATIC_BIT) || GLOBALSTATIC)
    return DIMENSIONP(name, type, nullptr, attributes | STATIC_BIT);
  return DIMENSIONP_VAR(name, type, nullptr, attributes, false);
}

SYM_ENTRY_TYPE* INITSYM(SYM_ENTRY_TYPE* entry, SYM_TYPE type, SUBDEF_TYPE* subdef,
                        SPECIAL_TYPE attributes) {
  // An entry made here is linked into no table; the caller owns it.
  if (entry == nullptr) entry = new SYM_ENTRY_TYPE{};
  ALLOCATE_MEM(entry, type, subdef, attributes);
  return entry;
}

SYM_ENTRY_TYPE* MAKE_R_ARRAY(std::string_view name, int32_t n) {
  SUBDEF_TYPE* d = NEW_SUBDEF(1);
  d->LOW[0] = 1;
  d->HI[0] = n;
  // A static one-based real vector; MAKE_R_MAT below makes an activation slot instead.
  return DIMENSIONP(name, S_REAL_, d, STATIC_BIT);
}

SYM_ENTRY_TYPE* MAKE_R_MAT(std::string_view name, int32_t rows, int32_t cols) {
  SUBDEF_TYPE* d = NEW_SUBDEF(2);
  d->LOW[0] = 1;
  d->HI[0] = rows;
  d->LOW[1] = 1;
  d->HI[1] = cols;
  return DIMENSIONP_VAR(name, S_REAL_, d, 0, false);
}

SUBDEF_TYPE* NEW_SUBDEF(int32_t ndims) {
  SUBDEF_TYPE* d = new SUBDEF_TYPE{};
  d->NDIMS = ndims;
  // At least one element is allocated even for zero dimensions, so LOW and HI are never null.
  d->LOW = new int32_t[ndims > 0 ? ndims : 1]();
  d->HI = new int32_t[ndims > 0 ? ndims : 1]();
  return d;
}

void FREE_SUBDEF(SUBDEF_TYPE*& subdef) {
  if (subdef == nullptr) return;
  delete[] subdef->LOW;
  delete[] subdef->HI;
  delete subdef;
  subdef = nullptr;
}

// ---- Scopes and activations ----

namespace {

// A scope table given back through the permanent registry: every activation
// still open and every entry (with its own storage) go with it.
void RELEASE_TABLE(const void* object) {
  // Open activations go first, so their string buffers and blocks are released through
  // release_activation before the entries are freed.
  auto* table = static_cast<TABLE_TYPE*>(const_cast<void*>(object));
  while (table->PREV_AR != nullptr) DEACTIVATE(table);
  for (SYM_ENTRY_TYPE*& head : table->SYM) {
    while (head != nullptr) {
      SYM_ENTRY_TYPE* next = head->NEXT;
      FREE_SYM(head);
      head = next;
    }
  }
  delete table;
}

}  // namespace

TABLE_TYPE* PUSH_T(TABLE_TYPE* enclosing) {
  trace("Pushing a symbol table");
  // The permanent registry calls RELEASE_TABLE when the table is given back; POP_T frees nothing
  // itself.
  TABLE_TYPE* t = NEW_PERMANENT<TABLE_TYPE>(RELEASE_TABLE);
  t->NEXT = enclosing;
  return t;
}

TABLE_TYPE* POP_T(TABLE_TYPE* table) {
  if (table == nullptr) FATALERROR(E_SYMBOL, "Panic...disposing of nil table!");
  // The global table is never popped, so TABLE never becomes null through POP_T.
  if (table->NEXT == nullptr) FATALERROR(E_SYMBOL, "Panic...trying to pop the last table!");
  trace("Popping a symbol table");
  return table->NEXT;
}

void ACTIVATE(TABLE_TYPE* table) {
  trace("Activate " + std::to_string(table->AR_SIZE) + " vars");
  // The running activation is saved first, so recursion gets a fresh record per call and
  // DEACTIVATE restores the caller's.
  table->PREV_AR = new AR_STACK{table->AR, table->PREV_AR};
  AR_RECORD record{};
  record.N = table->AR_SIZE;
  // At least one pointer is allocated even for a scope with no slots, so calloc never gets a zero
  // size.
  size_t n = record.N > 0 ? static_cast<size_t>(record.N) : 1;
  record.ARR = static_cast<void**>(zeroed(n * sizeof(void*)));
  record.OWN = static_cast<void**>(zeroed(n * sizeof(void*)));
  for (int32_t slot = 0; slot < record.N; ++slot) {
    int32_t bytes = table->SIZEPROTO[slot];
    trace("Var " + std::to_string(slot + 1) + " size: " + std::to_string(bytes));
    // ARR and OWN start out sharing each block; ASSIGN_PTR later changes only ARR.
    if (bytes > 0) record.ARR[slot] = record.OWN[slot] = zeroed(bytes);
  }
  table->AR = record;
}

void DEACTIVATE(TABLE_TYPE* table) {
  if (table->PREV_AR == nullptr) FATALERROR(E_SYMBOL, "Tried to pop a nil activation record");
  trace("Deactivate vars");
  // Releases the current record's owned storage before restoring the saved one; calling it with
  // nothing saved is fatal.
  release_activation(table, table->AR);
  AR_STACK* saved = table->PREV_AR;
  table->AR = saved->SAVED;
  table->PREV_AR = saved->PREV_AR;
  delete saved;
}

AR_RECORD POP_AR(TABLE_TYPE* table) {
  if (table->PREV_AR == nullptr) FATALERROR(E_SYMBOL, "Tried to pop a nil activation record");
  // Unlike DEACTIVATE, nothing is released: the caller owns the returned record and hands it back
  // through PUSH_AR.
  AR_RECORD current = table->AR;
  AR_STACK* saved = table->PREV_AR;
  table->AR = saved->SAVED;
  table->PREV_AR = saved->PREV_AR;
  delete saved;
  return current;
}

void PUSH_AR(TABLE_TYPE* table, const AR_RECORD& record) {
  table->PREV_AR = new AR_STACK{table->AR, table->PREV_AR};
  table->AR = record;
}

// ---- Storage ----

void NOT_DEFINED_HERE(const SYM_ENTRY_TYPE* entry) {
  FATALERROR(E_SYMBOL, "Variable " + entry_name(entry) + " is not defined here");
}

void NO_SUCH_OBSERVATION(const SYM_ENTRY_TYPE* entry, int32_t index) {
  FATALERROR(E_SYMBOL, "Observation " + std::to_string(index) + " of data variable " +
                           entry_name(entry) + " does not exist");
}

void* GIVE_SYM_PTR_IN(const SYM_ENTRY_TYPE* entry, const AR_RECORD& record) {
  if (!HAS_SLOT(entry)) return entry->TP;
  // A slot declared after this record was made lies beyond N and has no storage in it.
  return entry->IDX <= record.N ? record.ARR[entry->IDX - 1] : nullptr;
}

void ASSIGN_PTR_IN(const SYM_ENTRY_TYPE* entry, AR_RECORD& record, void* storage) {
  // Storing into a slot newer than the record is fatal rather than writing past ARR.
  if (entry->IDX > record.N) NOT_DEFINED_HERE(entry);
  record.ARR[entry->IDX - 1] = storage;
}

void ASSIGN_PTR(SYM_ENTRY_TYPE* entry, void* storage) {
  if (!HAS_SLOT(entry)) {
    entry->TP = storage;
    return;
  }
  // Re-points the slot in the owning table's current activation only; OWN keeps the original block
  // for release.
  ASSIGN_PTR_IN(entry, static_cast<TABLE_TYPE*>(entry->TP)->AR, storage);
}

STRING_TYPE GET_S_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k) {
  return MKSSTRING(view(*ELEMENT_AT<STRING_TYPE>(entry, READ_INDEX(entry, k))));
}

std::string GET_PS_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k) {
  return MKPSTRING(*ELEMENT_AT<STRING_TYPE>(entry, READ_INDEX(entry, k)));
}

void PUT_S_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k, STRING_TYPE value) {
  STRING_TYPE* slot = ELEMENT_AT<STRING_TYPE>(entry, k);
  // Storing a descriptor's own buffer back into its slot must not free it first, or the slot would
  // hold freed memory.
  if (slot->S != value.S) FREE_STRING(*slot);
  *slot = value;
}

void PUT_PS_VALUE(const SYM_ENTRY_TYPE* entry, int32_t k, std::string_view text) {
  PUT_S_VALUE(entry, k, MKSSTRING(text));
}

// ---- Counted strings ----

STRING_TYPE MKSSTRING(std::string_view text) {
  STRING_TYPE s{};
  s.LEN = static_cast<int32_t>(text.size());
  // Empty text keeps a null buffer; the buffer is not NUL-terminated, so LEN must always go with
  // it.
  if (s.LEN > 0) {
    s.S = static_cast<char*>(std::malloc(s.LEN));
    if (s.S == nullptr) FATALERROR(E_SYMBOL, "Out of memory");
    std::memcpy(s.S, text.data(), s.LEN);
  }
  trace("String " + std::string(text) + " made.");
  return s;
}

std::string MKPSTRING(const STRING_TYPE& s) {
  // Text past MAX_STRING_LEN characters is dropped.
  return std::string(view(s).substr(0, MAX_STRING_LEN));
}

void FREE_STRING(STRING_TYPE& s) {
  std::free(s.S);
  s.S = nullptr;
  s.LEN = 0;
}

void FREE_STRINGS(void*& storage, int32_t n) {
  // Each element's buffer is released before the block holding the descriptors.
  if (storage != nullptr) free_string_elements(storage, n);
  FREEM(storage, n * ELEMENT_SIZE[S_STRING]);
}

// ---- Release ----

void FREEM(void*& storage, int32_t bytes) {
  trace("Free object[" + std::to_string(bytes) + "]");
  // A null block only prints a warning; the caller goes on.
  if (storage == nullptr) {
    std::printf("Warning: trying to free nil pointer, size %d\n", bytes);
    return;
  }
  std::free(storage);
  storage = nullptr;
}

void FREECHUNK(void*& storage, int32_t n, SYM_TYPE type) {
  if (type == S_STRING) {
    FREE_STRINGS(storage, n);
    return;
  }
  FREEM(storage, n * ELEMENT_SIZE[type]);
}

void FREE_SYM(SYM_ENTRY_TYPE*& entry) {
  if (entry == nullptr) FATALERROR(E_SYMBOL, "Tried to free a nil symbol");
  // Only static entries own TP as a block: a slot's TP is its table and a routine's TP is its
  // definition, neither of which is freed here.
  if (!HAS_SLOT(entry) && entry->TP != nullptr && ELEMENT_SIZE[entry->STYPE] > 0)
    FREECHUNK(entry->TP, entry->SIZE, entry->STYPE);
  FREE_STRING(entry->SNAME);
  FREE_SUBDEF(entry->SUBDEF);
  delete entry;
  entry = nullptr;
}

// ---- Attributes and fields ----

void ADD_SPECIAL(SYM_ENTRY_TYPE* entry, SPECIALS s) {
  if (entry != nullptr) entry->SPCL |= SPECIAL_BIT(s);
}

void RM_SPECIAL(SYM_ENTRY_TYPE* entry, SPECIALS s) {
  if (entry != nullptr) entry->SPCL &= static_cast<SPECIAL_TYPE>(~SPECIAL_BIT(s));
}

std::string SYMNAME(const SYM_ENTRY_TYPE* entry) {
  return entry != nullptr ? entry_name(entry) : std::string();
}

SYM_TYPE SYMTYPE(const SYM_ENTRY_TYPE* entry) { return entry != nullptr ? entry->STYPE : S_UNDEF; }

int32_t SYMSIZE(const SYM_ENTRY_TYPE* entry) { return entry != nullptr ? entry->SIZE : 0; }

SUBDEF_TYPE* SYMSUBDEF(const SYM_ENTRY_TYPE* entry) {
  return entry != nullptr ? entry->SUBDEF : nullptr;
}

int32_t SYMDIMS(const SYM_ENTRY_TYPE* entry) {
  return entry != nullptr && entry->SUBDEF != nullptr ? entry->SUBDEF->NDIMS : 0;
}

int32_t SYMDIMLOW(const SYM_ENTRY_TYPE* entry, int32_t d) {
  // Dimensions are numbered from 1; out-of-range numbers and entries without a descriptor yield 0.
  if (d < 1 || d > SYMDIMS(entry)) return 0;
  return entry->SUBDEF->LOW[d - 1];
}

int32_t SYMDIMHI(const SYM_ENTRY_TYPE* entry, int32_t d) {
  if (d < 1 || d > SYMDIMS(entry)) return 0;
  return entry->SUBDEF->HI[d - 1];
}

std::string SYMTYPESTR(const SYM_ENTRY_TYPE* entry) {
  return type_name(entry != nullptr ? entry->STYPE : S_UNDEF);
}

void SETSYMTYPE(SYM_ENTRY_TYPE* entry, SYM_TYPE type) {
  if (entry != nullptr) entry->STYPE = type;
}

void ASSIGN_SUBDEF(SYM_ENTRY_TYPE* entry, SUBDEF_TYPE* subdef) {
  if (entry != nullptr) entry->SUBDEF = subdef;
}

void SET_SYM_SIZE(SYM_ENTRY_TYPE* entry, int32_t size) {
  if (entry != nullptr) entry->SIZE = size;
}

// ---- Bindings ----

SYM_ENTRY_TYPE* EQUIV_INTERNAL_S(std::string_view name, STRING_TYPE& variable,
                                 SPECIAL_TYPE attributes) {
  return equiv(name, S_STRING, &variable, attributes);
}

SYM_ENTRY_TYPE* EQUIV_INTERNAL_R(std::string_view name, double& variable,
                                 SPECIAL_TYPE attributes) {
  return equiv(name, S_REAL_, &variable, attributes);
}

SYM_ENTRY_TYPE* EQUIV_INTERNAL_B(std::string_view name, bool& variable, SPECIAL_TYPE attributes) {
  return equiv(name, S_BOOL, &variable, attributes);
}

SYM_ENTRY_TYPE* EQUIV_INTERNAL_I(std::string_view name, int32_t& variable,
                                 SPECIAL_TYPE attributes) {
  return equiv(name, S_INTEGER, &variable, attributes);
}

SYM_ENTRY_TYPE* EQUIV_INTERNAL_F(std::string_view name, TAV_FILE& variable,
                                 SPECIAL_TYPE attributes) {
  return equiv(name, S_FILE, &variable, attributes);
}

SYM_ENTRY_TYPE* EQUIV_REAL(std::string_view name, const SYM_ENTRY_TYPE* entry, int32_t k) {
  // The new entry aliases element k of the given entry's storage instead of copying it.
  return equiv(name, S_REAL_, ELEMENT_AT<double>(entry, k), 0);
}

void SET_INTERNAL_I(std::string_view name, int32_t value, SPECIAL_TYPE attributes) {
  SYM_ENTRY_TYPE* e = internal_entry(name, S_INTEGER, attributes);
  // An existing entry of another numeric type takes the integer widened to its type; any
  // non-numeric type is fatal.
  switch (e->STYPE) {
    case S_INTEGER: PUT_I_VALUE(e, 1, value); break;
    case S_REAL_: PUT_R_VALUE(e, 1, value); break;
    case S_COMPLEX: PUT_CX_VALUE(e, 1, COMPLEX{static_cast<double>(value), 0.0}); break;
    default: wrong_type(std::to_string(value) + " (INTEGER)", e);
  }
}

void SET_INTERNAL_R(std::string_view name, double value, SPECIAL_TYPE attributes) {
  SYM_ENTRY_TYPE* e = internal_entry(name, S_REAL_, attributes);
  if (e->STYPE != S_REAL_) wrong_type(REALSTRING(value, 10, 4) + " (REAL)", e);
  PUT_R_VALUE(e, 1, value);
}

void SET_INTERNAL_B(std::string_view name, bool value, SPECIAL_TYPE attributes) {
  SYM_ENTRY_TYPE* e = internal_entry(name, S_BOOL, attributes);
  if (e->STYPE != S_BOOL) wrong_type(" BOOLEAN", e);
  PUT_B_VALUE(e, 1, value);
}

void SET_INTERNAL_S(std::string_view name, std::string_view value, SPECIAL_TYPE attributes) {
  SYM_ENTRY_TYPE* e = internal_entry(name, S_STRING, attributes);
  if (e->STYPE != S_STRING) wrong_type("STRING \"" + std::string(value) + "\"", e);
  PUT_PS_VALUE(e, 1, value);
}

int32_t GET_INTERNAL_I(std::string_view name) { return GET_I_VALUE(builtin_entry(name), 1); }

double GET_INTERNAL_R(std::string_view name) { return GET_R_VALUE(builtin_entry(name), 1); }

bool GET_INTERNAL_B(std::string_view name) { return GET_B_VALUE(builtin_entry(name), 1); }

std::string GET_INTERNAL_S(std::string_view name) { return GET_PS_VALUE(builtin_entry(name), 1); }

void DUP_ENTRY(std::string_view source, std::string_view target, SPECIAL_TYPE attributes) {
  // The source is looked up in every scope; a missing target is created static in the current
  // scope with the source's type.
  const SYM_ENTRY_TYPE* from = FIND_SYM_P(source);
  if (from == nullptr)
    FATALERROR(E_SYMBOL, "Error trying to copy undefined symbol \"" + std::string(source) +
                             "\" to \"" + std::string(target) + "\"");
  SYM_ENTRY_TYPE* to = FIND_SYM_P(target);
  if (to == nullptr) to = DIMENSIONP(target, from->STYPE, nullptr, attributes);
  // Only element 1 is copied; routine and file entries copy nothing.
  switch (from->STYPE) {
    case S_CHAR:
    case S_POINTER:
    case S_BOOL:
    case S_INTEGER:
    case S_REAL_:
    case S_COMPLEX:
      std::memcpy(SYM_STORAGE(to), SYM_STORAGE(from), ELEMENT_SIZE[from->STYPE]);
      break;
    case S_STRING:
      // Strings get a fresh copy, so the two entries never share a buffer.
      PUT_S_VALUE(to, 1, MKSSTRING(view(*ELEMENT_AT<STRING_TYPE>(from, 1))));
      break;
    default: break;
  }
}

// ---- Dumps ----

void DUMP_SYM(const SYM_ENTRY_TYPE* entry, bool brief) {
  if (entry == nullptr) {
    std::printf("NIL");
    std::fflush(stdout);
    return;
  }
  std::string header = entry_name(entry) + "{" + type_name(entry->STYPE);
  if (MATCH_SPECIAL(entry, SP_CONST)) header += " Const";
  if (MATCH_SPECIAL(entry, SP_ISDATA)) header += " Data";
  if (MATCH_SPECIAL(entry, SP_STATIC)) header += " Static";
  if (entry->SUBDEF != nullptr) header += ", Dims:" + std::to_string(entry->SUBDEF->NDIMS);
  if (entry->SIZE > 1) header += "[1.." + std::to_string(entry->SIZE) + "]";
  header += "}";
  write_text(header);
  if (brief) {
    std::fflush(stdout);
    return;
  }
  if (entry->SIZE > 1) write_text("\n");
  // Routines and VAR parameters have no elements but still show their value
  // line, so every dump ends its line.
  int32_t last = entry->SIZE > 1 ? entry->SIZE : 1;
  // DATA_IDX is set to each k, so READ_INDEX makes a data variable show observation k; the
  // caller's index is restored afterwards.
  int32_t saved = DATA_IDX;
  for (int32_t k = 1; k <= last; ++k) {
    DATA_IDX = k;
    write_text(" ");
    if (entry->SIZE > 1) write_text("[" + std::to_string(k) + "]");
    write_text("= ");
    write_text(value_text(entry, k));
    write_text("\n");
  }
  DATA_IDX = saved;
  std::fflush(stdout);
}

// Matching is a case-insensitive substring test over every scope from table outward; an empty
// pattern matches every name and adds a banner per scope.
void DUMP_SYM_TABLE_SEARCH(std::string_view pattern, const TABLE_TYPE* table, const bool& stop) {
  std::string wanted = upper(pattern);
  for (const TABLE_TYPE* t = table; t != nullptr; t = t->NEXT) {
    if (wanted.empty()) write_text("-------- BEGIN TABLE ------------\n");
    // Bucket 0 is skipped, so an entry with the empty name is never dumped.
    for (int32_t bucket = 1; bucket < HASH_SIZE; ++bucket) {
      for (const SYM_ENTRY_TYPE* e = t->SYM[bucket]; e != nullptr; e = e->NEXT) {
        // stop is read through a reference for each entry, so a change made elsewhere during the
        // dump ends it early.
        if (stop) return;
        if (upper(view(e->SNAME)).find(wanted) != std::string::npos) DUMP_SYM(e, false);
      }
    }
  }
  std::fflush(stdout);
}

void ADD_FORMAL_ARRAY_SUB(SUBDEF_TYPE*& subdef, int32_t lo, int32_t hi) {
  int32_t old_dims = subdef == nullptr ? 0 : subdef->NDIMS;
  SUBDEF_TYPE* grown = NEW_SUBDEF(old_dims + 1);
  for (int32_t d = 0; d < old_dims; ++d) {
    grown->LOW[d] = subdef->LOW[d];
    grown->HI[d] = subdef->HI[d];
  }
  grown->LOW[old_dims] = lo;
  grown->HI[old_dims] = hi;
  // The old bounds are copied first, so the old descriptor can go; any other holder of that
  // pointer is left with freed memory.
  if (subdef != nullptr) FREE_SUBDEF(subdef);
  subdef = grown;
}

}  // namespace tav
