// The heavy blink: its gate, its draw and factor, and the blink call by call.
#include <limits>

#include "tiredness/effects_fixture.h"
#include "tiredness/stages.h"

namespace {

using HeavyBlink = EffectTest;

// The rows at 47 and 48 stand on either side of the threshold. The first row is past it at 60 and
// not busy, so only the switch can stop it.
TEST_F(HeavyBlink, TheGateTestsSwitchThresholdAndGuardInThatOrder) {
    checkGate({{"switched off", false, 60, false, 0, 0},
               {"below the threshold", true, 47, false, 0, 0},
               {"at the threshold, busy", true, 48, true, 1, 0},
               {"at the threshold, free", true, 48, false, 1, 1}},
              &SettingsRecord::ENABLE_HEAVY_BLINK, sim::IN_MELEE, heavyBlinkGate);
}

// The window starts at the threshold less the chance and ends 100 higher: 48 - 35 = 13, then 113.
// A draw below the minutes awake blinks, and the draw, raised to at least 1, is the factor: 13
// gives a delay of 300 * 13 = 3900 and a fade-in of 20 * 13 + 48 = 308. Negative bounds are
// recorded as 32-bit patterns: 48 - 60 = -12 reads 0xFFFFFFF4.
TEST_F(HeavyBlink, TheWindowAndTheFactor) {
    struct Case {
        std::int32_t chance;
        std::int32_t minutesAwake;
        std::int32_t draw;
        std::vector<std::uint64_t> bounds;
        std::vector<std::uint64_t> waits;  // empty: no blink
        std::int32_t fadeIn;
    };
    const Case cases[] = {
        {35, 48, 13, {13, 113}, {3900, 100, 308}, 308},
        {35, 48, 48, {13, 113}, {}, 0},  // equal to the count: no blink
        {35, 48, 47, {13, 113}, {14100, 100, 988}, 988},
        {48, 48, 0, {0, 100}, {300, 100, 68}, 68},  // draws at or below 0 blink with factor 1
        {60, 48, -7, {0xFFFFFFF4, 88}, {300, 100, 68}, 68},
        {200, 48, -60, {0xFFFFFF68, 0xFFFFFFCC}, {300, 100, 68}, 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chance) + " / " + std::to_string(c.draw));
        // SetUp runs once for the whole test, so without a new world here firstCallOf and waits
        // would still see the earlier rows.
        world = sim::World{};
        Settings.CHANCE_TO_BLINK = c.chance;
        WakeState.minutesAwake = c.minutesAwake;
        world.scriptedDraws = {c.draw};
        tryHeavyBlink();
        EXPECT_EQ(firstCallOf("randomIntInRange").args, c.bounds);
        EXPECT_EQ(waits(), c.waits);
        // A row without a blink has no fadeInScreen call, and firstCallOf would fail the test over
        // it.
        if (!c.waits.empty()) {
            EXPECT_EQ(firstCallOf("fadeInScreen").args[0], static_cast<std::uint64_t>(c.fadeIn));
        }
        EXPECT_EQ(WakeState.minutesAwake, c.minutesAwake);  // a blink never changes the count
    }
}

// The opening five lines are the same in each case and the settings decide the ending. With sound
// on, the wait before the spoken line is 308, equal to the fade-in, or 10000; with it off, nothing
// follows the fade-in.
TEST_F(HeavyBlink, TheBlinkCallByCall) {
    struct Case {
        bool arthur;
        bool sound;
        std::vector<std::string> ending;
    };
    const Case cases[] = {
        {true,
         true,
         {"wait 308", "playerPed() -> 76299", speechLine("76299", "MINIGAME_PLAYER_VOCAL_FX_DISAPPROVE", "ARTHUR")}},
        {false,
         true,
         {"wait 10000", "playerPed() -> 76299",
          speechLine("76299", "MINIGAME_PLAYER_AMB_VOCALFX_LOSS_SMALL", "JOHN_PLAYER")}},
        {true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.arthur) + std::to_string(c.sound));
        world = sim::World{};
        Settings.ARTHUR_OR_JOHN = c.arthur;
        Settings.ENABLE_ANNOYED_SOUND = c.sound;
        WakeState.minutesAwake = 48;
        world.scriptedDraws = {13};
        tryHeavyBlink();
        std::vector<std::string> expected = {"randomIntInRange(13, 113) -> 13", "wait 3900", "fadeOutScreen(100) -> 0",
                                             "wait 100", "fadeInScreen(308) -> 0"};
        expected.insert(expected.end(), c.ending.begin(), c.ending.end());
        EXPECT_EQ(script(), expected);
    }
}

TEST_F(HeavyBlink, ExtremeValuesAreClampedNotOverflowed) {
    constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    Settings.MINUTES_UNTIL_VERY_TIRED = MIN;
    Settings.CHANCE_TO_BLINK = MAX;
    WakeState.minutesAwake = MAX;
    // One below the count of MAX, so the blink goes ahead with a factor large enough to push its
    // products past the limits.
    world.scriptedDraws = {MAX - 1};
    tryHeavyBlink();
    EXPECT_EQ(firstCallOf("randomIntInRange").args,
              (std::vector<std::uint64_t>{0x80000000, static_cast<std::uint32_t>(MIN + 100)}));
    // The delay and the wait before the line are unsigned 32-bit; the fade-in signed.
    EXPECT_EQ(waits(), (std::vector<std::uint64_t>{0xFFFFFFFF, 100, 0xFFFFFFFF}));
    EXPECT_EQ(firstCallOf("fadeInScreen").args[0], static_cast<std::uint64_t>(MAX));

    // Only the world is renewed; minutesAwake stays at MAX. MAX - MIN stops at MAX and adding 100
    // leaves it there, so both ends of the window are equal.
    world = sim::World{};
    Settings.MINUTES_UNTIL_VERY_TIRED = MAX;
    Settings.CHANCE_TO_BLINK = MIN;
    world.scriptedDraws = {1000};
    tryHeavyBlink();
    EXPECT_EQ(firstCallOf("randomIntInRange").args, (std::vector<std::uint64_t>{0x7FFFFFFF, 0x7FFFFFFF}));
}

}  // namespace
