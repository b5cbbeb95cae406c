// The minute clock: when a minute step runs, what it counts, and where the
// timer restart and the sleep check fall in a call.
#include <algorithm>
#include <limits>

#include "host/session.h"
#include "support/sim_fixture.h"
#include "tiredness/tick.h"

namespace {

using MinuteClock = SimTest;

TEST_F(MinuteClock, ATimerReadingOfAMinuteOrMoreRunsExactlyOneStep) {
    struct Case {
        std::int32_t timer;
        std::int32_t minutesAfter;
        std::int32_t timerAfter;
    };
    const Case cases[] = {{0, 0, 0}, {59999, 0, 59999}, {60000, 1, 0}, {200000, 1, 0}, {-5, 0, -5}};
    Settings.ENABLE_PERSISTENCE = false;  // each case starts from 0
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timer);
        world = sim::World{};
        WakeState = {};
        world.setTimerA(c.timer);
        onTick();
        EXPECT_EQ(WakeState.minutesAwake, c.minutesAfter);
        EXPECT_EQ(world.timerA(), c.timerAfter);
        EXPECT_EQ(callsOf("setTimerA").size(), c.minutesAfter == 1 ? 1u : 0u);
    }
}

TEST_F(MinuteClock, TheTimerRestartsLastInTheStepAndTheSleepCheckEndsEveryCall) {
    for (std::int32_t timer : {60000, 1000}) {
        SCOPED_TRACE(timer);
        world = sim::World{};
        world.setTimerA(timer);
        onTick();
        std::vector<std::string> names = callNames();
        ASSERT_GE(names.size(), 30u);
        EXPECT_EQ(names.front(), "timerA");
        // The last thirty calls are the idle sleep check: hash, handle, question, ten times.
        for (std::size_t i = names.size() - 30; i < names.size(); i += 3) {
            EXPECT_EQ(names[i], "hashOfName");
            EXPECT_EQ(names[i + 1], "playerPed");
            EXPECT_EQ(names[i + 2], "isPedUsingScenario");
        }
        names.resize(names.size() - 30);
        if (timer >= 60000) {
            EXPECT_EQ(names.back(), "setTimerA");
            EXPECT_EQ(firstCallOf("setTimerA").args, std::vector<std::uint64_t>{0});
        }
        EXPECT_EQ(std::count(names.begin(), names.end(), "setTimerA"), timer >= 60000 ? 1 : 0);
    }
}

TEST_F(MinuteClock, TheCountStopsAtTheTopOfItsRange) {
    Settings.ENABLE_PASS_OUT = Settings.ENABLE_HEAVY_BLINK = false;
    WakeState.minutesAwake = std::numeric_limits<std::int32_t>::max() - 1;
    for (int step = 0; step < 3; ++step) {
        world.setTimerA(60000);
        onTick();
    }
    EXPECT_EQ(WakeState.minutesAwake, std::numeric_limits<std::int32_t>::max());
}

TEST_F(MinuteClock, MinutesAwakeRiseOncePerMinuteOfTimerAOverASession) {
    sim::loadModule();
    sim::host.stopAtMs = 10 * 60000 + 500;
    sim::runScript();
    // Each minute ends on the first 33 ms frame at or past 60000 ms, at 60027
    // ms, and the next counts from there: ten steps by 600270 ms.
    EXPECT_EQ(world.timerAResets, 10u);
    EXPECT_EQ(WakeState.minutesAwake, 10);
}

// The saved count is loaded on the very first frame, before any sleep check:
// a player who starts the game asleep wakes to a count of 0, not to the saved
// one, and the first minute step neither drains nor blinks.
TEST_F(MinuteClock, TheSavedCountIsLoadedBeforeTheFirstSleepCheck) {
    writeFile("Torporline.dat", "80");
    sim::SessionOptions options;
    options.minuteSteps = 2;
    options.sleeps = {{1, 1}};
    const KeptSession played = playAndKeep(options);
    EXPECT_EQ(played.result.start.loadedCount, 0);  // asleep from the first frame on
    ASSERT_EQ(played.steps.size(), 2u);
    EXPECT_EQ(played.steps[0].awakeBefore, 0);
    EXPECT_FALSE(played.steps[0].drained);
    EXPECT_FALSE(played.steps[0].heavyBlink);
    EXPECT_EQ(played.steps[1].awakeAfter, 1);
    EXPECT_EQ(readFile("Torporline.dat"), "1");
}

}  // namespace
