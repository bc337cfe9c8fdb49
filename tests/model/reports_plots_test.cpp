// The distribution plot files written for the fitted Weibull model of the
// end-to-end case four_parameters_every_report load in gnuplot without an
// error or warning (the dumb terminal needs no display); the test is
// skipped where gnuplot is not installed.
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

TEST(ReportsPlots, WeibullDistributionPlotsLoadInGnuplot) {
  if (std::system("command -v gnuplot >/dev/null 2>&1") != 0) GTEST_SKIP() << "gnuplot is not installed";
  fs::path files = fs::path(__FILE__).parent_path().parent_path() / "e2e" / "reports" /
                   "four_parameters_every_report" / "after";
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

}  // namespace
