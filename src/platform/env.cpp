// The environment, date and time: see env.h.
#include "platform/env.h"

#include "platform/os.h"

extern char** environ;

namespace tav {

int32_t ENVCOUNTTAV() {
  int32_t n = 0;
  while (environ != nullptr && environ[n] != nullptr) ++n;
  return n;
}

std::string ENVSTRTAV(int32_t i) {
  // Indices run from 1, so entry i sits at environ[i - 1]; each call recounts the environment.
  if (i < 1 || i > ENVCOUNTTAV()) return "";
  return environ[i - 1];
}

void GETDATETAV(int32_t& year, int32_t& month, int32_t& day) {
  // Every field comes from this one reading, so the date fields always agree with each other.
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

double OSVERSION() { return PLATFORM().OSVERSION; }

}  // namespace tav
