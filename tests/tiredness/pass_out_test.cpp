// The pass-out: its gate, its draw, the episode call by call, and what the
// minute step does after it.
#include <limits>

#include "host/host.h"
#include "tiredness/effects_fixture.h"
#include "tiredness/stages.h"
#include "tiredness/tick.h"

namespace {

using PassOut = EffectTest;

// Here the threshold itself is not enough: 96 stops before the guard and 97 passes, while the
// heavy blink already starts at its threshold. The busy answer is given to the guard's first
// question, so that check ends there.
TEST_F(PassOut, TheGateTestsSwitchThresholdAndGuardInThatOrder) {
    checkGate({{"switched off", false, 120, false, 0, 0},
               {"at the threshold", true, 96, false, 0, 0},
               {"busy", true, 97, true, 1, 0},
               {"free, one past", true, 97, false, 1, 1}},
              &SettingsRecord::ENABLE_PASS_OUT, sim::GLOBAL_BUSY_A, passOutGate);
}

// An episode needs a draw strictly below the count. At 97 minutes a draw of 96 starts one and 97
// does not.
TEST_F(PassOut, TheDrawDecidesAndEqualityMeansNoEpisode) {
    struct Case {
        std::int32_t draw;
        bool episode;
    };
    for (const Case& c : {Case{97, false}, Case{120, false}, Case{96, true}, Case{61, true}}) {
        SCOPED_TRACE(c.draw);
        world = sim::World{};
        world.scriptedDraws = {c.draw};
        WakeState.minutesAwake = 97;
        tryPassOut();
        // The window reaches from 35 below the pass-out threshold to 65 above it: 96 - 35 = 61 and
        // 96 + 65 = 161.
        EXPECT_EQ(firstCallOf("randomIntInRange").args, (std::vector<std::uint64_t>{61, 161}));
        // An episode sets the count to the very-tired level less 10, 48 - 10 = 38, however high it
        // was before. Without one the count stays as it was.
        EXPECT_EQ(WakeState.minutesAwake, c.episode ? 38 : 97);
        // Waits are not calls and are left out here. The 17 are the draw, 14 calls of the episode
        // and the two of the voice line; with no episode only the draw remains.
        EXPECT_EQ(world.calls().size(), c.episode ? 17u : 1u);
    }
}

TEST_F(PassOut, TheEpisodeCallByCall) {
    struct Case {
        bool arthur;
        bool sound;
        const char* voice;
    };
    for (const Case& c : {Case{true, true, "ARTHUR"}, Case{false, true, "JOHN_PLAYER"}, Case{true, false, ""}}) {
        SCOPED_TRACE(std::string(c.voice) + (c.sound ? " speaking" : " silent"));
        world = sim::World{};
        // Half a minute before midnight, so the added hour has to wrap from 23 to 0 while minutes
        // and seconds stay.
        world.setClock(23, 59, 30);
        world.scriptedDraws = {100};
        Settings.ARTHUR_OR_JOHN = c.arthur;
        Settings.ENABLE_ANNOYED_SOUND = c.sound;
        WakeState.minutesAwake = 101;
        tryPassOut();
        // The trace prints the scenario's hash in decimal, so the expected text is built from the
        // same name instead of a fixed number.
        const std::string ground = std::to_string(sim::nameHash("WORLD_PLAYER_SLEEP_GROUND"));
        std::vector<std::string> expected = {
            "randomIntInRange(61, 161) -> 100",
            "playerPed() -> 76299",
            "fadeOutScreen(500) -> 0",
            "wait 300",
            "playerPed() -> 76299",
            "ragdollPed(76299, 5000, 5500, 0, 1, 1, 1) -> 0",
            "wait 200",
            "fadeInScreen(2000) -> 0",
            "wait 2000",
            "fadeOutScreen(3000) -> 0",
            "wait 3000",
            "hashOfName(\"WORLD_PLAYER_SLEEP_GROUND\") -> " + ground,
            "startScenarioInPlace(76299, " + ground + ", 7000, 0, 0, 1065353216, 0) -> 0",
            "pedPostScenario(76299) -> 0",
            "clockHours() -> 23",
            "clockMinutes() -> 59",
            "clockSeconds() -> 30",
            "setClockTime(0, 59, 30) -> 0",
            "wait 1500",
            "fadeInScreen(4000) -> 0",
        };
        // The ten-second wait belongs to the voice line and goes with it: a silent episode ends at
        // the last fade-in. The count is lowered either way.
        if (c.sound) {
            expected.push_back("wait 10000");
            expected.push_back("playerPed() -> 76299");
            expected.push_back(speechLine("76299", "GENERIC_CURSE_MED", c.voice));
        }
        EXPECT_EQ(script(), expected);
        EXPECT_EQ(WakeState.minutesAwake, 38);
    }
}

TEST_F(PassOut, TheEpisodeHandleIsTakenOnceForTheScenarioCalls) {
    // The handle changes at every wait of the episode, so each call's handle
    // shows which fetch it used: the scenario calls the one fetched before the
    // first wait, the ragdoll and the voice line fetches of their own.
    world.scriptedDraws = {0};
    WakeState.minutesAwake = 200;
    world.playerHandle = 11;
    world.minuteStepOpen = true;  // inside a minute step, where the host reports every wait
    // Each wait raises the handle by one, so a recorded handle less 11 is the number of waits
    // before it was fetched.
    sim::host.onEffectWait = [this] { ++world.playerHandle; };
    tryPassOut();
    // The callback captures this fixture and must not stay in the global host record after the
    // test.
    sim::host.onEffectWait = nullptr;
    // A call recorded without arguments gives all ones, which matches none of the expected
    // handles, so the comparison fails instead of indexing an empty list.
    const auto handleOf = [this](const char* function) {
        const std::vector<std::uint64_t> args = firstCallOf(function).args;
        return args.empty() ? ~std::uint64_t{0} : args[0];
    };
    EXPECT_EQ(handleOf("ragdollPed"), 12u);  // one wait in
    EXPECT_EQ(handleOf("startScenarioInPlace"), 11u);
    EXPECT_EQ(handleOf("pedPostScenario"), 11u);
    EXPECT_EQ(handleOf("playAmbientSpeech"), 17u);  // after all six waits
}

TEST_F(PassOut, TheClockMovesOnOneHour) {
    struct Case {
        std::int32_t hours, minutes, seconds;
        std::vector<std::uint64_t> set;
    };
    const Case cases[] = {{23, 59, 30, {0, 59, 30}}, {22, 15, 0, {23, 15, 0}}, {0, 0, 0, {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        world = sim::World{};
        world.setClock(c.hours, c.minutes, c.seconds);
        world.scriptedDraws = {0};
        WakeState.minutesAwake = 100;
        tryPassOut();
        EXPECT_EQ(firstCallOf("setClockTime").args, c.set);
    }
}

// The episode takes the count from 130 down to 38, below the blink threshold of 48. The blink gate
// then stops before asking the guard, so guard and draw each appear once and the second scripted
// draw is left over.
TEST_F(PassOut, AfterAnEpisodeTheStepEndsBelowTheBlinkLevelWithoutABlink) {
    WakeState.minutesAwake = 130;
    world.scriptedDraws = {0, 0};  // an episode; a second draw would blink
    world.setTimerA(60000);
    onTick();
    EXPECT_EQ(callsOf("randomIntInRange").size(), 1u);
    EXPECT_EQ(callsOf("isGlobalBusyA").size(), 1u);
    EXPECT_EQ(WakeState.minutesAwake, 39);  // the very-tired level less 10, then the minute's count
    const std::vector<std::string> names = callNames();
    ASSERT_GE(names.size(), 31u);
    EXPECT_EQ(names[names.size() - 31], "setTimerA");
}

TEST_F(PassOut, ExtremeSettingsAreClampedNotOverflowed) {
    constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    // 35 below MIN + 10 would leave the range, so the lower bound stops at MIN. The upper bound is
    // worked out from the threshold itself, MIN + 10 + 65 = MIN + 75, and not as the clamped lower
    // bound plus 100.
    Settings.MINUTES_UNTIL_PASS_OUT = MIN + 10;
    Settings.MINUTES_UNTIL_VERY_TIRED = MIN + 3;
    WakeState.minutesAwake = 0;
    // The lowest possible draw is below the count of 0, so the episode runs. MIN + 3 less 10 then
    // stops at MIN.
    world.scriptedDraws = {MIN};
    world.setClock(0, 0, 0);
    tryPassOut();
    EXPECT_EQ(firstCallOf("randomIntInRange").args,
              (std::vector<std::uint64_t>{0x80000000, static_cast<std::uint32_t>(MIN + 75)}));
    EXPECT_EQ(WakeState.minutesAwake, MIN);

    // The same at the top: MAX - 5 - 35 = MAX - 40 still fits, while MAX - 5 + 65 is held at MAX.
    // The very-tired level is still MIN + 3 from above, which is why the count ends at MIN again.
    Settings.MINUTES_UNTIL_PASS_OUT = MAX - 5;
    WakeState.minutesAwake = MAX;
    world = sim::World{};
    world.scriptedDraws = {0};
    tryPassOut();
    EXPECT_EQ(firstCallOf("randomIntInRange").args,
              (std::vector<std::uint64_t>{static_cast<std::uint32_t>(MAX - 40), static_cast<std::uint32_t>(MAX)}));
    EXPECT_EQ(WakeState.minutesAwake, MIN);  // the episode ran: lowered to the very-tired level less 10, clamped
    EXPECT_EQ(callsOf("ragdollPed").size(), 1u);
}

}  // namespace
