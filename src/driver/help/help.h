// Keyword help: the pages printed by the -h and -H options, either fixed texts
// or generated from the keyword catalogues, so that every statement, topic,
// expression form, distribution, parameter form, intrinsic function and
// intrinsic procedure has a page; and the symbol lookup and search.
// Calls: catalog/catalog, lang/symbols/symtab (symbol dumps),
// interp (MATCH_STRING of the string library),
// base/settings (current integration and derivative defaults),
// numlib/numtext, platform/os (PARALLEL_OS).
// State: none; every page goes to standard output.
#pragma once

#include <string>

#include "catalog/catalog.h"

namespace tav {

// Prints every page whose keyword matches the name, and the symbol of that
// name (exact) or every symbol whose name contains it (partial); when
// nothing matched, the line "No help found for " + the name in double
// quotes (not for the empty name) and the overview page.  partial is the -H
// mode: the name may be any part of a keyword, and the empty name matches
// every keyword.  False when a non-empty name matched nothing.
bool KEYWORD_HELP(const std::string& name, bool partial);

// Page printers.  As a list line a function or procedure takes one line; as a
// page (the form the parser also prints before an argument-type error) it
// takes two, headed "Function " or "Procedure ".
void PRINT_IFN_INFO(IFN_TYPE f, bool as_list);
void PRINT_IPR_INFO(IPR_TYPE p, bool as_list);
void PRINT_PDF_INFO(DF_TYPE df);
void PRINT_FORM_INFO(FORM_TYPES form);
void PRINT_PART_INFO(PART_TYPE part);
void PRINTSTATEMENTS();
void PRINTPARTS();

}  // namespace tav
