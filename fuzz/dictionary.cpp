// Writes the libFuzzer dictionary of the language: the reserved words and
// symbols, the names of the keyword catalogues (intrinsic functions and
// procedures, distributions, expression forms, parameter forms, data
// functions) and of the built-in variables.
#include <cstdio>
#include <set>
#include <string>

#include "catalog/catalog.h"
#include "fuzz_support.h"
#include "lang/scanner.h"
#include "lang/symbols/symtab.h"

int main(int argc, char** argv) {
  using namespace tav;
  if (argc != 2) return 2;
  // Standard output is the library's (sent to /dev/null): the dictionary
  // goes to the file named by the argument.
  FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 1;
  fuzz::START_ONCE();
  std::set<std::string> words;
  auto add = [&words](const char* w) {
    if (w != nullptr && *w != '\0' && std::string(w).find(' ') == std::string::npos) words.insert(w);
  };
  for (int k = _COMMA; k <= _DROP; ++k) add(RESERVE[k]);
  for (const IFN_INFO_REC& r : IFN_INFO) add(r.NAME);
  for (const IPR_INFO_REC& r : IPR_INFO) add(r.NAME);
  for (const DF_INFO_REC& r : DF_INFO) add(r.NAME);
  for (const PART_INFO_REC& r : PART_INFO) add(r.NAME);
  for (const FORM_INFO_REC& r : FORM_INFO) add(r.NAME);
  for (const char* name : DATF_STR) add(name);
  for (const SYM_ENTRY_TYPE* head : TABLE->SYM)
    for (const SYM_ENTRY_TYPE* e = head; e != nullptr; e = e->NEXT) add(SYMNAME(e).c_str());
  for (const std::string& w : words) {
    std::string entry = "\"";
    for (char c : w) {
      if (c == '"' || c == '\\') entry += '\\';
      entry += c;
    }
    std::fprintf(out, "%s\"\n", entry.c_str());
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
