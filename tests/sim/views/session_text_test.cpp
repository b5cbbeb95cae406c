// The play command's printed form: a session's records as lines, printed
// while the session plays; the lines about the state file for each way a
// session can leave it.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <cstring>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "support/sim_fixture.h"
#include "views/session_text.h"

namespace {

using SessionText = SimTest;

// Plays a four-step session from a state file of 95 and compares everything printed, byte for
// byte. The figures bear each other out: game time grows by 60 s a step plus the time the fiber is
// held, so step 2 ends at 60 + 60 + 9.2 s = 00:02:09 and step 3 at 129.2 + 60 + 17.1 s = 00:03:26.
TEST_F(SessionText, EachKindOfStepHasItsLine) {
    writeFile("Torporline.dat", "95");
    sim::SessionOptions options;
    options.minuteSteps = 4;
    // The text below pins figures such as the 656 ms fade-in, so the seed is fixed along with the
    // other options; changing any of them means working out the expected text again.
    options.seed = 1;
    // Ranges are first and last step, both included: asleep in step 4 only, and below, bathing in
    // step 1 only.
    options.sleeps = {{4, 4}};
    options.busy = {{sim::BATHING, {1, 1}}};
    sim::TextLine printed;
    sim::SessionListener listener;
    // The listeners hold printed by reference and run inside playSession, so it has to be declared
    // before them and outlive the call.
    listener.started = [&printed](const sim::SessionStart& start) { sim::addSessionStart(printed, start); };
    listener.step = [&printed](const sim::StepRecord& step) { sim::addStep(printed, step); };
    // playSession is an argument here, so the whole session has run, and its start and step lines
    // are in printed, before addSummary appends anything.
    sim::addSummary(printed, sim::playSession(options, listener));
    // In step 3 the pass-out moves the clock on an hour, which is why the row shows 10:43:12 and
    // not 09:43:12. In step 4 the count is 0 before and after, yet the file holds 1: the save took
    // the count one minute on, and the sleep check then put it back to 0.
    EXPECT_EQ(printed.text(),
              std::string(R"(state file: Torporline.dat (minutes awake at the start: 95), saved to as in the game
settings: .\Torporline.ini, not found: the built-in defaults
 step  game time  clock     awake         health stamina deadeye  what happened
    1   00:01:00  08:30:01     95 -> 96         97       96       94  busy (bathing); drain 3/4/6
    2   00:02:09  09:04:38     96 -> 97         94       92       88  drain 3/4/6; heavy blink (fade-in 656 ms), says MINIGAME_PLAYER_VOCAL_FX_DISAPPROVE (ARTHUR); fiber held 9.2 s
    3   00:03:26  10:43:12     97 -> 39         91       88       82  drain 3/4/6; PASS-OUT: collapses, sleeps on the ground, clock 09:37:25 -> 10:37:25, count set to 38, says GENERIC_CURSE_MED (ARTHUR); fiber held 17.1 s
    4   00:04:26  11:13:13      0 -> 0          91       88       82  asleep in a bedroll

4 minute steps in 00:04:26 of game time: 3 drains, 1 heavy blink, 1 pass-out, 2 voice lines; minutes awake at the end: 0; cores at the end: 91/88/82
Torporline.dat holds 1.
The plug-in saves before its sleep check: the sleep's 0 reaches the file with the next minute step.
)"));
}

// The player's form of the same session: the figures under their headings,
// what happened in the game's terms, and no line past 99 columns; a file
// name is shown escaped, as the check shows it.
TEST_F(SessionText, ThePlayersFormFitsTheConsoleInPlainWords) {
    // The same starting count, seed and ranges as the test above, so the two expected texts can be
    // compared row by row.
    writeFile("Torporline.dat", "95");
    sim::SessionOptions options;
    options.minuteSteps = 4;
    options.seed = 1;
    options.sleeps = {{4, 4}};
    options.busy = {{sim::BATHING, {1, 1}}};
    // Holds two control characters, escape (\x1b) and bell (\a). Printed raw they could act on the
    // console, so the settings line must show them as \x1B and \x07.
    options.iniFile = "odd\x1b]0;title\a.ini";
    sim::TextLine printed;
    sim::SessionListener listener;
    // The last argument, false, picks the player's form, here and in addStep and addSummary; all
    // three need it, or the two forms would mix in one text. The --continue hint leaves no trace
    // in the output because this session already saves.
    listener.started = [&printed](const sim::SessionStart& start) {
        sim::addSessionStart(printed, start, "--continue", false);
    };
    listener.step = [&printed](const sim::StepRecord& step) { sim::addStep(printed, step, false); };
    sim::addSummary(printed, sim::playSession(options, listener), false);
    // In a raw string \x1B and \x07 are four plain characters each, which is how the escaped name
    // reads. Held times are whole seconds in this form: 9.2 s becomes 9 and 17.1 s becomes 17.
    EXPECT_EQ(printed.text(),
              std::string(R"(state file: Torporline.dat (minutes awake at the start: 95), saved to as in the game
settings: odd\x1B]0;title\x07.ini, not found: the built-in defaults
health, stamina and Dead Eye are the player's cores as the drains leave them: the game refills them
  when he eats, drinks, sleeps or takes a tonic; here nothing does.
 step  game time  clock     awake          health stamina Dead Eye  what happened
    1   00:01:00  08:30:01     95 -> 96        97      96       94  busy (bathing); drained 3/4/6
    2   00:02:09  09:04:38     96 -> 97        94      92       88  drained 3/4/6; heavy blink;
                                                                    Arthur grumbles;
                                                                    the blink held play for 9 s
    3   00:03:26  10:43:12     97 -> 39        91      88       82  drained 3/4/6;
                                                                    passes out until 10:37:25;
                                                                    count set to 38; Arthur curses;
                                                                    the pass-out held play for 17 s
    4   00:04:26  11:13:13      0 -> 0         91      88       82  asleep in a bedroll

4 minute steps in 00:04:26 of game time: 3 drains, 1 heavy blink, 1 pass-out, 2 voice lines;
  minutes awake at the end: 0; the cores (health/stamina/Dead Eye) at the end: 91/88/82
Torporline.dat holds 1.
The plug-in saves before its sleep check: the sleep's 0 reaches the file with the next minute step.
)"));
}

// What happened in the player's form, a record at a time: a part that would
// end past column 99 goes under the column (one that ends on it stays), the
// first part stays however long, voices and lines the view has no words for
// are named escaped, and a line of many rows grows the text it is written in.
TEST(SessionStepText, WhatHappenedWrapsUnderItsColumnInPlayersWords) {
    // A case starts from a plain step and lets edit change it. The lambdas capture nothing, so
    // they convert to the plain function pointer. In happened, # stands for the indent of a
    // continued row.
    struct Case {
        const char* name;
        void (*edit)(sim::StepRecord&);
        const char* happened;  // the line from the column of what happened on
    };
    // 68 is the width of the figures and the gaps between them, so a continued row starts right
    // under the first part. It must change together with the columns of addStep.
    const std::string under(68, ' ');
    const Case cases[] = {
        {"ends on the last column",
         [](sim::StepRecord& s) {
             // The semicolon that ends a row is not counted in the width: "drained 100/200/30;
             // heavy blink" is 31 characters, and 68 + 31 = 99, so the blink stays on the row.
             s.drained = true;
             s.drain[0] = 100, s.drain[1] = 200, s.drain[2] = 30;
             s.heavyBlink = true;
             // Just under the rounding edge: 1499 ms reads as 1 s, and the next case's 1500 ms as
             // 2 s.
             s.heldMs = 1499;
         },
         "drained 100/200/30; heavy blink;\n#the blink held play for 1 s"},
        {"one past it",
         [](sim::StepRecord& s) {
             s.drained = true;
             // One digit more than the case above makes 32 characters, which would end on column
             // 100, so the blink moves to the next row.
             s.drain[0] = 100, s.drain[1] = 200, s.drain[2] = 300;
             s.heavyBlink = true;
             s.heldMs = 1500;
         },
         "drained 100/200/300;\n#heavy blink;\n#the blink held play for 2 s"},
        {"one past it on a row of its own",
         [](sim::StepRecord& s) {
             // The sleep takes the first row, so the drain and the blink meet on a continued row,
             // where the same limit holds. heldMs stays 0 and the held time is still printed,
             // since the blink alone calls for it.
             s.asleep = true;
             s.drained = true;
             s.drain[0] = 100, s.drain[1] = 200, s.drain[2] = 300;
             s.heavyBlink = true;
         },
         "asleep in a bedroll;\n#drained 100/200/300;\n#heavy blink;\n#the blink held play for 0 s"},
        {"a long first part",
         [](sim::StepRecord& s) {
             s.drained = true;
             // 43 characters, 12 more than the column has room for. As the first part it has no
             // row to move to that would be shorter, so it is not broken or put on a line of its
             // own.
             s.drain[0] = s.drain[1] = s.drain[2] = INT32_MIN;
         },
         "drained -2147483648/-2147483648/-2147483648"},
        {"every busy test, a pass-out, an unknown voice line",
         [](sim::StepRecord& s) {
             // Sets all the busy tests at once, which fixes the order they are listed in. Only
             // bathing and combat are short enough to share a row: 14 + 2 + 13 = 29 characters.
             std::fill(std::begin(s.busy), std::end(s.busy), true);
             s.passOut = true;
             s.clockAfter = 86399;
             s.passOutCount = -1;
             s.heldMs = 17100;
             // A line the view has no words for is given as "says" and its name, with the newline
             // escaped so that it cannot break the row. JOHN_PLAYER and the plain JOHN of the next
             // case both read as John.
             sim::copyText(s.voiceLine, sizeof s.voiceLine, "HELLO\n");
             sim::copyText(s.voice, sizeof s.voice, "JOHN_PLAYER");
         },
         "busy (game-busy-1);\n#busy (game-busy-2);\n#busy (mission-fail);\n#busy (character-busy-1);\n"
         "#busy (character-busy-2);\n#busy (bathing); busy (combat);\n#busy (melee);\n"
         "#passes out until 23:59:59;\n#count set to -1;\n#John says HELLO\\x0A;\n"
         "#the pass-out held play for 17 s"},
        {"figures past 32 bits and below 0, John's known line",
         [](sim::StepRecord& s) {
             s.passOut = true;
             // 4294967296 s is 1193046 hours, 28 minutes and 16 seconds: hours are not wrapped at
             // 24, and the value must not be cut to 32 bits.
             s.clockAfter = std::int64_t{UINT32_MAX} + 1;
             s.passOutCount = INT32_MIN;
             // Agrees with adding 500 and dividing by 1000 towards zero: -2000 / 1000 = -2.
             s.heldMs = -2500;
             sim::copyText(s.voiceLine, sizeof s.voiceLine, "MINIGAME_PLAYER_VOCAL_FX_DISAPPROVE");
             sim::copyText(s.voice, sizeof s.voice, "JOHN");
         },
         "passes out until 1193046:28:16;\n#count set to -2147483648;\n#John grumbles;\n"
         "#the pass-out held play for -2 s"},
        {"a voice it has no name for",
         [](sim::StepRecord& s) {
             // Neither a blink nor a pass-out is set, so the voice is the only part and no held
             // time follows. The speaker's name is escaped just as an unknown line is.
             sim::copyText(s.voiceLine, sizeof s.voiceLine, "GENERIC_CURSE_MED");
             sim::copyText(s.voice, sizeof s.voice, "\x1b[2J");
         },
         "\\x1B[2J curses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Value-initialised, so whatever a case does not set is zero or false and adds no part.
        sim::StepRecord step{};
        step.step = 1;
        step.gameMs = 60000;
        step.clockSeconds = 30601;
        step.cores[0] = step.cores[1] = step.cores[2] = 100;
        c.edit(step);
        // The figures are the same for all cases, since edit changes only what happened; the
        // string ends at column 68, where the first part starts.
        std::string expected = "    1   00:01:00  08:30:01      0 -> 0        100     100      100  ";
        // Expands each # into the indent and copies the rest, so a # could not be used as ordinary
        // text in a case.
        for (const char* at = c.happened; *at != '\0'; ++at)
            expected += *at == '#' ? under : std::string(1, *at);
        sim::TextLine line;
        sim::addStep(line, step, false);
        EXPECT_EQ(line.text(), expected + "\n");
    }
}

// Every part of what happened at its longest, in a line that starts empty
// (so that its room is all the line asks for, which the sanitizers' build
// would catch it writing past): each part as the player reads it, in order,
// and a row past the last column only where one part alone is longer.
TEST(SessionStepText, EveryPartAtItsLongestFitsTheRoomOfItsLine) {
    // Starts from zeros, which also leaves the last byte of both text arrays as their terminator
    // when the memsets below fill all the others.
    sim::StepRecord step{};
    step.step = 1;
    step.gameMs = 60000;
    step.clockSeconds = 30601;
    step.asleep = true;
    std::fill(std::begin(step.busy), std::end(step.busy), true);
    step.drained = true;
    step.drain[0] = step.drain[1] = step.drain[2] = INT32_MIN;
    step.passOut = true;
    step.clockAfter = INT64_MAX;
    step.passOutCount = INT32_MIN;
    step.heavyBlink = true;
    // The largest values leave room for the rounding: adding 500 gives INT64_MAX - 500, which
    // still fits, while INT64_MAX itself would overflow.
    step.heldMs = INT64_MAX - 1000;
    // Neither byte is printable, so each grows to four characters, \x01 or \xFF, the longest a
    // byte of text gets in this line.
    std::memset(step.voice, 0x01, sizeof step.voice - 1);
    std::memset(step.voiceLine, 0xFF, sizeof step.voiceLine - 1);
    // The parts in the order addStep must write them; the order of the push_backs below is part of
    // what is tested.
    std::vector<std::string> parts{"asleep in a bedroll"};
    for (int test = 0; test < sim::BUSY_TEST_COUNT; ++test)
        parts.push_back(std::string("busy (") + sim::busyTestName(static_cast<sim::BusyTest>(test)) + ")");
    parts.push_back("drained -2147483648/-2147483648/-2147483648");
    char clock[80];
    // Worked out here by printf and not by the view, so the clock is checked against a second
    // source. INT64_MAX seconds gives 16 digits of hours, well within the 80 characters.
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", static_cast<long long>(INT64_MAX / 3600),
                  static_cast<long long>(INT64_MAX / 60 % 60), static_cast<long long>(INT64_MAX % 60));
    parts.push_back(std::string("passes out until ") + clock);
    parts.push_back("count set to -2147483648");
    parts.push_back("heavy blink");
    std::string voice;
    // Stops one short of the array's size, to match the bytes the memset filled before the
    // terminator.
    for (std::size_t i = 0; i + 1 < sizeof step.voice; ++i)
        voice += "\\x01";
    voice += " says ";
    for (std::size_t i = 0; i + 1 < sizeof step.voiceLine; ++i)
        voice += "\\xFF";
    parts.push_back(voice);
    // With both a pass-out and a heavy blink set, the held time is put down to the pass-out. The
    // sum is heldMs + 500, written so that it cannot overflow.
    parts.push_back("the pass-out held play for " + std::to_string((INT64_MAX - 500) / 1000) + " s");
    {
        sim::TextLine line;
        sim::addStep(line, step, false);
        std::string text = line.text();
        // Stops the test here on an empty text, as back() on an empty string is undefined.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        // Rows within the console, but for a part longer than a row by itself.
        std::istringstream rows(text);
        for (std::string row; std::getline(rows, row);) {
            if (row.size() > 99) {
                // A row may be too long only if it is a continued one, starting with the full
                // indent, and holds a single part. The semicolon ending a row has no space after
                // it, so it does not count as a separator.
                EXPECT_TRUE(row.rfind(std::string(68, ' '), 0) == 0 && row.find("; ") == std::string::npos) << row;
            }
        }
        // The rows joined again give every part, in order.
        const std::string under = ";\n" + std::string(68, ' ');
        // Ends because each pass takes out one line break and puts none back.
        for (std::size_t at; (at = text.find(under)) != std::string::npos;)
            text.replace(at, under.size(), "; ");
        std::string wanted = "    1   00:01:00  08:30:01      0 -> 0          0       0        0  ";
        for (std::size_t i = 0; i < parts.size(); ++i)
            wanted += (i == 0 ? "" : "; ") + parts[i];
        EXPECT_EQ(text, wanted + "\n");
    }
}

// The player's figures of a step, column by column as printf would write
// them, at each edge of a column's width and of the numbers the line writes
// the short way (not negative, within 32 bits), and past them.
TEST(SessionStepText, ThePlayersFiguresAreWhatPrintfWrites) {
    // Division and remainder go towards zero, so the sign shows in each field that is not zero:
    // -3600 gives -1:00:00 and -1 gives 00:00:-1.
    auto clock = [](std::int64_t seconds) {
        char text[80];
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
        return std::string(text);
    };
    // The widths are minimums: a longer figure pushes the rest of the row to the right and is
    // never cut. With nothing to tell, the row ends right after the last core, with no trailing
    // spaces.
    auto printed = [&clock](const sim::StepRecord& s) {
        char text[256];
        std::snprintf(text, sizeof text, "%5d  %9s  %s  %5d -> %-5d %6d %7d %8d\n", s.step,
                      clock(s.gameMs / 1000).c_str(), clock(s.clockSeconds).c_str(), s.awakeBefore, s.awakeAfter,
                      s.cores[0], s.cores[1], s.cores[2]);
        return std::string(text);
    };
    const std::int64_t over32 = std::int64_t{UINT32_MAX} + 1;
    struct Column {
        const char* name;
        void (*set)(sim::StepRecord&, std::int64_t);
        std::vector<std::int64_t> values;
    };
    // Pairs on either side of a column's width: 99999 and 100000 for the five of step and the
    // counts, then 999999, 9999999 and 99999999 with their successors for health, stamina and Dead
    // Eye. The minus sign takes a place too, so -10000 is already one too wide for five.
    const std::vector<std::int64_t> whole32 = {0,         9,         10,     99,      100,     9999,     10000,
                                               99999,     100000,    999999, 1000000, 9999999, 10000000, 99999999,
                                               100000000, INT32_MAX, -1,     -9,      -10000,  INT32_MIN};
    // The setters take 64 bits to serve the time columns as well; the int columns only get values
    // from whole32, so their casts lose nothing. In game time, 360000000 ms is 100:00:00, which
    // just fills its nine places, and 999 ms still reads as 00:00:00.
    const Column columns[] = {
        {"step", [](sim::StepRecord& s, std::int64_t v) { s.step = static_cast<int>(v); }, whole32},
        {"game time",
         [](sim::StepRecord& s, std::int64_t v) { s.gameMs = v; },
         {0, 999, 1000, 59999, 60000, 3599999, 3600000, 359999000, 360000000, 3599999999000,
          std::int64_t{UINT32_MAX} * 1000, std::int64_t{UINT32_MAX} * 1000 + 999, over32 * 1000, -1, -1000, -360000000,
          INT64_MIN, INT64_MAX}},
        {"clock",
         [](sim::StepRecord& s, std::int64_t v) { s.clockSeconds = v; },
         {0, 59, 60, 3599, 3600, 86399, 359999, 360000, 3599999, 3600000, UINT32_MAX, over32, -1, -3600, INT64_MIN / 2,
          INT64_MAX / 2}},
        {"awake before", [](sim::StepRecord& s, std::int64_t v) { s.awakeBefore = static_cast<std::int32_t>(v); },
         whole32},
        {"awake after", [](sim::StepRecord& s, std::int64_t v) { s.awakeAfter = static_cast<std::int32_t>(v); },
         whole32},
        {"health", [](sim::StepRecord& s, std::int64_t v) { s.cores[0] = static_cast<std::int32_t>(v); }, whole32},
        {"stamina", [](sim::StepRecord& s, std::int64_t v) { s.cores[1] = static_cast<std::int32_t>(v); }, whole32},
        {"Dead Eye", [](sim::StepRecord& s, std::int64_t v) { s.cores[2] = static_cast<std::int32_t>(v); }, whole32},
    };
    for (const Column& column : columns)
        for (const std::int64_t value : column.values) {
            SCOPED_TRACE(::testing::Message() << column.name << " " << value);
            // One column is changed at a time, the others keeping ordinary figures, so a failure
            // points at the column and value named in the trace.
            sim::StepRecord step{};
            step.step = 7;
            step.gameMs = 425000;
            step.clockSeconds = 30601;
            step.awakeBefore = 6;
            step.awakeAfter = 7;
            step.cores[0] = step.cores[1] = step.cores[2] = 100;
            column.set(step, value);
            // After another line, as play writes it, and in a line that must grow.
            sim::TextLine line;
            line.add("before\n");
            sim::addStep(line, step, false);
            EXPECT_EQ(line.text(), "before\n" + printed(step));
        }
}

// The first line says which state file is read and whether it changes.
TEST(SessionStartText, TheFirstLineSaysWhatIsReadAndWhetherItIsWritten) {
    // From its third value on, start gives the state file's name, whether it was read, whether the
    // session saves to it, and the count it starts with. A null howToSave means there is no hint
    // to give.
    struct Case {
        const char* name;
        sim::SessionStart start;
        const char* howToSave;
        const char* firstLine;
    };
    // The hint appears only where a state file is in use and the session does not save to it: the
    // "read, saved" and "persistence off" cases pass --continue too, and their lines must not
    // mention it.
    const Case cases[] = {
        {"read, left",
         {"Torporline.ini", true, "Torporline.dat", true, false, 5},
         "--continue",
         "state file: Torporline.dat (minutes awake at the start: 5), left as it is; --continue saves to it"},
        {"missing, left",
         {"Torporline.ini", true, "Torporline.dat", false, false, 0},
         "--continue",
         "state file: Torporline.dat, not found (minutes awake at the start: 0); --continue makes it"},
        {"read, saved",
         {"Torporline.ini", true, "mine.dat", true, true, 30},
         "--continue",
         "state file: mine.dat (minutes awake at the start: 30), saved to as in the game"},
        {"missing, made",
         {"Torporline.ini", true, "mine.dat", false, true, 0},
         nullptr,
         "state file: mine.dat, not found (minutes awake at the start: 0), made and saved to as in the game"},
        {"persistence off",
         {"Torporline.ini", true, "", false, false, 0},
         "--continue",
         "state file: none, persistence is off in the settings (minutes awake at the start: 0)"},
        {"no hint",
         {"Torporline.ini", true, "Torporline.dat", true, false, 5},
         nullptr,
         "state file: Torporline.dat (minutes awake at the start: 5), left as it is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::TextLine line;
        sim::addSessionStart(line, c.start, c.howToSave);
        const std::string text = line.text();
        // Compares up to the first line break only, so what addSessionStart writes after that line
        // is left to the session tests above.
        EXPECT_EQ(text.substr(0, text.find('\n')), c.firstLine);
    }
}

// The summary's last lines: what the state file holds, and why it may not
// be the count the session ended with.
TEST(SessionSummaryText, TheStateFileLinesTellWhatBecameOfTheCount) {
    // saved is the count the last save wrote or would have written, endCount the one the session
    // ended with; they differ when a sleep resets the count after the save.
    struct Case {
        const char* name;
        sim::FinalSave outcome;
        std::int32_t saved;
        std::int32_t endCount;
        const char* lines;
    };
    // Only the second case has two different counts, 41 and 0, and only it gets the line that
    // explains why. The "left" case names the count that would have been saved, while the
    // read-only and failed ones give no number.
    const Case cases[] = {
        {"written", sim::FinalSave::Written, 63, 63, "Torporline.dat holds 63.\n"},
        {"written, asleep at the end", sim::FinalSave::Written, 41, 0,
         "Torporline.dat holds 41.\n"
         "The plug-in saves before its sleep check: the sleep's 0 reaches the file with the next minute step.\n"},
        {"left", sim::FinalSave::NotAsked, 63, 63,
         "Torporline.dat is left as it was; the plug-in would have saved 63 to it.\n"},
        {"read-only", sim::FinalSave::ReadOnly, 63, 63,
         "Torporline.dat is read-only: the plug-in leaves it as it is.\n"},
        {"failed", sim::FinalSave::Failed, 63, 63, "Torporline.dat could not be saved to: it is as it was.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::SessionResult result;
        result.start = {"Torporline.ini", true, "Torporline.dat", true, true, 5};
        // Ones here, with the other totals left at their defaults, check the singular against the
        // plural: "1 minute step" and "1 drain", but "0 heavy blinks".
        result.summary.minuteSteps = 1;
        result.summary.drains = 1;
        result.finalSave = {c.outcome, c.saved};
        result.endCount = c.endCount;
        sim::TextLine line;
        sim::addSummary(line, result);
        const std::string text = line.text();
        // The summary opens with an empty line, so the search starts at 1 to pass that line break
        // and find the end of the totals. This relies on the form that keeps the totals on one
        // line; the player's form spreads them over two.
        const std::size_t summaryEnd = text.find('\n', 1);
        // Without this stop, npos + 1 would wrap to 0 and the last check would compare the whole
        // text.
        ASSERT_NE(summaryEnd, std::string::npos);
        EXPECT_NE(text.find("1 minute step in 00:00:00 of game time: 1 drain, 0 heavy blinks"), std::string::npos)
            << text;
        // Takes all that follows the totals, so a line too many fails as surely as a missing one.
        EXPECT_EQ(text.substr(summaryEnd + 1), c.lines);
    }
}

}  // namespace
