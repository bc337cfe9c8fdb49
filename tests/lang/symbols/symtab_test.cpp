/*
 * Exercises the symbol table: hashing and case-insensitive name matching, nested scope tables
 * searched outwards, static entries with zero-filled storage of their own, and slot entries whose
 * storage lives in activation records pushed and popped per call. Values pass through typed
 * readers and writers that convert numbers and, for data variables, index by the current
 * observation instead of the given element. Fatal reports are checked in death tests:
 * DIE_REPORTING sends standard output onto standard error in the child, and sym_error builds the
 * whole expected report as an anchored expression. The fixture resets error state, debug flags and
 * data index, then makes a fresh global table kept for the process.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <climits>
#include <cstring>
#include <string>

#include "base/fatal.h"
#include "lang/symbols/symtab.h"
#include "numlib/numtext.h"

namespace tav {
namespace {

// Fatal reports go to standard output; death tests match standard error.
#define DIE_REPORTING(statement) \
  do {                           \
    dup2(2, 1);                  \
    statement;                   \
  } while (0)

// The whole report of a symbol-table error at position (0,0), as a regular
// expression.
std::string sym_error(const std::string& message) {
  // Escapes each regular-expression metacharacter so the message matches literally; for example
  // "Panic...trying" becomes "Panic\.\.\.trying".
  std::string escaped;
  for (char c : message) {
    if (std::strchr(".[]{}()*+?^$|\\", c) != nullptr) escaped += '\\';
    escaped += c;
  }
  // Anchored at both ends and ending in one newline, so any extra output in the report makes the
  // match fail.
  return "^\\(0,0\\) Error \\(sym table\\): " + escaped + "\n$";
}

// Every case starts with an empty global table and no symbol tracing.
class SymTab : public testing::Test {
 protected:
  void SetUp() override {
    // Clears any error state a previous case left, since every expected report begins at position
    // (0,0).
    ERR = ERR_TYPE{};
    DEBUG_SYM = false;
    DATA_IDX = 0;
    // Data reads depend on DATA_IDX and DATA_SQUASH, so both start neutral.
    DATA_SQUASH = false;
    INIT_GLOBAL_TABLE();
    kept(TABLE);
  }
  // Tracing is turned off again even when a case fails part way, so trace lines do not reach other
  // cases' output.
  void TearDown() override { DEBUG_SYM = false; }

  // Tables live as long as the process, as they do in a run (the list is
  // never destroyed, so the leak checker still sees them at exit).
  static std::vector<TABLE_TYPE*>& every_table() {
    // Allocated once and never deleted, so the tables it holds stay reachable until exit.
    static auto* tables = new std::vector<TABLE_TYPE*>;
    return *tables;
  }

  // Returns its argument so a PUSH_T result can be recorded and assigned in one expression.
  static TABLE_TYPE* kept(TABLE_TYPE* table) {
    every_table().push_back(table);
    return table;
  }

  // Output of a dump (or any printing) captured from standard output.
  template <typename F>
  static std::string captured(F print) {
    // Captures only what reaches the standard-output file descriptor.
    testing::internal::CaptureStdout();
    print();
    // Flushes the C stream buffer so text printed through stdio is written before the capture
    // ends.
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }
};

// Builds a bounds record with one low and high pair per dimension, dimension 1 first.
SUBDEF_TYPE* bounds(std::initializer_list<std::pair<int32_t, int32_t>> dims) {
  SUBDEF_TYPE* d = NEW_SUBDEF(static_cast<int32_t>(dims.size()));
  int32_t i = 0;
  // Example: {{0, 2}, {1, 4}} gives LOW = {0, 1} and HI = {2, 4}.
  for (auto [lo, hi] : dims) {
    d->LOW[i] = lo;
    d->HI[i] = hi;
    ++i;
  }
  return d;
}

// ---- Names and hashing ----

TEST_F(SymTab, HashFollowsTheLastCharacters) {
  struct Case {
    const char* name;
    int32_t bucket;
  };
  // h := (h mod 4) + 1 + (c mod 32), by hand.
  const Case cases[] = {
      {"", 0},     // empty name
      {"A", 2},    // 65 mod 32 = 1
      {"a", 2},    // 97 mod 32 = 1
      {"X1", 19},  // X: 1 + 24 = 25; '1': 25 mod 4 + 1 + 17 = 19
      {"x1", 19},
      {"PI", 11},  // P: 1 + 16 = 17; I: 17 mod 4 + 1 + 9 = 11
  };
  // Example: for "x1", 'x' = 120 and 120 mod 32 = 24, so h = 0 + 1 + 24 = 25; then '1' = 49 gives
  // 25 mod 4 + 1 + 17 = 19.
  for (const Case& c : cases) EXPECT_EQ(HASH_VALUE(c.name), c.bucket) << c.name;
  // Every non-empty name lands in buckets 1..35.
  for (const char* n : {"~~~~~~~~", "\x7f", "zzzz", "A_LONG_NAME_0123456789"}) {
    // h mod 4 is at most 3 and c mod 32 at most 31, so a step yields 1 to 35, and the last step
    // fixes the bucket.
    EXPECT_GE(HASH_VALUE(n), 1);
    EXPECT_LE(HASH_VALUE(n), 35);
  }
}

// Two names match when they have the same length and each pair of bytes agrees once bit 5 is set
// in both.
TEST_F(SymTab, NamesCompareWithBitFiveSet) {
  // 'M' = 77 with bit 5 set is 109, which is 'm', so letters match across case.
  EXPECT_TRUE(NAMES_EQUAL("MaxIter", "MAXITER"));
  EXPECT_TRUE(NAMES_EQUAL("", ""));
  // A prefix does not match: the lengths differ.
  EXPECT_FALSE(NAMES_EQUAL("MAXITER", "MAXITE"));
  EXPECT_FALSE(NAMES_EQUAL("A1", "A2"));
  // The rule is byte-wise, not alphabetic: '[' (91) and '{' (123) match.
  EXPECT_TRUE(NAMES_EQUAL("[", "{"));
}

// The entry keeps the spelling it was declared with, while any casing finds it.
TEST_F(SymTab, LookupIsCaseInsensitiveAndKeepsTheDeclaredSpelling) {
  DIMENSIONP("MyVar", S_REAL_, nullptr, 0);
  SYM_ENTRY_TYPE* e = FIND_SYM_P("MYVAR");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(SYMNAME(e), "MyVar");
  // FIND_SYM takes a counted string and gives the same entry as the plain lookup; the counted copy
  // is freed afterwards.
  STRING_TYPE counted = MKSSTRING("myvar");
  EXPECT_EQ(FIND_SYM(counted), e);
  FREE_STRING(counted);
  // Only the whole name matches; a shorter prefix finds nothing.
  EXPECT_EQ(FIND_SYM_P("MyVa"), nullptr);
}

// PUSH_T makes a table that encloses nothing of its own yet and leads to the current one, and
// FIND_SYM_P searches it first and then outwards.
TEST_F(SymTab, InnerScopesHideOuterOnesAndLookupRunsOutwards) {
  SYM_ENTRY_TYPE* outer_x = DIMENSIONP("x", S_INTEGER, nullptr, 0);
  SYM_ENTRY_TYPE* outer_y = DIMENSIONP("y", S_INTEGER, nullptr, 0);
  TABLE_TYPE* global = TABLE;
  // The new inner table becomes TABLE, so later declarations land in it.
  TABLE = kept(PUSH_T(TABLE));
  // The inner X hides the outer x because lookup ignores case.
  SYM_ENTRY_TYPE* inner_x = DIMENSIONP_VAR("X", S_REAL_, nullptr, 0, false);
  EXPECT_EQ(FIND_SYM_P("x"), inner_x);
  EXPECT_EQ(FIND_SYM_P("y"), outer_y);
  // FIND_SYM_L searches only the current table, so the outer y is not found.
  EXPECT_EQ(FIND_SYM_L("y"), nullptr);
  EXPECT_EQ(FIND_SYM_L("x"), inner_x);
  // POP_T returns the enclosing table, which becomes current again.
  TABLE = POP_T(TABLE);
  EXPECT_EQ(TABLE, global);
  EXPECT_EQ(FIND_SYM_P("x"), outer_x);
}

// Entries are pushed at the head of their chain, so lookups in a shared bucket meet newer names
// first.
TEST_F(SymTab, NewestEntryOfABucketIsFoundFirst) {
  // Entries are pushed at the head of their chain.
  SYM_ENTRY_TYPE* a = DIMENSIONP("A", S_INTEGER, nullptr, 0);
  SYM_ENTRY_TYPE* b = DIMENSIONP("Q", S_INTEGER, nullptr, 0);  // Q = 81: 81 mod 32 = 17
  SYM_ENTRY_TYPE* c = DIMENSIONP("1", S_INTEGER, nullptr, 0);  // '1' = 49: 17 too
  EXPECT_EQ(HASH_VALUE("Q"), HASH_VALUE("1"));
  // The head of the bucket is the newest entry, 1, and it links to Q.
  EXPECT_EQ(TABLE->SYM[HASH_VALUE("Q")], c);
  EXPECT_EQ(c->NEXT, b);
  // FIND_SYMBOL_IN compares names along the chain, so q skips 1 and stops at Q.
  EXPECT_EQ(FIND_SYMBOL_IN("q", HASH_VALUE("q"), TABLE), b);
  EXPECT_EQ(FIND_SYMBOL_IN("a", HASH_VALUE("a"), TABLE), a);
}

// ---- Declarations and their errors ----

TEST_F(SymTab, StaticDeclarationOfAnExistingNameIsFatal) {
  // A static redeclaration in the same table is fatal; the report names the new spelling and type
  // and the existing type.
  DIMENSIONP("Alpha", S_INTEGER, nullptr, 0);
  EXPECT_EXIT(DIE_REPORTING(DIMENSIONP("alpha", S_REAL_, nullptr, 0)),
              testing::ExitedWithCode(EXIT_ERROR),
              sym_error("Declaring alpha (REAL). Symbol exists already (INTEGER)"));
}

// For a slot redeclaration, the report spells the name as the existing entry has it, X1, not as it
// was asked for.
TEST_F(SymTab, SlotDeclarationOfAnExistingNameSpellsTheExistingEntry) {
  DIMENSIONP_VAR("X1", S_INTEGER, nullptr, 0, false);
  EXPECT_EXIT(DIE_REPORTING(DIMENSIONP_VAR("x1", S_INTEGER, nullptr, 0, false)),
              testing::ExitedWithCode(EXIT_ERROR),
              sym_error("X1 already exists and cannot be declared again"));
}

// A name from an enclosing table may be declared again in the inner one; only the current table is
// checked for clashes.
TEST_F(SymTab, RedeclaringAnOuterNameInAnInnerScopeIsAllowed) {
  DIMENSIONP("n", S_INTEGER, nullptr, 0);
  TABLE = kept(PUSH_T(TABLE));
  EXPECT_NE(DIMENSIONP_VAR("N", S_REAL_, nullptr, 0, false), nullptr);
}

// With AR_SIZE already at the largest 32-bit value, the next slot number cannot be represented, so
// declaring one is fatal.
TEST_F(SymTab, SlotNumbersBeyond32BitsAreFatal) {
  TABLE->AR_SIZE = INT32_MAX;
  EXPECT_EXIT(DIE_REPORTING(DIMENSIONP_VAR("x", S_INTEGER, nullptr, 0, false)),
              testing::ExitedWithCode(EXIT_ERROR),
              sym_error("Too many variables in one scope declaring x"));
}

// Static entries receive their storage at declaration: SIZE elements of the type's byte size, all
// bytes zero.
TEST_F(SymTab, StaticEntriesGetZeroFilledStorageAtOnce) {
  struct Case {
    SYM_TYPE type;
    int32_t element_bytes;
  };
  const Case cases[] = {{S_CHAR, 1},   {S_BOOL, 1},     {S_INTEGER, 4},
                        {S_REAL_, 8},  {S_COMPLEX, 16}, {S_STRING, sizeof(STRING_TYPE)},
                        {S_FILE, sizeof(TAV_FILE)}};
  int n = 0;
  for (const Case& c : cases) {
    SYM_ENTRY_TYPE* e = DIMENSIONP("v" + std::to_string(n++), c.type, bounds({{1, 3}}), 0);
    // ELEMENT_SIZE gives the bytes per element of each type; strings and files take the size of
    // their record types.
    EXPECT_EQ(ELEMENT_SIZE[c.type], c.element_bytes);
    EXPECT_EQ(e->SIZE, 3);
    EXPECT_TRUE(MATCH_SPECIAL(e, SP_STATIC));
    // Storage exists right after declaration, before any activation.
    const unsigned char* p = static_cast<const unsigned char*>(GIVE_SYM_PTR(e));
    ASSERT_NE(p, nullptr);
    // Checks every byte of the three elements, so the block must be filled to its full length.
    for (int32_t i = 0; i < 3 * c.element_bytes; ++i) ASSERT_EQ(p[i], 0) << SYM_TYPE_STR[c.type];
  }
}

// COMPUTE_SIZE multiplies the extents hi - lo + 1 of each dimension; procedures and functions hold
// no elements whatever bounds they are given.
TEST_F(SymTab, SizeIsTheProductOfTheExtents) {
  struct Case {
    SYM_TYPE type;
    SUBDEF_TYPE* subdef;
    int32_t size;
  };
  // Examples: 3 x 4 = 12; 7 x 1 x 2 = 14; a range from 5 to 1 has extent -3, and two such ranges
  // would multiply to 9, yet the size is 0.
  Case cases[] = {
      {S_REAL_, nullptr, 1},
      {S_PROC, nullptr, 0},
      {S_FUNC, bounds({{1, 5}}), 0},
      {S_REAL_, bounds({{0, 2}, {1, 4}}), 12},
      {S_INTEGER, bounds({{-3, 3}, {2, 2}, {1, 2}}), 14},
      {S_REAL_, bounds({{1, 0}}), 0},
      {S_REAL_, bounds({{5, 1}, {5, 1}}), 0},  // reversed ranges hold nothing, even two
  };
  // Each bounds record is freed after use; freeing the null record of the first cases is part of
  // what runs here.
  for (Case& c : cases) {
    EXPECT_EQ(COMPUTE_SIZE(c.type, c.subdef), c.size);
    FREE_SUBDEF(c.subdef);
  }
}

// 65536 x 65536 = 2^32 elements, beyond the 2^31 - 1 limit.
TEST_F(SymTab, ArraysBeyond31BitsAreFatal) {
  static SUBDEF_TYPE* huge = bounds({{1, 65536}, {1, 65536}});
  EXPECT_EXIT(DIE_REPORTING(COMPUTE_SIZE(S_REAL_, huge)),
              testing::ExitedWithCode(EXIT_ERROR),
              sym_error("Array has more than 2147483647 elements"));
}

TEST_F(SymTab, ArraysBeyondTheStorageOfAnActivationCountTheirElements) {
  // 2^31 - 1 bytes hold 268435455 REALs and 536870911 INTEGERs: the message
  // counts elements of the array's own type, not bytes.
  struct Case {
    SYM_TYPE type;
    int32_t elements;
    const char* message;
  } cases[] = {
      {S_REAL_, 300000000, "Array has more than 268435455 elements"},
      {S_INTEGER, 600000000, "Array has more than 536870911 elements"},
  };
  // Each array fits the element limit but not the storage limit, so the error appears when
  // declaring the slot.
  for (const Case& c : cases) {
    EXPECT_EXIT(DIE_REPORTING(DIMENSIONP_VAR("big", c.type, bounds({{1, c.elements}}), 0, false)),
                testing::ExitedWithCode(EXIT_ERROR), sym_error(c.message));
  }
}

// The bounds give extents 4 and 3, so the array holds 12 elements, read and written by a flat
// index from 1 to 12.
TEST_F(SymTab, ArrayElementsAtTheBoundsAreDistinct) {
  SYM_ENTRY_TYPE* a = DIMENSIONP("a", S_INTEGER, bounds({{-2, 1}, {0, 2}}), 0);
  ASSERT_EQ(a->SIZE, 12);
  // Element k receives 100 + k, so the first and last elements hold 101 and 112.
  for (int32_t k = 1; k <= a->SIZE; ++k) PUT_I_VALUE(a, k, 100 + k);
  EXPECT_EQ(GET_I_VALUE(a, 1), 101);
  EXPECT_EQ(GET_I_VALUE(a, 12), 112);
  // An integer element read through the real reader is converted to 112.0.
  EXPECT_EQ(GET_R_VALUE(a, 12), 112.0);
  EXPECT_EQ(SYMDIMS(a), 2);
  EXPECT_EQ(SYMDIMLOW(a, 1), -2);
  EXPECT_EQ(SYMDIMHI(a, 1), 1);
  EXPECT_EQ(SYMDIMLOW(a, 2), 0);
  EXPECT_EQ(SYMDIMHI(a, 2), 2);
  // A dimension past the entry's count, or dimension 0, reports 0 for either bound.
  EXPECT_EQ(SYMDIMLOW(a, 3), 0);
  EXPECT_EQ(SYMDIMHI(a, 0), 0);
  // The last element is the last of the storage block.
  EXPECT_EQ(GIVE_I_POINTER(a, 7) + 11, &static_cast<int32_t*>(GIVE_SYM_PTR(a))[11]);
}

// MAKE_R_ARRAY makes a static vector with its own storage; MAKE_R_MAT makes a slot filled only
// when the table is activated.
TEST_F(SymTab, MatricesAreSlotsAndVectorsStatic) {
  SYM_ENTRY_TYPE* v = MAKE_R_ARRAY("V", 4);
  SYM_ENTRY_TYPE* m = MAKE_R_MAT("M", 2, 3);
  EXPECT_TRUE(MATCH_SPECIAL(v, SP_STATIC));
  EXPECT_EQ(v->SIZE, 4);
  EXPECT_FALSE(MATCH_SPECIAL(m, SP_STATIC));
  EXPECT_EQ(m->SIZE, 6);
  // The table records the slot's byte size for later activations: 6 reals of 8 bytes, 48 bytes.
  EXPECT_EQ(TABLE->SIZEPROTO.back(), 6 * 8);
  EXPECT_EQ(SYMDIMHI(m, 1), 2);
  EXPECT_EQ(SYMDIMHI(m, 2), 3);
}

// MK_SYM returns an existing entry from any enclosing table, and otherwise declares a slot or a
// static entry depending on the mode bits and GLOBALSTATIC.
TEST_F(SymTab, MkSymFindsOuterEntriesOrDeclaresByMode) {
  SYM_ENTRY_TYPE* g = DIMENSIONP("g", S_INTEGER, nullptr, 0);
  TABLE = kept(PUSH_T(TABLE));
  // The outer g is returned as it is, even though a REAL was asked for.
  EXPECT_EQ(MK_SYM("G", S_REAL_, 0), g);
  // With no static bit, the new entry is a slot; as the first slot of this table its IDX is 1.
  SYM_ENTRY_TYPE* slot = MK_SYM("local", S_REAL_, 0);
  EXPECT_FALSE(MATCH_SPECIAL(slot, SP_STATIC));
  EXPECT_EQ(slot->IDX, 1);
  SYM_ENTRY_TYPE* kept = MK_SYM("kept", S_REAL_, SPECIAL_BIT(SP_STATIC));
  EXPECT_TRUE(MATCH_SPECIAL(kept, SP_STATIC));
  // GLOBALSTATIC turns even an unmarked declaration into a static one; it is reset at once so
  // later declarations are unaffected.
  GLOBALSTATIC = true;
  SYM_ENTRY_TYPE* made = MK_SYM("made", S_INTEGER, 0);
  GLOBALSTATIC = false;
  EXPECT_TRUE(MATCH_SPECIAL(made, SP_STATIC));
  // Being static, the entry already has storage of its own.
  EXPECT_NE(GIVE_SYM_PTR(made), nullptr);
}

// A var parameter reserves no space in the activation record, since it will point at the caller's
// storage.
TEST_F(SymTab, VarParametersHaveNoSizeAndNoStorage) {
  SYM_ENTRY_TYPE* p =
      DIMENSIONP_VAR("p", S_REAL_, bounds({{1, 3}}), SPECIAL_BIT(SP_VARPARAM), true);
  // Both the entry size and its slot size are 0, even though bounds for three elements were given.
  EXPECT_EQ(p->SIZE, 0);
  EXPECT_EQ(TABLE->SIZEPROTO[p->IDX - 1], 0);
  ACTIVATE(TABLE);
  // After activation the parameter still has no storage until ASSIGN_PTR gives it one.
  EXPECT_EQ(GIVE_SYM_PTR(p), nullptr);
  double caller[3] = {1, 2, 3};
  // Element 2 now addresses caller[1], so writes through p change the caller's array.
  ASSIGN_PTR(p, caller);
  PUT_R_VALUE(p, 2, 20);
  EXPECT_EQ(caller[1], 20);
  // Popping the record leaves the caller's data as it was.
  DEACTIVATE(TABLE);  // owns nothing of the caller's
  EXPECT_EQ(caller[1], 20);
}

// INITSYM with no name makes an entry outside any table, with its own storage, for temporary
// arrays.
TEST_F(SymTab, DetachedEntriesForWorkArrays) {
  // The bounds give five real elements; lookup by the empty name still finds nothing.
  SYM_ENTRY_TYPE* w = INITSYM(nullptr, S_REAL_, bounds({{1, 5}}), 0);
  EXPECT_EQ(SYMNAME(w), "");
  EXPECT_EQ(w->SIZE, 5);
  EXPECT_EQ(FIND_SYM_P(""), nullptr);
  PUT_R_VALUE(w, 5, 2.5);
  EXPECT_EQ(GET_R_VALUE(w, 5), 2.5);
  // FREE_SYM releases the entry and sets the caller's pointer to null.
  FREE_SYM(w);
  EXPECT_EQ(w, nullptr);
}

// ---- Scopes and activations ----

TEST_F(SymTab, RecursiveActivationGetsFreshLocalsAndRestoresTheCaller) {
  // The function's locals are declared in an inner table, which is then left; the entries stay
  // usable through f.
  TABLE_TYPE* global = TABLE;
  TABLE_TYPE* f = kept(PUSH_T(global));
  TABLE = f;
  SYM_ENTRY_TYPE* local = DIMENSIONP_VAR("local", S_INTEGER, nullptr, 0, false);
  SYM_ENTRY_TYPE* text = DIMENSIONP_VAR("text", S_STRING, nullptr, 0, false);
  // Leaving the table does not remove its entries, so local and text can still be reached through
  // f.
  TABLE = POP_T(f);

  // Each ACTIVATE pushes a new record sized from the table's slot sizes, and slots read from the
  // top record.
  ACTIVATE(f);  // outer call
  PUT_I_VALUE(local, 1, 1);
  PUT_PS_VALUE(text, 1, "outer");
  // The recursive call gets fresh zeroed locals, and its string starts empty.
  ACTIVATE(f);  // recursive call
  EXPECT_EQ(GET_I_VALUE(local, 1), 0);
  EXPECT_EQ(GET_PS_VALUE(text, 1), "");
  PUT_I_VALUE(local, 1, 2);
  PUT_PS_VALUE(text, 1, "inner");
  DEACTIVATE(f);
  EXPECT_EQ(GET_I_VALUE(local, 1), 1);
  EXPECT_EQ(GET_PS_VALUE(text, 1), "outer");
  DEACTIVATE(f);
  // With no record left the slot has no storage at all.
  EXPECT_EQ(GIVE_SYM_PTR(local), nullptr);
}

// Marking a slot static does not move its storage; it still reads the activation record, and only
// the dump shows the mark.
TEST_F(SymTab, AStaticMarkOnASlotOnlyShowsInDumps) {
  SYM_ENTRY_TYPE* i = DIMENSIONP_VAR("i", S_INTEGER, nullptr, 0, false);
  ACTIVATE(TABLE);
  PUT_I_VALUE(i, 1, 3);
  ADD_SPECIAL(i, SP_STATIC);  // as a FOR loop marks its variable
  EXPECT_EQ(GET_I_VALUE(i, 1), 3);
  PUT_I_VALUE(i, 1, 4);
  // The dump header lists the type and then the mark.
  EXPECT_EQ(captured([&] { DUMP_SYM(i, false); }), "i{INTEGER Static} = 4\n");
  // Removing the mark leaves the value where it was.
  RM_SPECIAL(i, SP_STATIC);
  EXPECT_EQ(GET_I_VALUE(i, 1), 4);
  DEACTIVATE(TABLE);
}

// A static entry keeps its value across activations; a slot starts again from zero in each new
// record.
TEST_F(SymTab, NonStaticVariablesStartAgainInEachBlockAndStaticOnesKeep) {
  SYM_ENTRY_TYPE* kept = DIMENSIONP("kept", S_REAL_, nullptr, 0);
  SYM_ENTRY_TYPE* fresh = DIMENSIONP_VAR("fresh", S_REAL_, nullptr, 0, false);
  ACTIVATE(TABLE);
  PUT_R_VALUE(kept, 1, 7.5);
  PUT_R_VALUE(fresh, 1, 8.5);
  DEACTIVATE(TABLE);
  ACTIVATE(TABLE);
  EXPECT_EQ(GET_R_VALUE(kept, 1), 7.5);
  // The second activation gives the slot a fresh record, so the earlier 8.5 is gone.
  EXPECT_EQ(GET_R_VALUE(fresh, 1), 0.0);
  DEACTIVATE(TABLE);
}

// The active record was sized before the slot was declared, so it has no room for it.
TEST_F(SymTab, ASlotAddedWhileActiveHasStorageFromTheNextActivation) {
  ACTIVATE(TABLE);
  SYM_ENTRY_TYPE* late = DIMENSIONP_VAR("late", S_INTEGER, nullptr, 0, false);
  // No storage exists for the new slot in the current record.
  EXPECT_EQ(GIVE_SYM_PTR(late), nullptr);
  // Reading a slot without storage is fatal with the variable named.
  EXPECT_EXIT(DIE_REPORTING(GET_I_VALUE(late, 1)), testing::ExitedWithCode(EXIT_ERROR),
              sym_error("Variable late is not defined here"));
  // The next activation is sized from the updated slot list, so it includes the new slot.
  ACTIVATE(TABLE);
  EXPECT_NE(GIVE_SYM_PTR(late), nullptr);
  DEACTIVATE(TABLE);
  DEACTIVATE(TABLE);
}

// POP_AR takes the top record off without releasing it, so reads fall back to the caller's record
// until PUSH_AR puts it back.
TEST_F(SymTab, PoppedActivationCanBePushedBack) {
  SYM_ENTRY_TYPE* x = DIMENSIONP_VAR("x", S_INTEGER, nullptr, 0, false);
  ACTIVATE(TABLE);
  PUT_I_VALUE(x, 1, 5);  // the caller's value
  ACTIVATE(TABLE);
  // The record returned is the fresh one just pushed; it still exists while off the stack.
  AR_RECORD fresh = POP_AR(TABLE);
  EXPECT_EQ(GET_I_VALUE(x, 1), 5);  // arguments are evaluated in the caller's context
  *static_cast<int32_t*>(GIVE_SYM_PTR_IN(x, fresh)) = 6;
  // Back on top, the fresh record holds the value written into it directly, 6.
  PUSH_AR(TABLE, fresh);
  EXPECT_EQ(GET_I_VALUE(x, 1), 6);
  DEACTIVATE(TABLE);
  // Deactivating releases the fresh record, and the caller's 5 is seen again.
  EXPECT_EQ(GET_I_VALUE(x, 1), 5);
  DEACTIVATE(TABLE);
}

// Each misuse is fatal with its own report.
TEST_F(SymTab, ScopeAndActivationErrors) {
  // The global table encloses nothing, so popping it is refused.
  EXPECT_EXIT(DIE_REPORTING(POP_T(TABLE)), testing::ExitedWithCode(EXIT_ERROR),
              sym_error("Panic...trying to pop the last table!"));
  EXPECT_EXIT(DIE_REPORTING(POP_T(nullptr)), testing::ExitedWithCode(EXIT_ERROR),
              sym_error("Panic...disposing of nil table!"));
  // No activation was made, so there is no record to pop.
  EXPECT_EXIT(DIE_REPORTING(DEACTIVATE(TABLE)), testing::ExitedWithCode(EXIT_ERROR),
              sym_error("Tried to pop a nil activation record"));
  SYM_ENTRY_TYPE* x = DIMENSIONP_VAR("Xs", S_INTEGER, nullptr, 0, false);
  int32_t elsewhere = 0;
  // The slot has no record to hold a pointer while the table is inactive, so repointing it is
  // fatal.
  EXPECT_EXIT(DIE_REPORTING(ASSIGN_PTR(x, &elsewhere)), testing::ExitedWithCode(EXIT_ERROR),
              sym_error("Variable Xs is not defined here"));
  SYM_ENTRY_TYPE* none = nullptr;
  // FREE_SYM refuses a null entry rather than doing nothing.
  EXPECT_EXIT(DIE_REPORTING(FREE_SYM(none)), testing::ExitedWithCode(EXIT_ERROR),
              sym_error("Tried to free a nil symbol"));
}

// ---- Storage and values ----

TEST_F(SymTab, StorageCanBeRepointedAndRestored) {
  // ASSIGN_PTR redirects an entry's storage; the original block stays where it is and can be
  // assigned back.
  SYM_ENTRY_TYPE* s = DIMENSIONP("s", S_REAL_, nullptr, 0);
  PUT_R_VALUE(s, 1, 1.5);
  void* own = GIVE_SYM_PTR(s);
  double column[3] = {10, 20, 30};
  // The scalar now addresses column[2], so reads and writes go there.
  ASSIGN_PTR(s, &column[2]);
  EXPECT_EQ(GET_R_VALUE(s, 1), 30);
  PUT_R_VALUE(s, 1, 31);
  EXPECT_EQ(column[2], 31);
  // Assigning the saved pointer restores the original value 1.5.
  ASSIGN_PTR(s, own);
  EXPECT_EQ(GET_R_VALUE(s, 1), 1.5);

  SYM_ENTRY_TYPE* slot = DIMENSIONP_VAR("slot", S_REAL_, nullptr, 0, false);
  ACTIVATE(TABLE);
  void* slot_own = GIVE_SYM_PTR(slot);
  PUT_R_VALUE(slot, 1, 2.5);
  // A slot can be redirected too, but only while its table is active.
  ASSIGN_PTR(slot, column);
  EXPECT_EQ(GET_R_VALUE(slot, 1), 10);
  ASSIGN_PTR(slot, slot_own);
  EXPECT_EQ(GET_R_VALUE(slot, 1), 2.5);
  // The slot is left pointing at the column when the record is popped.
  ASSIGN_PTR(slot, column);
  DEACTIVATE(TABLE);  // releases the activation's own block, never the column
  EXPECT_EQ(column[0], 10);
}

// EQUIV_REAL makes a static entry whose single element is element 3 of the array, so the alias and
// the array share one cell.
TEST_F(SymTab, AliasOfAnElement) {
  SYM_ENTRY_TYPE* stats = MAKE_R_ARRAY("stats", 7);
  PUT_R_VALUE(stats, 3, 4.25);
  // The alias starts with the value already in element 3.
  SYM_ENTRY_TYPE* mean = EQUIV_REAL("x.MEAN", stats, 3);
  EXPECT_TRUE(MATCH_SPECIAL(mean, SP_STATIC));
  EXPECT_EQ(GET_R_VALUE(mean, 1), 4.25);
  PUT_R_VALUE(mean, 1, 5);
  EXPECT_EQ(GET_R_VALUE(stats, 3), 5);
}

// Readers convert on the way out: an integer reads as real, and integers and reals read as complex
// with imaginary part 0.
TEST_F(SymTab, TypeConversionsOfTheReaders) {
  SYM_ENTRY_TYPE* i = DIMENSIONP("i", S_INTEGER, nullptr, 0);
  SYM_ENTRY_TYPE* r = DIMENSIONP("r", S_REAL_, nullptr, 0);
  SYM_ENTRY_TYPE* z = DIMENSIONP("z", S_COMPLEX, nullptr, 0);
  PUT_I_VALUE(i, 1, -7);
  PUT_R_VALUE(r, 1, 2.5);
  PUT_CX_VALUE(z, 1, COMPLEX{1, -2});
  // The integer -7 read as real gives -7.0.
  EXPECT_EQ(GET_R_VALUE(i, 1), -7.0);
  EXPECT_EQ(GET_CX_VALUE(i, 1).RE, -7.0);
  EXPECT_EQ(GET_CX_VALUE(i, 1).IM, 0.0);
  EXPECT_EQ(GET_CX_VALUE(r, 1).RE, 2.5);
  EXPECT_EQ(GET_CX_VALUE(z, 1).IM, -2.0);
}

// For an entry marked SP_ISDATA, the integer and real readers take the element from DATA_IDX, not
// from the given index.
TEST_F(SymTab, DataVariablesReadTheCurrentObservation) {
  SYM_ENTRY_TYPE* t = DIMENSIONP("t", S_REAL_, bounds({{1, 5}}), SPECIAL_BIT(SP_ISDATA));
  // Elements 1 to 5 hold 1.5, 3.0, 4.5, 6.0 and 7.5.
  for (int32_t k = 1; k <= 5; ++k) PUT_R_VALUE(t, k, k * 1.5);  // writers use k
  DATA_IDX = 4;
  EXPECT_EQ(GET_R_VALUE(t, 1), 6.0);  // k is ignored
  EXPECT_EQ(GET_R_VALUE(t, 5), 6.0);
  EXPECT_EQ(GET_CX_VALUE(t, 2).RE, 3.0);  // the complex reader uses k
  EXPECT_EQ(*GIVE_R_POINTER(t, 2), 3.0);
  // With DATA_SQUASH set, the read here gives element 1's 1.5 instead of observation 4's 6.0.
  DATA_SQUASH = true;
  EXPECT_EQ(GET_R_VALUE(t, 3), 1.5);
  DATA_SQUASH = false;

  SYM_ENTRY_TYPE* plain = DIMENSIONP("plain", S_REAL_, bounds({{1, 2}}), 0);
  PUT_R_VALUE(plain, 2, 9);
  EXPECT_EQ(GET_R_VALUE(plain, 2), 9.0);
  // For an entry without the data mark, the pointer returned is the start of the block whatever
  // the index.
  EXPECT_EQ(GIVE_R_POINTER(plain, 2), static_cast<double*>(GIVE_SYM_PTR(plain)));

  // Integer data variables follow the same rule: with DATA_IDX 3 the reader returns element 3
  // whatever k is.
  SYM_ENTRY_TYPE* n = DIMENSIONP("n", S_INTEGER, bounds({{1, 3}}), SPECIAL_BIT(SP_ISDATA));
  PUT_I_VALUE(n, 3, 12);
  DATA_IDX = 3;
  EXPECT_EQ(GET_I_VALUE(n, 1), 12);
  EXPECT_EQ(*GIVE_I_POINTER(n, 3), 12);
}

// An observation index outside 1 to 5 is fatal; the report gives the index and the variable's
// declared spelling.
TEST_F(SymTab, ObservationOutsideTheDataIsFatal) {
  SYM_ENTRY_TYPE* t = DIMENSIONP("Time", S_REAL_, bounds({{1, 5}}), SPECIAL_BIT(SP_ISDATA));
  // 0 lies below the first observation and 6 above the last.
  for (int32_t index : {0, 6}) {
    DATA_IDX = index;
    EXPECT_EXIT(DIE_REPORTING(GET_R_VALUE(t, 1)), testing::ExitedWithCode(EXIT_ERROR),
                sym_error("Observation " + std::to_string(index) +
                          " of data variable Time does not exist"));
  }
}

// Strings are counted, so an embedded zero byte is kept and the length stays 3.
TEST_F(SymTab, StringsAreCountedCopiesOfAnyBytes) {
  SYM_ENTRY_TYPE* s = DIMENSIONP("s", S_STRING, bounds({{1, 2}}), 0);
  std::string with_nul("a\0b", 3);
  PUT_PS_VALUE(s, 2, with_nul);
  // GET_S_VALUE returns a copy with its own buffer, which the caller frees.
  STRING_TYPE copy = GET_S_VALUE(s, 2);
  ASSERT_EQ(copy.LEN, 3);
  EXPECT_EQ(std::string(copy.S, 3), with_nul);
  EXPECT_NE(copy.S, static_cast<STRING_TYPE*>(GIVE_SYM_PTR(s))[1].S);
  // FREE_STRING empties the record, leaving length 0 and a null buffer.
  FREE_STRING(copy);
  EXPECT_EQ(copy.LEN, 0);
  EXPECT_EQ(copy.S, nullptr);

  // The stored text keeps all 300 bytes; only the short-string reader cuts it.
  std::string long_text(300, 'x');
  long_text[254] = 'y';
  PUT_S_VALUE(s, 1, MKSSTRING(long_text));
  EXPECT_EQ(static_cast<STRING_TYPE*>(GIVE_SYM_PTR(s))[0].LEN, 300);  // stored whole
  // The short form keeps 255 bytes, so its last character is the one at position 254.
  std::string short_form = GET_PS_VALUE(s, 1);
  EXPECT_EQ(short_form.size(), 255u);
  EXPECT_EQ(short_form.back(), 'y');
  EXPECT_EQ(MKPSTRING(MKSSTRING("")), "");
}

// Element types other than numbers: characters, booleans, pointers to entries, files and
// procedures.
TEST_F(SymTab, OtherElementTypes) {
  SYM_ENTRY_TYPE* c = DIMENSIONP("c", S_CHAR, nullptr, 0);
  SYM_ENTRY_TYPE* b = DIMENSIONP("b", S_BOOL, nullptr, 0);
  SYM_ENTRY_TYPE* p = DIMENSIONP("p", S_POINTER, nullptr, 0);
  SYM_ENTRY_TYPE* f = DIMENSIONP("f", S_FILE, nullptr, 0);
  SYM_ENTRY_TYPE* proc = DIMENSIONP("proc", S_PROC, nullptr, 0);
  PUT_C_VALUE(c, 1, 'Q');
  PUT_B_VALUE(b, 1, true);
  PUT_P_VALUE(p, 1, c);
  EXPECT_EQ(GET_C_VALUE(c, 1), 'Q');
  EXPECT_TRUE(GET_B_VALUE(b, 1));
  EXPECT_EQ(GET_P_VALUE(p, 1), c);
  // A file element starts zeroed: closed and without a stream.
  EXPECT_EQ(GET_F_VALUE(f, 1)->MODE, FM_CLOSED);
  EXPECT_EQ(GET_F_VALUE(f, 1)->FP, nullptr);
  // A procedure holds no elements and starts with no definition.
  EXPECT_EQ(proc->SIZE, 0);
  EXPECT_EQ(GET_PROC_VALUE(proc), nullptr);
  // Any address serves as the definition, since only pointer identity is compared.
  STATEMENT_TYPE* definition = reinterpret_cast<STATEMENT_TYPE*>(&proc);
  PUT_PROC_VALUE(proc, definition);
  EXPECT_EQ(GET_PROC_VALUE(proc), definition);
}

// Each accessor returns a neutral value for a null entry: empty name, S_UNDEF, size 0, no bounds,
// no marks.
TEST_F(SymTab, FieldAccessorsTolerateNoEntry) {
  EXPECT_EQ(SYMNAME(nullptr), "");
  EXPECT_EQ(SYMTYPE(nullptr), S_UNDEF);
  EXPECT_EQ(SYMSIZE(nullptr), 0);
  EXPECT_EQ(SYMSUBDEF(nullptr), nullptr);
  EXPECT_EQ(SYMDIMS(nullptr), 0);
  EXPECT_EQ(SYMDIMLOW(nullptr, 1), 0);
  EXPECT_EQ(SYMTYPESTR(nullptr), "undef type");
  EXPECT_FALSE(MATCH_SPECIAL(nullptr, SP_CONST));
  SYM_ENTRY_TYPE* e = DIMENSIONP("e", S_REAL_, nullptr, 0);
  ADD_SPECIAL(e, SP_CONST);
  EXPECT_TRUE(MATCH_SPECIAL(e, SP_CONST));
  RM_SPECIAL(e, SP_CONST);
  EXPECT_FALSE(MATCH_SPECIAL(e, SP_CONST));
  // The marks are independent bits, so removing SP_CONST leaves SP_STATIC set.
  EXPECT_TRUE(MATCH_SPECIAL(e, SP_STATIC));
  // SETSYMTYPE changes only the recorded type; the storage already allocated is left as it was.
  SETSYMTYPE(e, S_INTEGER);
  EXPECT_EQ(SYMTYPESTR(e), "INTEGER");
  SET_SYM_SIZE(e, 4);
  EXPECT_EQ(SYMSIZE(e), 4);
}

// SYM_TYPE_STR is indexed by the type value, from S_UNDEF up to the value before S_END.
TEST_F(SymTab, TypeNameTexts) {
  const char* expected[] = {"undef type", "CHAR",    "POINTER",   "BOOLEAN",  "INTEGER", "REAL",
                            "COMPLEX",    "STRING",  "PROCEDURE", "FUNCTION", "FILE"};
  for (int t = S_UNDEF; t < S_END; ++t) EXPECT_STREQ(SYM_TYPE_STR[t], expected[t]);
}

// ---- Release ----

TEST_F(SymTab, FreeingNothingWarnsOnTheConsole) {
  // Freeing a null block prints a warning naming the size instead of failing.
  void* nothing = nullptr;
  EXPECT_EQ(captured([&] { FREEM(nothing, 24); }),
            "Warning: trying to free nil pointer, size 24\n");
  // A block of two string records; the second receives text before the block is freed by element
  // count and type.
  void* block = CREATE_V_PTR(2, S_STRING);
  static_cast<STRING_TYPE*>(block)[1] = MKSSTRING("held");
  // FREECHUNK sets the caller's pointer to null after releasing the block.
  FREECHUNK(block, 2, S_STRING);
  EXPECT_EQ(block, nullptr);
}

// ---- Built-in bindings ----

TEST_F(SymTab, BoundEntriesShareTheEngineVariable) {
  int32_t engine_int = 3;
  double engine_real = 0.5;
  bool engine_bool = false;
  STRING_TYPE engine_text = MKSSTRING("abc");
  TAV_FILE engine_file{};
  // The mode bits are added to SP_STATIC, so the entry is both constant and static.
  SYM_ENTRY_TYPE* i = EQUIV_INTERNAL_I("EI", engine_int, SPECIAL_BIT(SP_CONST));
  SYM_ENTRY_TYPE* r = EQUIV_INTERNAL_R("ER", engine_real);
  SYM_ENTRY_TYPE* b = EQUIV_INTERNAL_B("EB", engine_bool);
  SYM_ENTRY_TYPE* s = EQUIV_INTERNAL_S("ES", engine_text);
  SYM_ENTRY_TYPE* f = EQUIV_INTERNAL_F("EF", engine_file);
  EXPECT_TRUE(MATCH_SPECIAL(i, SP_CONST));
  EXPECT_TRUE(MATCH_SPECIAL(i, SP_STATIC));
  EXPECT_EQ(GET_I_VALUE(i, 1), 3);
  PUT_I_VALUE(i, 1, 4);
  EXPECT_EQ(engine_int, 4);
  engine_real = 0.25;
  EXPECT_EQ(GET_R_VALUE(r, 1), 0.25);
  PUT_B_VALUE(b, 1, true);
  EXPECT_TRUE(engine_bool);
  EXPECT_EQ(GET_PS_VALUE(s, 1), "abc");
  PUT_PS_VALUE(s, 1, "changed");
  // A string write replaces the engine variable's counted text in place.
  EXPECT_EQ(std::string(engine_text.S, engine_text.LEN), "changed");
  EXPECT_EQ(GET_F_VALUE(f, 1), &engine_file);
  EXPECT_EQ(SYMTYPE(f), S_FILE);
  // The engine's text is freed here, since the entry only points at it.
  FREE_STRING(engine_text);
}

// SET_INTERNAL_x declares a static entry when the name is missing and otherwise writes the
// existing one, converting numbers to its type.
TEST_F(SymTab, StoredInternalsConvertNumbers) {
  SET_INTERNAL_I("count", 5, 0);
  EXPECT_EQ(SYMTYPE(FIND_SYM_P("COUNT")), S_INTEGER);
  EXPECT_TRUE(MATCH_SPECIAL(FIND_SYM_P("count"), SP_STATIC));
  EXPECT_EQ(GET_INTERNAL_I("count"), 5);
  SET_INTERNAL_R("level", 0.125, SPECIAL_BIT(SP_CONST));
  EXPECT_TRUE(MATCH_SPECIAL(FIND_SYM_P("level"), SP_CONST));
  // The existing REAL entry accepts an integer, which is stored as 3.0 even though the entry is
  // marked constant.
  SET_INTERNAL_I("level", 3);
  EXPECT_EQ(GET_INTERNAL_R("level"), 3.0);
  DIMENSIONP("z", S_COMPLEX, nullptr, 0);
  // A complex entry receives the integer as its real part, with imaginary part 0.
  SET_INTERNAL_I("z", -2);
  EXPECT_EQ(GET_CX_VALUE(FIND_SYM_P("z"), 1).RE, -2.0);
  EXPECT_EQ(GET_CX_VALUE(FIND_SYM_P("z"), 1).IM, 0.0);
  SET_INTERNAL_B("flag", true);
  EXPECT_TRUE(GET_INTERNAL_B("flag"));
  SET_INTERNAL_S("name", "first");
  // The name matches the existing entry case-insensitively, so the value is replaced and the first
  // spelling kept.
  SET_INTERNAL_S("NAME", "second");
  EXPECT_EQ(GET_INTERNAL_S("name"), "second");
  EXPECT_EQ(SYMNAME(FIND_SYM_P("name")), "name");
}

// A value that cannot be converted to the existing entry's type is fatal; the report gives the
// value, its type, the entry's spelling and its type.
TEST_F(SymTab, StoredInternalsRefuseOtherTypes) {
  DIMENSIONP("Flag", S_BOOL, nullptr, 0);
  DIMENSIONP("Count", S_INTEGER, nullptr, 0);
  DIMENSIONP("Text", S_STRING, nullptr, 0);
  // An integer is not converted to a boolean.
  EXPECT_EXIT(DIE_REPORTING(SET_INTERNAL_I("flag", 42)), testing::ExitedWithCode(EXIT_ERROR),
              sym_error("Wrong type: can't assign 42 (INTEGER) to Flag (BOOLEAN)"));
  EXPECT_EXIT(DIE_REPORTING(SET_INTERNAL_R("count", 2.5)), testing::ExitedWithCode(EXIT_ERROR),
              sym_error("Wrong type: can't assign " + REALSTRING(2.5, 10, 4) +
                        " (REAL) to Count (INTEGER)"));
  EXPECT_EXIT(DIE_REPORTING(SET_INTERNAL_B("text", true)), testing::ExitedWithCode(EXIT_ERROR),
              sym_error("Wrong type: can't assign  BOOLEAN to Text (STRING)"));
  // A string is not converted to an integer.
  EXPECT_EXIT(DIE_REPORTING(SET_INTERNAL_S("count", "abc")), testing::ExitedWithCode(EXIT_ERROR),
              sym_error("Wrong type: can't assign STRING \"abc\" to Count (INTEGER)"));
}

// DUP_ENTRY copies element 1 of the source into the target, creating the target with the source's
// type when it does not exist.
TEST_F(SymTab, DupEntryCopiesElementOne) {
  SET_INTERNAL_R("src", 1.25);
  // The target receives the given marks, here SP_CONST.
  DUP_ENTRY("src", "dst", SPECIAL_BIT(SP_CONST));
  SYM_ENTRY_TYPE* dst = FIND_SYM_P("dst");
  ASSERT_NE(dst, nullptr);
  EXPECT_EQ(SYMTYPE(dst), S_REAL_);
  EXPECT_TRUE(MATCH_SPECIAL(dst, SP_CONST));
  EXPECT_EQ(GET_R_VALUE(dst, 1), 1.25);
  SET_INTERNAL_S("s1", "text");
  SET_INTERNAL_S("s2", "old");
  // The target already exists and is overwritten.
  DUP_ENTRY("s1", "s2", 0);
  SET_INTERNAL_S("s1", "changed");
  EXPECT_EQ(GET_INTERNAL_S("s2"), "text");  // a full copy
  DIMENSIONP("c1", S_COMPLEX, nullptr, 0);
  PUT_CX_VALUE(FIND_SYM_P("c1"), 1, COMPLEX{3, 4});
  DUP_ENTRY("c1", "c2", 0);
  EXPECT_EQ(GET_CX_VALUE(FIND_SYM_P("c2"), 1).IM, 4.0);
  // A missing source is fatal; the report quotes both names.
  EXPECT_EXIT(DIE_REPORTING(DUP_ENTRY("nothing", "dst", 0)), testing::ExitedWithCode(EXIT_ERROR),
              sym_error("Error trying to copy undefined symbol \"nothing\" to \"dst\""));
}

// ---- Dumps ----

TEST_F(SymTab, DumpOfAScalarIsOneLine) {
  // A scalar dumps as name, type in braces and value on one line.
  SYM_ENTRY_TYPE* x = DIMENSIONP_VAR("x", S_INTEGER, nullptr, 0, false);
  ACTIVATE(TABLE);
  PUT_I_VALUE(x, 1, 5);
  EXPECT_EQ(captured([&] { DUMP_SYM(x, false); }), "x{INTEGER} = 5\n");
  // With the second argument true only the header is printed, with no value and no newline.
  EXPECT_EQ(captured([&] { DUMP_SYM(x, true); }), "x{INTEGER}");
  DEACTIVATE(TABLE);
  // Once the record is popped the slot has no storage, shown as nil.
  EXPECT_EQ(captured([&] { DUMP_SYM(x, false); }), "x{INTEGER} = nil\n");
  // A null entry prints NIL without a newline.
  EXPECT_EQ(captured([] { DUMP_SYM(nullptr, false); }), "NIL");
}

// An array dumps a header with its dimension count and bounds, then one line per element.
TEST_F(SymTab, DumpOfAnArrayListsEveryElement) {
  SYM_ENTRY_TYPE* a = DIMENSIONP_VAR("a", S_REAL_, bounds({{1, 3}}), 0, false);
  ACTIVATE(TABLE);
  PUT_R_VALUE(a, 1, 1);
  PUT_R_VALUE(a, 2, -2.5);
  PUT_R_VALUE(a, 3, 1e10);
  // Each real element is formatted 13 wide with 4 decimals.
  EXPECT_EQ(captured([&] { DUMP_SYM(a, false); }),
            "a{REAL, Dims:1[1..3]}\n"
            " [1]= " + REALSTRING(1, 13, 4) + "\n"
            " [2]= " + REALSTRING(-2.5, 13, 4) + "\n"
            " [3]= " + REALSTRING(1e10, 13, 4) + "\n");
  DEACTIVATE(TABLE);
}

TEST_F(SymTab, DumpHeaderMarksAndValueTexts) {
  SYM_ENTRY_TYPE* k = DIMENSIONP("K", S_BOOL, nullptr, SPECIAL_BIT(SP_CONST));
  PUT_B_VALUE(k, 1, true);
  // Marks follow the type in the order Const, then Static.
  EXPECT_EQ(captured([&] { DUMP_SYM(k, false); }), "K{BOOLEAN Const Static} = TRUE\n");

  SYM_ENTRY_TYPE* d = DIMENSIONP("d", S_REAL_, bounds({{1, 2}}), SPECIAL_BIT(SP_ISDATA));
  PUT_R_VALUE(d, 1, 0.5);
  PUT_R_VALUE(d, 2, 0.75);
  DATA_IDX = 1;
  // The dump walks every observation of a data variable, not only the current one.
  EXPECT_EQ(captured([&] { DUMP_SYM(d, false); }),
            "d{REAL Data Static, Dims:1[1..2]}\n [1]= " + REALSTRING(0.5, 13, 4) +
                "\n [2]= " + REALSTRING(0.75, 13, 4) + "\n");
  EXPECT_EQ(DATA_IDX, 1);  // restored

  SYM_ENTRY_TYPE* z = DIMENSIONP("z", S_COMPLEX, nullptr, 0);
  PUT_CX_VALUE(z, 1, COMPLEX{1.5, -2});
  // A complex value is printed as real part, plus sign and imaginary part, each 9 wide with 2
  // decimals, followed by i.
  EXPECT_EQ(captured([&] { DUMP_SYM(z, false); }),
            "z{COMPLEX Static} = " + REALSTRING(1.5, 9, 2) + "+" + REALSTRING(-2, 9, 2) + "i\n");

  SYM_ENTRY_TYPE* s = DIMENSIONP("s", S_STRING, nullptr, 0);
  PUT_PS_VALUE(s, 1, "hello world");
  EXPECT_EQ(captured([&] { DUMP_SYM(s, false); }), "s{STRING Static} = hello world\n");

  SYM_ENTRY_TYPE* c = DIMENSIONP("c", S_CHAR, nullptr, 0);
  PUT_C_VALUE(c, 1, 'q');
  EXPECT_EQ(captured([&] { DUMP_SYM(c, false); }), "c{CHAR Static} = q\n");

  SYM_ENTRY_TYPE* p = DIMENSIONP("p", S_POINTER, nullptr, 0);
  PUT_P_VALUE(p, 1, c);
  // A pointer element prints the header of the entry it points to.
  EXPECT_EQ(captured([&] { DUMP_SYM(p, false); }), "p{POINTER Static} =  PTR->c{CHAR Static}\n");

  SYM_ENTRY_TYPE* f = DIMENSIONP("f", S_FILE, nullptr, 0);
  EXPECT_EQ(captured([&] { DUMP_SYM(f, false); }), "f{FILE Static} = File\n");

  SYM_ENTRY_TYPE* proc = DIMENSIONP("pr", S_PROC, nullptr, 0);
  SYM_ENTRY_TYPE* fn = DIMENSIONP("fn", S_FUNC, nullptr, 0);
  PUT_PROC_VALUE(proc, reinterpret_cast<STATEMENT_TYPE*>(&proc));
  PUT_FUNC_VALUE(fn, reinterpret_cast<STATEMENT_TYPE*>(&fn));
  // Procedures and functions print a fixed description rather than their definition.
  EXPECT_EQ(captured([&] { DUMP_SYM(proc, false); }),
            "pr{PROCEDURE Static} = user-defined procedure\n");
  EXPECT_EQ(captured([&] { DUMP_SYM(fn, false); }),
            "fn{FUNCTION Static} = user-defined function\n");
}

// The dump walks the buckets of the current table in rising order and then each enclosing table,
// each under its own header.
TEST_F(SymTab, TableDumpWalksBucketsThenEnclosingTables) {
  // Buckets: "a" 2, "b" 3, "A1" 20; global "g" 8.
  SYM_ENTRY_TYPE* g = DIMENSIONP("g", S_INTEGER, nullptr, 0);
  // By the hash rule, b lands in bucket 3 ('b' = 98, 98 mod 32 = 2, 0 + 1 + 2 = 3) and A1 in
  // bucket 20, so the order is a, b, A1.
  PUT_I_VALUE(g, 1, 7);
  TABLE = kept(PUSH_T(TABLE));
  PUT_I_VALUE(DIMENSIONP("b", S_INTEGER, nullptr, 0), 1, 2);
  PUT_I_VALUE(DIMENSIONP("A1", S_INTEGER, nullptr, 0), 1, 3);
  PUT_I_VALUE(DIMENSIONP("a", S_INTEGER, nullptr, 0), 1, 1);
  bool stop = false;
  // An empty pattern matches every entry and prints a header for each table.
  EXPECT_EQ(captured([&] { DUMP_SYM_TABLE_SEARCH("", TABLE, stop); }),
            "-------- BEGIN TABLE ------------\n"
            "a{INTEGER Static} = 1\n"
            "b{INTEGER Static} = 2\n"
            "A1{INTEGER Static} = 3\n"
            "-------- BEGIN TABLE ------------\n"
            "g{INTEGER Static} = 7\n");
  // A non-empty pattern prints only the entries whose names start with it in either case, and no
  // headers.
  EXPECT_EQ(captured([&] { DUMP_SYM_TABLE_SEARCH("a", TABLE, stop); }),
            "a{INTEGER Static} = 1\n"
            "A1{INTEGER Static} = 3\n");
  // With the stop flag set, the walk ends after the first header, before any entry.
  stop = true;
  EXPECT_EQ(captured([&] { DUMP_SYM_TABLE_SEARCH("", TABLE, stop); }),
            "-------- BEGIN TABLE ------------\n");
}

// With DEBUG_SYM set, declarations, activations and table pushes each print a trace line.
TEST_F(SymTab, SymbolTraceLines) {
  // Tracing must be on before the declarations inside the capture.
  DEBUG_SYM = true;
  std::string out = captured([] {
    SYM_ENTRY_TYPE* v = DIMENSIONP_VAR("x1", S_REAL_, nullptr, 0, false);
    (void)v;
    ACTIVATE(TABLE);
    DEACTIVATE(TABLE);
    DIMENSIONP("n", S_INTEGER, bounds({{1, 2}}), 0);
    TABLE = POP_T(kept(PUSH_T(TABLE)));
  });
  DEBUG_SYM = false;
  // x1 hashes to 19; n hashes to 15 ('n' = 110, 110 mod 32 = 14, plus 1); the static array is
  // created as 2 elements of 4 bytes.
  EXPECT_EQ(out,
            "Adding symbol x1 hashv= 19\n"
            "String x1 made.\n"
            "making variable 1 : x1\n"
            "Activate 1 vars\n"
            "Var 1 size: 8\n"
            "Deactivate vars\n"
            "Adding symbol n hashv= 15\n"
            "String n made.\n"
            "Create INTEGER[2 x 4]\n"
            "Pushing a symbol table\n"
            "Popping a symbol table\n");
}

}  // namespace
}  // namespace tav
