// The session as the sim tool prints it: a line naming the files read, one
// line per minute step, and a summary. Only a view of the records.
#pragma once

#include <iosfwd>

#include "host/session.h"

namespace sim {

void printSessionStart(std::ostream& out, const SessionResult& result);
void printStep(std::ostream& out, const StepRecord& step);
void printSummary(std::ostream& out, const SessionResult& result);
// All of it, as playSession prints it live.
void printSession(std::ostream& out, const SessionResult& result);

}  // namespace sim
