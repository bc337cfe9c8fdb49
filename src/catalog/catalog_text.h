// Texts made from catalogue rows alone: the argument signature and the
// description lines of an intrinsic function or procedure, shared by the help
// pages and the parser's argument-type errors.
// Calls: catalog/catalog.
// State: none.
#pragma once

#include <string>

#include "catalog/catalog.h"

namespace tav {

// "(x1, x2, ...)", "(x)", "(x1, x2, x3)" or nothing, from an argument count.
std::string ARG_SIGNATURE(int count);

// As a list line a function or procedure takes one line; as a page (the form
// the parser also prints before an argument-type error) it takes two, headed
// "Function " or "Procedure ".  Every line ends in a line end.
std::string IFN_DESCRIPTION(IFN_TYPE f, bool as_list);
std::string IPR_DESCRIPTION(IPR_TYPE p, bool as_list);

}  // namespace tav
