// Printing the records. One minute step a line: its number, the game time
// and the in-game clock when it ended, minutes awake before and after, the
// three cores, and what happened. Written by hand into the caller's line,
// which the play command reuses for every step.
#include "views/session_text.h"

#include "game/trace.h"

namespace sim {
namespace {

// What happened, its parts apart by "; ".
struct Parts {
    TextLine& line;
    bool first = true;
    void begin() {
        if (!first)
            line.add("; ");
        first = false;
    }
};

void addHappened(TextLine& line, const StepRecord& step) {
    Parts parts{line};
    if (step.asleep) {
        parts.begin();
        line.add("asleep in a bedroll");
    }
    for (int test = 0; test < BUSY_TEST_COUNT; ++test)
        if (step.busy[test]) {
            parts.begin();
            line.add("busy (");
            line.add(busyTestName(static_cast<BusyTest>(test)));
            line.add(')');
        }
    if (step.drained) {
        parts.begin();
        line.add("drain ");
        line.addNumber(step.drain[0]);
        line.add('/');
        line.addNumber(step.drain[1]);
        line.add('/');
        line.addNumber(step.drain[2]);
    }
    const bool said = step.voiceLine[0] != '\0';
    if (!step.passOut && !step.heavyBlink && !said)
        return;
    parts.begin();
    if (step.passOut) {
        line.add("PASS-OUT: collapses, sleeps on the ground, clock ");
        line.addClock(step.clockBefore);
        line.add(" -> ");
        line.addClock(step.clockAfter);
        line.add(", count set to ");
        line.addNumber(step.passOutCount);
    }
    if (step.heavyBlink) {
        line.add("heavy blink (fade-in ");
        line.addNumber(step.blinkFadeInMs);
        line.add(" ms)");
    }
    if (said) {
        line.add(", says ");
        line.add(step.voiceLine);
        line.add(" (");
        line.add(step.voice);
        line.add(')');
    }
    line.add("; fiber held ");
    line.addSeconds(step.heldMs);
    line.add(" s");
}

}  // namespace

void addSessionStart(TextLine& line, const SessionStart& start) {
    line.add("settings: ");
    line.add(start.iniFile);
    if (!start.iniFound)
        line.add(" (not found: the built-in defaults)");
    if (start.stateFile.empty()) {
        line.add("; state file: none (persistence off)");
    } else {
        line.add("; state file: ");
        line.add(start.stateFile);
        if (!start.stateFound)
            line.add(" (not found)");
    }
    line.add("; minutes awake at the start: ");
    line.addNumber(start.loadedCount);
    line.add("\n step  game time  clock     awake         health stamina deadeye  what happened\n");
}

void addStep(TextLine& line, const StepRecord& step) {
    line.addNumberRight(step.step, 5);
    line.add("  ");
    line.addClockRight(step.gameMs / 1000, 9);
    line.add("  ");
    line.addClock(step.clockSeconds);
    line.add("  ");
    line.addNumberRight(step.awakeBefore, 5);
    line.add(" -> ");
    line.addNumberLeft(step.awakeAfter, 5);
    line.add("  ");
    line.addNumberRight(step.cores[0], 6);
    line.add("  ");
    line.addNumberRight(step.cores[1], 7);
    line.add("  ");
    line.addNumberRight(step.cores[2], 7);
    line.add("  ");
    addHappened(line, step);
    line.add('\n');
}

void addTraceEntry(TextLine& line, const TraceEntry& entry) {
    line.add("       ");
    line.add(describe(entry));
    line.add('\n');
}

void addSummary(TextLine& line, const SessionResult& result) {
    const SessionSummary& summary = result.summary;
    line.add('\n');
    line.addNumber(summary.minuteSteps);
    line.add(" minute steps in ");
    line.addClock(result.endMs / 1000);
    line.add(" of game time: ");
    line.addNumber(summary.drains);
    line.add(" drains, ");
    line.addNumber(summary.heavyBlinks);
    line.add(" heavy blinks, ");
    line.addNumber(summary.passOuts);
    line.add(" pass-outs, ");
    line.addNumber(summary.voiceLines);
    line.add(" voice lines; minutes awake at the end: ");
    line.addNumber(result.endCount);
    line.add("; cores at the end: ");
    line.addNumber(result.endCores[0]);
    line.add('/');
    line.addNumber(result.endCores[1]);
    line.add('/');
    line.addNumber(result.endCores[2]);
    line.add('\n');
    if (summary.errors != 0) {
        line.addNumber(static_cast<std::int64_t>(summary.errors));
        line.add(" faulty game calls (see the lines marked error above)\n");
    }
}

}  // namespace sim
