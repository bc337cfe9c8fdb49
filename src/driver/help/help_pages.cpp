// The fixed texts of the keyword help (see help_pages.h).
#include "driver/help/help_pages.h"

namespace tav {

namespace {

// Compile-time check that a help table is laid out by its key: entry i must carry the ID whose
// value is i, so DF_HELP, FORM_HELP and PART_HELP can be indexed straight by an enum value with no
// search. REC needs only a member ID that converts to size_t. N comes from the array type, so the
// whole declared length is checked, including trailing entries that the initializer left out.
template <typename REC, size_t N>
constexpr bool IN_ENUM_ORDER(const REC (&table)[N]) {
  // The first mismatch ends the scan. An entry left out of a table sized by an enum end value is
  // value-initialised, so its ID converts to 0 and fails at any position above 0. A swapped or
  // duplicated entry fails where it sits. For example, with ARCSINE placed before ALPHA, position
  // 1 would hold DF_ARCSINE, whose value is 2, since the shown order passes with DF_ALPHA at 1.
  for (size_t i = 0; i < N; ++i)
    if (static_cast<size_t>(table[i].ID) != i) return false;
  // Reached only when every index matched. Each use below sits in a static_assert, so a false
  // result stops the build instead of printing the wrong page at run time.
  return true;
}

}  // namespace

// ---------------------------------------------------------- statement pages

const char* const TAV_PAGE =
    "\n"
    "TAV\n"
    "  <statements>\n"
    "END\n";

// Like most statement pages it opens with "\n", which puts a blank line between the page and
// anything printed before it. The WITH lines follow the rule their four listed models show: each
// name in parentheses is kept or dropped on its own, so two of them give 2^2 = 4 models, and p1
// and p4 appear in every one.
const char* const MODEL_PAGE =
    "\n"
    "Specifies a model with parameters to maximize:\n"
    "MODEL\n"
    "  [BEGIN <statements> END] {executed before each iteration}\n"
    "  <expression>             {the likelihood}\n"
    "  [BEGIN <statements> END] {executed after each likelihood}\n"
    "RUN [THEN <statements> END]\n"
    "  FULL                     {all params free}\n"
    "  REDUCE p1=p2 ...         {constrain parameter p1 to p2, etc}\n"
    "  REDUCE p3=c  ...         {constrain parameter p3 to constant c, etc}\n"
    "  WITH   p1, p2 ...        {includes only p1, p2 ... in model}\n"
    "  WITH   p1 (p2, p3) p4    {creates 4 models including parameters:}\n"
    "                           {p1 p2 p3 p4,  p1 p2 p4,  p1 p3 p4,  p1 p4}\n"
    "END\n"
    "With optional THEN <statements> END clause:\n"
    "RUN THEN <statements> END         {statements executed for each model}\n"
    "  FULL  THEN <statements> END     {statements executed after this model}\n"
    "  REDUCE p1=c ... THEN <statements> END\n"
    "END\n";

// The v4 line shows a variable with no FIELD, defined only by an expression of fields declared
// above it. KEEPIF, DROPIF and a trailing "=" transform can all follow one FIELD on the same line.
// LINE picks which physical line of a multi-line observation the field is read from.
const char* const DATA_PAGE =
    "\n"
    "Specifies how to read fields in the INFILE and does simple transformations\n"
    "DATA\n"
    "  v1  FIELD 1\n"
    "  v2  FIELD 4 KEEPIF v2 < 100  DROPIF v2 = 0 ...\n"
    "  v3  FIELD 5 = v3 + 0.0001\n"
    "  v4  = v1^2 + v2\n"
    "END\n"
    "With optional LINE clause\n"
    "DATA\n"
    "  v1  FIELD 1 LINE 2   {takes v1 from 2nd line of each observation}\n"
    "END\n";

// A single END closes the whole ELSEIF chain, not each branch.
const char* const IF_PAGE =
    "\n"
    "The IF statement conditionally executes other statements\n"
    "IF bexpr1 THEN <statements> END\n"
    "IF bexpr1 THEN <statements> ELSE <statements> END\n"
    "IF bexpr1 THEN\n"
    "  <statements>\n"
    "ELSEIF bexpr2 THEN\n"
    "  <statements> ...\n"
    "...\n"
    "ELSE\n"
    "  <statements>\n"
    "END\n";

// Shortest statement page: only the block form, with no description line.
const char* const BEGIN_PAGE =
    "\n"
    "BEGIN <statements> END\n";

// Contrast with WHILE_PAGE: here the test stands after the statements and the loop stops on TRUE,
// while WHILE tests before them and stops on FALSE.
const char* const REPEAT_PAGE =
    "\n"
    "REPEAT <statements> UNTIL <bexpr>\n"
    "The <statements> are repeatedly executed until the boolean expression <bexpr>\n"
    "evaluates to TRUE\n";

// Keeps the leading blank line of the other statement pages, so pages printed one after another
// stay apart.
const char* const WHILE_PAGE =
    "\n"
    "WHILE <bexpr> DO <statements> END\n"
    "While the boolean expression <bexpr> is true, the <statements> are\n"
    "repeatedly exectued\n";

// The four forms differ in what the third expression means. STEP is a step size and works for REAL
// or INTEGER, STEPS is a count of steps and works for REAL only, and the bracketed form takes a
// list of any type instead of a range.
const char* const FOR_PAGE =
    "\n"
    "FOR loops through statements a specified number of times.\n"
    "FOR <v> = <expr1> TO <expr2> DO <statements> END\n"
    "  <v> (REAL or INTEGER) incriments from <expr1> to <expr2>\n"
    "FOR <v> = <expr1> TO <expr2> STEP <expr3> DO <statements> END\n"
    "  <v> (REAL or INTEGER) incriments with step size <expr3>\n"
    "FOR <v> = <expr1> TO <expr2> STEPS <expr3> DO <statements> END\n"
    "  <v> (REAL only) incriments from <expr1> to <expr2> in <expr3> steps\n"
    "FOR <v> = [expr1, expr2, ...] DO <statements> END\n"
    "  <v> (any type) traverses through the expr list\n";

// The three parallel pages give no syntax of their own and lean on the FOR, BEGIN and MODEL pages
// for it.
const char* const PFOR_PAGE =
    "\n"
    "PFOR is a parallelized FOR statement.  It loops through statements\n"
    "like FOR, but each iteration is run as a separate process.\n";

// Here the unit of parallel work is each statement of the block, not each loop iteration as in
// PFOR.
const char* const PBEGIN_PAGE =
    "\n"
    "PBEGIN is a parallelized BEGIN...END block statement.\n"
    "Each statement in the block is run as a separate process.\n";

// Each model produced by the RUN part (FULL, REDUCE, WITH) runs as its own process.
const char* const PMODEL_PAGE =
    "\n"
    "PMODEL is a parallelized MODEL statement.  Each model in the RUN\n"
    "part is run as a separate process.\n";

// Unlike the statement pages above, it has no leading newline, so it prints with no blank line
// above it. It refers to the PROCEDURES list for the intrinsics and covers only user procedures.
// VAR marks an argument whose changes reach the caller.
const char* const PROCEDURE_PAGE =
    "A procedure performs a specific action, based on a set of zero or more\n"
    "arguments, e.g. HALT (no arguments) or WRITELN(\"x = \", x) (two arguments)\n"
    "Type tav -h PROCEDURES for a list of intrinsic procedures\n"
    "User defined procedures\n"
    "PROCEDURE <name> <statements> END\n"
    "PROCEDURE <name>(<arg>:<type> . . .) <statements> END\n"
    "PROCEDURE <name>(VAR <arg>:<type> . . .) <statements> END\n"
    "  <arg> is the formal name of the argument within the procedure\n"
    "  <type> is a type (INTEGER, REAL, etc.)\n"
    "  VAR passes the variable to the procedure so it can be modified for the caller\n";

// Array bounds come as one c1 TO c2 pair per dimension. For example, [1 TO 4, 1 TO 10] declares
// 4*10 = 40 elements.
const char* const ASSIGNMENT_PAGE =
    "\n"
    "Assignment statements define variables and change values of the varaibles\n"
    " <v> = <expr>    {e.g. x = 23 + y^2}\n"
    " <v>:<type>      {Defines <v> as a specific type e.g. x:BOOLEAN}\n"
    " <v>:<type> = <expr>   {forces <v> to a particular type e.g. x:real = 2}\n"
    " <v>:<type>[c1 TO c2, ...]  {defines an array.  E.g. x:real[1 TO 4, 1 TO 10]}\n"
    " <v>:<type>[c1 TO c2, ...] = <expr>  {defines and initializes an array}\n";

// Ends on "are" and a blank line, so it is only a heading. Whatever prints it must supply the list
// of forms after it.
const char* const FUNCTION_PAGE =
    "function/expressions that return a value are\n"
    "\n";

// The text after "#" on its second line is a comment in the program syntax.
const char* const INCLUDE_PAGE =
    "Includes other files into the source code\n"
    "INCLUDE <name>     # <name> is a file name\n";

// BREAK and CONTINUE name the same three loops, FOR, REPEAT and WHILE. These one-line pages have
// no leading newline.
const char* const BREAK_PAGE = "BREAK exits the current FOR, REPEAT, or WHILE statement\n";

// Differs from BREAK_PAGE only in resuming with the next iteration instead of leaving the loop.
const char* const CONTINUE_PAGE =
    "CONTINUE skips to the next iteration of the the current FOR, REPEAT,\n"
    "or WHILE statement\n";

// EXIT applies to procedures, functions and the program, not to loops.
const char* const EXIT_PAGE = "EXIT leaves a procedure or function (or program).\n";

// Both range forms yield a point count. The INTEGER form "i = 1 TO 10" gives 10 points. The REAL
// form "x (0, 1, 50)" gives 50 points from 0 to 1. With BY, a second range is added and a third
// expression becomes z.
const char* const CURVE_PAGE =
    "CURVE draws one curve of the enclosing PLOT from expressions over a range\n"
    "CURVE [KEY <sexpr>] [WITH <sexpr>] [AXES <sexpr>] <range> <x> <y> ... END\n"
    "CURVE [KEY <sexpr>] [WITH <sexpr>] [AXES <sexpr>] <range> BY <range> <x> <y> <z> ... END\n"
    "  <range> is  <v> = <iexpr1> TO <iexpr2>    {INTEGER <v> in steps of 1}\n"
    "          or  <v> (<expr1>, <expr2>, <iexpr3>) {REAL <v> from <expr1> to <expr2>\n"
    "                                            in <iexpr3> points}\n"
    "  <x> <y> are plotted in 2d; with BY, <x> <y> <z> are plotted in 3d\n"
    "  further expressions are extra columns for the plot style (tav -h WITH),\n"
    "  and string expressions after them continue the gnuplot plot command\n"
    "  KEY is the title of the curve, WITH its gnuplot style, AXES its gnuplot axes\n"
    "  Each CURVE writes its points to a data file of its own\n";

// Order of plot-file contents the page sets out: PLOTINIT commands first, then the strings given
// to PLOT, then the curves drawn by its CURVE statements.
const char* const PLOT_PAGE =
    "PLOT sets up a single 2d or 3d plot for use by the CURVE statement\n"
    "PLOT [(<sexpr . . .)] <statements> END\n"
    "  <sexpr . . .> are gnuplot commands written to the plot file before the\n"
    "  curves, after the commands in PLOTINIT (e.g. PLOT (\"set title 'Survival'\"))\n"
    "  the CURVE statements among the <statements> draw the curves of the plot\n"
    "  The plot file is named by PLOTFILE (by default the program name with .plt)\n"
    "  FINISHPLOT closes the plot file and runs gnuplot on it\n";

// The element index wraps around. With PROFILEBEGIN(3), the first three PROFILENEXT calls fill
// PROFILE[1] to PROFILE[3], and the fourth overwrites PROFILE[1], leaving PROFILE_INDEX = 1.
// Without iexpr, every PROFILENEXT overwrites PROFILE[1].
const char* const PROFILE_PAGE =
    "PROFILEBEGIN <statements> END\n"
    "PROFILEBEGIN(iexpr) <statements> END\n"
    "  times parts of a program: each PROFILENEXT among the <statements> stores the\n"
    "  seconds since the previous PROFILENEXT (or since PROFILEBEGIN) in the next\n"
    "  element of the REAL array PROFILE[1 TO iexpr] (1 element without iexpr;\n"
    "  after the last element the first is used again).  PROFILE_INDEX is the\n"
    "  element written last.  PROFILE is restored when the block ends.\n";

// Ends on "valid gnuplot WITH types are", so the printer must follow it with the styles. The
// example's "x (0, 1, 50)" is the REAL range form from CURVE_PAGE.
const char* const WITH_PAGE =
    "WITH <string>  is an optional clause to the CURVE command\n"
    " The string begins with a gnuplot plot style, and also includes any options.\n"
    " e.g. CURVE WITH \"lines linetype 1 pointtype 3\" x (0, 1, 50) x, x^2 END\n"
    " valid gnuplot WITH types are\n";

// Places fill left to right, then top to bottom. With (2, 3) a page holds 2*3 = 6 plots, and the
// seventh PLOT starts a new page at its top left.
const char* const MULTIPLOT_PAGE =
    "MULTIPLOT sets up multiple plots on the same page.  Used by the PLOT statement\n"
    "MULTIPLOT (<iexpr1, iexpr2) <statements> END\n"
    "  each page holds <iexpr1> plots across and <iexpr2> plots down; every PLOT\n"
    "  among the <statements> takes the next place, left to right, top to bottom,\n"
    "  and a new page begins when the page is full\n"
    "  MULTIPLOTINIT, INTERMPLOT, MPLOTXSCALE and MPLOTYSCALE adjust the layout\n";

// Each COVAR clause adds one covariate and its coefficient parameter, bounded by LOW and HIGH and
// starting at START. The example adds two, age and agesq, to the hazard of a NORMAL PDF.
const char* const HAZARD_PAGE =
    "\n"
    "Some PDFs permit a HAZARD specification to follow the intrinsic parameter(s)\n"
    "The form is:\n"
    "The form is: HAZARD <covarlist>\n"
    "For example:\n"
    "PDF NORMAL(t) mu, sigma\n"
    "  HAZARD COVAR age   PARAM b_age   LOW=-2 HIGH=2 START=0 END\n"
    "         COVAR agesq PARAM b_agesq LOW=-2 HIGH=2 START=0 END\n"
    "END {pdf}\n";

// The stopping threshold scales with the objective. With EPSILON = 1E-6 and a log likelihood of
// -250, changes of at most 2.5E-4 in two successive iterations stop the fit. Near a zero log
// likelihood the max with 1 keeps the threshold at EPSILON itself. The cycling example runs 20
// SIMPLEX iterations before BFGS takes over.
const char* const BFGS_PAGE =
    "\n"
    "METHOD = \"BFGS\" fits a model by a quasi-Newton search:\n"
    "  gradients by central differences (steps scaled to each parameter and kept\n"
    "  inside LOW..HIGH), a line search asking for sufficient decrease and\n"
    "  curvature, and an estimate of the inverse Hessian updated every iteration.\n"
    "  A parameter on a bound whose gradient points out of the box stays there;\n"
    "  LOW = HIGH fixes a parameter.  Each iteration costs about 2 evaluations\n"
    "  per free parameter, and few iterations are needed, so on smooth\n"
    "  likelihoods it uses far fewer evaluations than DIRECT or SIMPLEX.\n"
    "  Converged when the projected gradient is small, or when the objective\n"
    "  changed by at most EPSILON * max(|-loglik|, 1) in two successive\n"
    "  iterations.  MAXITER, MAXEVALS, MAXTIME, TERMFILE, restart files and\n"
    "  METHOD1, METHOD2 ... cycling work as for the other methods, e.g.\n"
    "    METHOD1 = \"SIMPLEX\"  MAXITER1 = 20  METHOD2 = \"BFGS\"\n"
    "  The default METHOD stays \"DIRECT\".\n";

// The values in parentheses pair in order with the examples to their left. 13:45 gives 13 + 45/60
// = 13.75, 1:30pm adds 12 to give 13.5, 2H30' gives 2.5, and 1_3/4 gives 1.75. In the base form,
// 16XFF is 15*16 + 15 = 255 and 2X1011 is 11.
const char* const NUMBERS_PAGE =
    "Supported number formats:\n"
    "  42  -7                 integers\n"
    "  1.5  -0.25  2.         reals (write 0.5, not .5)\n"
    "  1.5E3  2E-4  3e8       powers of ten (in a program write E-4, not e-4)\n"
    "  3i  1.5E-3i            imaginary numbers\n"
    "  Decimal multipliers, written after the number (the number becomes real):\n"
    "    da 1E1    h 1E2    k 1E3    M 1E6    G 1E9    T 1E12\n"
    "    P 1E15    E 1E18   Z 1E21   Y 1E24\n"
    "    d 1E-1    c or % 1E-2    m 1E-3    u or the micro sign 1E-6    n 1E-9\n"
    "    p 1E-12   f 1E-15  a 1E-18  z 1E-21  y 1E-24\n"
    "    e.g. 5k = 5000, 2.5m = 0.0025, 5% = 0.05\n"
    "  Binary multipliers: Ki 2^10  Mi 2^20  Gi 2^30  Ti 2^40  Pi 2^50  Ei 2^60\n"
    "    e.g. 4Ki = 4096\n"
    "  0RXIV  -0Rmcmxcix      Roman numerals after 0R (14, -1999)\n"
    "  16XFF  2X1011  36XZ    integers in bases 2 to 36: the base, X, the digits\n"
    "  13:45  12:30:15  1:30pm  times of day in hours (13.75, 12.504..., 13.5)\n"
    "  2H30'  2H30'15\"        hours, minutes and seconds in hours (2.5, 2.504...)\n"
    "  45`  45`30'  45`30'15\"  degrees, minutes and seconds of arc in radians\n"
    "                         (` or the degree sign)\n"
    "  30'  30'15\"            minutes and seconds of arc in radians\n"
    "  1_3/4  -2_1/2          fractions (1.75, -2.5)\n"
    "  30D6M1961Y  6M30D1961Y  1961Y6M30D  30jun1961\n"
    "                         dates as Julian day numbers: day, month and year in\n"
    "                         the order of the letters D, M and Y, or a day, the\n"
    "                         first three letters of the month and a year\n";

// KEYWORD_HELP prints this page after a lookup that found nothing. Its last line ends on
// "following types of functions/expressions:", so the printer must follow it with the list of
// those types.
const char* const OVERVIEW_PAGE =
    "\n"
    "Type tav -h <keyword> to match keywords exactly.\n"
    "Type tav -H <keyword> to match partial keywords.\n"
    " tav -h TAV gives a program outline.\n"
    " tav -h PROCEDURES lists procedures.\n"
    " tav -h PDFS lists PDF types.\n"
    " tav -h FORMS lists parameter forms.\n"
    " tav -h HAZARD gives an example of a hazard specification.\n"
    " tav -h SYMBOLS lists pre-defined variables.\n"
    " tav -h NUMBERS lists number formats.\n"
    " tav -h FUNCTIONS lists simple functions,\n"
    "Help is available for the following types of functions/expressions:\n";

// ------------------------------------------------------ distribution texts

const char* const DF_NOTE_TEXT[N_DF_NOTES] = {
    "gamma(x) is the gamma function\n",
    "Phi(x) is the standard cumulative normal function\n",
    "phi(x) is the standard normal probability density function\n",
    "psi(x) is the digamma function\n",
    "psi'(x) is the trigamma function\n",
    "igamma(x,y) is the incomplete gamma function\n",
    "ibeta(x,y) is the incomplete beta function\n",
    "BetaF(x,y) is the beta function\n",
    ("\n"
     "   where z = (t - a)/b\n"),
};

namespace {

// clang-format off
constexpr DF_TEXT ALPHA_INFO = {
    "f(t) = b*phi(a - b/t)/[t^2*Phi(a)];  S(t) = 1 - Phi(a - b/t)/Phi(a)\n"
    "mode = b*[sqrt(a^2 + 8) - a]/4; the mean and variance are infinite\n",
    NOTE_PHI_CDF | NOTE_PHI_PDF, ""};

// Each DF_TEXT holds the page text, an OR of NOTE_ flags naming the special functions the text
// relies on (explained by DF_NOTE_TEXT), and a last string that is empty for most entries. Here
// the flags are 0 because the text uses only arcsin and sqrt.
constexpr DF_TEXT ARCSINE_INFO = {
    "f(t) = 1/[pi*sqrt(t(1 - t))];  S(t) = 1 - (2/pi)*arcsin(sqrt(t))\n"
    "mean = median = 1/2; var = 1/8\n",
    0, ""};

// K0 and K1 are explained in the text itself because DF_NOTE_TEXT has no Bessel entry. NOTE_Z
// supplies the meaning of z.
constexpr DF_TEXT ASYMPTOTICRANGE_INFO = {
    "f(t) = (2/b)*exp(-z)*K0(w);  S(t) = 1 - w*K1(w);  w = 2*exp(-z/2)\n"
    "mean = a + 2*0.5772157*b (Euler's constant); var = (pi*b)^2/3\n"
    "K0(x) and K1(x) are the modified Bessel functions of the second kind\n",
    NOTE_Z, ""};

// Takes three variables instead of the usual t(open) and t(close) pair with truncation points, and
// names its hazard parameters r and n.
constexpr DF_TEXT ATRESIA_INFO = {
    "Variables: a (age), t(open), t(close); exact failure when t(open)=t(close)\n"
    "f(t) = L*exp(-L*t);  S(t) = exp(-L*t);  hazard L = r*n*exp(-r*a)\n"
    "t(close) < t(open) or t(close) = oo: survived to t(open); no truncation\n",
    0, ""};

// Example: p = 0.3 gives mean 0.3 and variance 0.3*0.7 = 0.21.
constexpr DF_TEXT BERNOULLITRIAL_INFO = {
    "f(0) = 1 - p;  f(1) = p;  S(0) = p;  S(t) = 0 for t >= 1\n"
    "mean = p; variance = p(1 - p)\n",
    0, ""};

// The mode line holds only for a, b > 1. For example, a = 2 and b = 3 give (2 - 1)/(2 + 3 - 2) =
// 1/3.
constexpr DF_TEXT BETA_INFO = {
    "f(t) = t^(a - 1)*(1 - t)^(b - 1)/BetaF(a,b);  S(t) = 1 - ibeta(t; a,b)\n"
    "mean = a/(a + b); var = a*b/[(a + b)^2*(a + b + 1)]\n"
    "mode = (a - 1)/(a + b - 2) for a, b > 1\n",
    NOTE_IBETA | NOTE_BETAF, ""};

// The last field holds "n", as it does for NEGBINOMIAL and POLYAEGGENBERGER. Example: n = 10 and p
// = 0.2 give mean 2 and variance 10*0.2*0.8 = 1.6.
constexpr DF_TEXT BINOMIAL_INFO = {
    "f(t) = C(n,t)*p^t*(1 - p)^(n - t);  S(t) = ibeta(p; t + 1, n - t)\n"
    "mean = n*p; variance = n*p(1 - p); C(n,t) = n!/[t!(n - t)!]\n",
    NOTE_IBETA, "n"};

// The median equals a, because at t = a the shifted value z is 0 and Phi(0) = 1/2.
constexpr DF_TEXT BIRNBAUMSAUNDERS_INFO = {
    "f(t) = (1 + a/t)*exp[-z^2/(2t)]/[2b*sqrt(2*pi*t)];  S(t) = 1 - Phi(z/sqrt(t))\n"
    "median = a; mean = a + b^2/2; var = a*b^2 + 5*b^4/4\n",
    NOTE_PHI_CDF | NOTE_Z, ""};

// The number of variables selects the case: 2 gives a density, 4 a rectangle probability, 6 adds
// left truncation and 8 adds right truncation.
constexpr DF_TEXT BIVNORMAL_INFO = {
    "f(x,y) = exp{-[zx^2 - 2r*zx*zy + zy^2]/[2(1 - r^2)]}/[2*pi*sx*sy*sqrt(1 - r^2)]\n"
    "   where zx = (x - ux)/sx, zy = (y - uy)/sy\n"
    "2 variables give the density at (x,y), 4 the probability of the rectangle\n"
    "[tx(open), tx(close)] x [ty(open), ty(close)]; 6 add the left truncation\n"
    "point and 8 the right truncation point\n"
    "mean = (ux, uy); var = (sx^2, sy^2); correlation = r\n",
    0, ""};

// At t = a, z = 0 and arctan(0) = 0, so S(a) = 1/2, which is why the median is a.
constexpr DF_TEXT CAUCHY_INFO = {
    "f(t) = 1/[pi*b*(1 + z^2)];  S(t) = 1/2 - arctan(z)/pi\n"
    "median = mode = a; the mean and variance do not exist\n",
    NOTE_Z, ""};

// The variance line reuses the mean from the line above, so it reads c*b^2 minus the squared
// distance of the mean from a.
constexpr DF_TEXT CHI_INFO = {
    "f(t) = 2^(1 - c/2)*z^(c - 1)*exp(-z^2/2)/[b*gamma(c/2)]\n"
    "S(t) = 1 - igamma(c/2, z^2/2)\n"
    "mean = a + b*sqrt(2)*gamma((c + 1)/2)/gamma(c/2); var = c*b^2 - (mean - a)^2\n",
    NOTE_GAMMA | NOTE_IGAMMA | NOTE_Z, ""};

// Example: a = 4 and b = 1 give mean 4 and variance 8.
constexpr DF_TEXT CHISQUARED_INFO = {
    "f(t) = t^(a/2 - 1)*exp[-t/(2b)]/[gamma(a/2)*(2b)^(a/2)]\n"
    "S(t) = 1 - igamma(a/2, t/(2b))\n"
    "mean = a*b; var = 2*a*b^2\n",
    NOTE_GAMMA | NOTE_IGAMMA, ""};

// e is defined inline as exp(t/b), so no NOTE_Z flag is set. The mode formula needs a/(b*c) > 0.
constexpr DF_TEXT COMPOUNDEXTREME_INFO = {
    "f(t) = c*a^c*e*(b*e + a)^(-c - 1);  S(t) = [a/(b*e + a)]^c;  e = exp(t/b)\n"
    "median = b*ln[a*(2^(1/c) - 1)/b]; mode = b*ln[a/(b*c)]\n",
    0, ""};

// S(1) = 1/(1 + 1) = 1/2, hence median 1.
constexpr DF_TEXT DANIELS_INFO = {
    "f(t) = 1/(1 + t)^2;  S(t) = 1/(1 + t)\n"
    "median = 1; the mean is infinite\n",
    0, ""};

// The text restates z as a squared distance, so the NOTE_Z line printed with it defines the shift
// and scale behind that distance.
constexpr DF_TEXT DISK_INFO = {
    "f(t) = {1 - sqrt[z(1 - z/4)]/pi - (2/pi)*arcsin(sqrt(z)/2)}/b\n"
    "S(t) = 1 - {z - 1/2 - sqrt(4z - z^2)*(z + 2)/(4*pi) - arcsin(z/2 - 1)/pi\n"
    "            - (2/pi)*arcsin(sqrt(z)/2)*(z - 2)}\n"
    "z is the squared distance of two random points of a disk of radius 1\n"
    "mean = a + b; var = 2*b^2/3\n",
    NOTE_Z, ""};

// Example: a = 2 gives mean 0.5, median ln(2)/2 ≈ 0.347 and variance 0.25.
constexpr DF_TEXT EXPONENTIAL_INFO = {
    "f(t) = a*exp(-a*t);  S(t) = exp(-a*t)\n"
    "mean = 1/a; median = ln(2)/a; var = 1/a^2\n",
    0, ""};

// Moments exist only above the stated bounds. For example, b = 10 gives mean 10/8 = 1.25.
constexpr DF_TEXT F_INFO = {
    "f(t) = gamma((a + b)/2)*(a/b)^(a/2)*t^(a/2 - 1)\n"
    "       /[gamma(a/2)*gamma(b/2)*(1 + a*t/b)^((a + b)/2)]\n"
    "S(t) = 1 - ibeta(a*t/(a*t + b); a/2, b/2)\n"
    "mean = b/(b - 2) for b > 2\n"
    "var = 2*b^2*(a + b - 2)/[a*(b - 2)^2*(b - 4)] for b > 4\n",
    NOTE_GAMMA | NOTE_IBETA, ""};

// IMMUNE and STERILE both lead to STERILE_INFO through DF_HELP, so the "see also" points at one
// text under two names.
constexpr DF_TEXT FAILED_INFO = {
    "The likelihood is 1 for a failure: t(open) = t(close), or an interval\n"
    "t(open) < t(close) that ends before any right truncation point;\n"
    "it is 0 for a survivor: t(close) < t(open), t(close) = oo, or\n"
    "t(close) >= t(right trunc)  (see also IMMUNE and STERILE)\n",
    0, ""};

// The last field holds "a b". The text asks for FORM = SUM because OPTIONAL_DATF describes SUM as
// summing log likelihoods, while SUMLL would take the log of a value that is already a log.
constexpr DF_TEXT FDEPLETE_INFO = {
    "Variables: x (age), n (components left at age x), d (<> 0: truncated)\n"
    "ln L = ln[C(a,n)] + (a - n)*ln[1 - S(x)] + n*ln{[S(x) - S(m)]/[1 - S(m)]}\n"
    "S(x) = exp(-c*x); m = -ln(b/a)/c when d <> 0, else S(m) = 0\n"
    "a: components at age 0, b: components at failure, c: component failure rate\n"
    "The result is a log likelihood: use it with FORM = SUM\n",
    0, "a b"};

// DF_HYPER2EXP shares this text through DF_HELP. With p = 1 it reduces to an exponential with rate
// h1 and mean 1/h1.
constexpr DF_TEXT FL2PT_INFO = {
    "f(t) = p*h1*exp(-h1*t) + (1 - p)*h2*exp(-h2*t)\n"
    "S(t) = p*exp(-h1*t) + (1 - p)*exp(-h2*t)\n"
    "mean = p/h1 + (1 - p)/h2; var = 2p/h1^2 + 2(1 - p)/h2^2 - mean^2\n",
    0, ""};

// u = |t|, so the density and survivor function depend only on the size of t, not its sign.
constexpr DF_TEXT FOLDEDNORMAL_INFO = {
    "f(t) = [phi((u - a)/b) + phi((u + a)/b)]/b;  u = |t|\n"
    "S(t) = 1 - Phi((u - a)/b) + Phi((-u - a)/b)\n"
    "mean = b*sqrt(2/pi)*exp[-a^2/(2b^2)] + a*[1 - 2*Phi(-a/b)]\n"
    "var = a^2 + b^2 - mean^2\n",
    NOTE_PHI_CDF | NOTE_PHI_PDF, ""};

// Example: c = 2 and h = 0.5 give mean 4, variance 8 and mode 2.
constexpr DF_TEXT GAMMA_INFO = {
    "f(t) = h^c*t^(c - 1)*exp(-h*t)/gamma(c);  S(t) = 1 - igamma(c, h*t)\n"
    "mean = c/h; var = c/h^2; mode = (c - 1)/h for c >= 1\n",
    NOTE_GAMMA | NOTE_IGAMMA, ""};

// Example: c = 3 and h = 1 give mean 3/2 = 1.5. The variance needs c > 2.
constexpr DF_TEXT GAMMAFRAIL_INFO = {
    "f(t) = h*c^(c + 1)/(h*t + c)^(c + 1);  S(t) = [c/(h*t + c)]^c\n"
    "exponential with hazard h times a gamma frailty of mean 1 and variance 1/c\n"
    "mean = c/[h(c - 1)] for c > 1; var = c^3/[h^2*(c - 1)^2*(c - 2)] for c > 2\n",
    0, ""};

// The text uses both gamma and igamma, hence both flags.
constexpr DF_TEXT GENGAMMA_INFO = {
    "f(t) = c*t^(a*c - 1)*exp[-(t/b)^c]/[b^(a*c)*gamma(a)]\n"
    "S(t) = 1 - igamma(a, (t/b)^c)\n"
    "mean = b*gamma(a + 1/c)/gamma(a); var = b^2*gamma(a + 2/c)/gamma(a) - mean^2\n",
    NOTE_GAMMA | NOTE_IGAMMA, ""};

// The mean and variance need the digamma and trigamma functions, so NOTE_PSI and NOTE_PSI1 join
// the gamma flags.
constexpr DF_TEXT GENGUMBEL_INFO = {
    "f(t) = a^c*exp(-c*t/b)*exp[-a*exp(-t/b)]/[b*gamma(c)]\n"
    "S(t) = igamma(c, a*exp(-t/b))\n"
    "mean = b*[ln(a) - psi(c)]; var = b^2*psi'(c)\n",
    NOTE_GAMMA | NOTE_PSI | NOTE_PSI1 | NOTE_IGAMMA, ""};

// Example: p = 0.25 gives mean 4 and variance 0.75/0.0625 = 12.
constexpr DF_TEXT GEOMETRIC_INFO = {
    "f(t) = p(1 - p)^(t - 1);  S(t) = (1 - p)^t\n"
    "mean = 1/p; mode = 1; variance = (1 - p)/p^2\n",
    0, ""};

// Example of the median for b1 > 0: a1 = 0.01 and b1 = 0.1 give ln(1 + 0.1*0.693/0.01)/0.1 =
// ln(7.93)/0.1 ≈ 20.7.
constexpr DF_TEXT GOMPERTZ_INFO = {
    "h(t) = a1*exp(b1*t);  S(t) = exp{-a1*[exp(b1*t) - 1]/b1};  f(t) = h(t)*S(t)\n"
    "b1 = 0: S(t) = exp(-a1*t); b1 < 0: S(t) becomes 1 - [1 - S(t)]/[1 - exp(a1/b1)]\n"
    "so that every individual fails\n"
    "median = ln[1 + b1*ln(2)/a1]/b1 for b1 > 0\n",
    0, ""};

// At t = a, z = 0 and S = 1/2, matching median a.
constexpr DF_TEXT HORSESHOE_INFO = {
    "f(t) = (c + 1)*|z|^c/(2b);  S(t) = [1 - sign(z)*|z|^(c + 1)]/2\n"
    "mean = median = a; var = b^2*(c + 1)/(c + 3)\n",
    NOTE_Z, ""};

// At t = a, exp(0) = 1 and arctan(1) = pi/4, so S = 1 - 1/2 = 1/2.
constexpr DF_TEXT HYPERBOLICSECANT_INFO = {
    "f(t) = sech(z)/(pi*b);  S(t) = 1 - (2/pi)*arctan(exp(z))\n"
    "mean = median = mode = a; var = (pi*b/2)^2\n",
    NOTE_Z, ""};

// Example: n = 20 and p = 0.33 give K = 7 (6.6 rounded). With m = 15, L = max(0, 15 - 20 + 7) = 2,
// so t starts at 2.
constexpr DF_TEXT HYPERGEOMETRIC_INFO = {
    "t successes in a sample of m from n items, K = n*p (rounded) of them successes\n"
    "f(t) = C(K,t)*C(n - K,m - t)/C(n,m);  S(t) = 1 - [f(L) + ... + f(t)]\n"
    "L = max(0, m - n + K); C(n,t) = n!/[t!(n - t)!]\n"
    "mean = m*K/n; variance = m*(K/n)*(1 - K/n)*(n - m)/(n - 1)\n",
    0, "m n"};

// Both formulas divide by b - a, hence the a <> b condition. Example: a = 1 and b = 2 give mean
// 1.5 and variance 1.25.
constexpr DF_TEXT HYPO2EXP_INFO = {
    "f(t) = a*b*[exp(-a*t) - exp(-b*t)]/(b - a)\n"
    "S(t) = [b*exp(-a*t) - a*exp(-b*t)]/(b - a)\n"
    "the sum of two exponential times with rates a and b (a <> b)\n"
    "mean = 1/a + 1/b; var = 1/a^2 + 1/b^2\n",
    0, ""};

// c/t being beta explains S(t) = ibeta(c/t; a,b). The mean needs a > 1 and the variance a > 2.
constexpr DF_TEXT INVBETA1_INFO = {
    "f(t) = c^a*(t - c)^(b - 1)/[BetaF(a,b)*t^(a + b)];  S(t) = ibeta(c/t; a,b)\n"
    "c/t has a beta distribution with parameters a and b\n"
    "mean = c(a + b - 1)/(a - 1) for a > 1\n"
    "var = c^2*b(a + b - 1)/[(a - 1)^2*(a - 2)] for a > 2\n",
    NOTE_IBETA | NOTE_BETAF, ""};

// The counterpart of INVBETA1 built on t/(t + c). Here the conditions fall on b instead of a.
constexpr DF_TEXT INVBETA2_INFO = {
    "f(t) = c^b*t^(a - 1)/[BetaF(a,b)*(t + c)^(a + b)]\n"
    "S(t) = 1 - ibeta(t/(t + c); a,b)\n"
    "mean = c*a/(b - 1) for b > 1\n"
    "var = c^2*a(a + b - 1)/[(b - 1)^2*(b - 2)] for b > 2\n",
    NOTE_IBETA | NOTE_BETAF, ""};

// b/t follows a chi distribution, so this page mirrors CHI_INFO with t inverted.
constexpr DF_TEXT INVCHI_INFO = {
    "f(t) = 2^(1 - a/2)*(b/t)^(a + 1)*exp[-b^2/(2t^2)]/[b*gamma(a/2)]\n"
    "S(t) = igamma(a/2, b^2/(2t^2));  b/t has a chi distribution with a d.f.\n"
    "mean = b*gamma((a - 1)/2)/[sqrt(2)*gamma(a/2)]; var = b^2/(a - 2) - mean^2\n",
    NOTE_GAMMA | NOTE_IGAMMA, ""};

// Example: a = 3 and b = 4 give mode 1, mean 2 and variance 16/(4*1) = 4.
constexpr DF_TEXT INVGAMMA_INFO = {
    "f(t) = (b/t)^(a + 1)*exp(-b/t)/[b*gamma(a)];  S(t) = igamma(a, b/t)\n"
    "mode = b/(a + 1); mean = b/(a - 1) for a > 1\n"
    "var = b^2/[(a - 1)^2*(a - 2)] for a > 2\n",
    NOTE_GAMMA | NOTE_IGAMMA, ""};

// Example: a = 0.5 and b = 4 give mean 2 and variance 0.125*16 = 2.
constexpr DF_TEXT INVGAUSSIAN_INFO = {
    "f(t) = sqrt[b/(2*pi*t^3)]*exp[-(t - a*b)^2/(2*a^2*b*t)]\n"
    "S(t) = 1 - Phi[(t - ab)/(a*sqrt(bt))] - exp(2/a)*Phi[-(t + ab)/(a*sqrt(bt))]\n"
    "mean = a*b; var = a^3*b^2\n",
    NOTE_PHI_CDF, ""};

// The two branches of S meet at t = a, where both give 1/2.
constexpr DF_TEXT LAPLACE_INFO = {
    "f(t) = exp(-|z|)/(2b);  S(t) = 1 - exp(z)/2 for t < a, exp(-z)/2 for t >= a\n"
    "mean = median = mode = a; var = 2*b^2\n",
    NOTE_Z, ""};

// DF_GUMBEL shares this text through DF_HELP. 0.5772157 is Euler's constant, named in
// ASYMPTOTICRANGE_INFO.
constexpr DF_TEXT LARGEEXTREME1_INFO = {
    "f(t) = exp(-z)*exp[-exp(-z)]/b;  S(t) = 1 - exp[-exp(-z)]\n"
    "mode = a; median = a - b*ln(ln(2)); mean = a + 0.5772157*b; var = (pi*b)^2/6\n",
    NOTE_Z, ""};

// The moments need c > 1 and c > 2 because gamma(1 - 1/c) and gamma(1 - 2/c) are used.
constexpr DF_TEXT LARGEEXTREME2_INFO = {
    "f(t) = (c/b)*z^(-c - 1)*exp(-z^(-c));  S(t) = 1 - exp(-z^(-c))\n"
    "mean = a + b*gamma(1 - 1/c) for c > 1\n"
    "var = b^2*[gamma(1 - 2/c) - gamma(1 - 1/c)^2] for c > 2\n",
    NOTE_GAMMA | NOTE_Z, ""};

// Gives no moments. Example: a = 0.1, b = 0.02 and t = 10 give S = exp(-1 - 1) = exp(-2).
constexpr DF_TEXT LINEARHAZARD_INFO = {
    "h(t) = a + b*t;  S(t) = exp(-a*t - b*t^2/2);  f(t) = h(t)*S(t)\n",
    0, ""};

// y must be positive, so t > exp(a). The mean needs b < 1 and the variance b < 1/2.
constexpr DF_TEXT LNGAMMA_INFO = {
    "f(t) = y^(c - 1)*exp(-y/b)/[gamma(c)*b^c*t];  S(t) = 1 - igamma(c, y/b)\n"
    "y = ln(t) - a > 0 has a gamma distribution with shape c and scale b\n"
    "mean = exp(a)*(1 - b)^(-c) for b < 1\n"
    "var = exp(2a)*[(1 - 2b)^(-c) - (1 - b)^(-2c)] for b < 1/2\n",
    NOTE_GAMMA | NOTE_IGAMMA, ""};

// z = 1 at t = a + b, making S = 1/2, which is the median shown.
constexpr DF_TEXT LNLOGISTIC_INFO = {
    "f(t) = (c/b)*z^(c - 1)/(1 + z^c)^2;  S(t) = 1/(1 + z^c)\n"
    "median = a + b; mean = a + b*(pi/c)/sin(pi/c) for c > 1\n",
    NOTE_Z, ""};

// At z = 0, S = 1/(1 + 1) = 1/2, consistent with median a.
constexpr DF_TEXT LOGISTIC_INFO = {
    "f(t) = exp(z)/[b*(1 + exp(z))^2];  S(t) = 1/[1 + exp(z)]\n"
    "mean = median = mode = a; var = (pi*b)^2/3\n",
    NOTE_Z, ""};

// z is defined inline from ln(t), so NOTE_Z is not set. DF_LNNORMAL shares this text. Example: a =
// 0 and b = 1 give median 1 and mean exp(0.5) ≈ 1.649.
constexpr DF_TEXT LOGNORMAL_INFO = {
    "f(t) = phi(z)/(b*t);  S(t) = 1 - Phi(z);  z = (ln(t) - a)/b\n"
    "median = exp(a); mean = exp(a + b^2/2); var = [exp(b^2) - 1]*exp(2a + b^2)\n",
    NOTE_PHI_CDF | NOTE_PHI_PDF, ""};

// ln(1 - p) is negative for 0 < p < 1, which keeps f(t) positive through the leading minus sign.
constexpr DF_TEXT LOGSERIES_INFO = {
    "f(t) = -p^t/[t*ln(1 - p)];  S(t) = 1 + [p + p^2/2 + ... + p^t/t]/ln(1 - p)\n"
    "mean = -p/[(1 - p)*ln(1 - p)]; var = -p*[p + ln(1 - p)]/[(1 - p)*ln(1 - p)]^2\n",
    0, ""};

// S = z^(-c) is 1 at z = 1, that is at t = a + b, the lower end of the support.
constexpr DF_TEXT LOWMAX_INFO = {
    "f(t) = c*b^c/(t - a)^(c + 1);  S(t) = z^(-c)\n"
    "mean = a + b*c/(c - 1) for c > 1; var = b^2*c/[(c - 1)^2*(c - 2)] for c > 2\n",
    NOTE_Z, ""};

// With a1 = 0 the hazard and survivor function take the Gompertz form in a2 and b2.
constexpr DF_TEXT MAKEHAM_INFO = {
    "h(t) = a1 + a2*exp(b2*t);  f(t) = h(t)*S(t)\n"
    "S(t) = exp{-a1*t - a2*[exp(b2*t) - 1]/b2}\n",
    0, ""};

// erf is explained in the text itself because DF_NOTE_TEXT has no entry for it.
constexpr DF_TEXT MAXWELL_INFO = {
    "f(t) = (4/sqrt(pi))*z^2*exp(-z^2)/b\n"
    "S(t) = 1 - erf(z) + (2/sqrt(pi))*z*exp(-z^2)\n"
    "mode = a + b; mean = a + 2b/sqrt(pi); var = b^2*(3/2 - 4/pi)\n"
    "erf(x) is the error function\n",
    NOTE_Z, ""};

// With p = 1 only the MAKEHAM(a1, a3, b3) part remains. g and G carry the shared senescent term.
constexpr DF_TEXT MIXMAKEHAM_INFO = {
    "a proportion p follows MAKEHAM(a1, a3, b3), the rest MAKEHAM(a2, a3, b3)\n"
    "f(t) = [p*(a1 + g)*exp(-a1*t) + (1 - p)*(a2 + g)*exp(-a2*t)]*G(t)\n"
    "S(t) = [p*exp(-a1*t) + (1 - p)*exp(-a2*t)]*G(t)\n"
    "g = a3*exp(b3*t);  G(t) = exp{-a3*[exp(b3*t) - 1]/b3}\n",
    0, ""};

// DF_PASCAL shares this text. Example: n = 3 and p = 0.5 give mean 3 and variance 6.
constexpr DF_TEXT NEGBINOMIAL_INFO = {
    "f(t) = C(n + t - 1,n - 1)*p^n*(1 - p)^t;  S(t) = 1 - ibeta(p; n, t + 1)\n"
    "t failures before the n-th success; mean = n(1 - p)/p; var = n(1 - p)/p^2\n",
    NOTE_IBETA, "n"};

// Has the same "m n" last field as HYPERGEOMETRIC and the same rounding of K.
constexpr DF_TEXT NEGHYPERGEOMETRIC_INFO = {
    "t draws to get m successes from n items, K = n*p (rounded) of them successes\n"
    "f(t) = C(K,m - 1)*C(n - K,t - m)/C(n,t - 1)*(K - m + 1)/(n - t + 1)\n"
    "S(t) = 1 - [f(m) + ... + f(t)];  m <= t <= m + n - K\n"
    "mean = m(n + 1)/(K + 1); var = m(n + 1)(n - K)(K + 1 - m)/[(K + 1)^2*(K + 2)]\n",
    0, "m n"};

// Shared by DF_GAUSSIAN and DF_NORMAL through DF_HELP.
constexpr DF_TEXT NORMAL_INFO = {
    "f(t)=exp[-(z^2)/2]/sqrt(b*2*pi) = phi(z); S(t) = 1 - Phi(z)\n"
    "mean=median=mode=m; var=b^2\n",
    NOTE_Z, ""};

// Example: a = 1 and b = 2 give median sqrt(2) ≈ 1.414 and mean 2.
constexpr DF_TEXT PARETO_INFO = {
    "f(t) = b*a^b/t^(b + 1);  S(t) = (a/t)^b\n"
    "median = a*2^(1/b); mean = a*b/(b - 1) for b > 1\n"
    "var = a^2*b/[(b - 1)^2*(b - 2)] for b > 2\n",
    0, ""};

// Example: a = 3 gives mean and variance 3.
constexpr DF_TEXT POISSON_INFO = {
    "f(t) = exp(-a)*a^t/t!;  S(t) = igamma(t + 1, a)\n"
    "mean = variance = a\n",
    NOTE_IGAMMA, ""};

// The last field holds "n". With c = 0, A, B and D become plain powers and the variance factor (1
// + n*c)/(1 + c) is 1, which leaves the binomial.
constexpr DF_TEXT POLYAEGGENBERGER_INFO = {
    "f(t) = C(n,t)*A*B/D;  A = p(p + c)...(p + (t - 1)c)\n"
    "B = (1 - p)(1 - p + c)...(1 - p + (n - t - 1)c);  D = (1 + c)...(1 + (n - 1)c)\n"
    "S(t) = 1 - [f(0) + ... + f(t)]\n"
    "t red balls in n draws from an urn with a proportion p of red balls, where\n"
    "each draw adds c (as a share of the first urn) of the colour drawn\n"
    "mean = n*p; variance = n*p(1 - p)(1 + n*c)/(1 + c)\n",
    0, "n"};

// With c = 1 the density is 1/b, a uniform distribution on a to a + b with mean a + b/2.
constexpr DF_TEXT POWERFUNCTION_INFO = {
    "f(t) = (c/b)*z^(c - 1);  S(t) = 1 - z^c\n"
    "mean = a + b*c/(c + 1); var = b^2*c/[(c + 1)^2*(c + 2)]\n",
    NOTE_Z, ""};

// At z = 0, S = 1/2 - 0 = 1/2, consistent with median a.
constexpr DF_TEXT RAISEDCOSINE_INFO = {
    "f(t) = [1 + cos(z)]/(2*pi*b);  S(t) = 1/2 - [z + sin(z)]/(2*pi)\n"
    "mean = median = mode = a; var = b^2*(pi^2/3 - 2)\n",
    NOTE_Z, ""};

// Like INVGAUSSIAN, S combines two Phi terms, hence the NOTE_PHI_CDF flag.
constexpr DF_TEXT RANDOMWALK_INFO = {
    "f(t) = exp[-(t - a*b)^2/(2*b*t)]/sqrt(2*pi*b*t)\n"
    "S(t) = Phi[(a*b - t)/sqrt(b*t)] + exp(2a)*Phi[-(a*b + t)/sqrt(b*t)]\n"
    "mean = b(a + 1); var = b^2*(a + 2)\n",
    NOTE_PHI_CDF, ""};

// Example: a = 1 gives median sqrt(2*ln 2) ≈ 1.177.
constexpr DF_TEXT RAYLEIGH_INFO = {
    "f(t) = (t/a^2)*exp[-t^2/(2a^2)];  S(t) = exp[-t^2/(2a^2)]\n"
    "mode = a; median = a*sqrt(2*ln(2)); mean = a*sqrt(pi/2); var = (2 - pi/2)*a^2\n",
    0, ""};

// Mirror of POWERFUNCTION using 1 - z, so the mass moves toward a and the mean is a + b/(c + 1).
constexpr DF_TEXT REVPOWERFUNCTION_INFO = {
    "f(t) = (c/b)*(1 - z)^(c - 1);  S(t) = (1 - z)^c\n"
    "mean = a + b/(c + 1); var = b^2*c/[(c + 1)^2*(c + 2)]\n",
    NOTE_Z, ""};

// With c = 0, w = 0 and the page reduces to a shifted exponential: f = exp(-z)/b, S = exp(-z),
// mean a + b.
constexpr DF_TEXT RINGINGEXP0_INFO = {
    "f(t) = cos(w*z)^2*exp(-z)*(2c + 1)/[(c + 1)*b];  w = sqrt(c/2)\n"
    "S(t) = [cos(w*z)^2 + c - w*sin(2*w*z)]*exp(-z)/(c + 1)\n"
    "mean = a + b*(1 + c + 2c^2)/[(1 + c)(1 + 2c)]\n",
    NOTE_Z, ""};

// Uses the same w = sqrt(c/2) as RINGINGEXP0 but with sin in place of cos.
constexpr DF_TEXT RINGINGEXP180_INFO = {
    "f(t) = sin(w*z)^2*exp(-z)*(2c + 1)/(c*b);  w = sqrt(c/2)\n"
    "S(t) = [w*sin(2*w*z) + sin(w*z)^2 + c]*exp(-z)/c\n"
    "mean = a + b*(3 + 2c)/(1 + 2c)\n",
    NOTE_Z, ""};

// Example: a = 1 and b = 2 give mean 3 and median 1 + 2*ln(2) ≈ 2.386.
constexpr DF_TEXT SHIFTEXPONENTIAL_INFO = {
    "f(t) = exp(-z)/b;  S(t) = exp(-z)\n"
    "mean = a + b; median = a + b*ln(2); var = b^2\n",
    NOTE_Z, ""};

// With c = 1 it matches SHIFTEXPONENTIAL: mean a + b and variance b^2.
constexpr DF_TEXT SHIFTGAMMA_INFO = {
    "f(t) = z^(c - 1)*exp(-z)/[b*gamma(c)];  S(t) = 1 - igamma(c, z)\n"
    "mean = a + b*c; var = b^2*c; mode = a + b(c - 1) for c >= 1\n",
    NOTE_GAMMA | NOTE_IGAMMA | NOTE_Z, ""};

// y = ln(z) is defined inline, while z comes from the NOTE_Z line. Hence median a + b, where z =
// 1.
constexpr DF_TEXT SHIFTLOGNORMAL_INFO = {
    "f(t) = phi(y/c)/[c*(t - a)];  S(t) = 1 - Phi(y/c);  y = ln(z)\n"
    "median = a + b; mean = a + b*exp(c^2/2); var = b^2*exp(c^2)*[exp(c^2) - 1]\n",
    NOTE_PHI_CDF | NOTE_PHI_PDF | NOTE_Z, ""};

// With c = 1 it reduces to the shifted exponential, since gamma(2) = 1.
constexpr DF_TEXT SHIFTWEIBULL_INFO = {
    "f(t) = (c/b)*z^(c - 1)*exp(-z^c);  S(t) = exp(-z^c)\n"
    "mean = a + b*gamma(1 + 1/c); var = b^2*[gamma(1 + 2/c) - gamma(1 + 1/c)^2]\n",
    NOTE_GAMMA | NOTE_Z, ""};

// Gives no moments. The three hazard terms each integrate to one part of the exponent of S.
constexpr DF_TEXT SILER_INFO = {
    "h(t) = a1*exp(-b1*t) + a2 + a3*exp(b3*t);  f(t) = h(t)*S(t)\n"
    "S(t) = exp{-a1*[1 - exp(-b1*t)]/b1 - a2*t - a3*[exp(b3*t) - 1]/b3}\n"
    "a falling juvenile, a constant and a rising senescent hazard\n",
    0, ""};

// Mirror of LARGEEXTREME1: the sign of z flips, so the mean is a - 0.5772157*b.
constexpr DF_TEXT SMALLEXTREME1_INFO = {
    "f(t) = exp(z)*exp[-exp(z)]/b;  S(t) = exp[-exp(z)]\n"
    "mode = a; median = a + b*ln(ln(2)); mean = a - 0.5772157*b; var = (pi*b)^2/6\n",
    NOTE_Z, ""};

// Defines its own y = (a - t)/b, so NOTE_Z is not set.
constexpr DF_TEXT SMALLEXTREME2_INFO = {
    "f(t) = (c/b)*y^(-c - 1)*exp(-y^(-c));  S(t) = exp(-y^(-c));  y = (a - t)/b\n"
    "mean = a - b*gamma(1 - 1/c) for c > 1\n"
    "var = b^2*[gamma(1 - 2/c) - gamma(1 - 1/c)^2] for c > 2\n",
    NOTE_GAMMA, ""};

// DF_IMMUNE shares this text. Its cases are the complement of FAILED_INFO's.
constexpr DF_TEXT STERILE_INFO = {
    "The likelihood is 1 for a survivor: t(close) < t(open), t(close) = oo, or\n"
    "t(close) >= t(right trunc); it is 0 for a failure: t(open) = t(close), or\n"
    "an interval t(open) < t(close)  (see also FAILED)\n",
    0, ""};

// Example: a = 5 gives variance 5/3.
constexpr DF_TEXT STUDENTT_INFO = {
    "f(t) = gamma((a + 1)/2)/[sqrt(pi*a)*gamma(a/2)*(1 + t^2/a)^((a + 1)/2)]\n"
    "S(t) = the area beyond t of Student's t with a d.f., STUDENTT(t, a)\n"
    "mean = median = mode = 0; var = a/(a - 2) for a > 2\n",
    NOTE_GAMMA, ""};

// The last line ties c to two other pages: c = 2 gives NORMAL and c = 1 gives LAPLACE.
constexpr DF_TEXT SUBBOTIN_INFO = {
    "f(t) = exp(-|z|^c/2)/[2^(1 + 1/c)*gamma(1 + 1/c)*b]\n"
    "S(t) = [1 - sign(z)*igamma(1/c, |z|^c/2)]/2\n"
    "mean = median = mode = a; var = b^2*2^(2/c)*gamma(3/c)/gamma(1/c)\n"
    "c = 2 gives the normal, c = 1 a Laplace distribution\n",
    NOTE_GAMMA | NOTE_IGAMMA | NOTE_Z, ""};

// Example: a = 2 and b = 1 give mean 4 and variance 2*(1 + 3 + 1) = 10.
constexpr DF_TEXT THOMAS_INFO = {
    "f(t) = exp(-a)*sum(j = 0 to t) a^j/j!*exp(-j*b)*(j*b)^(t - j)/(t - j)!\n"
    "S(t) = 1 - [f(0) + ... + f(t)]\n"
    "a Poisson(a) number of clusters of 1 + Poisson(b) members each\n"
    "mean = a(1 + b); variance = a(1 + 3b + b^2)\n",
    0, ""};

// DF_RECTANGULAR shares this text. With three variables, t(left trunc) = 2.4 gives b = floor(2.4)
// + 1 = 3.
constexpr DF_TEXT UNIFORM_INFO = {
    "f(t) = 1/(b - a);  S(t) = (b - t)/(b - a)  for a <= t <= b\n"
    "(a, b) = (t(left trunc), t(right trunc)); with 3 variables b = floor(a) + 1;\n"
    "with 1 or 2 variables (a, b) = (0, 1)\n"
    "mean = median = (a + b)/2; var = (b - a)^2/12\n",
    0, ""};

// I0 is explained in the text itself. The support is one turn of the circle, so no moments are
// given.
constexpr DF_TEXT VONMISES_INFO = {
    "f(t) = exp[b*cos(t - a)]/[2*pi*I0(b)]  for 0 < t < 2*pi\n"
    "a is the mean direction and b the concentration\n"
    "I0(x) is the modified Bessel function of order 0\n",
    0, ""};

// With b = 1 it is an exponential with mean a, since gamma(2) = 1.
constexpr DF_TEXT WEIBULL_INFO = {
    "f(t) = (b/a)*(t/a)^(b - 1)*exp[-(t/a)^b];  S(t) = exp[-(t/a)^b]\n"
    "median = a*ln(2)^(1/b); mean = a*gamma(1 + 1/b)\n"
    "var = a^2*[gamma(1 + 2/b) - gamma(1 + 1/b)^2]\n",
    NOTE_GAMMA, ""};

// zeta is explained in the text itself, so the flags are 0.
constexpr DF_TEXT ZIPF_INFO = {
    "f(t) = t^(-a - 1)/zeta(a + 1);  S(t) = 1 - [f(1) + ... + f(t)]\n"
    "mean = zeta(a)/zeta(a + 1) for a > 1\n"
    "var = zeta(a - 1)/zeta(a + 1) - mean^2 for a > 2\n"
    "zeta(x) is Riemann's zeta function\n",
    0, ""};
// clang-format on

}  // namespace

// The aliases share their twin's text.
constexpr DF_HELP_REC DF_HELP[DF_END] = {
    {DF_UNDEF, nullptr},
    {DF_ALPHA, &ALPHA_INFO},
    {DF_ARCSINE, &ARCSINE_INFO},
    {DF_ASYMPTOTICRANGE, &ASYMPTOTICRANGE_INFO},
    {DF_ATRESIA, &ATRESIA_INFO},
    {DF_BERNOULLITRIAL, &BERNOULLITRIAL_INFO},
    {DF_BETA, &BETA_INFO},
    {DF_BINOMIAL, &BINOMIAL_INFO},
    {DF_BIRNBAUMSAUNDERS, &BIRNBAUMSAUNDERS_INFO},
    {DF_BIVNORMAL, &BIVNORMAL_INFO},
    {DF_CAUCHY, &CAUCHY_INFO},
    {DF_CHI, &CHI_INFO},
    {DF_CHISQUARED, &CHISQUARED_INFO},
    {DF_COMPOUNDEXTREME, &COMPOUNDEXTREME_INFO},
    {DF_DANIELS, &DANIELS_INFO},
    {DF_DISK, &DISK_INFO},
    {DF_EXPO, &EXPONENTIAL_INFO},
    {DF_F, &F_INFO},
    {DF_FAILED, &FAILED_INFO},
    {DF_FDEPLETE, &FDEPLETE_INFO},
    {DF_FL2PT, &FL2PT_INFO},
    {DF_FOLDEDNORMAL, &FOLDEDNORMAL_INFO},
    {DF_GAMMA, &GAMMA_INFO},
    {DF_GAMMAFRAIL, &GAMMAFRAIL_INFO},
    {DF_GAUSSIAN, &NORMAL_INFO},
    {DF_GENGAMMA, &GENGAMMA_INFO},
    {DF_GENGUMBEL, &GENGUMBEL_INFO},
    {DF_GEOMETRIC, &GEOMETRIC_INFO},
    {DF_GOMPERTZ, &GOMPERTZ_INFO},
    {DF_GUMBEL, &LARGEEXTREME1_INFO},
    {DF_HORSESHOE, &HORSESHOE_INFO},
    {DF_HYPERBOLICSECANT, &HYPERBOLICSECANT_INFO},
    {DF_HYPERGEOMETRIC, &HYPERGEOMETRIC_INFO},
    {DF_HYPER2EXP, &FL2PT_INFO},
    {DF_HYPO2EXP, &HYPO2EXP_INFO},
    {DF_IMMUNE, &STERILE_INFO},
    {DF_INVBETA1, &INVBETA1_INFO},
    {DF_INVBETA2, &INVBETA2_INFO},
    {DF_INVCHI, &INVCHI_INFO},
    {DF_INVGAMMA, &INVGAMMA_INFO},
    {DF_INVGAUSSIAN, &INVGAUSSIAN_INFO},
    {DF_LAPLACE, &LAPLACE_INFO},
    {DF_LARGEEXTREME1, &LARGEEXTREME1_INFO},
    {DF_LARGEEXTREME2, &LARGEEXTREME2_INFO},
    {DF_LINEARHAZ, &LINEARHAZARD_INFO},
    {DF_LNGAMMA, &LNGAMMA_INFO},
    {DF_LNLOGISTIC, &LNLOGISTIC_INFO},
    {DF_LNNORMAL, &LOGNORMAL_INFO},
    {DF_LOGISTIC, &LOGISTIC_INFO},
    {DF_LOGNORMAL, &LOGNORMAL_INFO},
    {DF_LOGSERIES_, &LOGSERIES_INFO},
    {DF_LOWMAX, &LOWMAX_INFO},
    {DF_MAKEHAM, &MAKEHAM_INFO},
    {DF_MAXWELL, &MAXWELL_INFO},
    {DF_MIXMAKEHAM, &MIXMAKEHAM_INFO},
    {DF_NEGBINOMIAL, &NEGBINOMIAL_INFO},
    {DF_NEGHYPERGEOMETRIC, &NEGHYPERGEOMETRIC_INFO},
    {DF_NORMAL, &NORMAL_INFO},
    {DF_PARETO, &PARETO_INFO},
    {DF_PASCAL, &NEGBINOMIAL_INFO},
    {DF_POISSON, &POISSON_INFO},
    {DF_POLYAEGGENBERGER, &POLYAEGGENBERGER_INFO},
    {DF_POWERFUNCTION, &POWERFUNCTION_INFO},
    {DF_RAISEDCOSINE, &RAISEDCOSINE_INFO},
    {DF_RANDOMWALK, &RANDOMWALK_INFO},
    {DF_RAYLEIGH, &RAYLEIGH_INFO},
    {DF_RECTANGULAR, &UNIFORM_INFO},
    {DF_REVPOWERFUNCTION, &REVPOWERFUNCTION_INFO},
    {DF_RINGINGEXP0, &RINGINGEXP0_INFO},
    {DF_RINGINGEXP180, &RINGINGEXP180_INFO},
    {DF_SHIFTEXP, &SHIFTEXPONENTIAL_INFO},
    {DF_SHIFTGAMMA, &SHIFTGAMMA_INFO},
    {DF_SHIFTLOGNORMAL, &SHIFTLOGNORMAL_INFO},
    {DF_SHIFTWEIBULL, &SHIFTWEIBULL_INFO},
    {DF_SILER, &SILER_INFO},
    {DF_SMALLEXTREME1, &SMALLEXTREME1_INFO},
    {DF_SMALLEXTREME2, &SMALLEXTREME2_INFO},
    {DF_STERILE, &STERILE_INFO},
    {DF_STUDENTT, &STUDENTT_INFO},
    {DF_SUBBOTIN, &SUBBOTIN_INFO},
    {DF_THOMAS, &THOMAS_INFO},
    {DF_UNIFORM, &UNIFORM_INFO},
    {DF_VONMISES, &VONMISES_INFO},
    {DF_WEIBULL, &WEIBULL_INFO},
    {DF_ZIPF, &ZIPF_INFO},
};
// Besides the order, this proves each alias entry (GAUSSIAN, GUMBEL, HYPER2EXP, IMMUNE, LNNORMAL,
// PASCAL, RECTANGULAR) sits at its own enum position even though it points at a twin's text. The
// DF_UNDEF entry is null, so code reading DF_HELP must not print it.
static_assert(IN_ENUM_ORDER(DF_HELP));

// ------------------------------------------------------------ parameter forms

constexpr FORM_HELP_REC FORM_HELP[FORM_HAZARD] = {
    {FORM_UDF, ""},
    {FORM_ADD, "p' =  p + XB\n"},
    {FORM_DIVIDE, "p' = p/XB\nXB <> 0\n"},
    {FORM_EXCESS_, "p' = p*[1 + exp(XB)]\n"},
    {FORM_EXPADD, "p' = exp(p + XB)\n0 < p' < INFINITY\n"},
    {FORM_FISHER, "p' = ln[(1 + p + XB)/(1 - p - XB)]/2\n-1 < p + XB < 1\n"},
    {FORM_FISHERINV, "p' = [exp(2(p + XB)) - 1]/[exp(2(p + XB)) + 1]\n-1 < p' < 1\n"},
    {FORM_INVADD, "p' = 1/p + XB\np <> 0\n"},
    {FORM_INVERT, "p' = 1/(p + XB)\np + XB <> 0\n"},
    {FORM_INVLOGLIN, "p' = exp(XB)/p\np <> 0\n"},
    {FORM_INVMULTIPLY, "p' = XB/p\np <> 0\n"},
    {FORM_LOGISTIC,
     "p' = 1/[1 + exp(p + XB)]  if ALTERNATE_LOGISTIC = FALSE\n"
     "p' = exp(p + XB)/[1 + exp(p + XB)]  if ALTERNATE_LOGISTIC = TRUE\n"
     "0 < p' < 1 for NEGINFINITY < (p + XB) < INFINITY\n"},
    {FORM_LOGIT, "p' = ln[(p + XB)/(1 - p - XB)]\n0 < p + XB < 1\n"},
    {FORM_LOGLIN, "p' = p*exp(XB)\n"},
    {FORM_MULTIPLY, "p' = p*XB\n"},
    {FORM_REAL, "p' = p  (covariates are not used)\n"},
    {FORM_POWER, "p' = p^XB\n"},
    {FORM_POWEREXP, "p' = p^exp(XB)\n"},
};
// FORM_HELP is sized FORM_HAZARD, so it covers only the forms whose values lie below FORM_HAZARD.
// Passing also fixes FORM_UDF at 0 and FORM_POWEREXP at FORM_HAZARD - 1.
static_assert(IN_ENUM_ORDER(FORM_HELP));

// ----------------------------------------------------------- expression forms

const char* const OPTIONAL_DATF =
    "where optional_form is: FORM = <formtype>\n"
    "<formtype> is one of\n"
    "SUMLL -- Takes the log of the likelihood and sums over the data\n"
    "SUM or SUMMATION -- Sums loglikelihoods over the data\n"
    "PROD or PRODUCT -- Takes the product of likelihoods over the data\n"
    "The default is FORM = ";

// Without COVAR clauses each PARAM is a plain bounded parameter. mu runs from 0 to 100, starting
// at 50.
const char* const PARAMEXAMPLE1 =
    "Example 1: a normal model of the times t\n"
    "MODEL\n"
    "  DATA PDF NORMAL(t) PARAM mu LOW = 0 HIGH = 100 START = 50 END\n"
    "                     PARAM sigma LOW = 0.01 HIGH = 50 START = 10 END\n"
    "  END END\n"
    "RUN FULL END\n";

// Shows the LOGLIN form p' = p*exp(XB). For example, a = 5, age = 50 and b_age = 0.02 give
// 5*exp(1) ≈ 13.59. The REDUCE run fixes b_age at 0, which makes p' = a.
const char* const PARAMEXAMPLE2 =
    "Example 2: the Weibull scale a depends on age (LOGLIN: a*exp(age*b_age));\n"
    "the second run tests whether b_age = 0\n"
    "MODEL\n"
    "  DATA PDF WEIBULL(t) PARAM a LOW = 0.01 HIGH = 100 START = 5\n"
    "                        COVAR age PARAM b_age LOW = -1 HIGH = 1 START = 0 END\n"
    "                      END\n"
    "                      PARAM b LOW = 0.1 HIGH = 10 START = 1 END\n"
    "  END END\n"
    "RUN FULL REDUCE b_age = 0.0 END\n";

// Shared by the four PT_QDF parts in PART_HELP (PHAZARD, PPDF, QUANTILE, QDF), whose syntax lines
// all take <q> [<left> <right> <tol> <maxit>].
const char* const QDFINFO =
    "  <q> is a probability\n"
    "  <left> and <right> truncate the distribution on the left and the right\n"
    "  <tol> is the tolerance of the numerical solution (default FIND_EPS)\n"
    "  <maxit> is its iteration limit (default FIND_MAXITS)\n"
    "  <p1> ... <pN> are the parameters of <dist> (tav -h <dist>)\n";

namespace {

// Differs from POSTASSIGN in which value is returned. With n = 2, this example yields x[3] and
// leaves n = 3, while the POSTASSIGN example yields x[2] and also leaves n = 3.
constexpr const char* PREASSIGN_INFO =
    "PREASSIGN <statement>, <expr> END\n"
    "  executes <statement>, then returns the value of <expr>\n"
    "  e.g. PREASSIGN n = n + 1, x[n] END\n";

// The value of <expr> is taken before the statement runs, so the statement's side effect does not
// reach the result.
constexpr const char* POSTASSIGN_INFO =
    "POSTASSIGN <expr>, <statement> END\n"
    "  returns the value <expr> had before <statement> is executed\n"
    "  e.g. POSTASSIGN x[n], n = n + 1 END\n";

// <expr4> changes meaning at 1. A value of 100 is read as 100 points, while 1E-6 is a tolerance.
// The PART_HELP entry carries PT_INTEGRATE.
constexpr const char* INTEGRATE_INFO =
    "INTEGRATE <v> (<expr1>, <expr2>) <expr3> END\n"
    "INTEGRATE <v> (<expr1>, <expr2>, <expr4>) <expr3> END\n"
    "  integrates <expr3> over the REAL <v> from <expr1> to <expr2>\n"
    "  <expr4> is the tolerance, or the number of points when it is above 1\n"
    "  INTEGRATE_METHOD chooses the method:\n"
    "    I_TRAP_CLOSED  closed trapezoid rule with INTEGRATE_N points\n"
    "    I_TRAP_OPEN    open trapezoid rule with INTEGRATE_N points\n"
    "    I_SIMPSON      Simpson's rule to the tolerance INTEGRATE_TOL\n"
    "    I_AQUAD        adaptive quadrature to the tolerance INTEGRATE_TOL\n"
    "    I_ROMBERG      Romberg integration to the tolerance INTEGRATE_TOL\n";

// Nested lists fill an array row by row, so in the 2 by 3 example x[1, 3] = 3 and x[2, 1] = 4.
constexpr const char* DATAARRAY_INFO =
    "[<expr1>, <expr2>, ...] is a list of values for an array\n"
    "  <v>:<type>[1 TO 3] = [1, 2, 3]\n"
    "  <v>:<type>[1 TO 2, 1 TO 3] = [[1, 2, 3] [4, 5, 6]]\n"
    "  FOR <v> = [<expr1>, <expr2>, ...] DO <statements> END\n"
    "  the items of nested lists are rows, all of the same length\n";

// With no <iexpr> the order is 1. The PART_HELP entry carries PT_DERIVATIVE.
constexpr const char* DERIVATIVE_INFO =
    "DERIVATIVE <v> = <expr1>, <expr2> END\n"
    "DERIVATIVE <v> = <expr1>, <expr2>, <expr3> END\n"
    "DERIVATIVE (<iexpr>) <v> = <expr1>, <expr2> END\n"
    "  the derivative of <expr2> with respect to <v> at <v> = <expr1>\n"
    "  <expr3> is the largest step (default DIFF_DX)\n"
    "  <iexpr> is the order of the derivative (default 1)\n";

// The starting value defaults to the midpoint, so the range (0, 10) starts the search at 5.
constexpr const char* FINDMIN_INFO =
    "FINDMIN <v> (<expr1>, <expr2>) <expr> END\n"
    "FINDMIN <v> (<expr1>, <expr2>, <expr3>, <expr4>, <iexpr5>) <expr> END\n"
    "  the value of <v> from <expr1> to <expr2> at which <expr> is least\n"
    "  <expr3> is the starting value (default (<expr1> + <expr2>)/2)\n"
    "  <expr4> is the tolerance (default FIND_EPS)\n"
    "  <iexpr5> is the iteration limit (default FIND_MAXITS)\n";

// Unlike FINDMIN, it has no starting-value argument, so <expr3> here is already the tolerance.
constexpr const char* FINDZERO_INFO =
    "FINDZERO <v> (<expr1>, <expr2>) <expr> END\n"
    "FINDZERO <v> (<expr1>, <expr2>, <expr3>, <iexpr4>) <expr> END\n"
    "  a value of <v> near <expr1> and <expr2> at which <expr> is 0\n"
    "  <expr3> is the tolerance (default FIND_EPS)\n"
    "  <iexpr4> is the iteration limit (default FIND_MAXITS)\n";

// RETURN acts as the result variable. In the example, sq(3) assigns 3*3 = 9 to RETURN.
constexpr const char* UFUNCTION_INFO =
    "<name>(<expr1>, <expr2>, ...) calls a user defined function\n"
    "FUNCTION <name>(<arg>:<type> . . .):<type> <statements> END\n"
    "  the value of the function is what its <statements> assign to RETURN\n"
    "  e.g. FUNCTION sq(v:REAL):REAL RETURN = v*v END\n";

// Points to the FUNCTIONS list instead of describing any one intrinsic.
constexpr const char* IFN_CALL_INFO =
    "<name>(<expr1>, <expr2>, ...) calls an intrinsic function\n"
    "  Type tav -h FUNCTIONS for a list of intrinsic functions\n";

// The expression form needs ELSE to give a value. For example, x = -3 gives y = 3.
constexpr const char* IF_INFO =
    "IF <bexpr1> THEN <expr1> ELSEIF <bexpr2> THEN <expr2> ... ELSE <expr3> END\n"
    "  the value of the first <expr> whose condition is TRUE, else <expr3>\n"
    "  e.g. y = IF x < 0 THEN -x ELSE x END\n";

// The run extends only while <bexpr> stays TRUE on the following observations. The PART_HELP entry
// carries PT_FORM_PROD, unlike DATA's PT_FORM_SUMLL.
constexpr const char* LEVEL_INFO =
    "LEVEL [optional_form] <bexpr> THEN [BEGIN <statements> END,]\n"
    "      [optional_form] <expr> [, BEGIN <statements> END] END\n"
    "  combines <expr> over the observations that follow the current one, as\n"
    "  long as <bexpr> is TRUE for them (a likelihood nested within DATA)\n"
    "  the statements are executed before and after each observation\n";

// The run is set by equal values: if <expr1> takes 4, 4 and 7 on three observations, the run from
// the first covers two.
constexpr const char* LEVELDELTA_INFO =
    "LEVELDELTA [optional_form] <expr1> THEN [BEGIN <statements> END,]\n"
    "      [optional_form] <expr> [, BEGIN <statements> END] END\n"
    "  combines <expr> over the run of observations, from the current one, for\n"
    "  which <expr1> has the same value (a likelihood nested within DATA)\n"
    "  the statements are executed before and after each observation\n";

// DATA and PDATA carry PT_FORM_SUMLL in PART_HELP, matching the SUMLL choice listed first in
// OPTIONAL_DATF.
constexpr const char* DATA_INFO =
    "DATA [BEGIN <statements> END,] [optional_form] <expr>\n"
    "     [, BEGIN <statements> END] END\n"
    "  evaluates <expr> for every observation and combines the values\n"
    "  the statements are executed before and after each observation\n";

// Same syntax as DATA_INFO. Only the way observations are evaluated differs.
constexpr const char* PDATA_INFO =
    "PDATA [BEGIN <statements> END,] [optional_form] <expr>\n"
    "      [, BEGIN <statements> END] END\n"
    "  a parallelized DATA: each observation is evaluated in a separate process\n"
    "  the statements are executed before and after each observation\n";

// The FORM names come from the parameter forms of FORM_HELP. The PART_HELP entry carries PT_PARAM.
constexpr const char* PARAM_INFO =
    "PARAM <name> [LOW = <expr>] [HIGH = <expr>] [START = <expr>] [TEST = <r>]\n"
    "      [FORM = <formtype>] [COVAR <expr> <coefficient> ...] END\n"
    "  declares a parameter of the model within its likelihood expression\n"
    "  the default FORM is LOGLIN with COVAR clauses and NUMBER without\n"
    "  Type tav -h FORMS for the parameter forms\n";

// The number of time variables selects density or interval probability, as in the distribution
// pages.
constexpr const char* PDF_INFO =
    "PDF <dist>(<t(open)> [<t(close)> <t(left trunc)> <t(right trunc)>])\n"
    "    <p1>, ... <pN> [HAZARD COVAR <expr> <coefficient> ...] END\n"
    "  the likelihood of one observation under distribution <dist>: the density\n"
    "  at t(open) when t(close) is absent or equal, else the probability of\n"
    "  failing from t(open) to t(close); t(left trunc) and t(right trunc)\n"
    "  truncate the distribution\n"
    "  Type tav -h PDFS for the distributions and tav -h <dist> for one of them\n";

// Example: q = 0.9 makes the hazard PPDF/0.1, ten times the density at that quantile.
constexpr const char* PHAZARD_INFO =
    "PHAZARD <dist>(<q> [<left> <right> <tol> <maxit>]) <p1>, ... <pN> END\n"
    "  the hazard of <dist> at its <q> quantile: PPDF/(1 - <q>)\n";

// Shares its argument list with PHAZARD, QUANTILE and QDF, all described by QDFINFO.
constexpr const char* PPDF_INFO =
    "PPDF <dist>(<q> [<left> <right> <tol> <maxit>]) <p1>, ... <pN> END\n"
    "  the density of <dist> at its <q> quantile\n";

// q = 0.5 gives the median of <dist>.
constexpr const char* QUANTILE_INFO =
    "QUANTILE <dist>(<q> [<left> <right> <tol> <maxit>]) <p1>, ... <pN> END\n"
    "  the value t at which the distribution function of <dist> reaches <q>\n";

// Example: a PPDF of 0.25 at <q> gives a QDF of 4.
constexpr const char* QDF_INFO =
    "QDF <dist>(<q> [<left> <right> <tol> <maxit>]) <p1>, ... <pN> END\n"
    "  the quantile density of <dist> at <q>: 1/PPDF\n";

// <expr3> is a cut-off on the change made by one term, which lets a long product stop early.
constexpr const char* PRODUCT_INFO =
    "PRODUCT <i> (<iexpr1>, <iexpr2>) <expr> END\n"
    "PRODUCT <i> (<iexpr1>, <iexpr2>, <expr3>) <expr> END\n"
    "  the product of <expr> for the INTEGER <i> from <iexpr1> to <iexpr2>\n"
    "  with <expr3>, it stops after a term that changes the product by less\n"
    "  than <expr3>\n";

// Same early stop as PRODUCT, applied to the running sum.
constexpr const char* SUMMATION_INFO =
    "SUMMATION <i> (<iexpr1>, <iexpr2>) <expr> END\n"
    "SUMMATION <i> (<iexpr1>, <iexpr2>, <expr3>) <expr> END\n"
    "  the sum of <expr> for the INTEGER <i> from <iexpr1> to <iexpr2>\n"
    "  with <expr3>, it stops after a term that changes the sum by less\n"
    "  than <expr3>\n";

}  // namespace

// One entry per expression part up to P_END. A null text (P_UNDEF, P_IDENT, P_ARRAY) means the
// part has no page, and printing a null char* to a stream is undefined, so readers must test for
// it. The third field marks extra text: the FORM choices, QDFINFO, or the integration, derivative
// or parameter details.
constexpr PART_HELP_REC PART_HELP[P_END] = {
    {P_UNDEF, nullptr, PT_NONE},
    {P_IDENT, nullptr, PT_NONE},
    {P_UFUNCTION, UFUNCTION_INFO, PT_NONE},
    {P_ARRAY, nullptr, PT_NONE},
    {P_DATA, DATA_INFO, PT_FORM_SUMLL},
    {P_DATAARRAY, DATAARRAY_INFO, PT_NONE},
    {P_DERIVATIVE, DERIVATIVE_INFO, PT_DERIVATIVE},
    {P_FINDMIN, FINDMIN_INFO, PT_NONE},
    {P_FINDZERO, FINDZERO_INFO, PT_NONE},
    {P_IFN, IFN_CALL_INFO, PT_NONE},
    {P_IF, IF_INFO, PT_NONE},
    {P_INTEGRATE, INTEGRATE_INFO, PT_INTEGRATE},
    {P_LEV, LEVEL_INFO, PT_FORM_PROD},
    {P_LEVELDELTA, LEVELDELTA_INFO, PT_FORM_PROD},
    {P_PARAM, PARAM_INFO, PT_PARAM},
    {P_PDATA, PDATA_INFO, PT_FORM_SUMLL},
    {P_PDF, PDF_INFO, PT_NONE},
    {P_PHAZARD, PHAZARD_INFO, PT_QDF},
    {P_PPDF, PPDF_INFO, PT_QDF},
    {P_POSTASSIGN, POSTASSIGN_INFO, PT_NONE},
    {P_PREASSIGN, PREASSIGN_INFO, PT_NONE},
    {P_PRODUCT, PRODUCT_INFO, PT_NONE},
    {P_QUANT, QUANTILE_INFO, PT_QDF},
    {P_QDF, QDF_INFO, PT_QDF},
    {P_SUMMATION, SUMMATION_INFO, PT_NONE},
};
// Proves that PART_HELP can be indexed directly by a part value up to P_END - 1.
static_assert(IN_ENUM_ORDER(PART_HELP));

}  // namespace tav
