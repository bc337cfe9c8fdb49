# Writes the manual page tav.1 from the help pages: run as
#   cmake -DTAV=<the built program> -DOUTPUT=<tav.1> -P ManPage.cmake
# Each section holds what `tav --help` or `tav -h TOPIC` prints, as it is
# printed (no-fill), so the page and the program never disagree.

# What the program prints for its arguments, ready for roff: backslashes
# written as \e, and a line that starts with a period or a quote guarded by
# \& so it is text, not a request.
function(tav_help_text out)
  execute_process(COMMAND ${TAV} ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status
                  ENCODING NONE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TAV} ${ARGN} failed (${status})")
  endif()
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(tav_section title)
  tav_help_text(text ${ARGN})
  string(APPEND PAGE ".SH \"${title}\"\n.nf\n${text}.fi\n")
  set(PAGE "${PAGE}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${TAV} --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)

set(PAGE "")
string(APPEND PAGE ".TH TAV 1 \"\" \"${version}\" \"User Commands\"\n")
string(APPEND PAGE ".SH NAME\ntav \\- interpreter of a modelling language for maximum-likelihood estimation\n")
string(APPEND PAGE ".SH SYNOPSIS\n.B tav\n[\\fIoptions\\fR] \\fItavfile\\fR [\\fIargs\\fR]\n.br\n")
string(APPEND PAGE ".B tav\n\\-h | \\-H [\\fIname\\fR ...]\n.br\n.B tav\n\\-e \\fIstatements\\fR | \\-ex \\fIexpressions\\fR\n.br\n")
string(APPEND PAGE ".B tav\n\\-\\-help | \\-\\-version\n")
string(APPEND PAGE ".SH DESCRIPTION\n")
string(APPEND PAGE "tav runs programs written in a small, statically typed modelling language: ")
string(APPEND PAGE "it reads a delimited data file, fits likelihood models over about eighty ")
string(APPEND PAGE "distributions (exact, censored and truncated times, covariates, nested terms), ")
string(APPEND PAGE "and prints estimates, standard errors, covariance matrices, likelihood limits ")
string(APPEND PAGE "and a model-selection table.  A source that does not begin with TAV is a list ")
string(APPEND PAGE "of expressions, each printed as it is evaluated.\n")
string(APPEND PAGE ".PP\nThe sections below are the program's own help pages, as\n")
string(APPEND PAGE ".B tav \\-h\nprints them.\n")
tav_section("OPTIONS" --help)
tav_section("HELP TOPICS" -h)
tav_section("PROGRAM OUTLINE" -h TAV)
tav_section("STATEMENTS" -h STATEMENTS)
tav_section("MODELS" -h MODEL)
tav_section("DATA" -h DATA)
tav_section("COVARIATES ON THE HAZARD" -h HAZARD)
tav_section("NUMBERS" -h NUMBERS)
tav_section("DISTRIBUTIONS" -h PDFS)
tav_section("PARAMETER FORMS" -h FORMS)
tav_section("FUNCTIONS" -h FUNCTIONS)
tav_section("PROCEDURES" -h PROCEDURES)
string(APPEND PAGE ".SH \"EXIT STATUS\"\n0 at the normal end, after help, \\-\\-help, \\-\\-version, ")
string(APPEND PAGE "\\-vx and \\-pn, and when the program halts itself; 1 after a syntax error, a ")
string(APPEND PAGE "fatal run-time error, a usage error, or help asked for a name that has none.\n")
string(APPEND PAGE ".SH ENVIRONMENT\n.TP\n.B TAVLIBS\nDirectories searched for INCLUDE files.\n")
string(APPEND PAGE ".TP\n.B GNUPLOT\nThe plotting program FINISHPLOT starts when gnuplot is not on PATH.\n")
string(APPEND PAGE ".TP\n.BR DISPLAY \", \" WAYLAND_DISPLAY \", \" GNUTERM\n")
string(APPEND PAGE "When none is set, a plot file draws into a PDF beside it.\n")
string(APPEND PAGE ".SH \"SEE ALSO\"\n.BR gnuplot (1)\n")
file(WRITE ${OUTPUT} "${PAGE}")
