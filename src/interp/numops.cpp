// The numerical-operator nodes: their limits and options with the defaults
// from the settings, the bound variable's storage, the choice of the
// integration rule, and the sums and products over an integer range.
// Calls: interp/eval (RFUNC, IFUNC), interp/exec (the recursion limit),
// interp/numops_integrate, interp/numops_solve, lang/symbols (storage,
// settings), numlib/numtext, base/fatal.
// State: none; the observation index is set back when an operator returns.
#include "interp/numops.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "base/fatal.h"
#include "catalog/catalog.h"
#include "interp/exec.h"
#include "lang/symbols/symtab.h"
#include "numlib/mathrules.h"
#include "numlib/numtext.h"

namespace tav {

namespace {

// INTEGRATE_METHOD values (built-ins I_SIMPSON .. I_ROMBERG; 5 is a second
// name for the adaptive quadrature).
enum INTEGRATION_METHOD : int32_t {
  I_SIMPSON = 0,
  I_TRAP_CLOSED = 1,
  I_TRAP_OPEN = 2,
  I_AQUAD = 3,
  I_ROMBERG = 4,
  I_AQUAD_TOO = 5
};

[[noreturn]] void RUN_ERROR(const std::string& message) { FATALERROR(E_RUN, message); }

const char* KEYWORD(const FUNC_REC* node) { return PART_INFO[node->FUNC].NAME; }

// The body is the last slot (DERIVATIVE aside); the options sit between the
// two limits and the body, so slot k is given when it comes before the body.
const FUNC_REC* BODY(const FUNC_REC* node) { return node->SLOT(node->NARGS()); }
bool GIVEN(const FUNC_REC* node, int k) { return k < node->NARGS(); }

// The bound variable must be storage the operator may write: not a
// constant (writing it would change the constant for the whole run) and not
// a data variable (its readers see the current observation, not the value
// written, and the data would be overwritten).
void CHECK_WRITABLE(const FUNC_REC* node) {
  const SYM_ENTRY_TYPE* v = node->V;
  if (MATCH_SPECIAL(v, SP_CONST) || MATCH_SPECIAL(v, SP_ISDATA))
    RUN_ERROR("Can't use " + SYMNAME(v) + " as the variable of " + KEYWORD(node));
}

[[noreturn]] void WRONG_TYPE(const FUNC_REC* node) {
  RUN_ERROR(SYMNAME(node->V) + " is wrong type [" + SYMTYPESTR(node->V) + "] for " +
            KEYWORD(node) + " variable");
}

// A REAL variable only: an integer cannot hold the points of a real search.
REAL_BODY REAL_BOUND(const FUNC_REC* node, const FUNC_REC* body) {
  CHECK_WRITABLE(node);
  if (node->V->STYPE != S_REAL_) WRONG_TYPE(node);
  return REAL_BODY{GIVE_R_POINTER(node->V, 1), body, DATA_IDX};
}

// An INTEGER variable, or a REAL one, which holds every count exactly.
INDEX_BODY INDEX_BOUND(const FUNC_REC* node) {
  CHECK_WRITABLE(node);
  switch (node->V->STYPE) {
    case S_INTEGER: return INDEX_BODY{GIVE_I_POINTER(node->V, 1), nullptr, BODY(node), DATA_IDX};
    case S_REAL_: return INDEX_BODY{nullptr, GIVE_R_POINTER(node->V, 1), BODY(node), DATA_IDX};
    default: WRONG_TYPE(node);
  }
}

// A tolerance above 1 is a point count, rounded to the nearest integer.
int32_t POINT_COUNT(double tol) {
  double n = std::nearbyint(tol);
  if (n > std::numeric_limits<int32_t>::max())
    RUN_ERROR("Bad point count for INTEGRATE: " + REALSTRING(n, 0, 0));
  return static_cast<int32_t>(n);
}

// INTEGRATE v (e1, e2 [, e4]) e3 END
double INTEGRATE_VALUE(const FUNC_REC* node) {
  double a = RFUNC(node->SLOT(1));
  double b = RFUNC(node->SLOT(2));
  double tol = GIVEN(node, 3) ? RFUNC(node->SLOT(3)) : INTEGRATE_TOL;
  int32_t n = INTEGRATE_N;
  if (tol > 1.0) {
    n = POINT_COUNT(tol);
    tol = INTEGRATE_TOL;
  }
  REAL_BODY body = REAL_BOUND(node, BODY(node));
  switch (INTEGRATE_METHOD) {
    case I_SIMPSON: return SINTEGRATE(body, a, b, tol);
    case I_TRAP_CLOSED: return INTEGRATE_TC(body, a, b, n);
    case I_TRAP_OPEN: return INTEGRATE_TO(body, a, b, n);
    case I_AQUAD:
    case I_AQUAD_TOO: return QUANC8(body, a, b, tol);
    case I_ROMBERG: return ROMBERG(body, a, b, tol, n);
    default: RUN_ERROR("Unimplemented integration method: " + std::to_string(INTEGRATE_METHOD));
  }
}

// DERIVATIVE [ ( e4 ) ] v = e1, e2 [, e3] END: slots point, body, step, order.
double DERIVATIVE_VALUE(const FUNC_REC* node) {
  double point = RFUNC(node->SLOT(1));
  double step = node->SLOT(3) != nullptr ? RFUNC(node->SLOT(3)) : DIFF_DX;
  int32_t order = node->SLOT(4) != nullptr ? IFUNC(node->SLOT(4)) : 1;
  // Each order nests one more evaluation level on the interpreter's stack,
  // which is sized for MAX_RECURSION nested levels.
  if (order > MAX_RECURSION) RUN_ERROR("Bad order for DERIVATIVE: " + std::to_string(order));
  return DO_DERIVATIVE(REAL_BOUND(node, node->SLOT(2)), point, step, order);
}

double DEFAULT_FIND_TOL() { return std::fmax(MACHINEEPSILON, FIND_EPS); }

// FINDZERO v (left, right [, tol [, maxiter]]) e END
double FINDZERO_VALUE(const FUNC_REC* node) {
  double left = RFUNC(node->SLOT(1));
  double right = RFUNC(node->SLOT(2));
  double tol = GIVEN(node, 3) ? RFUNC(node->SLOT(3)) : DEFAULT_FIND_TOL();
  int32_t maxiter = GIVEN(node, 4) ? IFUNC(node->SLOT(4)) : FIND_MAXITS;
  return SOLVEZERO(left, right, REAL_BOUND(node, BODY(node)), maxiter, tol);
}

// FINDMIN v (lo, hi [, start [, tol [, maxiter]]]) e END
double FINDMIN_VALUE(const FUNC_REC* node) {
  double lo = RFUNC(node->SLOT(1));
  double hi = RFUNC(node->SLOT(2));
  double start = GIVEN(node, 3) ? RFUNC(node->SLOT(3)) : lo / 2 + hi / 2;
  double tol = GIVEN(node, 4) ? RFUNC(node->SLOT(4)) : DEFAULT_FIND_TOL();
  int32_t maxiter = GIVEN(node, 5) ? IFUNC(node->SLOT(5)) : FIND_MAXITS;
  return SOLVEMIN(lo, start, hi, REAL_BOUND(node, BODY(node)), maxiter, tol);
}

// SUMMATION / PRODUCT i (lo, hi [, eps]) e END
double ACCUMULATION_VALUE(const FUNC_REC* node) {
  int32_t lo = IFUNC(node->SLOT(1));
  int32_t hi = IFUNC(node->SLOT(2));
  bool no_eps = !GIVEN(node, 3);
  double eps = no_eps ? 0.0 : RFUNC(node->SLOT(3));
  INDEX_BODY body = INDEX_BOUND(node);
  if (node->FUNC == P_PRODUCT) return DO_PRODUCT(body, lo, hi, eps, no_eps);
  return DO_SUMMATION(body, lo, hi, eps, no_eps);
}

void SET_INDEX(const INDEX_BODY& body, int64_t i) {
  // The count after the last term of a range ending at the largest integer
  // wraps, as integer arithmetic does.
  if (body.I != nullptr) *body.I = static_cast<int32_t>(static_cast<uint32_t>(i));
  else *body.R = static_cast<double>(i);
}

// The loop of both forms.  A body whose index is the observation index
// itself (D_IDX) keeps its observation: the index is only set back when it
// differs from the term's number.
double ACCUMULATE(const INDEX_BODY& body, int32_t lo, int32_t hi, double eps, bool no_eps,
                  bool product) {
  double acc = product ? 1.0 : 0.0;
  double change = NUMERICINFIN;
  int64_t i = lo;
  while (i <= hi && (no_eps || change >= eps)) {
    SET_INDEX(body, i);
    if (DATA_IDX != i) DATA_IDX = body.ENTRY_IDX;
    double prev = acc;
    double term = RFUNC(body.F);
    acc = product ? acc * term : acc + term;
    change = std::fabs(acc - prev);
    ++i;
  }
  SET_INDEX(body, i);
  DATA_IDX = body.ENTRY_IDX;
  if (DEBUG_INT)
    std::printf("%s(%s %s)= %s\n", product ? "PRODUCT" : "SUM", INT2STR(lo, 5).c_str(),
                INT2STR(hi, 5).c_str(), REALSTRING(acc, 0, 8).c_str());
  return acc;
}

}  // namespace

double DO_SUMMATION(const INDEX_BODY& body, int32_t lo, int32_t hi, double eps, bool no_eps) {
  return ACCUMULATE(body, lo, hi, eps, no_eps, false);
}

double DO_PRODUCT(const INDEX_BODY& body, int32_t lo, int32_t hi, double eps, bool no_eps) {
  return ACCUMULATE(body, lo, hi, eps, no_eps, true);
}

double NUMERICAL_OPERATOR_VALUE(const FUNC_REC* node) {
  int32_t entry = DATA_IDX;
  double value;
  switch (node->FUNC) {
    case P_INTEGRATE: value = INTEGRATE_VALUE(node); break;
    case P_DERIVATIVE: value = DERIVATIVE_VALUE(node); break;
    case P_FINDZERO: value = FINDZERO_VALUE(node); break;
    case P_FINDMIN: value = FINDMIN_VALUE(node); break;
    case P_SUMMATION:
    case P_PRODUCT: value = ACCUMULATION_VALUE(node); break;
    default: RUN_ERROR(std::string("Calling real func ") + KEYWORD(node));
  }
  DATA_IDX = entry;
  return value;
}

}  // namespace tav
