// The environment variables that decide whether a plot file draws into a
// PDF (DISPLAY, WAYLAND_DISPLAY, GNUTERM), pinned for the duration of a test
// and restored after it, so plot files read the same on any machine.
#pragma once

#include <stdlib.h>
#include <optional>
#include <string>

namespace tav {

class PLOT_ENVIRONMENT {
 public:
  PLOT_ENVIRONMENT() {
    for (int k = 0; k < COUNT; ++k) {
      const char* v = std::getenv(NAMES[k]);
      SAVED[k] = v != nullptr ? std::optional<std::string>(v) : std::nullopt;
    }
    WITH_DISPLAY();
  }
  ~PLOT_ENVIRONMENT() {
    for (int k = 0; k < COUNT; ++k) {
      if (SAVED[k]) setenv(NAMES[k], SAVED[k]->c_str(), 1);
      else unsetenv(NAMES[k]);
    }
  }
  PLOT_ENVIRONMENT(const PLOT_ENVIRONMENT&) = delete;
  PLOT_ENVIRONMENT& operator=(const PLOT_ENVIRONMENT&) = delete;

  // A desktop: the plotting program opens its own window.
  void WITH_DISPLAY() {
    HEADLESS();
    setenv("DISPLAY", ":0", 1);
  }
  // No display and no terminal chosen: plot files draw into a PDF.
  void HEADLESS() {
    for (const char* name : NAMES) unsetenv(name);
  }

 private:
  static constexpr int COUNT = 3;
  static constexpr const char* NAMES[COUNT] = {"DISPLAY", "WAYLAND_DISPLAY", "GNUTERM"};
  std::optional<std::string> SAVED[COUNT];
};

}  // namespace tav
