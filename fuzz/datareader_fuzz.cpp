// Fuzz target: the data reader, running fixed programs over a fuzzed data
// file.  The first byte chooses the program, the rest is the file.  The
// programs together use every way of describing data: fields on one line
// and over several, transformations, KEEPIF and DROPIF, skipped header
// lines, the delimiters, frequencies, and the listings the print switches
// ask for (written to /dev/null).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/settings.h"
#include "fuzz_support.h"
#include "interp/exec.h"
#include "lang/scanner.h"
#include "lang/stmtparse.h"
#include "lang/symbols/symtab.h"

namespace {

// Each program's variables have names of their own: all are declared in the
// one global scope.
std::vector<std::string> PROGRAMS(const std::string& file) {
  std::string datafile = "  DATAFILE(\"" + file + "\")\n";
  return {
      "TAV\n" + datafile +
          "  DATA a0 FIELD 1\n"
          "       b0 FIELD 2 = b0 * 2 KEEPIF b0 > 0\n"
          "       c0 FIELD 3 DROPIF c0 = 7\n"
          "  END\n"
          "END\n",
      "TAV\n" + datafile +
          "  DATADELIMITERS = \",\"\n"
          "  INPUT_SKIP = 1\n"
          "  PRINT_OBS = TRUE\n"
          "  PRINT_FIELDS = TRUE\n"
          "  DATA t1 FIELD 1\n"
          "       FREQ FIELD 2\n"
          "       u1 FIELD 1 LINE 2 = IF u1 > t1 THEN u1 ELSE t1 END\n"
          "       i1 = D_IDX\n"
          "  END\n"
          "END\n",
      "TAV\n" + datafile +
          "  DATADELIMITERS = \";\t\"\n"
          "  DATA x2 FIELD 2 LINE 3\n"
          "       y2 FIELD 1\n"
          "       FREQUENCY FIELD 3 LINE 2 KEEPIF FREQUENCY >= 0\n"
          "       r2 = LINE_NUMB\n"
          "  END\n"
          "END\n",
      "TAV\n" + datafile +
          "  DATADELIMITERS = \" \"\n"
          "  INPUT_SKIP = 2\n"
          "  PRINT_DATA_STATS = TRUE\n"
          "  DATA d3 FIELD 4 = LN(ABS(d3) + 1)\n"
          "       e3 FIELD 1 DROPIF e3 < 0\n"
          "  END\n"
          "END\n",
  };
}

std::vector<const tav::STATEMENT_TYPE*> BLOCKS;
std::string DATA_FILE;

void PARSE_PROGRAMS() {
  DATA_FILE = tav::fuzz::SCRATCH_DIR() + "/fuzz.dat";
  for (const std::string& text : PROGRAMS(DATA_FILE)) {
    tav::CLOSEPARSEFILES();
    tav::INIT_SCANNER();
    tav::PUSHPARSETEXT("data.tav", text);
    tav::MATCH(tav::_TAV);
    BLOCKS.push_back(tav::GET_STATEMENTS());
    tav::MATCH(tav::_END);
    tav::CLOSEPARSEFILES();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tav::fuzz::START_ONCE();
  if (BLOCKS.empty()) PARSE_PROGRAMS();
  if (size == 0) return 0;
  const tav::STATEMENT_TYPE* block = BLOCKS[data[0] % BLOCKS.size()];
  tav::fuzz::WRITE_SCRATCH_FILE("fuzz.dat", data + 1, size - 1);
  tav::fuzz::INPUT_SCOPE scope;
  tav::fuzz::RUN_TO_STOP([block] {
    tav::ACTIVATE(tav::OUTER_TABLE);
    tav::RUN_STATEMENTS(block, false);
    tav::DEACTIVATE(tav::OUTER_TABLE);
  });
  return 0;
}
