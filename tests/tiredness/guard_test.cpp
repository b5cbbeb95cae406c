// The activity guard: the order of its questions, where it stops, and how it
// reads the answers.
#include "support/sim_fixture.h"
#include "tiredness/stages.h"
#include "tiredness/tick.h"

namespace {

using ActivityGuard = SimTest;

TEST_F(ActivityGuard, AFreePlayerIsAskedAllEightQuestionsWithFreshHandles) {
    // With a small handle, sign extension and zero extension look the same. The top bit makes them
    // differ: 2147483653 where the handle is zero-extended, 0xFFFFFFFF80000005 where it is
    // sign-extended.
    world.playerHandle = static_cast<std::int32_t>(0x80000005);  // top bit set
    // Uses the upper and lower halves alike, so cutting the context to 32 bits on its way to
    // hasNamedState would show in the trace.
    world.stateContext = 0xFEDCBA9876543210;
    EXPECT_FALSE(isPlayerBusy());
    EXPECT_EQ(script(), (std::vector<std::string>{
                            "isGlobalBusyA() -> 0",
                            "isGlobalBusyB() -> 0",
                            "isScreenEffectRunning(\"MissionFail01\") -> 0",
                            "playerPed() -> 2147483653",
                            "isPedBusyA(0xFFFFFFFF80000005, 0) -> 0",  // the one sign-extended handle
                            "playerPed() -> 2147483653",
                            "isPedBusyB(2147483653) -> 0",
                            "playerPed() -> 2147483653",
                            "pedStateContext(2147483653) -> 0xFEDCBA9876543210",
                            "hasNamedState(0xFEDCBA9876543210, \"Bathing\") -> 0",
                            "playerPed() -> 2147483653",
                            "isPedInCombat(2147483653, 0) -> 0",
                            "playerPed() -> 2147483653",
                            "isPedInMeleeCombat(2147483653) -> 0",
                        }));
}

// Each question is answered yes in turn while the others stay no. The first three need no handle
// and cost one call each; later ones cost two, and the named state three, since its context is
// fetched too. A yes there ends at 3 + 2 + 2 + 3 = 10 calls.
TEST_F(ActivityGuard, TheFirstYesEndsTheCheck) {
    // Calls made up to and including each question.
    const std::size_t callsUpTo[sim::BUSY_TEST_COUNT] = {1, 2, 3, 5, 7, 10, 12, 14};
    for (int test = 0; test < sim::BUSY_TEST_COUNT; ++test) {
        SCOPED_TRACE(sim::busyTestName(static_cast<sim::BusyTest>(test)));
        world = sim::World{};
        world.busyAnswer[test] = 1;
        EXPECT_TRUE(isPlayerBusy());
        EXPECT_EQ(world.calls().size(), callsUpTo[test]);
        if (test == 0) {
            EXPECT_TRUE(callsOf("playerPed").empty());
        }
    }
}

TEST_F(ActivityGuard, AnAnswerWithOnlyTheUpperFourBytesSetIsNo) {
    // The lower 32 bits are all zero, and only they decide. Testing the full 64 bits would end the
    // check at the first question instead of going through all 14 calls.
    for (std::uint64_t& answer : world.busyAnswer)
        answer = 0xFFFFFFFF00000000;
    EXPECT_FALSE(isPlayerBusy());
    EXPECT_EQ(world.calls().size(), 14u);
}

TEST_F(ActivityGuard, BothGatesOfOneMinuteStepAskAfresh) {
    WakeState.minutesAwake = 120;        // past both thresholds
    world.scriptedDraws = {1000, 1000};  // neither effect plays
    world.setTimerA(60000);
    onTick();
    // This is the guard's first question, so its count equals the number of guard runs: one for
    // each gate, with no answer carried over from the first to the second.
    EXPECT_EQ(callsOf("isGlobalBusyA").size(), 2u);
    EXPECT_EQ(callsOf("randomIntInRange").size(), 2u);
}

}  // namespace
