// The session as the play command prints it: a line naming the files read,
// one line per minute step as the session makes it, and a summary. Only a
// view of the session's records; each function adds whole lines, ending in
// a line end, to the caller's text.
#pragma once

#include "host/session.h"
#include "views/text_line.h"

namespace sim {

// The lines naming the state file (its count, and whether it is saved to)
// and the settings file, and the table's heading. `howToSave`, when given,
// is what the player writes to have an untouched state file saved to.
void addSessionStart(TextLine& line, const SessionStart& start, const char* howToSave = nullptr);
void addStep(TextLine& line, const StepRecord& step);
void addTraceEntry(TextLine& line, const TraceEntry& entry);
// A blank line, then what the session came to, and what the state file holds.
void addSummary(TextLine& line, const SessionResult& result);

}  // namespace sim
