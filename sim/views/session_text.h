// The session as the play command prints it: a line naming the files read,
// one line per minute step as the session makes it, and a summary. Only a
// view of the session's records; each function adds whole lines, ending in
// a line end, to the caller's text.
#pragma once

#include "host/session.h"
#include "views/text_line.h"

namespace sim {

// The line naming the files and the count read, and the table's heading.
void addSessionStart(TextLine& line, const SessionStart& start);
void addStep(TextLine& line, const StepRecord& step);
void addTraceEntry(TextLine& line, const TraceEntry& entry);
// A blank line, then what the session came to.
void addSummary(TextLine& line, const SessionResult& result);

}  // namespace sim
