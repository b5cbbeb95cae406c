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
    // The caller's own line, so a part goes straight into it and must outlive nothing but this
    // call.
    TextLine& line;
    bool first = true;
    // To be called before each part is written. The separator goes ahead of a part and not after
    // it, so the text does not end in a stray "; ".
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
    // The place in step.busy is the value of the BusyTest. Several tests can hold in one step, and
    // each gets its own part.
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
    // An empty voice line means that nothing was said.
    const bool said = step.voiceLine[0] != '\0';
    // The rest describes a single event and shares one part, since it ends with one time for the
    // fiber. A step without pass-out, blink or voice line stops here and gets no such time.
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
    // A part has surely been started by now, so the separator is written directly.
    line.add("; fiber held ");
    line.addSeconds(step.heldMs);
    line.add(" s");
}

}  // namespace

// howToSave may be null, which leaves out the hint. Otherwise it is the subject of the closing
// words: it "saves to it" when the file was found and "makes it" when it was not.
void addSessionStart(TextLine& line, const SessionStart& start, const char* howToSave) {
    // The state file first, the player's own: what was read, and whether it changes.
    line.add("state file: ");
    // An empty name stands for persistence switched off; the flags about finding and writing the
    // file are then not looked at.
    if (start.stateFile.empty()) {
        line.add("none, persistence is off in the settings (minutes awake at the start: ");
        line.addNumber(start.loadedCount);
        line.add(")\n");
    } else {
        line.add(start.stateFile);
        line.add(start.stateFound ? " (minutes awake at the start: " : ", not found (minutes awake at the start: ");
        line.addNumber(start.loadedCount);
        if (start.stateFileWritten) {
            line.add(start.stateFound ? "), saved to as in the game\n" : "), made and saved to as in the game\n");
        } else {
            line.add(start.stateFound ? "), left as it is" : "), none made");
            if (howToSave != nullptr) {
                line.add("; ");
                line.add(howToSave);
                line.add(start.stateFound ? " saves to it" : " makes it");
            }
            line.add('\n');
        }
    }
    line.add("settings: ");
    line.add(start.iniFile);
    if (!start.iniFound)
        line.add(", not found: the built-in defaults");
    // The titles are fixed text in the order in which addStep writes its columns, so a column
    // added or moved there needs the same change here.
    line.add("\n step  game time  clock     awake         health stamina deadeye  what happened\n");
}

void addStep(TextLine& line, const StepRecord& step) {
    line.addNumberRight(step.step, 5);
    line.add("  ");
    // The record keeps milliseconds, while the clock is written from seconds.
    line.addClockRight(step.gameMs / 1000, 9);
    line.add("  ");
    line.addClock(step.clockSeconds);
    line.add("  ");
    // The count before is set to the right and the one after to the left, so both stand close to
    // the arrow whatever their length: "   47 -> 48   ".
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
    // Comes last because its length varies and would push any column after it out of place.
    addHappened(line, step);
    line.add('\n');
}

void addTraceEntry(TextLine& line, const TraceEntry& entry) {
    // Seven blanks, as wide as the step number and the gap after it, so the entry starts below the
    // game time.
    line.add("       ");
    line.add(describe(entry));
    line.add('\n');
}

namespace {

// A count and its noun, in the plural where it takes one: "1 drain", "3 drains".
void addCount(TextLine& line, std::int64_t count, const char* one, const char* many) {
    // One alone takes the singular; 0 reads "0 drains".
    line.addNumber(count);
    line.add(' ');
    line.add(count == 1 ? one : many);
}

// What the state file holds at the end, and why that may not be the count
// the session ended with.
void addStateFileEnd(TextLine& line, const SessionResult& result) {
    const SessionStart& start = result.start;
    const FinalSaveResult& save = result.finalSave;
    // Without a state file, or without a single minute step played, there is no save to report.
    if (start.stateFile.empty() || result.summary.minuteSteps == 0)
        return;
    line.add(start.stateFile);
    // Written and NotAsked leave their sentence open for the full stop below and go on to the
    // check of the count. The other outcomes end their own line and return, as no count of theirs
    // is to be compared.
    switch (save.outcome) {
    case FinalSave::Written:
        line.add(" holds ");
        line.addNumber(save.count);
        break;
    case FinalSave::NotAsked:
        line.add(" is left as it was; the plug-in would have saved ");
        line.addNumber(save.count);
        line.add(" to it");
        break;
    case FinalSave::ReadOnly:
    case FinalSave::NothingHeld:
        line.add(" is read-only: the plug-in leaves it as it is.\n");
        return;
    case FinalSave::Failed:
        line.add(" could not be saved to: it is as it was.\n");
        return;
    }
    line.add(".\n");
    // Only the sleep check changes the count between a step's save and the
    // session's end.
    if (save.count != result.endCount)
        line.add("The plug-in saves before its sleep check: the sleep's 0 reaches the file with the next minute step.\n");
}

}  // namespace

// Belongs after the session's steps: it opens with an empty line to set itself off, and its note
// on faulty calls points to lines above it.
void addSummary(TextLine& line, const SessionResult& result) {
    const SessionSummary& summary = result.summary;
    line.add('\n');
    addCount(line, summary.minuteSteps, "minute step", "minute steps");
    line.add(" in ");
    line.addClock(result.endMs / 1000);
    line.add(" of game time: ");
    addCount(line, summary.drains, "drain", "drains");
    line.add(", ");
    addCount(line, summary.heavyBlinks, "heavy blink", "heavy blinks");
    line.add(", ");
    addCount(line, summary.passOuts, "pass-out", "pass-outs");
    line.add(", ");
    addCount(line, summary.voiceLines, "voice line", "voice lines");
    line.add("; minutes awake at the end: ");
    line.addNumber(result.endCount);
    line.add("; cores at the end: ");
    line.addNumber(result.endCores[0]);
    line.add('/');
    line.addNumber(result.endCores[1]);
    line.add('/');
    line.addNumber(result.endCores[2]);
    line.add('\n');
    addStateFileEnd(line, result);
    // Left out when there were no errors, so an ordinary session ends with the state file's line
    // or the totals.
    if (summary.errors != 0) {
        addCount(line, static_cast<std::int64_t>(summary.errors), "faulty game call", "faulty game calls");
        line.add(" (see the lines marked error above)\n");
    }
}

}  // namespace sim
