// The play command's printed form: a session's records as lines, printed
// while the session plays.
#include "support/sim_fixture.h"
#include "views/session_text.h"

namespace {

using SessionText = SimTest;

TEST_F(SessionText, EachKindOfStepHasItsLine) {
    writeFile("Torporline.dat", "95");
    sim::SessionOptions options;
    options.minuteSteps = 4;
    options.seed = 1;
    options.sleeps = {{4, 4}};
    options.busy = {{sim::BATHING, {1, 1}}};
    sim::TextLine printed;
    sim::SessionListener listener;
    listener.started = [&printed](const sim::SessionStart& start) { sim::addSessionStart(printed, start); };
    listener.step = [&printed](const sim::StepRecord& step) { sim::addStep(printed, step); };
    sim::addSummary(printed, sim::playSession(options, listener));
    EXPECT_EQ(printed.text(), std::string(R"(settings: .\Torporline.ini (not found: the built-in defaults); state file: Torporline.dat; minutes awake at the start: 95
 step  game time  clock     awake         health stamina deadeye  what happened
    1   00:01:00  08:30:01     95 -> 96         97       96       94  busy (bathing); drain 3/4/6
    2   00:02:09  09:04:38     96 -> 97         94       92       88  drain 3/4/6; heavy blink (fade-in 656 ms), says MINIGAME_PLAYER_VOCAL_FX_DISAPPROVE (ARTHUR); fiber held 9.2 s
    3   00:03:26  10:43:12     97 -> 39         91       88       82  drain 3/4/6; PASS-OUT: collapses, sleeps on the ground, clock 09:37:25 -> 10:37:25, count set to 38, says GENERIC_CURSE_MED (ARTHUR); fiber held 17.1 s
    4   00:04:26  11:13:13      0 -> 0          91       88       82  asleep in a bedroll

4 minute steps in 00:04:26 of game time: 3 drains, 1 heavy blinks, 1 pass-outs, 2 voice lines; minutes awake at the end: 0; cores at the end: 91/88/82
)"));
}

}  // namespace
