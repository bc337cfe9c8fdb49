// The registry of storage that lives until the process ends (see permanent.h).
#include "base/permanent.h"

#include <vector>

namespace tav {

namespace {

struct KEPT {
  const void* OBJECT;
  RELEASE_FN RELEASE;
};

// Allocated once and never destroyed, so the registry outlives every static
// destructor that runs at exit.
std::vector<KEPT>* registry = new std::vector<KEPT>;

}  // namespace

void KEEP_FOREVER(const void* object, RELEASE_FN release) { registry->push_back({object, release}); }

size_t PERMANENT_COUNT() { return registry->size(); }

void RELEASE_PERMANENT_SINCE(size_t count) {
  while (registry->size() > count) {
    KEPT kept = registry->back();
    registry->pop_back();
    if (kept.RELEASE != nullptr) kept.RELEASE(kept.OBJECT);
  }
}

}  // namespace tav
