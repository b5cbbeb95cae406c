// The core drain: when it drains, by how much, and what it writes.
#include <limits>

#include "support/sim_fixture.h"
#include "tiredness/stages.h"

namespace {

// These bounds feed the overflow cases below: MAX - 1 leaves the step counter a single increment
// of room, and MIN minus MAX lies far outside 32 bits.
constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();

using CoreDrain = SimTest;

// One call per case is enough to drain, because a counter going from 0 to 1 already meets the
// default interval. The cases sit on both sides of each threshold: nothing at 35, the tired
// amounts 1, 2 and 3 from 36, the very-tired amounts 3, 4 and 6 from 48.
TEST_F(CoreDrain, TheDefaultsDrainByLevel) {
    struct Case {
        std::int32_t minutesAwake;
        std::vector<std::int32_t> coresAfter;
    };
    const Case cases[] = {
        {35, {100, 100, 100}}, {36, {99, 98, 97}}, {47, {99, 98, 97}}, {48, {97, 96, 94}}, {500, {97, 96, 94}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutesAwake);
        // A fresh world puts the cores back to 100; without it the drains of earlier cases would
        // add up.
        world = sim::World{};
        WakeState = {c.minutesAwake, 0, false};
        decideCoreDrain();
        EXPECT_EQ(std::vector<std::int32_t>(world.cores, world.cores + 3), c.coresAfter);
        // Only a drain clears the counter. At 35 minutes the step is still counted, so it stays at
        // 1.
        EXPECT_EQ(WakeState.minutesSinceDrain, c.minutesAwake >= 36 ? 0 : 1);
    }
}

// With the thresholds set the other way round the tired amounts never apply:
// from the very-tired threshold on it is the very-tired amounts, below it none.
TEST_F(CoreDrain, TheVeryTiredLevelIsTestedFirst) {
    struct Case {
        std::int32_t minutesAwake;
        std::vector<std::int32_t> coresAfter;
    };
    const Case cases[] = {
        {39, {100, 100, 100}}, {40, {97, 96, 94}}, {59, {97, 96, 94}}, {60, {97, 96, 94}}, {90, {97, 96, 94}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutesAwake);
        // Tired starts at 60 and very tired at 40. At 60 both thresholds are met, and the cores
        // must still read 97, 96, 94 rather than 99, 98, 97.
        Settings.MINUTES_UNTIL_TIRED = 60;
        Settings.MINUTES_UNTIL_VERY_TIRED = 40;
        world = sim::World{};
        WakeState = {c.minutesAwake, 0, false};
        decideCoreDrain();
        EXPECT_EQ(std::vector<std::int32_t>(world.cores, world.cores + 3), c.coresAfter);
    }
}

// A drain falls on the step whose count reaches the interval, then counting restarts: an interval
// of 3 drains on steps 3, 6 and 9 and leaves step 10 with a count of 1. Zero and negative
// intervals are met by the first count, so they act like 1.
TEST_F(CoreDrain, TheIntervalCountsEveryStep) {
    struct Case {
        std::int32_t interval;
        std::vector<int> drainingSteps;  // of steps 1 to 10
    };
    const Case cases[] = {{5, {5, 10}},
                          {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                          {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                          {-3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                          {3, {3, 6, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        Settings.CORE_DRAIN_TIMER = c.interval;
        // Set once per case, outside the step loop, so that the counter carries over from step to
        // step.
        WakeState = {40, 0, false};
        std::vector<int> draining;
        for (int step = 1; step <= 10; ++step) {
            // Renewed at each step so that the trace holds this step's calls alone; a setCoreValue
            // in it then means this very step drained.
            world = sim::World{};
            decideCoreDrain();
            if (!callsOf("setCoreValue").empty())
                draining.push_back(step);
        }
        EXPECT_EQ(draining, c.drainingSteps);
    }
}

// Four rested steps already cover the interval of 3, so the first step at the tired level drains
// at once. If counting began only at that level, this step would be the first of three and the
// core would stay at 100.
TEST_F(CoreDrain, AStretchBelowTheTiredLevelStillCountsTowardTheInterval) {
    Settings.CORE_DRAIN_TIMER = 3;
    WakeState = {10, 0, false};
    for (int step = 0; step < 4; ++step)
        decideCoreDrain();
    EXPECT_EQ(world.cores[0], 100);
    WakeState.minutesAwake = 36;
    decideCoreDrain();
    EXPECT_EQ(world.cores[0], 99);
    EXPECT_EQ(WakeState.minutesSinceDrain, 0);
}

// A counter that ran past the top of its range would turn negative and never
// reach the interval again: no drain for the rest of the session.
TEST_F(CoreDrain, ALongRestedStretchNeverOverflowsTheStepCounter) {
    Settings.CORE_DRAIN_TIMER = MAX;
    // The first rested step brings the counter to MAX and the next two must leave it there. The
    // interval is MAX as well, so the tired step drains only if the counter held.
    WakeState = {10, MAX - 1, false};
    for (int step = 0; step < 3; ++step)
        decideCoreDrain();
    EXPECT_EQ(world.cores[0], 100);
    WakeState.minutesAwake = 40;
    decideCoreDrain();
    EXPECT_EQ(world.cores[0], 99);
    EXPECT_EQ(WakeState.minutesSinceDrain, 0);
}

// The whole trace is compared, so order counts: for each core a handle, the read, another handle,
// the write. The starting values cover a plain subtraction (10 to 7), an exact zero (3 to 0) and a
// clamp (1 to 0).
TEST_F(CoreDrain, EachCoreIsReadAndWrittenWithItsOwnFreshHandle) {
    world.cores[0] = 10;
    world.cores[1] = 3;
    world.cores[2] = 1;
    drainCores(3, 3, 3);
    EXPECT_EQ(script(), (std::vector<std::string>{
                            "playerPed() -> 76299",
                            "getCoreValue(76299, 0) -> 10",
                            "playerPed() -> 76299",
                            "setCoreValue(76299, 0, 7) -> 0",
                            "playerPed() -> 76299",
                            "getCoreValue(76299, 1) -> 3",
                            "playerPed() -> 76299",
                            "setCoreValue(76299, 1, 0) -> 0",
                            "playerPed() -> 76299",
                            "getCoreValue(76299, 2) -> 1",
                            "playerPed() -> 76299",
                            "setCoreValue(76299, 2, 0) -> 0",
                        }));
}

TEST_F(CoreDrain, TheDifferenceIsClampedAtZeroAndNeverOverflows) {
    struct Case {
        std::int32_t value;
        std::int32_t amount;
        std::int32_t written;
    };
    // The result is held between 0 and MAX, with no cap at 100: a negative amount raises 100 to
    // 105. A value of -4 is written as 0 even when the amount is 0. In the last three cases the
    // plain 32-bit difference would overflow.
    const Case cases[] = {
        {10, 3, 7}, {3, 3, 0},      {2, 3, 0},     {1, 3, 0},       {5, 0, 5},       {0, 0, 0},
        {-4, 0, 0}, {100, -5, 105}, {MIN, MAX, 0}, {MAX, -10, MAX}, {MAX, MIN, MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " - " + std::to_string(c.amount));
        world = sim::World{};
        world.cores[1] = c.value;
        drainCores(0, c.amount, 0);
        EXPECT_EQ(world.cores[1], c.written);
        EXPECT_EQ(callsOf("setCoreValue").size(), 3u);  // every core written, changed or not
    }
}

}  // namespace
