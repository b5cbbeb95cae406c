// Sleep detection: which game calls it makes, and when it resets the count.
#include "support/sim_fixture.h"
#include "tiredness/stages.h"
#include "tiredness/tick.h"

namespace {

// The order is part of what is tested: the expected traces and call totals below depend on each
// name's position.
const char* const SLEEP_SCENARIOS[] = {
    "WORLD_PLAYER_SLEEP_BEDROLL",
    "WORLD_PLAYER_SLEEP_BEDROLL_ARTHUR",
    "PROP_PLAYER_SLEEP_BED",
    "PROP_PLAYER_SLEEP_BED_ARTHUR",
    "PROP_PLAYER_SLEEP_TENT_A_FRAME",
    "PROP_PLAYER_SLEEP_TENT_A_FRAME_ARTHUR",
    "PROP_PLAYER_SLEEP_TENT_MALE_A",
    "PROP_PLAYER_SLEEP_TENT_MALE_A_ARTHUR",
    "PROP_PLAYER_SLEEP_A_FRAME_TENT_PLAYER_CAMPS",
    "PROP_PLAYER_SLEEP_A_FRAME_TENT_PLAYER_CAMPS_ARTHUR",
};

// The calls for one scenario name, given whether the player uses it.
std::vector<std::string> callsForName(const char* name, std::int32_t ped, bool inUse, std::int32_t state) {
    // Traces print handles as unsigned, so a handle with its top bit set must be converted before
    // it is formatted.
    const std::string handle = std::to_string(static_cast<std::uint32_t>(ped));
    const std::string hash = std::to_string(sim::nameHash(name));
    std::vector<std::string> calls = {
        std::string("hashOfName(\"") + name + "\") -> " + hash,
        "playerPed() -> " + handle,
        "isPedUsingScenario(" + handle + ", " + hash + ") -> " + (inUse ? "1" : "0"),
    };
    // The state is asked for only when the scenario is in use, with a newly fetched handle. A name
    // thus costs three calls when idle and five when in use.
    if (inUse) {
        calls.push_back("playerPed() -> " + handle);
        calls.push_back("pedScenarioState(" + handle + ", 1) -> " + std::to_string(static_cast<std::uint32_t>(state)));
    }
    return calls;
}

using SleepCheck = SimTest;

TEST_F(SleepCheck, AnAwakePlayerCostsThirtyCallsInTableOrderAndChangesNothing) {
    // A count other than 0, so that an unwanted reset would be seen.
    WakeState.minutesAwake = 77;
    world.playerHandle = static_cast<std::int32_t>(0x80000005);
    checkSleep();
    std::vector<std::string> expected;
    for (const char* name : SLEEP_SCENARIOS)
        for (const std::string& call : callsForName(name, world.playerHandle, false, 0))
            expected.push_back(call);
    EXPECT_EQ(script(), expected);
    EXPECT_EQ(WakeState.minutesAwake, 77);
}

// A name in use adds two calls, and only a state of -1 stops the run. With the fourth name in use
// and asleep, four names at three calls plus two make 14, and the later name in use is never
// reached. With any other state all ten names are tested: 30 calls plus two for each name in use.
TEST_F(SleepCheck, TheFirstScenarioInUseThatReportsMinusOneResetsAndEndsTheRun) {
    struct Case {
        std::vector<std::string> inUse;
        std::int32_t state;
        std::size_t expectedCalls;
        std::int32_t minutesAfter;
    };
    const Case cases[] = {
        {{"WORLD_PLAYER_SLEEP_BEDROLL"}, -1, 5, 0},
        {{"PROP_PLAYER_SLEEP_BED_ARTHUR", "PROP_PLAYER_SLEEP_TENT_MALE_A"}, -1, 4 * 3 + 2, 0},
        {{"PROP_PLAYER_SLEEP_BED"}, 0, 30 + 2, 50},  // in use but not asleep yet: all ten tested
        {{"PROP_PLAYER_SLEEP_BED", "PROP_PLAYER_SLEEP_A_FRAME_TENT_PLAYER_CAMPS_ARTHUR"}, 2, 30 + 4, 50},
        {{"PROP_PLAYER_SLEEP_TENT_A_FRAME"}, -2, 30 + 2, 50},  // only exactly -1 is asleep
        {{"WORLD_PLAYER_SLEEP_GROUND"}, -1, 30, 50},           // the pass-out's ground sleep is not a rest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inUse.front() + " " + std::to_string(c.state));
        world = sim::World{};
        world.scenariosInUse = c.inUse;
        // One state answers for every scenario in use, so in the two-name case with state 2
        // neither name ends the run.
        world.scenarioState = c.state;
        // Each field starts at a value a full reset would change, which lets the checks below tell
        // a reset of minutesAwake alone from a reset of the whole record.
        WakeState = {50, 3, true};
        world.setTimerA(1234);
        checkSleep();
        EXPECT_EQ(world.calls().size(), c.expectedCalls);
        EXPECT_EQ(WakeState.minutesAwake, c.minutesAfter);
        EXPECT_EQ(WakeState.minutesSinceDrain, 3);  // only the count is reset
        EXPECT_TRUE(WakeState.stateLoaded);
        EXPECT_EQ(world.timerA(), 1234);
    }
}

// The bed is the third name, so the trace is two idle names and then one in use: 3 + 3 + 5 = 11
// calls. Comparing the whole script also shows that nothing is called after the state is read.
TEST_F(SleepCheck, TheResetCallsFetchTheHandleAfresh) {
    world.scenariosInUse = {"PROP_PLAYER_SLEEP_BED"};
    checkSleep();
    std::vector<std::string> expected;
    for (int name = 0; name < 2; ++name)
        for (const std::string& call : callsForName(SLEEP_SCENARIOS[name], world.playerHandle, false, 0))
            expected.push_back(call);
    for (const std::string& call : callsForName(SLEEP_SCENARIOS[2], world.playerHandle, true, -1))
        expected.push_back(call);
    EXPECT_EQ(script(), expected);
}

TEST_F(SleepCheck, RunsOnEveryFrameWithEverySwitchOff) {
    Settings.ENABLE_HEAVY_BLINK = Settings.ENABLE_ANNOYED_SOUND = Settings.ARTHUR_OR_JOHN = false;
    Settings.ENABLE_PASS_OUT = Settings.ENABLE_PERSISTENCE = false;
    world.scenariosInUse = {"WORLD_PLAYER_SLEEP_BEDROLL_ARTHUR"};
    // A reading of 10 runs no minute step, while 60000 runs one. In the second case the count goes
    // up first and the sleep check at the end of the same call still brings it to 0.
    for (std::int32_t timer : {10, 60000}) {
        // Set again for each timer, because the previous pass left the count at 0 and the check
        // would then pass without any reset.
        WakeState.minutesAwake = 40;
        world.setTimerA(timer);
        onTick();
        EXPECT_EQ(WakeState.minutesAwake, 0);
    }
}

}  // namespace
