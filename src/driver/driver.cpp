#include "driver/driver.h"

#include "driver/fatal.h"
#include "platform/os.h"

namespace tav {

int TAV_MAIN(int, char**) {
  INIT_HARDWARE();
  DEINIT_HARDWARE();
  return EXIT_NORMAL;
}

}  // namespace tav
