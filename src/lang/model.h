// Parsed MODEL statements: the model record with its parameters, runs and
// reductions.  The parser fills the definition fields; the model driver owns
// the work arrays while a model runs.
#pragma once

#include <cstdint>
#include <vector>

#include "catalog/catalog.h"
#include "lang/nodes.h"

namespace tav {

struct TABLE_TYPE;
struct SYM_ENTRY_TYPE;

// References to real storage, one per free parameter of a run (0-based): the
// optimizers read and write the parameters, their start values and bounds
// through them, so writing an entry writes the variable it refers to.
using REAL_REFS = std::vector<double*>;

// What a parameter is in the run in progress: only free ones are fitted.
enum PARAM_CLASS : uint8_t { PARAM_UNDEF, PARAM_FREE, PARAM_HAZ, PARAM_REDUCED };

// A parameter's P_PARAM node (PARAMF; also the node of a HAZARD clause):
// V is the parameter; slot 1 an identifier node on an INTEGER temporary
// holding the FORM_TYPES code; slot 2 one on an INTEGER temporary holding the
// number of covariate pairs; the pairs follow as real slots 3 and 4, 5 and
// 6, ... (covariate expression, coefficient expression), so NARGS() is
// 2 + 2 * pairs.
struct MODEL_PARAM_TYPE {
  SYM_ENTRY_TYPE* P = nullptr;        // the parameter (REAL, SP_MODELPARAM)
  FUNC_PTR PARAMF = nullptr;          // the P_PARAM node that declared it
  double* SAVEV = nullptr;            // set by the model driver
  FUNC_PTR START_F = nullptr;         // START, LOW and HIGH expressions
  FUNC_PTR MIN_F = nullptr;
  FUNC_PTR MAX_F = nullptr;
  SYM_ENTRY_TYPE* TESTS = nullptr;    // the TEST value
  SYM_ENTRY_TYPE* START = nullptr;    // name.START, name.LOW, name.HIGH
  SYM_ENTRY_TYPE* MIN = nullptr;
  SYM_ENTRY_TYPE* MAX = nullptr;
  SYM_ENTRY_TYPE* CI_UP = nullptr;    // name.UCI, name.LCI, name.VAR
  SYM_ENTRY_TYPE* CI_LO = nullptr;
  SYM_ENTRY_TYPE* SESQ = nullptr;
  uint8_t CLASS = 0;                  // 1 ordinary; 3 while a run's reduced result variables are declared
  FORM_TYPES FORM = FORM_TYPES{};
};

struct REDUCE_TYPE {
  SYM_ENTRY_TYPE* REDUCEEE = nullptr;  // the parameter held fixed
  SYM_ENTRY_TYPE* REDUCORR = nullptr;  // the REAL symbol whose value it is held at
  REDUCE_TYPE* NEXT = nullptr;
};

struct RUNLIST_TYPE {
  int32_t NUMB = 0;                    // run number within the model, from 1
  int32_t FREEP = 0;                   // free parameters of the run
  REDUCE_TYPE* REDUC = nullptr;
  SYM_ENTRY_TYPE* SURX = nullptr;      // SURFACE clause parameters
  SYM_ENTRY_TYPE* SURY = nullptr;
  int32_t SLINE = 0;                   // source line of SURFACE
  STATEMENT_PTR STAT = nullptr;        // the run's THEN statements
  RUNLIST_TYPE* NEXT = nullptr;
};

struct MODEL_TYPE {
  TABLE_TYPE* TABLE = nullptr;                 // the model's own scope table
  std::vector<MODEL_PARAM_TYPE*> PARAMS;       // parameters 1..NPARAM at 0..NPARAM-1
  RUNLIST_TYPE* RUNLIST = nullptr;
  // Work fields of the model driver for the run in progress, empty outside
  // a run: the covariance matrix of the free parameters (row by row), and
  // per free parameter references to its start value, bounds, value,
  // confidence limits and squared standard error.
  std::vector<double> VCV_MAT;
  REAL_REFS START, MIN, MAX, P, CI_UP, CI_LO, SESQ;
  FUNC_PTR FUNC = nullptr;                     // the likelihood expression
  int32_t NUMB = 0;                            // model number
  STATEMENT_PTR PREITER = nullptr;             // run before each iteration
  STATEMENT_PTR POSTITER = nullptr;            // run after each likelihood evaluation
  STATEMENT_PTR POST_RUN = nullptr;            // the RUN THEN clause
  bool PMODEL = false;                         // runs in child processes

  uint16_t NPARAM() const { return static_cast<uint16_t>(PARAMS.size()); }
};

using MODEL_PTR = MODEL_TYPE*;

}  // namespace tav
