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

// Numbers are written through a pointer into room the caller took, for the
// player's lines below, which play prints a million of for a million minutes.

// "%*u" for a column of at most 8: the column's spaces in one store of 8,
// then the digits over its end; a wider number as it is.
char* putRight(char* at, std::uint32_t value, std::size_t width) {
    const std::size_t digits = digitCount(value);
    if (digits < width) {
        std::memset(at, ' ', 8);
        at += width - digits;
    }
    putDigits(at + digits, value);
    return at + digits;
}

// "%-*u" for a column of at most 8: the digits, then a store of 8 spaces of
// which the column's rest counts.
char* putLeft(char* at, std::uint32_t value, std::size_t width) {
    const std::size_t digits = digitCount(value);
    putDigits(at + digits, value);
    std::memset(at + digits, ' ', 8);
    return at + std::max(digits, width);
}

// "%02u:%02u:%02u" of the hours, minutes and seconds in `seconds`.
char* putClock(char* at, std::uint32_t seconds) {
    const std::uint32_t hours = seconds / 3600;
    const std::size_t minutes = static_cast<std::size_t>(seconds / 60 % 60) * 2;
    const std::size_t rest = static_cast<std::size_t>(seconds % 60) * 2;
    if (hours < 100) {
        const std::size_t pair = static_cast<std::size_t>(hours) * 2;
        at[0] = DIGIT_PAIRS[pair];
        at[1] = DIGIT_PAIRS[pair + 1];
        at += 2;
    } else {
        const std::size_t digits = digitCount(hours);
        putDigits(at + digits, hours);
        at += digits;
    }
    at[0] = ':';
    at[1] = DIGIT_PAIRS[minutes];
    at[2] = DIGIT_PAIRS[minutes + 1];
    at[3] = ':';
    at[4] = DIGIT_PAIRS[rest];
    at[5] = DIGIT_PAIRS[rest + 1];
    return at + 6;
}

bool fits32(std::int64_t value) { return value >= 0 && value <= std::int64_t{UINT32_MAX}; }

std::size_t clockSize(std::uint32_t seconds) { return std::max<std::size_t>(2, digitCount(seconds / 3600)) + 6; }

std::size_t signedSize(std::int32_t value) { return (value < 0 ? 1 : 0) + digitCount(magnitudeOf(value)); }

char* putSigned(char* at, std::int32_t value) {
    if (value < 0)
        *at++ = '-';
    const std::size_t digits = digitCount(magnitudeOf(value));
    putDigits(at + digits, magnitudeOf(value));
    return at + digits;
}

char* put(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// The player's form of what happened: parts apart by "; ", a part that
// would run past the line's last column starting a row of its own under the
// column. Every part's size is known before it is written, so next() decides
// its row first and it is written once, where it stays, through one pointer
// into room taken once for the whole line (HAPPENED_ROOM holds every part at
// its longest, each after a separator that starts a row).
constexpr std::size_t HAPPENED_COLUMN = 68;
constexpr std::size_t SEPARATOR_ROOM = 2 + HAPPENED_COLUMN;  // ";\n" and the column's spaces
constexpr std::size_t PART_COUNT = 1 + BUSY_TEST_COUNT + 1 + 2 + 1 + 1 + 1;
constexpr std::size_t VOICE_ROOM = 4 * sizeof(StepRecord::voice) + 6 + 4 * sizeof(StepRecord::voiceLine);  // escaped
// The parts at their longest, in the order they come: asleep; each kind of
// busy; the drains, three 32-bit numbers; the pass-out's clock, of 64-bit
// hours, and its count; the blink; a voice line escaped; the time play was
// held, a 64-bit number.
constexpr std::size_t LONGEST_PARTS = 19 + BUSY_TEST_COUNT * 40 + 43 + 17 + 64 + 24 + 11 + VOICE_ROOM + 27 + 24;
constexpr std::size_t HAPPENED_ROOM = 2 + PART_COUNT * SEPARATOR_ROOM + LONGEST_PARTS + 1;
constexpr std::size_t BUSY_NAME_ROOM = 40 - 7;  // "busy (" and ")" around the longest name

struct PlainParts {
    char* at;              // where the next part (or its separator) goes
    const char* rowStart;  // the start of the row being written
    bool first = true;

    // Room for a part of exactly `size` characters, after its separator.
    char* next(std::size_t size) {
        if (first) {
            first = false;
            return at;
        }
        at[0] = ';';
        if (static_cast<std::size_t>(at - rowStart) + 2 + size > CONSOLE_COLUMNS) {
            at[1] = '\n';
            std::memset(at + 2, ' ', HAPPENED_COLUMN);
            rowStart = at + 2;
            return at + SEPARATOR_ROOM;
        }
        at[1] = ' ';
        return at + 2;
    }
    void add(std::string_view part) { at = put(next(part.size()), part); }
};

// Whether the player was busy at all, asked of all the flags in one load
// rather than flag by flag: most steps find none.
bool anyBusy(const StepRecord& step) {
    std::uint64_t flags = 0;
    static_assert(sizeof step.busy <= sizeof flags);
    std::memcpy(&flags, step.busy, sizeof step.busy);
    return flags != 0;
}

// The player's words for a voice line the plug-in has a sound for, with the
// voice's name ("Arthur grumbles"); empty where the view has none.
std::string_view knownVoiceLine(std::string_view voice, std::string_view said) {
    const bool arthur = voice == "ARTHUR";
    if (!arthur && voice != "JOHN_PLAYER" && voice != "JOHN")
        return {};
    if (said == "MINIGAME_PLAYER_VOCAL_FX_DISAPPROVE")
        return arthur ? "Arthur grumbles" : "John grumbles";
    if (said == "GENERIC_CURSE_MED")
        return arthur ? "Arthur curses" : "John curses";
    return {};
}

// The parts most steps do without, out of the common path's way: kept
// apart, the code a usual step runs stays within fewer lines of the
// processor's instruction cache, which the plug-in and the game share.
[[gnu::noinline]] void addBusy(PlainParts& parts, const StepRecord& step) {
    for (int test = 0; test < BUSY_TEST_COUNT; ++test)
        if (step.busy[test]) {
            std::string_view name = busyTestName(static_cast<BusyTest>(test));
            name = name.substr(0, BUSY_NAME_ROOM);
            char* at = parts.next(name.size() + 7);
            at = put(at, "busy (");
            at = put(at, name);
            *at++ = ')';
            parts.at = at;
        }
}

[[gnu::noinline]] void addPassOut(PlainParts& parts, const StepRecord& step) {
    constexpr std::string_view until = "passes out until ";
    if (fits32(step.clockAfter)) {
        const auto clock = static_cast<std::uint32_t>(step.clockAfter);
        parts.at = putClock(put(parts.next(until.size() + clockSize(clock)), until), clock);
    } else {
        TextLine clock;
        clock.addClock(step.clockAfter);
        parts.at = put(put(parts.next(until.size() + clock.length), until), clock.view());
    }
    constexpr std::string_view count = "count set to ";
    parts.at = putSigned(put(parts.next(count.size() + signedSize(step.passOutCount)), count), step.passOutCount);
}

// A voice line in words the view has no short form for: the voice's name
// and the line as the game names it, both escaped.
[[gnu::noinline]] void addOtherVoiceLine(PlainParts& parts, const StepRecord& step) {
    const std::string_view voice = step.voice, said = step.voiceLine;
    std::string text = voice == "ARTHUR"                           ? "Arthur"
                       : voice == "JOHN_PLAYER" || voice == "JOHN" ? "John"
                                                                   : printable(voice);
    if (said == "MINIGAME_PLAYER_VOCAL_FX_DISAPPROVE")
        text += " grumbles";
    else if (said == "GENERIC_CURSE_MED")
        text += " curses";
    else
        text += " says " + printable(said);
    parts.add(text);
}

// How long the effect held play, in whole seconds, rounded to the nearest.
void addHeld(PlainParts& parts, const StepRecord& step) {
    const std::string_view held = step.passOut ? "the pass-out held play for " : "the blink held play for ";
    const std::int64_t seconds = (step.heldMs + 500) / 1000;
    if (fits32(seconds)) {
        const auto shown = static_cast<std::uint32_t>(seconds);
        const std::size_t digits = digitCount(shown);
        char* at = put(parts.next(held.size() + digits + 2), held);
        putDigits(at + digits, shown);
        parts.at = put(at + digits, " s");
        return;
    }
    TextLine number;
    number.addNumber(seconds);
    parts.at = put(put(put(parts.next(held.size() + number.length + 2), held), number.view()), " s");
}

// What happened, from `at` in a line whose row began at `rowStart`, into
// room of HAPPENED_ROOM; where the line ends.
char* putPlainHappened(char* at, const char* rowStart, const StepRecord& step) {
    PlainParts parts{at, rowStart};
    if (step.asleep)
        parts.add("asleep in a bedroll");
    if (anyBusy(step))
        addBusy(parts, step);
    if (step.drained) {
        constexpr std::string_view drained = "drained ";
        char* to = parts.next(drained.size() + 2 + signedSize(step.drain[0]) + signedSize(step.drain[1]) +
                              signedSize(step.drain[2]));
        to = putSigned(put(to, drained), step.drain[0]);
        *to++ = '/';
        to = putSigned(to, step.drain[1]);
        *to++ = '/';
        parts.at = putSigned(to, step.drain[2]);
    }
    if (step.passOut)
        addPassOut(parts, step);
    if (step.heavyBlink)
        parts.add("heavy blink");
    if (step.voiceLine[0] != '\0') {
        const std::string_view known = knownVoiceLine(step.voice, step.voiceLine);
        if (!known.empty())
            parts.add(known);
        else
            addOtherVoiceLine(parts, step);
    }
    if (step.passOut || step.heavyBlink)
        addHeld(parts, step);
    return parts.at;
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

// The rest of the player's line, from `at` in the line whose row began at
// `rowStart`: what happened, if anything, and the line end.
char* putPlayersHappened(char* at, const char* rowStart, const StepRecord& step) {
    if (step.asleep || step.drained || step.passOut || step.heavyBlink || step.voiceLine[0] != '\0' || anyBusy(step)) {
        at[0] = ' ';
        at[1] = ' ';
        at = putPlainHappened(at + 2, rowStart, step);
    }
    *at = '\n';
    return at + 1;
}

void addPlayersHappened(TextLine& line, const StepRecord& step, std::size_t lineStart) {
    char* const end = putPlayersHappened(line.room(HAPPENED_ROOM), line.storage.get() + lineStart, step);
    line.length = static_cast<std::size_t>(end - line.storage.get());
}

// The player's figures of a step, the columns before what happened, written
// through one pointer into room taken once for all of them. They are most of
// what play prints, a million lines for a million minutes, and a line made
// field by field through TextLine's calls takes several times the
// instructions and, in a session that also runs the plug-in and the game,
// more of the processor's instruction cache than the line is worth. Only
// figures that are not negative and fit 32 bits come this way (every step
// of a session up to play's longest); the rest go field by field, as the
// details do, to the same text.
constexpr std::size_t FIGURES_ROOM = 160;  // ten fields of at most ten digits, their spaces, and a run of fill

bool usualFigures(const StepRecord& step) {
    return step.step >= 0 && fits32(step.gameMs / 1000) && fits32(step.clockSeconds) && step.awakeBefore >= 0 &&
           step.awakeAfter >= 0 && step.cores[0] >= 0 && step.cores[1] >= 0 && step.cores[2] >= 0;
}

// The player's figures of a step whose figures are usual, from `at`; where they end.
char* putUsualFigures(char* at, const StepRecord& step) {
    at = putRight(at, static_cast<std::uint32_t>(step.step), 5);
    at[0] = ' ';
    at[1] = ' ';
    // The game time right-aligned in 9 columns: at most one space before a clock of 8.
    const auto gameClock = static_cast<std::uint32_t>(step.gameMs / 1000);
    at[2] = ' ';
    at += gameClock < 100 * 3600 ? 3 : 2;
    at = putClock(at, gameClock);
    at[0] = ' ';
    at[1] = ' ';
    at = putClock(at + 2, static_cast<std::uint32_t>(step.clockSeconds));
    at[0] = ' ';
    at[1] = ' ';
    at = putRight(at + 2, static_cast<std::uint32_t>(step.awakeBefore), 5);
    at = putLeft(put(at, " -> "), static_cast<std::uint32_t>(step.awakeAfter), 5);
    // Each core's figure right under its heading.
    *at = ' ';
    at = putRight(at + 1, static_cast<std::uint32_t>(step.cores[0]), 6);
    *at = ' ';
    at = putRight(at + 1, static_cast<std::uint32_t>(step.cores[1]), 7);
    *at = ' ';
    return putRight(at + 1, static_cast<std::uint32_t>(step.cores[2]), 8);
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
    // The cores fall and never rise here, where in the game the player's
    // meals and sleep fill them again: a column of 0s is no finding.
    line.add(
        "\nhealth, stamina and Dead Eye are the player's cores as the drains leave them: the game refills "
        "them when he eats, drinks, sleeps or takes a tonic; here nothing does.\n");
    addWrapped(out, text.view(), 2);
    out.add(" step  game time  clock     awake          health stamina Dead Eye  what happened\n");
}

namespace {

// A step field by field: the details' form, and the player's where a
// figure is not a usual one.
[[gnu::noinline]] void addStepFieldByField(TextLine& line, const StepRecord& step, bool details,
                                           std::size_t lineStart) {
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
        addPlayersHappened(line, step, lineStart);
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

}  // namespace

void addStep(TextLine& line, const StepRecord& step, bool details) {
    if (details || !usualFigures(step)) {
        addStepFieldByField(line, step, details, line.length);
        return;
    }
    // The whole line through one pointer, its room taken once.
    char* const start = line.room(FIGURES_ROOM + HAPPENED_ROOM);
    char* const end = putPlayersHappened(putUsualFigures(start, step), start, step);
    line.length += static_cast<std::size_t>(end - start);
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
    line.add(details ? "; cores at the end: " : "; the cores (health/stamina/Dead Eye) at the end: ");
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
