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
//
// Two forms: the player's (`details` false), every line within 99 columns,
// the columns under their headings and what happened in the game's own terms
// ("heavy blink; Arthur grumbles; the blink held play for 9 s"); and the
// details, one line a step however long, with the game functions' names, the
// fade times and how long the script's fiber was held.
void addSessionStart(TextLine& line, const SessionStart& start, const char* howToSave = nullptr, bool details = true);
void addStep(TextLine& line, const StepRecord& step, bool details = true);
void addTraceEntry(TextLine& line, const TraceEntry& entry);
// A blank line, then what the session came to, and what the state file holds.
void addSummary(TextLine& line, const SessionResult& result, bool details = true);

}  // namespace sim
