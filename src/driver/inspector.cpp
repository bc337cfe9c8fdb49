// The interactive inspector: the menu loop, its help, picking, changing and
// searching symbols (see inspector.h).
#include "driver/inspector.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "base/checkpoint.h"
#include "base/fatal.h"
#include "base/limits.h"
#include "interp/ifn.h"
#include "interp/model_hooks.h"
#include "lang/symbols/symtab.h"
#include "lang/valnum.h"
#include "model/progress.h"
#include "platform/keyboard.h"

namespace tav {

namespace {

SYM_ENTRY_TYPE* DEBSY = nullptr;    // the picked symbol, shown with every menu
const TABLE_TYPE* DEBTAB = nullptr;  // the current table when it was picked

// The letters of the menu line.
constexpr std::string_view MENU_LETTERS = "CHOPRSX";

void WRITE(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

void NEW_LINE() { WRITE("\n"); }

// The text with each character of marked written as "(" c ")".
void DISPLAY(std::string_view text, std::string_view marked, bool newline) {
  std::string out;
  for (char c : text) {
    if (marked.find(c) != std::string_view::npos) {
      out += '(';
      out += c;
      out += ')';
    } else {
      out += c;
    }
  }
  if (newline) out += '\n';
  WRITE(out);
}

// A prompt: the text without a line end.
void BOTTOM(std::string_view text) { WRITE(text); }

void WRITEMENU() {
  DISPLAY("eXit Resume One_step Pick_sym Change_sym Search_syms Help:", MENU_LETTERS, false);
}

// A line typed at the terminal; false when none can come.
bool READ_LINE(std::string& line) { return READ_TERMINAL_LINE(line, MAX_STRING_LEN); }

// The visible symbol named by a typed line; none for an empty line, an
// unknown name, or no line at all.
SYM_ENTRY_TYPE* GETSYM() {
  NEW_LINE();
  BOTTOM("Symbol: ");
  std::string name;
  if (!READ_LINE(name) || name.empty()) return nullptr;
  return FIND_SYM_P(name);
}

void HELP() {
  WRITE("Menu:\n");
  DISPLAY("  EXit tav", "X", true);
  DISPLAY("  Resume solving", "R", true);
  DISPLAY("  Resume solving for One step", "O", true);
  DISPLAY("  Pick a symbol", "P", true);
  std::string change = "  Change the value of";
  change += DEBSY != nullptr ? " " + SYMNAME(DEBSY) : " a symbol";
  DISPLAY(change, "C", true);
  DISPLAY("  Search for symbols by name", "S", true);
}

// Element k of symbol s from a typed line, by the symbol's type; false when
// the line does not give a value of that type (an integer literal of
// another kind for an INTEGER changes nothing, and is no failure).
bool ASSIGN_TYPED(const SYM_ENTRY_TYPE* s, int32_t k, const std::string& line) {
  if (GIVE_SYM_PTR(s) == nullptr) return false;  // a slot of no activation
  switch (s->STYPE) {
    case S_CHAR:
      if (line.empty()) return false;
      PUT_C_VALUE(s, k, line[0]);
      return true;
    case S_POINTER: PUT_P_VALUE(s, k, line.empty() ? nullptr : FIND_SYM_P(line)); return true;
    case S_BOOL:
      if (TEXTMATCH(line, "TRUE")) {
        PUT_B_VALUE(s, k, true);
      } else if (TEXTMATCH(line, "FALSE")) {
        PUT_B_VALUE(s, k, false);
      } else {
        return false;
      }
      return true;
    case S_INTEGER: {
      VALNUM_RESULT v = VALNUM(line);
      if (!v.VALID) return false;
      if (v.KIND == IS_INT) PUT_I_VALUE(s, k, v.IVAL);
      return true;
    }
    case S_REAL_: {
      VALNUM_RESULT v = VALNUM(line);
      if (!v.VALID) return false;
      PUT_R_VALUE(s, k, v.RVAL);
      return true;
    }
    case S_COMPLEX: {
      VALNUM_RESULT v = VALNUM(line);
      if (!v.VALID) return false;
      PUT_CX_VALUE(s, k, v.KIND == IS_COMPLEX ? v.CVAL : CDEF(v.RVAL, 0));
      return true;
    }
    case S_STRING: PUT_PS_VALUE(s, k, line); return true;
    default: return false;
  }
}

// C: the picked symbol (asked for when there is none), the element of an
// array (an index that is no integer from 1 to SIZE ends the command
// silently), then its new value.
void CHANGE_VALUE() {
  if (DEBSY == nullptr) DEBSY = GETSYM();
  if (DEBSY == nullptr) return;
  int32_t index = 1;
  std::string line;
  if (DEBSY->SIZE > 1) {
    NEW_LINE();
    BOTTOM("Index (1 to " + std::to_string(DEBSY->SIZE) + "): ");
    if (!READ_LINE(line)) return;
    VALNUM_RESULT v = VALNUM(line);
    if (!v.VALID || v.KIND != IS_INT || v.IVAL < 1 || v.IVAL > DEBSY->SIZE) return;
    index = v.IVAL;
  }
  NEW_LINE();
  BOTTOM("New value: ");
  if (!READ_LINE(line)) return;
  if (!ASSIGN_TYPED(DEBSY, index, line)) WRITE("Assignment failed\n");
}

void SEARCH() {
  NEW_LINE();
  BOTTOM("Text to search symbols on: ");
  std::string text;
  if (READ_LINE(text) && !text.empty()) DUMP_SYM_TABLE_SEARCH(text, TABLE, USERDEBUG);
}

// The scope the menu works in.  While a model runs, the current table is
// the program's, which would hide the parameters being estimated and their
// LOW, HIGH and START companions: the model's own table, whose enclosing
// tables are the program's, comes first then.
TABLE_TYPE* INSPECTED_TABLE() {
  return CURM != nullptr && CURM->TABLE != nullptr ? CURM->TABLE : TABLE;
}

// The inspected table is the current one for the visit.
struct INSPECTED_SCOPE {
  TABLE_TYPE* SAVED = TABLE;
  INSPECTED_SCOPE() { TABLE = INSPECTED_TABLE(); }
  ~INSPECTED_SCOPE() { TABLE = SAVED; }
};

}  // namespace

void INSPECTOR(const std::string& context) {
  INSPECTED_SCOPE scope;
  if (TABLE != DEBTAB) {
    DEBSY = nullptr;
    DEBTAB = TABLE;
  }
  // Outside a model run the keys are caught for the visit, so that none
  // typed ahead is lost between two reads.
  bool caught_here = !KEYS_CAUGHT();
  if (caught_here) INIT_KBCATCH();
  // The menu starts on a clean line: the progress line would otherwise be
  // left half overwritten by it on the terminal.
  PROGRESS_HIDE();
  WRITE(context + "\n");
  for (bool leave = false; !leave;) {
    USERDEBUG = false;
    if (DEBSY != nullptr) DUMP_SYM(DEBSY, false);
    WRITEMENU();
    char key = TAVGETCHAR();
    if (NO_MORE_KEYS()) {
      // No key can come (the terminal is gone, or a stop signal is on its
      // way): the computation goes on as after Resume, never asking forever.
      NEW_LINE();
      break;
    }
    key = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    WRITE(std::string(1, key));
    switch (key) {
      case 'X': TAV_EXIT(EXIT_NORMAL);
      case 'R':
        NEW_LINE();
        leave = true;
        break;
      case 'O':
        NEW_LINE();
        USERDEBUG = true;
        leave = true;
        break;
      case 'P': DEBSY = GETSYM(); break;
      case 'C': CHANGE_VALUE(); break;
      case 'S': SEARCH(); break;
      case '?':
      case 'H': HELP(); break;
      default: WRITE("huh?\n"); break;
    }
  }
  std::fflush(stdout);
  if (caught_here) DEINIT_KBCATCH();
}

void INSTALL_INSPECTOR() { INSPECTOR_HOOK = INSPECTOR; }

}  // namespace tav
