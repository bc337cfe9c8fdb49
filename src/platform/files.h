// Files and directories: sizes, attributes, modification times, creation
// and removal, the directory search of FINDFIRST/FINDNEXT, and the search of
// a name along a directory list.  Calls the C library and platform/os,
// platform/paths.  State: FINDREC, the one directory search in progress.
// Failures are return values (false, 0, -1, ""); after a false return errno
// tells why (ERRNO_TO_CODE or PATH_ERROR_CODE give its reference code).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tav {

// Attribute bits of GETFILEATTR and TAV_FINDFIRST.
constexpr int32_t FA_READONLY = 1;   // no write permission, or no write bit at all
constexpr int32_t FA_HIDDEN = 2;     // the name starts with '.'
constexpr int32_t FA_SYSTEM = 4;     // neither a regular file nor a directory
constexpr int32_t FA_VOLUME = 8;     // never set on this platform
constexpr int32_t FA_DIRECTORY = 16;
constexpr int32_t FA_ARCHIVE = 32;   // a regular file
constexpr int32_t FA_ANYFILE = 63;
// The attributes an entry may only have when the search asks for them.
constexpr int32_t FA_SPECIAL = FA_HIDDEN | FA_SYSTEM | FA_VOLUME | FA_DIRECTORY;

// Size in bytes of a file (not a directory), its low 32 bits; 0 when it
// cannot be opened.
int32_t FILESIZETAV(const std::string& name);
// Attribute bits of an existing entry, -1 when there is none.
int32_t GETFILEATTR(const std::string& name);

// Last modification of a file (not a directory) in local time, to the full
// second; all fields 0 when the file cannot be opened.
struct FILE_TIME {
  int32_t YEAR, MONTH, DAY, HOUR, MINUTE, SECOND;
};
FILE_TIME GETFILETIME(const std::string& name);

bool TAV_CREATEDIR(const std::string& name);
bool TAV_DELETEFILE(const std::string& name);
bool TAV_REMOVEDIR(const std::string& name);
bool TAV_CHANGEDIR(const std::string& name);
bool TAV_RENAMEFILE(const std::string& from, const std::string& to);

// The directory search.  TAV_FINDFIRST reads the whole directory at once:
// the entries of the pattern's directory whose names match its last
// component (see WILDCARD_MATCH) and whose special attributes (FA_SPECIAL)
// are all among attributes, "." and ".." left out, sorted by name.  Both
// return the next name (without its directory), "" when none is left.
struct FIND_RECORD {
  std::vector<std::string> MATCHES;  // the names found, in order
  size_t NEXT = 0;                   // index of the next name to report
  std::string NAME;                  // the name reported last
};
extern FIND_RECORD FINDREC;

std::string TAV_FINDFIRST(const std::string& pattern, int32_t attributes);
std::string TAV_FINDNEXT();
// Ends the search.  The names were read at TAV_FINDFIRST and no directory
// stays open, so there is nothing to release and a later TAV_FINDNEXT still
// continues the search, as it does on every platform.
void TAV_FINDQUIT();

// A file (not a directory) of that name as given, else, unless the name holds
// a wildcard, the first directory of the list (SPLIT_PATH_LIST) holding it.
// TAV_FSEARCH returns the full path of the file found, "" when none is;
// FINDBYPATH returns it as found, the name itself when none is.
std::string TAV_FSEARCH(const std::string& name, const std::string& dirlist);
std::string FINDBYPATH(const std::string& name, const std::string& dirlist);

// Creates or empties, for writing, a file whose name tav derives from another
// (the plot command and data files, the error-position file), never through
// a symbolic link: in a shared directory a link planted at the derived name
// would make tav overwrite the file it points to.  Null on failure, with
// errno set (ELOOP when the name is a symbolic link).  Close-on-exec.
std::FILE* CREATE_DERIVED_FILE(const std::string& name);

// Writing a file through a temporary name beside it: the temporary's
// pattern for mkstemp (name + ".XXXXXX"), and the removal of what a run
// killed between creating the temporary and renaming it left behind: empty
// regular files of this user matching the pattern, last changed before this
// process started (a temporary of a run still going is left alone).
std::string TEMPORARY_PATTERN(const std::string& name);
void REMOVE_ORPHANED_TEMPORARIES(const std::string& name);

// Opens a file for appending records, creating it (mode 0666 less the
// umask) when it is missing.  A symbolic link in the name's last component
// is never followed (ELOOP), and anything but a regular file is refused
// (EINVAL; ENXIO for a FIFO nobody reads), so a planted link or FIFO cannot
// redirect or block the writes.
// The descriptor is close-on-exec and not blocking; -1 with errno on
// failure.  was_empty tells whether the file held nothing when opened.
int OPEN_FOR_APPENDING(const std::string& name, bool& was_empty);
// Writes the whole text at the file's end in one call where the system
// allows, so that records of one write never interleave with another
// writer's; false with errno on failure.
bool APPEND_TEXT(int fd, const std::string& text);

// Nothing is left to read from the text file; also TRUE when the file
// cannot be read at all (closed, or open for writing only).
bool EOFTAV(std::FILE* file);

}  // namespace tav
