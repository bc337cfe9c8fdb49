// The environment and the local date and time as the language reads them.
// Every date and time comes from one READ_CLOCK reading, so a date never
// belongs to another day than the time read with it.
// Calls: platform/os (READ_CLOCK, PLATFORM).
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
double OSVERSION();  // kernel major + minor / 100

}  // namespace tav
