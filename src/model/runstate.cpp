// State of the model run in progress (see runstate.h).
#include "model/runstate.h"

#include "numlib/dates.h"
#include "platform/os.h"

namespace tav {

std::string STARTNAME;
std::string TERMFILENAME;

void GETSTARTTIME(int32_t& STARTTIME, int32_t& STARTDATE) {
  CLOCK_READING now = READ_CLOCK();
  bool ok = true;
  STARTDATE = DMY2NDAYS(now.DAY, now.MONTH, now.YEAR, ok);
  STARTTIME = TIME2SECONDS(now.HOUR, now.MINUTE, now.SECOND);
}

}  // namespace tav
