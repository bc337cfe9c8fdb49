// The start of the library and the reset between inputs (see fuzz_support.h).
#include "fuzz_support.h"

#include <unistd.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/cmdargs.h"
#include "base/fatal.h"
#include "base/permanent.h"
#include "base/settings.h"
#include "driver/startup.h"
#include "interp/datareader.h"
#include "interp/exec.h"
#include "interp/model_hooks.h"
#include "interp/plotfiles.h"
#include "interp/textfiles.h"
#include "lang/exprparse.h"
#include "lang/modelparse.h"
#include "lang/scanner.h"
#include "lang/stmtparse.h"
#include "lang/symbols/builtins.h"
#include "model/rundriver.h"
#include "numlib/mathrules.h"
#include "numlib/special_functions.h"
#include "platform/os.h"

namespace tav::fuzz {

namespace {

// The global scope table, the outermost of all.
TABLE_TYPE* GLOBAL = nullptr;

// An entry of the global table as inputs find it: a DATA statement points
// the INPUT_* built-ins at its own arrays, the data reader points data
// variables at their columns.
struct ENTRY_STATE {
  SYM_ENTRY_TYPE* ENTRY;
  void* TP;
  int32_t SIZE;
  SPECIAL_TYPE SPCL;
  SUBDEF_TYPE* SUBDEF;
  int32_t HI;  // the upper bound of the first dimension, when there is one
};

// The state every input starts from.
struct BASELINE {
  bool TAKEN = false;
  size_t PERMANENT = 0;
  std::vector<SYM_ENTRY_TYPE*> BUCKETS;
  std::vector<ENTRY_STATE> ENTRIES;
  int32_t AR_SIZE = 0;
  AR_STACK* PREV_AR = nullptr;
  int32_t UNIQ_TEMP = 0;
  int32_t MODELNUMBER = 0;
  int32_t RUNNUMBER = 0;
};
BASELINE START;

void TAKE_BASELINE() {
  START.TAKEN = true;
  START.PERMANENT = PERMANENT_COUNT();
  START.BUCKETS.assign(GLOBAL->SYM, GLOBAL->SYM + HASH_SIZE);
  for (SYM_ENTRY_TYPE* head : GLOBAL->SYM)
    for (SYM_ENTRY_TYPE* e = head; e != nullptr; e = e->NEXT)
      START.ENTRIES.push_back({e, e->TP, e->SIZE, e->SPCL, e->SUBDEF,
                               e->SUBDEF != nullptr && e->SUBDEF->NDIMS > 0 ? e->SUBDEF->HI[0] : 0});
  START.AR_SIZE = GLOBAL->AR_SIZE;
  START.PREV_AR = GLOBAL->PREV_AR;
  START.UNIQ_TEMP = UNIQ_TEMP;
  START.MODELNUMBER = MODELNUMBER;
  START.RUNNUMBER = RUNNUMBER;
}

// Frees the entries an input added at the head of each bucket of the global
// table, down to the entry that headed it before, and puts back what the
// input changed in the entries it found.
void RESTORE_GLOBAL_TABLE() {
  for (size_t b = 0; b < START.BUCKETS.size(); ++b) {
    SYM_ENTRY_TYPE*& head = GLOBAL->SYM[b];
    while (head != START.BUCKETS[b]) {
      SYM_ENTRY_TYPE* next = head->NEXT;
      FREE_SYM(head);
      head = next;
    }
  }
  for (const ENTRY_STATE& s : START.ENTRIES) {
    SYM_ENTRY_TYPE* e = s.ENTRY;
    e->TP = s.TP;
    e->SIZE = s.SIZE;
    e->SPCL = s.SPCL;
    if (e->SUBDEF == s.SUBDEF && s.SUBDEF != nullptr && s.SUBDEF->NDIMS > 0) s.SUBDEF->HI[0] = s.HI;
  }
  while (GLOBAL->PREV_AR != START.PREV_AR && GLOBAL->PREV_AR != nullptr) DEACTIVATE(GLOBAL);
  GLOBAL->AR_SIZE = START.AR_SIZE;
  GLOBAL->SIZEPROTO.resize(static_cast<size_t>(START.AR_SIZE));
  GLOBAL->SLOTTYPE.resize(static_cast<size_t>(START.AR_SIZE));
}

// A DATA statement creates the INPUT_* built-ins the first time one is
// parsed, pointing them at its own arrays; made here, before any input, they
// stay for the whole process.
void MAKE_INPUT_BUILTINS() {
  PUSHPARSETEXT("start.tav", "DATA FUZZ_START_DATA FIELD 1 END");
  GET_STATEMENTS();
  CLOSEPARSEFILES();
}

}  // namespace

void START_ONCE() {
  static bool started = false;
  if (started) return;
  started = true;
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  STOP_UNWINDS = true;
  SIZE_DEPTH_LIMITS();
  ARGV = {"tav"};
  ERR = ERR_TYPE{};
  INIT_HARDWARE();
  INIT_MATH();
  INIT_SPECIAL_FUNCTIONS();
  INSTALL_INTERP_HOOKS();
  INSTALL_MODEL_HOOKS();
  INIT_GLOBAL_TABLE();
  GLOBAL = TABLE;
  CREATE_INTERNAL_VARS();
  RESET_PLOT_STATE();
  BATCHMODE = true;
  OPEN_INITIAL_OUTFILE();
  CLOSEPARSEFILES();
  INITPARSER();
  MAKE_INPUT_BUILTINS();
  INITPARSER();
}

INPUT_SCOPE::INPUT_SCOPE() {
  if (!START.TAKEN) TAKE_BASELINE();
  ERR = ERR_TYPE{};
}

INPUT_SCOPE::~INPUT_SCOPE() {
  CLOSEPARSEFILES();
  DE_INIT_DF_DUMMIES();
  FORGET_DATA_SPACES();
  TABLE = GLOBAL;
  RESTORE_GLOBAL_TABLE();
  RELEASE_PERMANENT_SINCE(START.PERMANENT);
  UNIQ_TEMP = START.UNIQ_TEMP;
  MODELNUMBER = START.MODELNUMBER;
  RUNNUMBER = START.RUNNUMBER;
  PARSING_MODEL = nullptr;
  CALCMODE = false;
  GLOBALSTATIC = false;
  DATA_SQUASH = false;
  CALL_DEPTH = 0;
  RESET_SETTINGS();
  BATCHMODE = true;
  INITPARSER();
  ERR = ERR_TYPE{};
}

std::string TEXT_OF(const uint8_t* data, size_t size, size_t max) {
  return std::string(reinterpret_cast<const char*>(data), size < max ? size : max);
}

bool NAMES_ANY(std::string_view text, const std::vector<const char*>& words) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* w : words)
    if (upper.find(w) != std::string::npos) return true;
  return false;
}

const std::string& SCRATCH_DIR() {
  // Never destroyed, so that it outlives the removal at exit.
  static const std::string* dir = [] {
    char pattern[] = "/tmp/tav-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    auto* name = new std::string(pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(SCRATCH_DIR(), ignored);
    });
    return name;
  }();
  return *dir;
}

std::string WRITE_SCRATCH_FILE(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = SCRATCH_DIR() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

}  // namespace tav::fuzz
