// The registry of storage that lives until the process ends (see permanent.h).
#include "base/permanent.h"

#include <vector>

namespace tav {

namespace {

// Allocated once and never destroyed, so the registry outlives every static
// destructor that runs at exit.
std::vector<const void*>* registry = new std::vector<const void*>;

}  // namespace

void KEEP_FOREVER(const void* object) { registry->push_back(object); }

}  // namespace tav
