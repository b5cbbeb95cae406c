// Printing the records. One minute step a line: its number, the game time
// and the in-game clock when it ended, minutes awake before and after, the
// three cores, and what happened. Written by hand into the caller's line,
// which the play command reuses for every step.
#include "views/session_text.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "game/trace.h"
#include "host/printable.h"
#include "views/wrapped_text.h"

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

// The player's form of what happened: parts apart by "; ", a part that
// would run past the line's last column starting a row of its own under the
// column. Each part is written straight into the line after its separator,
// and moved to a row of its own only when it turns out too long for this one:
// no text is made per part.
constexpr std::size_t HAPPENED_COLUMN = 68;

struct PlainParts {
    TextLine& line;
    std::size_t lineStart;
    std::size_t partStart = 0;  // where the part being written begins
    bool first = true;

    void begin() {
        if (!first)
            line.add("; ");
        partStart = line.length;
    }
    void end() {
        if (!first && line.length - lineStart > CONSOLE_COLUMNS) {
            // "; part" becomes ";\n", the column's spaces, then the part.
            const std::size_t partSize = line.length - partStart;
            char* const text = line.room(HAPPENED_COLUMN) - line.length;
            std::memmove(text + partStart + HAPPENED_COLUMN, text + partStart, partSize);
            text[partStart - 1] = '\n';
            std::memset(text + partStart, ' ', HAPPENED_COLUMN);
            line.length += HAPPENED_COLUMN;
            lineStart = partStart;
        }
        first = false;
    }
    void add(std::string_view part) {
        begin();
        line.add(part);
        end();
    }
};

void addVoiceName(TextLine& line, std::string_view voice) {
    if (voice == "ARTHUR")
        line.add("Arthur");
    else if (voice == "JOHN_PLAYER" || voice == "JOHN")
        line.add("John");
    else
        line.add(printable(voice));
}

void addPlainHappened(TextLine& line, const StepRecord& step, std::size_t lineStart) {
    PlainParts parts{line, lineStart};
    if (step.asleep)
        parts.add("asleep in a bedroll");
    for (int test = 0; test < BUSY_TEST_COUNT; ++test)
        if (step.busy[test]) {
            parts.begin();
            line.add("busy (");
            line.add(busyTestName(static_cast<BusyTest>(test)));
            line.add(')');
            parts.end();
        }
    if (step.drained) {
        parts.begin();
        line.add("drained ");
        line.addNumber(step.drain[0]);
        line.add('/');
        line.addNumber(step.drain[1]);
        line.add('/');
        line.addNumber(step.drain[2]);
        parts.end();
    }
    if (step.passOut) {
        parts.begin();
        line.add("passes out until ");
        line.addClock(step.clockAfter);
        parts.end();
        parts.begin();
        line.add("count set to ");
        line.addNumber(step.passOutCount);
        parts.end();
    }
    if (step.heavyBlink)
        parts.add("heavy blink");
    if (step.voiceLine[0] != '\0') {
        const std::string_view said = step.voiceLine;
        parts.begin();
        addVoiceName(line, step.voice);
        if (said == "MINIGAME_PLAYER_VOCAL_FX_DISAPPROVE") {
            line.add(" grumbles");
        } else if (said == "GENERIC_CURSE_MED") {
            line.add(" curses");
        } else {
            line.add(" says ");
            line.add(printable(said));
        }
        parts.end();
    }
    if (step.passOut || step.heavyBlink) {
        parts.begin();
        line.add(step.passOut ? "the pass-out held play for " : "the blink held play for ");
        line.addNumber((step.heldMs + 500) / 1000);  // seconds, rounded to the nearest
        line.add(" s");
        parts.end();
    }
}

// A line or two of text, each within the console, from text built whole.
void addWrapped(TextLine& line, std::string_view text, std::size_t indent) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end == start)
            out += '\n';
        else
            appendWrapped(out, text.substr(start, end - start), indent);
        start = end + 1;
    }
    line.add(out);
}

}  // namespace

void addSessionStart(TextLine& out, const SessionStart& start, const char* howToSave, bool details) {
    TextLine text;
    TextLine& line = details ? out : text;
    // The state file first, the player's own: what was read, and whether it changes.
    line.add("state file: ");
    if (start.stateFile.empty()) {
        line.add("none, persistence is off in the settings (minutes awake at the start: ");
        line.addNumber(start.loadedCount);
        line.add(")\n");
    } else {
        line.add(printable(start.stateFile));
        line.add(start.stateFound ? " (minutes awake at the start: " : ", not found (minutes awake at the start: ");
        line.addNumber(start.loadedCount);
        if (start.stateFileWritten) {
            line.add(start.stateFound ? "), saved to as in the game\n" : "), made and saved to as in the game\n");
        } else {
            // A missing file that --continue would make: "none made" goes without saying.
            line.add(start.stateFound ? "), left as it is" : howToSave != nullptr ? ")" : "), none made");
            if (howToSave != nullptr) {
                line.add("; ");
                line.add(howToSave);
                line.add(start.stateFound ? " saves to it" : " makes it");
            }
            line.add('\n');
        }
    }
    line.add("settings: ");
    line.add(printable(start.iniFile));
    if (!start.iniFound)
        line.add(", not found: the built-in defaults");
    if (details) {
        line.add("\n step  game time  clock     awake         health stamina deadeye  what happened\n");
        return;
    }
    line.add('\n');
    addWrapped(out, text.view(), 2);
    out.add(" step  game time  clock     awake          health stamina Dead Eye  what happened\n");
}

void addStep(TextLine& line, const StepRecord& step, bool details) {
    const std::size_t lineStart = line.length;
    line.addNumberRight(step.step, 5);
    line.add("  ");
    line.addClockRight(step.gameMs / 1000, 9);
    line.add("  ");
    line.addClock(step.clockSeconds);
    line.add("  ");
    line.addNumberRight(step.awakeBefore, 5);
    line.add(" -> ");
    line.addNumberLeft(step.awakeAfter, 5);
    if (!details) {
        // Each core's figure right under its heading.
        line.add(' ');
        line.addNumberRight(step.cores[0], 6);
        line.add(' ');
        line.addNumberRight(step.cores[1], 7);
        line.add(' ');
        line.addNumberRight(step.cores[2], 8);
        const bool any = step.asleep || step.drained || step.passOut || step.heavyBlink || step.voiceLine[0] != '\0' ||
                         std::find(std::begin(step.busy), std::end(step.busy), true) != std::end(step.busy);
        if (any) {
            line.add("  ");
            addPlainHappened(line, step, lineStart);
        }
        line.add('\n');
        return;
    }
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
    // A file access names the file, which is shown escaped as everywhere.
    line.add(printable(describe(entry)));
    line.add('\n');
}

namespace {

// A count and its noun, in the plural where it takes one: "1 drain", "3 drains".
void addCount(TextLine& line, std::int64_t count, const char* one, const char* many) {
    line.addNumber(count);
    line.add(' ');
    line.add(count == 1 ? one : many);
}

// What the state file holds at the end, and why that may not be the count
// the session ended with.
void addStateFileEnd(TextLine& line, const SessionResult& result) {
    const SessionStart& start = result.start;
    const FinalSaveResult& save = result.finalSave;
    if (start.stateFile.empty() || result.summary.minuteSteps == 0)
        return;
    line.add(printable(start.stateFile));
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
        line.add(
            "The plug-in saves before its sleep check: the sleep's 0 reaches the file with the next minute step.\n");
}

}  // namespace

void addSummary(TextLine& out, const SessionResult& result, bool details) {
    TextLine text;
    TextLine& line = details ? out : text;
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
    if (summary.errors != 0) {
        addCount(line, static_cast<std::int64_t>(summary.errors), "faulty game call", "faulty game calls");
        line.add(" (see the lines marked error above)\n");
    }
    if (!details)
        addWrapped(out, text.view(), 2);
}

}  // namespace sim
