// The fixed texts of the keyword help: statement and topic pages, the
// formula text of every distribution, the transformation of every parameter
// form and the syntax page of every expression form.  Each text is printed
// exactly as stored, one '\n' per line end.  Only driver/help/help uses them.
#pragma once

#include <cstdint>

#include "catalog/catalog.h"

namespace tav {

// Statement and topic pages.
extern const char* const TAV_PAGE;
extern const char* const MODEL_PAGE;
extern const char* const DATA_PAGE;
extern const char* const IF_PAGE;
extern const char* const BEGIN_PAGE;
extern const char* const REPEAT_PAGE;
extern const char* const WHILE_PAGE;
extern const char* const FOR_PAGE;
extern const char* const PFOR_PAGE;
extern const char* const PBEGIN_PAGE;
extern const char* const PMODEL_PAGE;
extern const char* const PROCEDURE_PAGE;
extern const char* const ASSIGNMENT_PAGE;
extern const char* const FUNCTION_PAGE;  // followed by the list of expression forms
extern const char* const INCLUDE_PAGE;
extern const char* const BREAK_PAGE;
extern const char* const CONTINUE_PAGE;
extern const char* const CURVE_PAGE;
extern const char* const PLOT_PAGE;
extern const char* const PROFILE_PAGE;
extern const char* const WITH_PAGE;  // followed by the list of plot styles
extern const char* const MULTIPLOT_PAGE;
extern const char* const EXIT_PAGE;
extern const char* const HAZARD_PAGE;
extern const char* const BFGS_PAGE;
extern const char* const NUMBERS_PAGE;
extern const char* const OVERVIEW_PAGE;  // followed by the expression forms and statements

// Footnotes a distribution's formula text may end with, printed in this
// order; the z note comes last, after an empty line.
enum DF_NOTE : uint16_t {
  NOTE_GAMMA = 1 << 0,
  NOTE_PHI_CDF = 1 << 1,
  NOTE_PHI_PDF = 1 << 2,
  NOTE_PSI = 1 << 3,
  NOTE_PSI1 = 1 << 4,
  NOTE_IGAMMA = 1 << 5,
  NOTE_IBETA = 1 << 6,
  NOTE_BETAF = 1 << 7,
  NOTE_Z = 1 << 8,
};
constexpr int N_DF_NOTES = 9;
constexpr int Z_NOTE_BIT = 8;
extern const char* const DF_NOTE_TEXT[N_DF_NOTES];  // indexed by bit number

// A distribution's formula text (density, survival, hazard, moments), its
// footnotes and the names of its count parameters, which are rounded to
// integers (blank-separated; empty when there are none).
struct DF_TEXT {
  const char* FORMULA;
  uint16_t NOTES;
  const char* ROUNDED;
};

struct DF_HELP_REC {
  DF_TYPE ID;
  const DF_TEXT* TEXT;  // none: the distribution has no formula text
};
extern const DF_HELP_REC DF_HELP[DF_END];

// A parameter form's transformation and domain lines.
struct FORM_HELP_REC {
  FORM_TYPES ID;
  const char* TEXT;
};
extern const FORM_HELP_REC FORM_HELP[FORM_HAZARD];

// What follows the fixed text of an expression-form page.
enum PART_TAIL : uint8_t {
  PT_NONE,
  PT_INTEGRATE,   // the current INTEGRATE_N and INTEGRATE_TOL
  PT_DERIVATIVE,  // the current DIFF_DX
  PT_FORM_SUMLL,  // the optional-form lines with the default SUMLL
  PT_FORM_PROD,   // the optional-form lines with the default PROD
  PT_PARAM,       // the two model examples
  PT_QDF,         // the argument lines of the quantile forms
};

struct PART_HELP_REC {
  PART_TYPE ID;
  const char* TEXT;  // none: "Information unavailable for " the name
  PART_TAIL TAIL;
};
extern const PART_HELP_REC PART_HELP[P_END];

extern const char* const PARAMEXAMPLE1;
extern const char* const PARAMEXAMPLE2;
extern const char* const QDFINFO;
extern const char* const OPTIONAL_DATF;  // up to "The default is FORM = "

}  // namespace tav
