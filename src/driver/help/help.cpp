// Keyword help: the lookup of -h/-H and the generated pages (see help.h).
#include "driver/help/help.h"

#include <cstdio>
#include <string>

#include "base/settings.h"
#include "catalog/catalog_text.h"
#include "driver/help/help_pages.h"
#include "interp/ifn.h"
#include "lang/symbols/symtab.h"
#include "numlib/numtext.h"
#include "platform/os.h"

namespace tav {

namespace {

void PUT(const std::string& text) { std::fputs(text.c_str(), stdout); }

void PUT_LINE(const std::string& text) {
  PUT(text);
  std::fputc('\n', stdout);
}

// The text padded with blanks or cut to exactly width characters.
std::string FIELD(const std::string& text, size_t width) {
  // The result is cut or padded to exactly width characters: "ABC" at width 5 becomes "ABC  ", and
  // "ABCDEFG" becomes "ABCDE".
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

// Names in fields of the given width, per_line to a line; the last line is
// ended too.
template <typename NAME_OF>
void PRINT_COLUMNS(int first, int end, size_t width, int per_line, NAME_OF name_of) {
  int in_line = 0;
  for (int i = first; i < end; ++i) {
    std::string name = name_of(i);
    // Empty names are skipped and do not use a column slot, so the gaps close up.
    if (name.empty()) continue;
    PUT(FIELD(name, width));
    if (++in_line == per_line) {
      PUT("\n");
      in_line = 0;
    }
  }
  // A partly filled last line still gets its newline; a full one already has it.
  if (in_line > 0) PUT("\n");
}

// ------------------------------------------------------------- list pages

void PRINT_WITH_STYLES() {
  for (const WITH_TYPES& w : WITH_INFO) {
    std::string line = FIELD("\"" + std::string(w.NAME) + "\"", 18) + "Uses ";
    auto range = [&](int extra) {
      // extra is 2 for 2d and 3 for 3d. With MINE 1 and MAXE 3 the line reads "3 to 5 (2d) or 4 to
      // 6 (3d) CURVE exprs".
      std::string r = std::to_string(w.MINE + extra);
      if (w.MAXE != w.MINE) r += " to " + std::to_string(w.MAXE + extra);
      return r;
    };
    line += range(2);
    line += w.THREEOK ? " (2d) or " + range(3) + " (3d) CURVE exprs" : " CURVE exprs (2d only)";
    PUT_LINE(line);
  }
}

void PRINT_FUNCTION_LIST() {
  PUT_LINE("");
  PUT_LINE("The following simple functions are available:");
  PUT_LINE("");
  // Every enum value from IFN_ABS up to, but not including, IFN_END is listed in its long form.
  for (int f = IFN_ABS; f < IFN_END; ++f) PRINT_IFN_INFO(static_cast<IFN_TYPE>(f), true);
}

void PRINT_PROCEDURE_LIST() {
  PUT_LINE("");
  PUT_LINE("Help is available on the following procedures:");
  PUT_LINE("");
  for (int p = IPR_ARRAY2DATA; p < IPR_END; ++p) PRINT_IPR_INFO(static_cast<IPR_TYPE>(p), true);
}

void PRINT_FORM_LIST() {
  PUT_LINE("");
  PUT_LINE("Help is available on the following parameter forms:");
  PUT_LINE("");
  // FORM_HAZARD itself is left out, since the range stops before it.
  PRINT_COLUMNS(FORM_ADD, FORM_HAZARD, 15, 5, [](int f) { return FORM_INFO[f].NAME; });
}

void PRINT_PDF_LIST() {
  PUT_LINE("Help is available on the following PDF types:");
  // SECRET distributions are given an empty name, so PRINT_COLUMNS leaves them out of the list.
  PRINT_COLUMNS(DF_ALPHA, DF_END, 18, 4,
                [](int d) { return DF_INFO[d].SECRET ? "" : DF_INFO[d].NAME; });
}

// Help runs at start-up, before any computation polls the keyboard, so the
// console's interrupt flag cannot be set while it dumps symbols.
const bool NO_INTERRUPT = false;

void PRINT_SYMBOL_TABLE() { DUMP_SYM_TABLE_SEARCH("", TABLE, NO_INTERRUPT); }

// -------------------------------------------------------------- the topics

// A topic page: its fixed text (if any), then its generated part (if any).
// A parallel topic matches partially only where processes can be forked.
struct TOPIC_REC {
  // The main keyword, matched exactly or partially like every other name.
  const char* NAME;
  const char* OTHER_NAME;  // a second keyword for the same page
  // Points to the page's text pointer; nullptr when the page is fully generated.
  const char* const* TEXT;
  // Prints the generated part after TEXT; nullptr when there is none.
  void (*TAIL)();
  // When set, a partial match counts only under PARALLEL_OS.
  bool PARALLEL;
};

// clang-format off
const TOPIC_REC TOPICS[] = {
    {"TAV",          nullptr,       &TAV_PAGE,        nullptr,              false},
    {"MODEL",        nullptr,       &MODEL_PAGE,      nullptr,              false},
    {"DATA",         nullptr,       &DATA_PAGE,       nullptr,              false},
    {"IF",           nullptr,       &IF_PAGE,         nullptr,              false},
    {"BEGIN",        nullptr,       &BEGIN_PAGE,      nullptr,              false},
    {"STATEMENTS",   nullptr,       nullptr,          PRINTSTATEMENTS,      false},
    {"REPEAT",       nullptr,       &REPEAT_PAGE,     nullptr,              false},
    {"WHILE",        nullptr,       &WHILE_PAGE,      nullptr,              false},
    {"FOR",          nullptr,       &FOR_PAGE,        nullptr,              false},
    {"PFOR",         nullptr,       &PFOR_PAGE,       nullptr,              true},
    {"PBEGIN",       nullptr,       &PBEGIN_PAGE,     nullptr,              true},
    {"PMODEL",       nullptr,       &PMODEL_PAGE,     nullptr,              true},
    {"PROCEDURE",    nullptr,       &PROCEDURE_PAGE,  nullptr,              false},
    {"ASSIGNMENT",   nullptr,       &ASSIGNMENT_PAGE, nullptr,              false},
    {"FUNCTION",     nullptr,       &FUNCTION_PAGE,   PRINTPARTS,           false},
    {"INCLUDE",      nullptr,       &INCLUDE_PAGE,    nullptr,              false},
    {"BREAK",        nullptr,       &BREAK_PAGE,      nullptr,              false},
    {"CONTINUE",     nullptr,       &CONTINUE_PAGE,   nullptr,              false},
    {"CURVE",        nullptr,       &CURVE_PAGE,      nullptr,              false},
    {"PLOT",         nullptr,       &PLOT_PAGE,       nullptr,              false},
    {"PROFILEBEGIN", "PROFILENEXT", &PROFILE_PAGE,    nullptr,              false},
    {"WITH",         nullptr,       &WITH_PAGE,       PRINT_WITH_STYLES,    false},
    {"MULTIPLOT",    nullptr,       &MULTIPLOT_PAGE,  nullptr,              false},
    {"EXIT",         nullptr,       &EXIT_PAGE,       nullptr,              false},
    {"FUNCTIONS",    nullptr,       nullptr,          PRINT_FUNCTION_LIST,  false},
    {"SYMBOLS",      "SYMBOL",      nullptr,          PRINT_SYMBOL_TABLE,   false},
    {"PROCEDURES",   nullptr,       nullptr,          PRINT_PROCEDURE_LIST, false},
    {"FORMS",        nullptr,       nullptr,          PRINT_FORM_LIST,      false},
    {"HAZARD",       nullptr,       &HAZARD_PAGE,     nullptr,              false},
    {"BFGS",         nullptr,       &BFGS_PAGE,       nullptr,              false},
    {"PDFS",         nullptr,       nullptr,          PRINT_PDF_LIST,       false},
    {"NUMBER",       "NUMBERS",     &NUMBERS_PAGE,    nullptr,              false},
};
// clang-format on

bool TOPIC_MATCHES(const TOPIC_REC& topic, const std::string& name, bool partial) {
  // Without PARALLEL_OS, a parallel topic such as PFOR is matched only by its full name, even
  // under -H.
  bool by_part = partial && (!topic.PARALLEL || PARALLEL_OS);
  return MATCH_STRING(name, topic.NAME, by_part) ||
         (topic.OTHER_NAME != nullptr && MATCH_STRING(name, topic.OTHER_NAME, by_part));
}

void PRINT_TOPIC(const TOPIC_REC& topic) {
  // A topic may have text only, a generated part only, or both, and they print in that order.
  if (topic.TEXT != nullptr) PUT(*topic.TEXT);
  if (topic.TAIL != nullptr) topic.TAIL();
}

// ------------------------------------------------------ distribution pages

// "  name: (class)  constraint"
void PRINT_CONSTRAINT(const PNAME_INFO_TYPE& names, CONSTRAINT_TYPE kind, const std::string& name,
                      PCLASS_TYPE pclass) {
  PUT_LINE("  " + name + ": (" + PC_STR[pclass] + ")  " + CONSTRAINT_TEXT(kind, name, names));
}

void PRINTTIMEINFO(DF_TYPE df, int n_time, bool discrete) {
  const DF_INFO_REC& d = DF_INFO[df];
  std::string kind = discrete ? "discrete" : "continuous";
  // Only forms with 4 or 8 time values are described; any other count prints nothing, including
  // the Range line.
  if (n_time == 4) {
    PUT_LINE("4 " + kind + " variables: t(open), t(close), t(left trunc), t(right trunc)");
    PUT_LINE("Exact failure when t(open)=t(close)");
  } else if (n_time == 8) {
    PUT_LINE("8 " + kind + " variables: tx(open),   ty(open),   tx(close),  ty(close)");
    PUT_LINE("                        tx(ltrunc), ty(ltrunc), tx(rtrunc), ty(rtrunc)");
  } else {
    return;
  }
  PUT("Range: ");
  PRINT_CONSTRAINT(*d.P_NAME, d.T_CNS, "t", PC_VARIABLE);
}

void PRINT_DF_TEXT(const DF_TEXT* text) {
  if (text == nullptr) {
    PUT_LINE("PDF/SDF info unavailable");
    return;
  }
  PUT(text->FORMULA);
  // Notes below Z_NOTE_BIT print in bit order; the Z note is held back until after the rounding
  // lines.
  for (int bit = 0; bit < Z_NOTE_BIT; ++bit)
    if ((text->NOTES & (1u << bit)) != 0) PUT(DF_NOTE_TEXT[bit]);
  std::string rounded = text->ROUNDED;
  // ROUNDED is a blank-separated list of names, and each name gets its own line: "n k" gives two
  // lines.
  for (size_t start = 0; start < rounded.size();) {
    size_t blank = rounded.find(' ', start);
    if (blank == std::string::npos) blank = rounded.size();
    PUT_LINE(rounded.substr(start, blank - start) + " is rounded to an integer");
    start = blank + 1;
  }
  if ((text->NOTES & NOTE_Z) != 0) PUT(DF_NOTE_TEXT[Z_NOTE_BIT]);
}

// ------------------------------------------------------ expression forms

void PRINT_PART_TAIL(PART_TAIL tail) {
  // Only some tails show live settings; PT_NONE adds nothing after the page text.
  switch (tail) {
    case PT_NONE:
      break;
    case PT_INTEGRATE:
      PUT_LINE("  current values: INTEGRATE_N = " + INT2STR(INTEGRATE_N, 1) +
               ", INTEGRATE_TOL =" + REALSTRING(INTEGRATE_TOL, 1, 4));
      break;
    case PT_DERIVATIVE:
      PUT_LINE("  current value: DIFF_DX =" + REALSTRING(DIFF_DX, 1, 4));
      break;
    case PT_FORM_SUMLL:
      PUT_LINE(std::string(OPTIONAL_DATF) + DATF_STR[DATF_SUMLL]);
      break;
    case PT_FORM_PROD:
      PUT_LINE(std::string(OPTIONAL_DATF) + DATF_STR[DATF_PROD]);
      break;
    case PT_PARAM:
      PUT(PARAMEXAMPLE1);
      PUT(PARAMEXAMPLE2);
      break;
    case PT_QDF:
      PUT(QDFINFO);
      break;
  }
}

void PRINT_OVERVIEW() {
  PUT(OVERVIEW_PAGE);
  // Prints the overview page, followed by the expression parts and the statement list.
  PRINTPARTS();
  PRINTSTATEMENTS();
}

}  // namespace

// ------------------------------------------------------------- page printers

void PRINT_IFN_INFO(IFN_TYPE f, bool as_list) { PUT(IFN_DESCRIPTION(f, as_list)); }

void PRINT_IPR_INFO(IPR_TYPE p, bool as_list) { PUT(IPR_DESCRIPTION(p, as_list)); }

void PRINT_PDF_INFO(DF_TYPE df) {
  const DF_INFO_REC& d = DF_INFO[df];
  PUT_LINE("");
  PUT_LINE(std::string(d.NAME) + " Distribution");
  PRINTTIMEINFO(df, d.N_TIME, d.IS_DISC);
  // The count and its "parameter" or "parameters" wording come from N, and each parameter's
  // constraint line follows in index order.
  if (d.N == 0) {
    PUT_LINE("No intrinsic parameters");
  } else {
    PUT_LINE(std::to_string(d.N) + (d.N == 1 ? " intrinsic parameter:" : " intrinsic parameters:"));
  }
  for (int i = 0; i < d.N; ++i)
    PRINT_CONSTRAINT(*d.P_NAME, (*d.P_CNS)[i], (*d.P_NAME)[i], (*d.P_CLASS)[i]);
  PRINT_DF_TEXT(DF_HELP[df].TEXT);
  // HASHAZ picks one of two fixed closing lines.
  PUT_LINE(d.HASHAZ ? "Covariate effects may be modeled on the hazard"
                    : "Covariates effects cannot be modeled on the hazard");
}

void PRINT_FORM_INFO(FORM_TYPES form) {
  PUT_LINE(std::string(FORM_INFO[form].NAME) +
           " transforms parameter p into a new parameter p' as ");
  PUT(FORM_HELP[form].TEXT);
  PUT_LINE("where XB is a vector of covariates and parameters.");
}

void PRINT_PART_INFO(PART_TYPE part) {
  const PART_HELP_REC& r = PART_HELP[part];
  // A part with no help text is reported by name rather than skipped.
  if (r.TEXT == nullptr) {
    PUT_LINE(std::string("Information unavailable for ") + PART_INFO[part].NAME);
    return;
  }
  PUT(r.TEXT);
  PRINT_PART_TAIL(r.TAIL);
}

void PRINTSTATEMENTS() {
  PUT_LINE("Help is available for the following statements:");
  PUT_LINE("ASSIGNMENT BEGIN BREAK CONTINUE CURVE DATA EXIT");
  PUT_LINE("FOR FUNCTION IF INCLUDE MODEL MULTIPLOT PLOT");
  PUT_LINE("PROCEDURE PROFILEBEGIN PROFILENEXT REPEAT WHILE");
}

void PRINTPARTS() {
  // Part names are set out five to a line in 15-character columns, skipping empty names.
  PRINT_COLUMNS(P_IDENT, P_END, 15, 5, [](int k) { return PART_INFO[k].NAME; });
}

// -------------------------------------------------------------- the entry

bool KEYWORD_HELP(const std::string& name, bool partial) {
  // Every table is scanned and every match is printed, so one name can bring up several pages, for
  // example a topic and a distribution with the same name.
  bool found = false;
  for (const TOPIC_REC& topic : TOPICS) {
    if (TOPIC_MATCHES(topic, name, partial)) {
      PRINT_TOPIC(topic);
      found = true;
    }
  }
  for (int k = P_IDENT; k < P_END; ++k) {
    if (MATCH_STRING(name, PART_INFO[k].NAME, partial)) {
      PRINT_PART_INFO(static_cast<PART_TYPE>(k));
      found = true;
    }
  }
  for (int d = DF_ALPHA; d < DF_END; ++d) {
    if (MATCH_STRING(name, DF_INFO[d].NAME, partial)) {
      PRINT_PDF_INFO(static_cast<DF_TYPE>(d));
      found = true;
    }
  }
  for (int f = FORM_ADD; f < FORM_HAZARD; ++f) {
    if (MATCH_STRING(name, FORM_INFO[f].NAME, partial)) {
      PRINT_FORM_INFO(static_cast<FORM_TYPES>(f));
      found = true;
    }
  }
  for (int f = IFN_ABS; f < IFN_END; ++f) {
    if (MATCH_STRING(name, IFN_INFO[f].NAME, partial)) {
      PRINT_IFN_INFO(static_cast<IFN_TYPE>(f), false);
      found = true;
    }
  }
  for (int p = IPR_ARRAY2DATA; p < IPR_END; ++p) {
    if (MATCH_STRING(name, IPR_INFO[p].NAME, partial)) {
      PRINT_IPR_INFO(static_cast<IPR_TYPE>(p), false);
      found = true;
    }
  }
  // A partial search always dumps the matching symbols and counts as found even if none match, so
  // -H never prints "No help found".
  if (partial) {
    DUMP_SYM_TABLE_SEARCH(name, TABLE, NO_INTERRUPT);
    found = true;
  } else if (const SYM_ENTRY_TYPE* symbol = FIND_SYM_P(name); symbol != nullptr) {
    PUT("Symbol: ");
    DUMP_SYM(symbol, false);
    found = true;
  }
  // A name that matches nothing is said to, so that the overview after it
  // is not taken for its page.
  if (!found && !name.empty()) PUT("No help found for \"" + name + "\"\n");
  // The overview follows every unmatched name, including the empty one.
  if (!found) PRINT_OVERVIEW();
  std::fflush(stdout);
  // An empty name reports success, so a bare -h ends with EXIT_NORMAL.
  return found || name.empty();
}

}  // namespace tav
