// The command line: options, usage text, header (see commandline.h).
#include "driver/commandline.h"

#include <cstdio>
#include <iostream>

#include "base/fatal.h"
#include "base/limits.h"
#include "base/settings.h"
#include "driver/help/help.h"
#include "driver/startup.h"
#include "lang/symbols/symtab.h"
#include "lang/valnum.h"
#include "numlib/dates.h"
#include "numlib/numtext.h"
#include "platform/os.h"
#include "platform/paths.h"

namespace tav {

namespace {

// Number of process arguments after the program's own name.
int32_t process_argument_count() { return static_cast<int32_t>(ARGV.size()) - 1; }

// Argument i (0 is the running program's own name), or the empty argument
// outside them.
std::string argument(int32_t i) {
  // An index past the last argument yields "", so an option given last, such as "-I" with nothing
  // after it, reads an empty value instead of indexing beyond ARGV.
  return (i >= 0 && i <= process_argument_count()) ? ARGV[i] : std::string();
}

// The separator is "_" for the -vx line and "." for the start-up header.
std::string version_text(const char* separator) {
  return std::to_string(VERSION_MAJOR) + separator + std::to_string(VERSION_MINOR) + separator +
         std::to_string(VERSION_PATCH);
}

void set_debug_level(const std::string& text) {
  VALNUM_RESULT v = VALNUM(text);
  // Only text that VALNUM reads as an integer is accepted; an empty argument, as when -d comes
  // last, is a usage error.
  if (!v.VALID || v.KIND != IS_INT) USAGE("Couldn't set debug level: \"" + text + "\".");
  DEBUG = v.IVAL;
  if (VERBOSE) std::printf("Debug level = %d\n", DEBUG);
}

// A topic that has no help is a usage error: scripts see the failure.
[[noreturn]] void help_and_stop(int32_t first, bool search_within_words) {
  bool all_found = true;
  // With no topic after -h, the empty name is looked up; KEYWORD_HELP prints the overview for it
  // and counts it as found.
  if (first > process_argument_count()) {
    KEYWORD_HELP("", search_within_words);
  } else {
    for (int32_t k = first; k <= process_argument_count(); ++k)
      all_found = KEYWORD_HELP(ARGV[k], search_within_words) && all_found;
  }
  TAV_EXIT(all_found ? EXIT_NORMAL : EXIT_ERROR);
}

[[noreturn]] void number_reports_and_stop(int32_t first) {
  // At least one report is printed: with nothing after -pn, last equals first and the empty
  // argument is reported.
  int32_t last = std::max(first, process_argument_count());
  for (int32_t k = first; k <= last; ++k) std::printf("%s\n", NUMBER_REPORT(argument(k)).c_str());
  TAV_EXIT(EXIT_NORMAL);
}

[[noreturn]] void usage_and_stop() {
  PRINT_USAGE_TEXT();
  TAV_EXIT(EXIT_NORMAL);
}

[[noreturn]] void version_and_stop() {
  std::printf("tav%s\n", version_text("_").c_str());
  TAV_EXIT(EXIT_NORMAL);
}

// Runs the -e/-ex argument after position i; returns the index after it.
int32_t run_command_line_source(int32_t i, bool as_statements) {
  // COMMANDLINEEXE holds the index of the source argument only while it is parsed; next skips both
  // the option and its source.
  COMMANDLINEEXE = i + 1;
  int32_t next = i + 2;
  ERR.LINE = 0;
  ERR.COL = 0;
  OPEN_INITIAL_OUTFILE();
  COMMANDLINEPARSER(as_statements);
  COMMANDLINEEXE = 0;
  // When the source was the last argument the run ends here. For example, "tav -e prog" has count
  // 2 and i 1, so 2 >= 2 and the run exits.
  if (i + 1 >= process_argument_count()) TAV_EXIT(EXIT_NORMAL);
  return next;
}

// Asks on standard input until an existing program file is named; an empty
// answer (or the end of input) stops the run.
void ask_for_program_file() {
  for (;;) {
    std::printf("tav Program file to run? ");
    std::fflush(stdout);
    std::string line;
    // End of input counts as an empty answer and ends the run.
    if (!std::getline(std::cin, line)) line.clear();
    // A trailing carriage return from CRLF input is removed so that EXISTS sees the bare name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) TAV_EXIT(EXIT_NORMAL);
    if (EXISTS(line)) {
      SET_INTERNAL_S("TAVFILE", line, SPECIAL_BIT(SP_STATIC));
      return;
    }
    std::printf("  File %s does not exist.  Try again.\n", line.c_str());
  }
}

}  // namespace

std::string NUMBER_REPORT(const std::string& text) {
  VALNUM_RESULT v = VALNUM(text);
  std::string report = "\"" + text + "\" is ";
  if (!v.VALID) return report + "bad";
  switch (v.KIND) {
    case IS_INT: return report + "integer " + std::to_string(v.IVAL);
    case IS_REAL: return report + "real " + REALSTRING(v.RVAL, 15, 8);
    case IS_COMPLEX: return report + "complex " + CXSTRING(v.CVAL, 15, 8);
  }
  // Reached only when KIND is none of the three cases above.
  return report + "bad";
}

std::string HEADER_LINE() {
  CLOCK_READING now = READ_CLOCK();
  const PLATFORM_IDENTITY& platform = PLATFORM();
  // Time fields are zero-padded to two digits, so 9:05:03 appears as "09:05:03".
  return "tav " + version_text(".") + " " + platform.OS + " (" +
         REALSTRING(platform.OSVERSION, 1, 0) + ") " + WEEKDAYNAME(now.WEEKDAY) + " " +
         std::to_string(now.DAY) + " " + MONTHNAME(now.MONTH) + " " + std::to_string(now.YEAR) +
         " " + PADINT(now.HOUR, 2, '0') + ":" + PADINT(now.MINUTE, 2, '0') + ":" +
         PADINT(now.SECOND, 2, '0') + " " + COPYRIGHT_TEXT;
}

std::string USAGE_TEXT() {
  static const char* const lines[] = {
      "Usage: tav -v -p -i -I <path> -Sr -Sw -b -t -d<X> tavfile args",
      "  -v        iteration histories and other messages are written to the screen",
      "  -q        quiet--don't print header",
      "  -p        only parses the tav file",
      "  -i        runs tav interactively",
      "  -I <path> searches path for INCLUDE files",
      "  -b        batch mode--turns off interactive monitoring while solving",
      "  -Sr       read START values from restart files <name><m#>.<r#>",
      "  -Sw       writes START values to restart files <name><m#>.<r#>",
      "  -e <prog> execute command line argument as a program",
      "  -ex <exp> execute command line argument as an expression",
      "  -t        terminate solving MODEL when file <name>.trm exists",
      "  -d<X>     debugging: x execution, e echo, i integration, d data",
      "                       l likelihood, p parser, s symbol table",
      "  tavfile is the name of the program file",
      "  args are optional arguments to the program",
      "",
      "Usage: tav -h [name1 name2 . . . .]",
      "  help for PDFs, functions, symbols, parameter transforms ",
      "  -h matches words exactly, -H searches within words",
      "",
      "Usage: tav -pn n1 n2 . . . .",
      "  parses n's and returns values and type",
  };
  std::string text;
  // Each line is ended with a newline, so the text ends with one too.
  for (const char* line : lines) text += line + std::string("\n");
  return text;
}

void PRINT_USAGE_TEXT() { std::fputs(USAGE_TEXT().c_str(), stdout); }

[[noreturn]] void USAGE(const std::string& message) {
  STOP_ON_ERROR("\nError: " + message + "\n\n" + USAGE_TEXT());
}

void DO_COMMANDLINE() {
  // Options are read from left to right until the first argument that is not an option; that
  // argument is taken as the program file, and everything after it belongs to the program.
  const int32_t count = process_argument_count();
  COMMANDLINEEXE = 0;
  int32_t i = 1;
  while (i <= count) {
    const std::string& a = ARGV[i];
    if (a == "-d") {
      set_debug_level(argument(i + 1));
      i += 2;
    } else if (a == "-b") {
      BATCHMODE = true;
      ++i;
    } else if (a == "-q") {
      QUIETMODE = true;
      ++i;
    } else if (a == "-af") {
      ISAPP = true;
      ++i;
    } else if (a == "-I") {
      INCLUDEPATH = argument(i + 1);
      if (VERBOSE) std::printf("Include path = %s\n", INCLUDEPATH.c_str());
      i += 2;
    } else if (a == "-h" || a == "-H") {
      help_and_stop(i + 1, a == "-H");
    } else if (a == "-S") {
      // -S sets all four flags, while -Sr, -St, -t and -v toggle theirs, so giving one of those
      // twice undoes it; the -d? flags other than -dp, -de and -dx only ever set.
      READSTARTFILE = WRITESTARTFILE = TERMFILE = VERBOSE = true;
      ++i;
    } else if (a == "-Sr") {
      READSTARTFILE = !READSTARTFILE;
      ++i;
    } else if (a == "-Sw") {
      WRITESTARTFILE = !WRITESTARTFILE;
      ++i;
    } else if (a == "-p") {
      PARSE_ONLY = true;
      ++i;
    } else if (a == "-t") {
      TERMFILE = !TERMFILE;
      ++i;
    } else if (a == "-v") {
      VERBOSE = !VERBOSE;
      ++i;
    } else if (a == "-dp") {
      DEBUG_PARSE = !DEBUG_PARSE;
      ++i;
    } else if (a == "-de") {
      DEBUG_ECHO = !DEBUG_ECHO;
      ++i;
    } else if (a == "-ds") {
      DEBUG_SYM = true;
      ++i;
    } else if (a == "-dd") {
      DEBUG_DATA = true;
      ++i;
    } else if (a == "-di") {
      DEBUG_INT = true;
      ++i;
    } else if (a == "-dl") {
      DEBUG_LIK = true;
      ++i;
    } else if (a == "-dx") {
      DEBUG_EXEC = !DEBUG_EXEC;
      ++i;
    } else if (a == "-i") {
      SET_INTERNAL_S("TAVFILE", "", SPECIAL_BIT(SP_STATIC));
      ++i;
    } else if (a == "-vx" || a == "--version") {
      version_and_stop();
    } else if (a == "--help") {
      usage_and_stop();
    } else if (a == "-pn") {
      number_reports_and_stop(i + 1);
    } else if (a == "-e" || a == "-ex") {
      i = run_command_line_source(i, a == "-e");
    } else {
      // TAVFILE already exists if, for instance, -i came earlier, so a file name after it is
      // refused.
      if (FIND_SYM_P("TAVFILE") != nullptr) USAGE("Incorrect number of parameters");
      SET_INTERNAL_S("TAVFILE", a, SPECIAL_BIT(SP_STATIC));
      ++i;
      // The loop stops here even if later arguments start with '-'.
      break;
    }
  }
  if (!QUIETMODE) std::printf("%s\n", HEADER_LINE().c_str());
  // i now indexes the first program argument. For "tav -v prog a b", count is 4 and i is 3, so
  // ARGCOUNT is 2; with no program file, i is count+1 and ARGCOUNT is 0.
  ARGCOUNT = count - i + 1;
  // After -i, TAVFILE exists with an empty value, so no prompt is shown.
  if (FIND_SYM_P("TAVFILE") == nullptr) ask_for_program_file();
  // The base name is taken from TAVFILE with its extension removed; with -i it is derived from the
  // empty name.
  SET_INTERNAL_S("TAVFILEBASE", STRIPEXTENSION(GET_INTERNAL_S("TAVFILE")), SPECIAL_BIT(SP_STATIC));
}

}  // namespace tav
