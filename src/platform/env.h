// The environment and the local date and time as the language reads them.
// Every date and time comes from one READ_CLOCK reading, so a date never
// belongs to another day than the time read with it.
// Calls: platform/os (READ_CLOCK, PLATFORM), numlib/dates (DMY2NDAYS).
// State: none.
#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Entries of the process environment, counted from 1; "" outside 1..count.
int32_t ENVCOUNTTAV();
std::string ENVSTRTAV(int32_t i);

void GETDATETAV(int32_t& year, int32_t& month, int32_t& day);
void GETTIMETAV(int32_t& hour, int32_t& minute, int32_t& second, int32_t& hundredths);
// The Julian day number of the current local date (1 January 1970 is 2440588).
int32_t TAV_TODAY();
// Seconds since 1 January 1970, 00:00 local time, to the hundredth.
double NOW();
double OSVERSION();  // kernel major + minor / 100

}  // namespace tav
