// The play command: the session's records printed as they come, so the
// player watches a long session go by and nothing of it is kept. The lines
// are made by hand in one buffer kept for the whole session and written out
// a few kilobytes at a time, so a step costs no allocation, no format
// parsing and no call into stdio of its own.
#include "cli/play_command.h"

#include <cstdio>

#include "views/session_text.h"

namespace sim {
namespace {

// The lines not yet written out, in a buffer reused from step to step.
TextLine line;
constexpr std::size_t WRITE_AT = 16384;

void writeOut() {
    std::fwrite(line.storage.get(), 1, line.length, stdout);
    line.clear();
}

void printLine() {
    if (line.length >= WRITE_AT)
        writeOut();
}

}  // namespace

int runPlayCommand(const SessionOptions& options) {
    SessionListener listener;
    listener.started = [](const SessionStart& start) {
        addSessionStart(line, start);
        printLine();
    };
    listener.step = [](const StepRecord& step) {
        addStep(line, step);
        printLine();
    };
    listener.traced = [](const TraceEntry& entry) {
        addTraceEntry(line, entry);
        printLine();
    };
    const SessionResult result = playSession(options, listener);
    addSummary(line, result);
    writeOut();
    std::fflush(stdout);
    return result.summary.errors == 0 ? 0 : 1;
}

}  // namespace sim
