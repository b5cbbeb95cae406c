// The play command: the session's records printed as they come, so the
// player watches a long session go by and nothing of it is kept.
#include "cli/play_command.h"

#include <iostream>

#include "views/session_text.h"

namespace sim {

int runPlayCommand(const SessionOptions& options) {
    SessionListener listener;
    listener.started = [](const SessionStart& start) { printSessionStart(std::cout, start); };
    listener.step = [](const StepRecord& step) { printStep(std::cout, step); };
    listener.traced = [](const TraceEntry& entry) { printTraceEntry(std::cout, entry); };
    const SessionResult result = playSession(options, listener);
    printSummary(std::cout, result);
    return result.summary.errors == 0 ? 0 : 1;
}

}  // namespace sim
