// The environment, date and time: see env.h.
#include "platform/env.h"

#include "numlib/dates.h"
#include "platform/os.h"

extern char** environ;

namespace tav {

namespace {

// The Julian day number of 1 January 1970.
constexpr int32_t UNIX_EPOCH_DAY = 2440588;

int32_t DAY_NUMBER(const CLOCK_READING& clock) {
  bool ok = true;
  return DMY2NDAYS(clock.DAY, clock.MONTH, clock.YEAR, ok);
}

}  // namespace

int32_t ENVCOUNTTAV() {
  int32_t n = 0;
  while (environ != nullptr && environ[n] != nullptr) ++n;
  return n;
}

std::string ENVSTRTAV(int32_t i) {
  if (i < 1 || i > ENVCOUNTTAV()) return "";
  return environ[i - 1];
}

void GETDATETAV(int32_t& year, int32_t& month, int32_t& day) {
  CLOCK_READING now = READ_CLOCK();
  year = now.YEAR;
  month = now.MONTH;
  day = now.DAY;
}

void GETTIMETAV(int32_t& hour, int32_t& minute, int32_t& second, int32_t& hundredths) {
  CLOCK_READING now = READ_CLOCK();
  hour = now.HOUR;
  minute = now.MINUTE;
  second = now.SECOND;
  hundredths = now.HUNDREDTHS;
}

int32_t TAV_TODAY() { return DAY_NUMBER(READ_CLOCK()); }

double NOW() {
  CLOCK_READING now = READ_CLOCK();
  double days = static_cast<double>(DAY_NUMBER(now)) - UNIX_EPOCH_DAY;
  return ((days * 24 + now.HOUR) * 60 + now.MINUTE) * 60 + now.SECOND + now.HUNDREDTHS / 100.0;
}

double OSVERSION() { return PLATFORM().OSVERSION; }

}  // namespace tav
