// The game-function wrappers against the loader's argument rules: hashes,
// argument order, how each value fills its 64-bit slot, and how results are read.
#include <functional>

#include "runtime/game.h"
#include "support/sim_fixture.h"

namespace {

// Runs each game-function wrapper once against the simulated world and compares the recorded call
// with its table row: the function its hash stands for and the raw 64-bit argument slots. A second
// test plants raw 64-bit results in the world and checks what the wrappers return. Pointers are
// compared by address, so the calls and the expected slots must refer to these same two objects.
const char* const SOME_TEXT = "SOME_NAME";
const SpeechParams SOME_RECORD{};

// The label doubles as the expected function name, looked up from the recorded hash. The call
// drops the wrapper's result, and the slots stand in argument order.
struct WrapperCase {
    const char* label;
    std::function<void()> call;
    std::vector<std::uint64_t> slots;
};

// The table below copies these values while it is initialized, so they must stay above it: objects
// in one file are initialized in order of declaration.
const std::uint64_t TEXT = addressOf(SOME_TEXT);
const std::uint64_t RECORD = reinterpret_cast<std::uintptr_t>(&SOME_RECORD);
constexpr std::uint64_t MINUS_TWO = 0xFFFFFFFE;  // -2 zero-extended

// Negative arguments tell the two ways of widening apart: -2 fills a slot as 0x00000000FFFFFFFE
// when zero-extended, but isPedBusyA expects the sign-extended 0xFFFFFFFFFFFFFFFE. A float travels
// as its bit pattern, so 1.0f is 0x3F800000.
const std::vector<WrapperCase> WRAPPERS = {
    {"playerPed", [] { playerPed(); }, {}},
    {"hashOfName", [] { hashOfName(SOME_TEXT); }, {TEXT}},
    {"randomIntInRange", [] { randomIntInRange(-5, 7); }, {0xFFFFFFFB, 7}},
    {"fadeOutScreen", [] { fadeOutScreen(500); }, {500}},
    {"fadeInScreen", [] { fadeInScreen(-1); }, {0xFFFFFFFF}},
    {"playAmbientSpeech", [] { playAmbientSpeech(-2, &SOME_RECORD); }, {MINUS_TWO, RECORD}},
    {"timerA", [] { timerA(); }, {}},
    {"setTimerA", [] { setTimerA(0); }, {0}},
    {"isGlobalBusyA", [] { isGlobalBusyA(); }, {}},
    {"isGlobalBusyB", [] { isGlobalBusyB(); }, {}},
    {"isScreenEffectRunning", [] { isScreenEffectRunning(SOME_TEXT); }, {TEXT}},
    {"isPedBusyA", [] { isPedBusyA(-2, 0); }, {0xFFFFFFFFFFFFFFFE, 0}},
    {"isPedBusyB", [] { isPedBusyB(-2); }, {MINUS_TWO}},
    {"pedStateContext", [] { pedStateContext(-2); }, {MINUS_TWO}},
    {"hasNamedState", [] { hasNamedState(0x8000000000000001, SOME_TEXT); }, {0x8000000000000001, TEXT}},
    {"isPedInCombat", [] { isPedInCombat(-2, 0); }, {MINUS_TWO, 0}},
    {"isPedInMeleeCombat", [] { isPedInMeleeCombat(-2); }, {MINUS_TWO}},
    {"getCoreValue", [] { getCoreValue(-2, 2); }, {MINUS_TWO, 2}},
    {"setCoreValue", [] { setCoreValue(-2, 1, -3); }, {MINUS_TWO, 1, 0xFFFFFFFD}},
    {"ragdollPed", [] { ragdollPed(-2, 5000, 5500, 0, 1, 1, 1); }, {MINUS_TWO, 5000, 5500, 0, 1, 1, 1}},
    {"startScenarioInPlace",
     [] { startScenarioInPlace(-2, 0x80000001u, 7000, 0, 0, 1.0f, 0); },
     {MINUS_TWO, 0x80000001, 7000, 0, 0, 0x3F800000, 0}},
    {"pedPostScenario", [] { pedPostScenario(-2); }, {MINUS_TWO}},
    {"clockHours", [] { clockHours(); }, {}},
    {"clockMinutes", [] { clockMinutes(); }, {}},
    {"clockSeconds", [] { clockSeconds(); }, {}},
    {"setClockTime", [] { setClockTime(23, 59, 30); }, {23, 59, 30}},
    {"isPedUsingScenario", [] { isPedUsingScenario(-2, 0xFFFFFFFFu); }, {MINUS_TWO, 0xFFFFFFFF}},
    {"pedScenarioState", [] { pedScenarioState(-2, 1); }, {MINUS_TWO, 1}},
};

using GameCalls = SimTest;

// The world knows each function by the hash it expects; a wrapper with a
// wrong hash or a wrong argument list shows up as a mismatch or an error here.
TEST_F(GameCalls, EveryWrapperPushesItsArgumentsAsTheLoaderExpects) {
    // One wrapper case per function the game knows.
    ASSERT_EQ(WRAPPERS.size(), sim::GAME_FUNCTION_COUNT);
    for (const WrapperCase& wrapper : WRAPPERS) {
        SCOPED_TRACE(wrapper.label);
        world = sim::World{};
        wrapper.call();
        const std::vector<sim::TraceEntry> calls = world.calls();
        // Must stop the test on a mismatch, because the checks after it index the first call.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_STREQ(sim::functionName(calls[0].hash), wrapper.label);
        EXPECT_EQ(calls[0].args, wrapper.slots);
        EXPECT_TRUE(world.errors().empty());
    }
}

TEST_F(GameCalls, ResultsAreTheLowFourBytesExceptTheStateContext) {
    world.playerHandle = static_cast<std::int32_t>(0x80001234);
    EXPECT_EQ(playerPed(), static_cast<std::int32_t>(0x80001234));

    // Non-zero as 64 bits but zero in the low four bytes, so a wrapper that tested the whole slot
    // would answer true.
    world.busyAnswer[sim::GLOBAL_BUSY_A] = 0xFFFFFFFF00000000;  // only the upper half set
    EXPECT_FALSE(isGlobalBusyA());
    world.busyAnswer[sim::GLOBAL_BUSY_A] = 0x0000000100000001;
    EXPECT_TRUE(isGlobalBusyA());

    // Both halves hold distinct digits, so a result cut to four bytes, 0x76543210, would fail the
    // comparison.
    world.stateContext = 0xFEDCBA9876543210;
    EXPECT_EQ(pedStateContext(world.playerHandle), 0xFEDCBA9876543210u);
    EXPECT_EQ(hashOfName("WORLD_PLAYER_SLEEP_GROUND"), sim::nameHash("WORLD_PLAYER_SLEEP_GROUND"));
}

}  // namespace
