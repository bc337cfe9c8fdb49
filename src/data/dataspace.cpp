// The chain of data spaces and the current one (see dataspec.h).  The data
// reader appends to the chain; the likelihood nodes and the precision
// estimates read the current space.
#include "data/dataspec.h"

namespace tav {

DATA_VARS_TYPE* HEAD_VARS = nullptr;
DATA_VARS_TYPE* CUR_VARS = nullptr;

}  // namespace tav
