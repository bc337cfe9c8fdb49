// State of the model run in progress, shared by the model driver, the
// optimizers and the reports: the current model, the restart and termination
// file names, and the run's clock.  The driver sets these; the optimizers and
// reports only read them.
// Calls: platform/os (the clock), numlib/dates (day numbers).
// State: the variables below, one instance for the process.
#pragma once

#include <cstdint>
#include <string>

#include "interp/model_hooks.h"  // CURM, the model being run
#include "lang/model.h"

namespace tav {

// Restart file of the current run; set per run while a restart switch is on.
extern std::string STARTNAME;
// Termination file watched under TERMFILE; empty until the first model runs.
extern std::string TERMFILENAME;

// Day number and seconds since midnight of one clock reading.
void GETSTARTTIME(int32_t& STARTTIME, int32_t& STARTDATE);

}  // namespace tav
