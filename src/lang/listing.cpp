// The prefix listing of parsed expressions (see listing.h).
#include "lang/listing.h"

#include <cstdio>
#include <string>

#include "base/fatal.h"
#include "base/settings.h"
#include "catalog/catalog.h"
#include "lang/statements.h"
#include "lang/symbols/symtab.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

// Writes the bytes as they are and adds no line end, so a whole expression's listing stays on one
// line of standard output.
void put(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// The value of a literal constant made by the parser.
std::string literal_text(const SYM_ENTRY_TYPE* sym) {
  // A literal of any type not named here gives an empty string, so it lists as a blank between the
  // two spaces.
  switch (sym->STYPE) {
    case S_CHAR: return std::string("'") + GET_C_VALUE(sym, 1) + "'";
    case S_BOOL: return GET_B_VALUE(sym, 1) ? "TRUE" : "FALSE";
    case S_INTEGER: return std::to_string(GET_I_VALUE(sym, 1));
    case S_REAL_: return REALSTRING(GET_R_VALUE(sym, 1), REALWIDTH, REALDECIMALS);
    case S_COMPLEX: return CXSTRING(GET_CX_VALUE(sym, 1), REALWIDTH, REALDECIMALS);
    case S_STRING: return "\"" + GET_PS_VALUE(sym, 1) + "\"";
    case S_FILE: return "File";
    default: return "";
  }
}

// A symbol: its name, or for a literal constant ("%" names) its value.
void DUMPSYMB(const SYM_ENTRY_TYPE* sym) {
  if (sym == nullptr) return;
  std::string name = SYMNAME(sym);
  // Only names that start with '%' are swapped for their value: a temporary "%T3" holding the
  // integer 7 lists as " 7 ", while an empty name is printed as it is.
  put(" " + (name.empty() || name[0] != '%' ? name : literal_text(sym)) + " ");
}

void slot(const FUNC_REC* node, int32_t k) {
  // A slot number outside 1..NARGS() prints nothing, so callers can name optional slots without
  // checking the count first.
  if (k >= 1 && k <= node->NARGS()) DUMPEXPR(node->SLOT(k));
}

bool filled(const FUNC_REC* node, int32_t k) {
  return k >= 1 && k <= node->NARGS() && node->SLOT(k) != nullptr;
}

// "(" slot, slot, ... ")" over slots first..last.
void DUMPARGLIST(const FUNC_REC* node, int32_t first, int32_t last) {
  if (last < first) return;
  put("(");
  for (int32_t k = first; k <= last; ++k) {
    // Empty or out-of-range slots are left out of the list.
    if (!filled(node, k)) continue;
    DUMPEXPR(node->SLOT(k));
    if (k != last) put(", ");
  }
  put(")");
}

// The assignments of a statement list: target := source.
void dump_assignments(const STATEMENT_TYPE* list) {
  bool first = true;
  for (const STATEMENT_TYPE* s = list; s != nullptr; s = s->NEXT) {
    // The assignments inside a compound statement are listed in line with the rest, by recursing
    // into its statement list.
    if (s->WHATSTA == ST_COMPOUND) {
      dump_assignments(s->S);
      continue;
    }
    // Only assignment statements that have a source expression are listed.
    if (s->WHATSTA != ST_ASSIGN || s->ASS->FUNC == nullptr) continue;
    if (!first) put(", ");
    first = false;
    const FUNC_REC* target = s->ASS->SYF;
    DUMPSYMB(target->V);
    if (target->NARGS() > 0) {
      put("[");
      for (int32_t k = 1; k <= target->NARGS(); ++k) {
        DUMPEXPR(target->SLOT(k));
        if (k < target->NARGS()) put(", ");
      }
      put("]");
    }
    put("  := ");
    DUMPEXPR(s->ASS->FUNC);
  }
}

const char* keyword(const FUNC_REC* node) { return PART_INFO[node->FUNC].NAME; }

void dump_if(const FUNC_REC* node) {
  int32_t n = node->NARGS();
  put("IF ");
  slot(node, 1);
  put(" THEN ");
  slot(node, 2);
  // Slots 1 and 2 are the first condition and value, each ELSEIF takes the next pair, and slot n
  // is the ELSE value: with n = 5 the pair 3, 4 is listed and slot 5 follows ELSE, while with n =
  // 3 the loop does not run.
  for (int32_t k = 3; k + 1 < n; k += 2) {
    put(" ELSEIF ");
    slot(node, k);
    put(" THEN ");
    slot(node, k + 1);
  }
  put(" ELSE ");
  slot(node, n);
  put(" END ");
}

// PDF d(times) p1, ..., pN [, HAZARD h] END and the forms with five leading
// values.
void dump_distribution(const FUNC_REC* node) {
  const DF_INFO_REC& info = DF_INFO[node->SUBFUNC];
  // A PDF term leads with the distribution's N_TIME time slots and the other forms lead with five
  // values. The N parameters follow them, and the hazard clause sits at lead + N + 1: with N_TIME
  // 1 and N 2, that is slot 1 in the parentheses, slots 2 and 3 as parameters, and the hazard in
  // slot 4.
  int32_t lead = node->FUNC == P_PDF ? info.N_TIME : 5;
  put(std::string(keyword(node)) + " " + info.NAME + "(");
  for (int32_t k = 1; k <= lead; ++k) slot(node, k);
  put(")");
  for (int32_t i = 1; i <= info.N; ++i) {
    slot(node, lead + i);
    if (i < info.N) put(", ");
  }
  int32_t hazard = lead + info.N + 1;
  if (info.HASHAZ && filled(node, hazard)) {
    put(", HAZARD ");
    slot(node, hazard);
  }
  put(" END ");
}

int32_t integer_of(const FUNC_REC* node) {
  // A missing node or symbol reads as 0, which lists no form name and no covariate pairs.
  return node != nullptr && node->V != nullptr ? GET_I_VALUE(node->V, 1) : 0;
}

void dump_param(const FUNC_REC* node) {
  put(std::string(keyword(node)) + " ");
  DUMPSYMB(node->V);
  put(keyword(node));
  int32_t form = node->NARGS() >= 1 ? integer_of(node->SLOT(1)) : 0;
  put(" FORM=");
  // A name is printed only for codes strictly between FORM_UDF and FORM_HAZARD, so a HAZARD
  // clause's node lists an empty "FORM=".
  if (form > FORM_UDF && form < FORM_HAZARD) put(FORM_INFO[form].NAME);
  put(" ");
  int32_t pairs = node->NARGS() >= 2 ? integer_of(node->SLOT(2)) : 0;
  for (int32_t p = 0; p < pairs; ++p) {
    // Pair p sits in slots 3 + 2p and 4 + 2p (p = 1 gives slots 5 and 6); the loop stops if the
    // stored count goes past the slots present.
    int32_t k = 3 + 2 * p;
    if (k + 1 > node->NARGS()) break;
    if (p > 0) put(", ");
    slot(node, k);
    put(" ");
    slot(node, k + 1);
  }
  put(" END ");
}

}  // namespace

void DUMPEXPR(const FUNC_REC* node) {
  if (node == nullptr) return;
  CHECK_STACK();
  int32_t n = node->NARGS();
  switch (node->FUNC) {
    case P_IDENT: return DUMPSYMB(node->V);
    case P_IFN:
      put(std::string(IFN_INFO[node->SUBFUNC].NAME) + " ");
      return DUMPARGLIST(node, 1, n);
    case P_IF: return dump_if(node);
    case P_DATA:
    case P_PDATA:
      put(std::string(keyword(node)) + " ");
      // Of a data form's slots, only slot 2 is listed.
      slot(node, 2);
      return put(" END ");
    case P_LEV:
    case P_LEVELDELTA:
      put(std::string(keyword(node)) + " ");
      slot(node, 1);
      put(" THEN ");
      // A level form lists slot 1 and slot 3 only.
      slot(node, 3);
      return put(" END ");
    case P_DERIVATIVE:
      put(std::string(keyword(node)) + " ");
      // An optional slot 4 is printed in parentheses before the variable V, then slots 1 and 2
      // and, if filled, slot 3.
      if (filled(node, 4)) {
        put("(");
        slot(node, 4);
        put(" ) ");
      }
      DUMPSYMB(node->V);
      put("=");
      slot(node, 1);
      put(", ");
      slot(node, 2);
      if (filled(node, 3)) {
        put(", ");
        slot(node, 3);
      }
      return put(" END ");
    case P_FINDMIN:
    case P_FINDZERO:
      put(std::string(keyword(node)) + " ");
      DUMPSYMB(node->V);
      put("(");
      // Slots 1 to n-1 form the list in parentheses after V, and the last slot is the body.
      for (int32_t k = 1; k < n; ++k) {
        if (k > 1) put(",");
        slot(node, k);
      }
      put(")");
      slot(node, n);
      return put(" END ");
    case P_INTEGRATE:
    case P_PRODUCT:
    case P_SUMMATION:
      put(std::string(keyword(node)) + " ");
      DUMPSYMB(node->V);
      DUMPARGLIST(node, 1, n - 1);
      slot(node, n);
      return put("END ");
    case P_PDF:
    case P_QUANT:
    case P_QDF:
    case P_PPDF:
    case P_PHAZARD: return dump_distribution(node);
    case P_PARAM: return dump_param(node);
    case P_POSTASSIGN:
      put(std::string(keyword(node)) + " ");
      slot(node, 1);
      put(", ");
      // A post-assignment lists its expression before its statement list in slot 2, and a
      // pre-assignment lists the statement list in slot 1 first.
      dump_assignments(node->STMT_SLOT(2));
      return put("END ");
    case P_PREASSIGN:
      put(std::string(keyword(node)) + " ");
      dump_assignments(node->STMT_SLOT(1));
      put(", ");
      slot(node, 2);
      return put(" END ");
    // Node kinds not handled above print nothing.
    default: return;
  }
}

}  // namespace tav
