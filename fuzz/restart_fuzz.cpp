// Fuzz target: the restart-file reader (-Sr), which takes one decimal number
// per line for each parameter of a run.  The first byte gives the number of
// parameters (1 to 32), the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "lang/model.h"
#include "model/rundriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tav::fuzz::START_ONCE();
  if (size == 0) return 0;
  uint16_t parameters = static_cast<uint16_t>(data[0] % 32 + 1);
  std::string name = tav::fuzz::WRITE_SCRATCH_FILE("restart.1", data + 1, size - 1);
  std::vector<double> start(parameters, 0.0);
  tav::REAL_REFS refs;
  for (double& v : start) refs.push_back(&v);
  tav::fuzz::INPUT_SCOPE scope;
  tav::fuzz::RUN_TO_STOP([&] { tav::READ_START_FILE(name, parameters, refs); });
  return 0;
}
