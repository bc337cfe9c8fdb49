// Test support for the platform layer: a private scratch directory that is
// also the current directory while a test runs, with helpers to make files,
// scripts and directories in it, and to set an environment variable for the
// length of a test.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace tav {

inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ScratchDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tav-platform-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    saved_cwd_ = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    dir_ = std::filesystem::current_path().string();  // as the system spells it
  }

  void TearDown() override {
    ASSERT_EQ(chdir(saved_cwd_.c_str()), 0);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Absolute name of an entry of the scratch directory.
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  void MakeFile(const std::string& name, const std::string& text = "", mode_t mode = 0644) {
    { std::ofstream(Path(name), std::ios::binary) << text; }
    ASSERT_EQ(chmod(Path(name).c_str(), mode), 0);
  }

  void MakeDir(const std::string& name) { ASSERT_EQ(mkdir(Path(name).c_str(), 0755), 0); }

  // A shell script (run by /bin/sh through its first line).
  void MakeScript(const std::string& name, const std::string& body, mode_t mode = 0755) {
    MakeFile(name, "#!/bin/sh\n" + body, mode);
  }

  std::string dir_;
  std::string saved_cwd_;
};

// Sets (or, with nullopt, removes) an environment variable until the end of
// the scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace tav
