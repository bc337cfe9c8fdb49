// Texts made from catalogue rows: see catalog_text.h.
#include "catalog/catalog_text.h"

namespace tav {

// For example, a count of 3 builds "(x1, x2, x3)": the loop writes "x1", then ", x2" and ", x3". A
// negative count other than ANY_COUNT skips the loop and yields "()".
std::string ARG_SIGNATURE(int count) {
  if (count == ANY_COUNT) return "(x1, x2, ...)";
  if (count == 0) return "";
  if (count == 1) return "(x)";
  std::string s = "(";
  for (int i = 1; i <= count; ++i) s += (i > 1 ? ", x" : "x") + std::to_string(i);
  return s + ")";
}

std::string IFN_DESCRIPTION(IFN_TYPE f, bool as_list) {
  // The catalogue row is indexed without a bounds check, so f must be a valid function code.
  const IFN_INFO_REC& r = IFN_INFO[f];
  std::string head = std::string(r.NAME) + ARG_SIGNATURE(r.N);
  // The list form reads, for example, "NAME(x) returns INFO" on one line.
  if (as_list) return head + " returns " + r.INFO + "\n";
  return "Function " + head + "\n returns " + r.INFO + "\n";
}

std::string IPR_DESCRIPTION(IPR_TYPE p, bool as_list) {
  const IPR_INFO_REC& r = IPR_INFO[p];
  std::string head = std::string(r.NAME) + ARG_SIGNATURE(r.N);
  // The list form puts the procedure's INFO text straight after its signature, with no "returns".
  if (as_list) return head + " " + r.INFO + "\n";
  return "Procedure " + head + "\n " + r.INFO + "\n";
}

}  // namespace tav
