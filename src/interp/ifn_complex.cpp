// Intrinsic functions with a complex value: the complex forms of the
// operators and of the elementary, trigonometric and angle functions, complex
// random draws, and the real-only functions, which get imaginary part 0.
#include <string>

#include "base/fatal.h"
#include "base/settings.h"
#include "interp/ifn.h"
#include "numlib/random.h"
#include "numlib/special_functions.h"

namespace tav {

namespace {

const FUNC_REC* A(const FUNC_REC* node, int k) { return node->SLOT(k); }
COMPLEX C(const FUNC_REC* node, int k) { return CXFUNC(node->SLOT(k)); }

// Arguments evaluated left to right.
struct C2_ARGS {
  COMPLEX A, B;
};
struct C3_ARGS {
  COMPLEX A, B, C;
};
C2_ARGS C2(const FUNC_REC* node) { return C2_ARGS{C(node, 1), C(node, 2)}; }
C3_ARGS C3(const FUNC_REC* node) { return C3_ARGS{C(node, 1), C(node, 2), C(node, 3)}; }

// p x2 + (1 - p) x3 with a real p, unchecked in the complex form.
COMPLEX MIX(const FUNC_REC* node) {
  double p = RFUNC(A(node, 1));
  COMPLEX a = C(node, 2);
  COMPLEX b = C(node, 3);
  return COMPLEX{p * a.RE + (1 - p) * b.RE, p * a.IM + (1 - p) * b.IM};
}

// The imaginary part is drawn first.
COMPLEX RANDOM_DRAW() {
  CHECKSEED();
  double im = RAND();
  return COMPLEX{RAND(), im};
}

// RRAND(z, b): each part of z is the lower end of its own draw.  A complex b
// bounds each part by its own part; a real b bounds both.
COMPLEX RANDOM_RANGE(const FUNC_REC* node) {
  C2_ARGS x = C2(node);
  bool complex_bound = A(node, 2)->FTYPE == S_COMPLEX;
  double im = RRAND(x.A.IM, complex_bound ? x.B.IM : x.B.RE);
  return COMPLEX{RRAND(x.A.RE, x.B.RE), im};
}

COMPLEX PUT_COMPLEX(const FUNC_REC* node) {
  COMPLEX value = C(node, 1);
  PUT_TEXT(COMPLEX_TEXT(value));
  return value;
}

}  // namespace

COMPLEX COMPLEX_FUNCTION(const FUNC_REC* node) {
  switch (IFN_OF(node)) {
    // Operators.
    case IFN_ADD: { C2_ARGS x = C2(node); return CADD(x.A, x.B); }
    case IFN_SUBTRACT: { C2_ARGS x = C2(node); return CSUB(x.A, x.B); }
    case IFN_MULTIPLY: { C2_ARGS x = C2(node); return CMUL(x.A, x.B); }
    case IFN_DIVIDE: { C2_ARGS x = C2(node); return CDIV(x.A, x.B); }
    case IFN_POWER: { C2_ARGS x = C2(node); return CPWR(x.A, x.B); }
    case IFN_NEGATE: return CNEGATE(C(node, 1));
    // Arithmetic and rounding.
    case IFN_DEC: { COMPLEX z = C(node, 1); return COMPLEX{z.RE - 1, z.IM}; }
    case IFN_INC: { COMPLEX z = C(node, 1); return COMPLEX{z.RE + 1, z.IM}; }
    case IFN_INVERT: return CDIV(C_1, C(node, 1));
    case IFN_SQR: return CSQR(C(node, 1));
    case IFN_SQRT: return CSQRT(C(node, 1));
    case IFN_ROOT: { C2_ARGS x = C2(node); return CROOT(x.A, x.B.RE); }
    case IFN_EXP: return CEXP(C(node, 1));
    case IFN_LN:
    case IFN_LOG: return CLN(C(node, 1));
    case IFN_LOG10: return CLOG(C(node, 1), COMPLEX{10, 0});
    case IFN_LOGBASE: { C2_ARGS x = C2(node); return CLOG(x.A, x.B); }
    case IFN_INT: return CINT(C(node, 1));
    case IFN_FRAC: return CFRAC(C(node, 1));
    case IFN_FLOOR: return CFLOOR(C(node, 1));
    case IFN_CEIL: return CCEIL(C(node, 1));
    case IFN_REMAINDER: { C2_ARGS x = C2(node); return CREMAINDER(x.A, x.B); }
    case IFN_SGN: return CSGN(C(node, 1));
    case IFN_STANDARDIZE: { C3_ARGS x = C3(node); return CSTANDARDIZE(x.A, x.B, x.C); }
    case IFN_MIX: return MIX(node);
    case IFN_LOGIST: return CLOGISTIC(C(node, 1), ALT_LOGISTIC);
    case IFN_LOGIT: return CLOGIT(C(node, 1));
    case IFN_FISHER: return CATANH(C(node, 1));
    case IFN_FISHERINV: return CTANH(C(node, 1));
    // Angles, trigonometric and hyperbolic functions.
    case IFN_DTOR: return CDEGTORAD(C(node, 1));
    case IFN_RTOD: return CRADTODEG(C(node, 1));
    case IFN_SIN: return CSIN(C(node, 1));
    case IFN_COS: return CCOS(C(node, 1));
    case IFN_TAN: return CTAN(C(node, 1));
    case IFN_COT: return CCOT(C(node, 1));
    case IFN_SEC: return CSEC(C(node, 1));
    case IFN_CSC: return CCSC(C(node, 1));
    case IFN_ARCSIN: return CASIN(C(node, 1));
    case IFN_ARCCOS: return CACOS(C(node, 1));
    case IFN_ARCTAN: return CATAN(C(node, 1));
    case IFN_ARCCOT: return CACOT(C(node, 1));
    case IFN_ARCSEC: return CASEC(C(node, 1));
    case IFN_ARCCSC: return CACSC(C(node, 1));
    case IFN_SINH: return CSINH(C(node, 1));
    case IFN_COSH: return CCOSH(C(node, 1));
    case IFN_TANH: return CTANH(C(node, 1));
    case IFN_COTH: return CCOTH(C(node, 1));
    case IFN_SECH: return CSECH(C(node, 1));
    case IFN_CSCH: return CCSCH(C(node, 1));
    case IFN_ARCSINH: return CASINH(C(node, 1));
    case IFN_ARCCOSH: return CACOSH(C(node, 1));
    case IFN_ARCTANH: return CATANH(C(node, 1));
    case IFN_ARCCOTH: return CACOTH(C(node, 1));
    case IFN_ARCSECH: return CASECH(C(node, 1));
    case IFN_ARCCSCH: return CACSCH(C(node, 1));
    // Special functions, random draws, output.
    case IFN_ZETA: return CXZETA(C(node, 1));
    case IFN_RAND_: return RANDOM_DRAW();
    case IFN_RRAND: return RANDOM_RANGE(node);
    case IFN_PUT: return PUT_COMPLEX(node);
    case IFN_VMEAN:
    case IFN_VSUM:
    case IFN_VSUMSQ:
    case IFN_VSTDEV:
    case IFN_VVARIANCE: return VECTOR_COMPLEX(node);
    default: return COMPLEX{REAL_FUNCTION(node), 0.0};  // real-only functions
  }
}

}  // namespace tav
