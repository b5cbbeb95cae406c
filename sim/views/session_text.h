// The session as the play command prints it: a line naming the files read,
// one line per minute step as the session makes it, and a summary. Only a
// view of the session's records.
#pragma once

#include <iosfwd>

#include "host/session.h"

namespace sim {

void printSessionStart(std::ostream& out, const SessionStart& start);
void printStep(std::ostream& out, const StepRecord& step);
void printTraceEntry(std::ostream& out, const TraceEntry& entry);
void printSummary(std::ostream& out, const SessionResult& result);

}  // namespace sim
