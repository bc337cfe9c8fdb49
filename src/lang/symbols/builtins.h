// The built-in variables: every setting, result and constant a program sees
// predefined in the global scope, created once at start-up.
// Calls: lang/symbols/symtab (bindings and stored values), settings (the
// bound engine variables), numlib (constants, number to text), platform/os
// (system identity).
// State: none of its own; the values live in the symbols and in settings.
#pragma once

#include <string>

namespace tav {

// Creates every built-in in the current (global) table, in the documented
// order, after giving the bound settings their defaults (RESET_SETTINGS).
// Runs after INIT_MATH, INIT_HARDWARE and INIT_GLOBAL_TABLE, before the
// command line is read.
void CREATE_INTERNAL_VARS();

// Gives every bound setting its default again, with the numerical library's
// infinity and the platform's processor count.
void RESET_SETTINGS();

// Default GNUPLOTINIT text for a system name.
std::string DEFAULT_GNUPLOTINIT(const std::string& system);

}  // namespace tav
