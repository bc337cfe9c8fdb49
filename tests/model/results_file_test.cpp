// The results file's fields as RFC 4180 writes them.
#include <gtest/gtest.h>
#include <string>

#include "model/results_file.h"

namespace tav {
namespace {

// Under RFC 4180 a field is quoted only when it holds a comma, a quote, a carriage return or a
// line feed. Inner quotes are doubled, and an empty field stays bare.
TEST(ResultsFile, FieldsAreQuotedOnlyWhenTheyMustBe) {
  struct CASE {
    const char* text;
    const char* field;
  };
  const CASE cases[] = {
      {"Converged normally", "Converged normally"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
      {"line\nend", "\"line\nend\""},
  };
  for (const CASE& c : cases) EXPECT_EQ(CSV_FIELD(c.text), c.field) << c.text;
  EXPECT_EQ(RESULTS_COLUMNS.size(), 15u);
}

}  // namespace
}  // namespace tav
