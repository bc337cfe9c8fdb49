// The interactive inspector: the menu a key press opens at a check point of a
// long computation (base/checkpoint), in which the user looks at a symbol,
// changes its value, searches the symbol tables, resumes, steps one check
// point at a time, or ends the program.  Names are looked up from the current
// scope, and during a model run from the model's own table first, so that its
// parameters and their bounds can be seen and changed.  Keys and lines come
// from the terminal (platform/keyboard), never from standard input;
// everything shown goes to standard output.
// Calls: platform/keyboard, lang/symbols/symtab (lookup, dumps, values),
// lang/valnum (new numbers), interp/ifn (TEXTMATCH), interp/model_hooks (the
// model being run, whose parameters the menu sees), model/progress (the
// progress line, erased before the menu), base/fatal (TAV_EXIT).
// State: the picked symbol DEBSY and the scope table DEBTAB it was picked in.
#pragma once

#include <string>

namespace tav {

// The menu loop, entered with the text saying where the computation stands.
// Returns on Resume and One step (which leaves USERDEBUG set, so the next
// check point opens the menu again) and when no key can come any more; Exit
// stops the program with status 0.
void INSPECTOR(const std::string& context);

// Makes INSPECTOR the inspector every check point opens.
void INSTALL_INSPECTOR();

}  // namespace tav
