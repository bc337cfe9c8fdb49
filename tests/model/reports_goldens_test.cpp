// Checks on the golden files of the end-to-end report cases that a plain
// comparison of text cannot make: the distribution plot files written for
// the fitted Weibull model of four_parameters_every_report load in gnuplot
// without an error or warning (the dumb terminal needs no display; skipped
// where gnuplot is not installed), and the model-selection tables of
// model_selection_with_family agree with the hand derivation beside them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string READ_TEXT(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path CASE(const char* name) {
  return fs::path(__FILE__).parent_path().parent_path() / "e2e" / "reports" / name;
}

TEST(ReportsGoldens, WeibullDistributionPlotsLoadInGnuplot) {
  if (std::system("command -v gnuplot >/dev/null 2>&1") != 0) GTEST_SKIP() << "gnuplot is not installed";
  fs::path files = CASE("four_parameters_every_report") / "after";
  char pattern[] = "/tmp/tav-gnuplot-XXXXXX";
  fs::path dir = mkdtemp(pattern);
  for (const char* name : {"lung.plt", "lung.001", "lung.002"}) fs::copy_file(files / name, dir / name);
  std::string command = "cd '" + dir.string() +
                        "' && gnuplot lung.plt </dev/null >graphs.txt 2>errors.txt";
  int status = std::system(command.c_str());
  std::string graphs = READ_TEXT(dir / "graphs.txt");
  std::string errors = READ_TEXT(dir / "errors.txt");
  fs::remove_all(dir);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(errors, "");
  // Two terms, three graphs each.
  for (const char* title : {"Survival Function", "Probability Density Function", "Hazard Function"}) {
    size_t first = graphs.find(title);
    ASSERT_NE(first, std::string::npos) << title;
    EXPECT_NE(graphs.find(title, first + 1), std::string::npos) << title;
  }
}

TEST(ReportsGoldens, ModelSelectionTablesAgreeWithTheHandDerivation) {
  fs::path dir = CASE("model_selection_with_family");
  std::string command = "cd '" + dir.string() + "' && python3 derive.py expected >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
