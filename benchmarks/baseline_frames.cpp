// The measured frames written out by hand: the game calls the plug-in makes
// on the trivial host, with the same hashes, arguments and order, issued
// straight through the loader's three-step call. Each answer the plug-in
// looks at is looked at here too, and tested as the plug-in tests it; an
// answer that would send the plug-in another way ends the minute step (the
// sleep check still follows), since the host never gives it. The last sleep
// question's answer alone goes untested: with nothing left to decide, the
// compiler drops the test. There are no settings, no state and no arithmetic
// beyond what an argument needs: what a frame costs here is the floor that
// the plug-in's frame is measured against.
#include <cstdint>

#include "frame_cases.h"
#include "game_hashes.h"
#include "runtime/loader.h"

// The helpers are forced inline: the baseline must have no call of its own
// between the loader's, or it would carry the very cost it is there to expose.
#define BASELINE_INLINE [[gnu::always_inline]] inline

namespace {

BASELINE_INLINE UINT64 textSlot(const char* text) { return reinterpret_cast<std::uintptr_t>(text); }

// A signed 32-bit answer, as the plug-in tests it.
BASELINE_INLINE std::int32_t low32(const UINT64* result) { return static_cast<std::int32_t>(*result); }

// A 32-bit result, zero-extended into the slot of the call that takes it.
BASELINE_INLINE UINT64 low32Slot(const UINT64* result) { return static_cast<std::uint32_t>(*result); }

BASELINE_INLINE UINT64 playerSlot() {
    nativeInit(HASH_PLAYER_PED);
    return low32Slot(nativeCall());
}

// True when timer A reads a full minute.
BASELINE_INLINE bool minutePassed() {
    nativeInit(HASH_TIMER_A);
    return low32(nativeCall()) >= 60000;
}

BASELINE_INLINE void timerRestartCalls() {
    nativeInit(HASH_SET_TIMER_A);
    nativePush64(0);
    nativeCall();
}

// True when the player uses the scenario. The names are written out again, like
// the hashes: the call-log check compares these texts with the ones the
// plug-in's sleep check pushes.
BASELINE_INLINE bool usingScenario(const char* scenario) {
    nativeInit(HASH_HASH_OF_NAME);
    nativePush64(textSlot(scenario));
    const UINT64 scenarioHash = low32Slot(nativeCall());
    const UINT64 player = playerSlot();
    nativeInit(HASH_IS_PED_USING_SCENARIO);
    nativePush64(player);
    nativePush64(scenarioHash);
    return low32(nativeCall()) != 0;
}

// One question after another, as a program written for these ten names would
// ask them: no table and no loop.
BASELINE_INLINE void sleepCheckCalls() {
    if (usingScenario("WORLD_PLAYER_SLEEP_BEDROLL"))
        return;
    if (usingScenario("WORLD_PLAYER_SLEEP_BEDROLL_ARTHUR"))
        return;
    if (usingScenario("PROP_PLAYER_SLEEP_BED"))
        return;
    if (usingScenario("PROP_PLAYER_SLEEP_BED_ARTHUR"))
        return;
    if (usingScenario("PROP_PLAYER_SLEEP_TENT_A_FRAME"))
        return;
    if (usingScenario("PROP_PLAYER_SLEEP_TENT_A_FRAME_ARTHUR"))
        return;
    if (usingScenario("PROP_PLAYER_SLEEP_TENT_MALE_A"))
        return;
    if (usingScenario("PROP_PLAYER_SLEEP_TENT_MALE_A_ARTHUR"))
        return;
    if (usingScenario("PROP_PLAYER_SLEEP_A_FRAME_TENT_PLAYER_CAMPS"))
        return;
    usingScenario("PROP_PLAYER_SLEEP_A_FRAME_TENT_PLAYER_CAMPS_ARTHUR");
}

BASELINE_INLINE void drainCalls(std::uint32_t health, std::uint32_t stamina, std::uint32_t deadEye) {
    const std::uint32_t amounts[3] = {health, stamina, deadEye};
    for (std::uint32_t core = 0; core < 3; ++core) {
        const UINT64 reader = playerSlot();
        nativeInit(HASH_GET_CORE_VALUE);
        nativePush64(reader);
        nativePush64(core);
        const std::uint32_t value = static_cast<std::uint32_t>(*nativeCall());
        const UINT64 writer = playerSlot();
        nativeInit(HASH_SET_CORE_VALUE);
        nativePush64(writer);
        nativePush64(core);
        nativePush64(value - amounts[core]);
        nativeCall();
    }
}

// True when all eight of the guard's questions answer free.
BASELINE_INLINE bool guardFree() {
    nativeInit(HASH_IS_GLOBAL_BUSY_A);
    if (low32(nativeCall()) != 0)
        return false;
    nativeInit(HASH_IS_GLOBAL_BUSY_B);
    if (low32(nativeCall()) != 0)
        return false;
    nativeInit(HASH_IS_SCREEN_EFFECT_RUNNING);
    nativePush64(textSlot("MissionFail01"));
    if (low32(nativeCall()) != 0)
        return false;

    nativeInit(HASH_PLAYER_PED);
    // The one handle that goes sign-extended.
    const UINT64 busyA = static_cast<UINT64>(std::int64_t{low32(nativeCall())});
    nativeInit(HASH_IS_PED_BUSY_A);
    nativePush64(busyA);
    nativePush64(0);
    if (low32(nativeCall()) != 0)
        return false;

    const UINT64 busyB = playerSlot();
    nativeInit(HASH_IS_PED_BUSY_B);
    nativePush64(busyB);
    if (low32(nativeCall()) != 0)
        return false;

    const UINT64 bathing = playerSlot();
    nativeInit(HASH_PED_STATE_CONTEXT);
    nativePush64(bathing);
    const UINT64 context = *nativeCall();
    nativeInit(HASH_HAS_NAMED_STATE);
    nativePush64(context);
    nativePush64(textSlot("Bathing"));
    if (low32(nativeCall()) != 0)
        return false;

    const UINT64 combat = playerSlot();
    nativeInit(HASH_IS_PED_IN_COMBAT);
    nativePush64(combat);
    nativePush64(0);
    if (low32(nativeCall()) != 0)
        return false;

    const UINT64 melee = playerSlot();
    nativeInit(HASH_IS_PED_IN_MELEE_COMBAT);
    nativePush64(melee);
    return low32(nativeCall()) == 0;
}

// True when the draw misses: the count is not above it.
BASELINE_INLINE bool drawMisses(std::uint32_t lower, std::uint32_t upper, std::int32_t minutesAwake) {
    nativeInit(HASH_RANDOM_INT_IN_RANGE);
    nativePush64(lower);
    nativePush64(upper);
    return minutesAwake <= low32(nativeCall());
}

// The minute steps with gates. An answer the host never gives ends the step,
// not the frame: the sleep check follows the minute step however it ended, as
// in the plug-in. (Inside the chain of early returns, GCC took the sleep check
// for rarely reached code and compiled its ten tests otherwise than the
// plug-in's, which every frame reaches.)
BASELINE_INLINE void blinkMissStep() {
    drainCalls(3, 4, 6);
    // At 50 minutes awake: the blink window from the very-tired level of 48
    // less the chance of 35, a hundred wide.
    if (!guardFree() || !drawMisses(13, 113, 50))
        return;
    timerRestartCalls();
}

BASELINE_INLINE void gatesMissStep() {
    drainCalls(3, 4, 6);
    // At 100 minutes awake. The pass-out window runs from 35 below the
    // threshold of 96 to 65 above it; the blink window from the very-tired
    // level of 48 less the chance of 35, a hundred wide.
    if (!guardFree() || !drawMisses(61, 161, 100))
        return;
    if (!guardFree() || !drawMisses(13, 113, 100))
        return;
    timerRestartCalls();
}

}  // namespace

void baselineIdleFrame() {
    if (minutePassed())
        return;
    sleepCheckCalls();
}

void baselineQuietMinute() {
    if (!minutePassed())
        return;
    timerRestartCalls();
    sleepCheckCalls();
}

void baselineDrainMinute() {
    if (!minutePassed())
        return;
    drainCalls(1, 2, 3);
    timerRestartCalls();
    sleepCheckCalls();
}

void baselineBlinkMissMinute() {
    if (!minutePassed())
        return;
    blinkMissStep();
    sleepCheckCalls();
}

void baselineGatesMissMinute() {
    if (!minutePassed())
        return;
    gatesMissStep();
    sleepCheckCalls();
}
