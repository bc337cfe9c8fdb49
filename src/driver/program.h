// Running a program: a source is parsed one block TAV ... END at a time and
// each block is run in a fresh activation of the global scope before the
// next is parsed; a source that does not begin with TAV is an expression
// list, each expression evaluated and printed before the next is read.
// Calls: lang (the parsers, the scanner's source stack), interp/exec (running
// blocks and printing values), lang/symbols/symtab (activations).
// State: none of its own (the parser's and the scanner's).
#pragma once

#include <string>

namespace tav {

// Parses and runs a whole source: blocks TAV ... END one after the other, or
// the expression-list mode when the source does not begin with TAV.  The
// empty name reads standard input.
void PARSER(const std::string& name);
// PARSER's work on the source already open (the parser initialized).
void RUN_SOURCE();

// Reads, evaluates and prints expressions until END or the end of input.
void GETEXPRESSIONS();

// Runs one -e (statements) or -ex (expressions) source: the command-line
// argument indexed by COMMANDLINEEXE.
void PARSE_COMMANDLINE_SOURCE(bool as_statements);

}  // namespace tav
