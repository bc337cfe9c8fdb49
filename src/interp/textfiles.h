// Text files of the language: the protocol of the TAV_FILE record (open for
// reading, writing or appending, close, flush), every write of text to a
// file, the reader's character and token level (line ends of every kind,
// READDELIMITERS, end of file), and the output file that PRINT and the
// reports write to.
// Calls: platform/os and platform/files (error codes, end-of-file test),
// lang/symbols (OUTFILENAME, VERBOSE, the system's file built-ins),
// base/fatal (IOERRCHECK, the data errors of reading, the exit hook),
// base/checkpoint (a read that a stop signal broke is no end of file).
// State: the console records STANDARD_INPUT and STANDARD_OUTPUT (below), and
// the streams opened for writing (files.cpp).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/tavfile.h"
#include "catalog/catalog.h"

namespace tav {

// Standard input and output as READ and WRITE start with, whatever the
// program has done with its FINPUT and FOUTPUT variables.
extern TAV_FILE STANDARD_INPUT;
extern TAV_FILE STANDARD_OUTPUT;

// Reference codes of misuse of a file record (the platform has no errno for
// these).
constexpr int32_t CODE_NOT_OPEN = 103;              // "File is not open"
constexpr int32_t CODE_NOT_OPEN_FOR_WRITING = 105;  // "File not open for writing"

// One file operation, selected by the procedure's own ordinal: IPR_CLOSE,
// IPR_FLUSH_, IPR_OPENAPPND, IPR_OPENREAD or IPR_OPENWRITE; any other does
// nothing.  Returns the reference error code, 0 on success.  With check, a
// failure is the fatal error naming the operation and the file.  An empty
// name opens the console (standard input for reading, standard output
// otherwise); the console itself is never closed, only released.
int32_t FILE_STUFF(TAV_FILE* file, std::string_view name, IPR_TYPE operation, bool check);

// Opens a file whose name tav derives from another (the plot command and
// data files) for writing, like a checked IPR_OPENWRITE, but never through a
// symbolic link: a link at the name stops the run with LINK_REFUSED_MESSAGE
// and the file it points to is left alone.
void OPEN_DERIVED_FILE(TAV_FILE* file, std::string_view name);

// Writes text (and then an end of line) to a file open for writing; any
// failure is the fatal "writing to a file" error.
void WRITE_FILE(TAV_FILE* file, std::string_view text);
void WRITELN_FILE(TAV_FILE* file, std::string_view text);
// Writes out a file's buffer, checked like writing.
void FLUSH_FILE(TAV_FILE* file);

// Makes name the output file FOUTFILE and sets OUTFILENAME.  The start-up
// ("initial") open does nothing when the output file is already open on that
// name, so a program following -e statements keeps their output file; any
// other open closes the old output file first, so its contents are complete
// and a file named again is emptied.  An empty name is standard output.
void DO_OPEN_OUTFILE(std::string_view name, bool initial);

// In a child of a parallel construct: the output file becomes stream, named
// name (OUTFILENAME follows).  The output file inherited from the parent was
// written out before the fork and is let go without writing.
void ADOPT_OUTFILE(std::FILE* stream, std::string_view name);
// True when the output file is open on a named file, a stream of its own
// (not the console, which is one stream with standard output).
bool OUTFILE_IS_NAMED_FILE();

// Appends the bytes of the file name, unchanged, to a file open for writing
// (failures of writing as WRITE_FILE); false when name cannot be read.
bool COPY_FILE_INTO(const std::string& name, TAV_FILE* file);

// The normal end of a run.  First everything still held for a file opened
// for writing, or for standard output, is written out, and a failure there
// is the fatal "writing to a file" error: a run whose output was lost never
// ends as a success.  Then the system's files are closed, in order, without
// reporting: standard output, the output file, the plot file, the plot-data
// file.
void CLOSE_SYSTEM_FILES();

// ---- Reading ----

// The file is open for reading and holds nothing more (also TRUE when it
// cannot be read).  A remaining line end is something to read.
bool AT_END_OF_FILE(const TAV_FILE* file);
// At end of file the run stops: "Unexpected end of file in READ/READLN
// statement".
void TESTREADEOF(const TAV_FILE* file);
// Takes the next character.  A line end (LF, CR LF or a lone CR) is taken
// whole and comes back as one '\n', so no CR ever reaches a value; EOF at the
// end of the file.
int READ_CHAR(TAV_FILE* file);
// The next token: leading delimiters and line ends skipped (the run stops
// at end of file there), then the characters up to a delimiter (taken, not
// kept), the end of the line (not taken) or the end of the file; at most
// MAX_STRING_LEN characters are kept.
std::string GET_READ_TOKEN(TAV_FILE* file, std::string_view delimiters);
// Takes everything up to and including the next line end (READLN).
void SKIP_LINE(TAV_FILE* file);

}  // namespace tav
