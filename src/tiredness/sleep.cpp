// Sleep detection: a player using one of the sleep scenarios (bedroll, bed,
// tent) whose scenario state reads -1 is asleep, and the minutes awake go back
// to 0. It runs on every frame, so the count stays at 0 for as long as the
// player sleeps; the state file learns of it with the next minute's save.
#include "runtime/game.h"
#include "tiredness/stages.h"
#include "tiredness/wake_state.h"

namespace {

// Tested in this order whatever voice is chosen: each plain name, then its
// Arthur form. The hashes are asked of the game anew every time.
constexpr const char* SLEEP_SCENARIOS[] = {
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

constexpr std::int32_t ASLEEP = -1;

// Asked only of a scenario the player is using. Out of line, so that the
// frame's path through the ten questions is the questions alone.
[[gnu::noinline]] bool isAsleepInScenario() {
    // The handle is fetched again rather than reused: no handle is held
    // across game calls.
    return pedScenarioState(playerPed(), 1) == ASLEEP;
}

}  // namespace

void checkSleep() {
    // Unrolled at compile time where the build is for speed: each question
    // then pushes its name's address as a constant, and the frame pays for
    // the calls and no loop. The module is built for size, and there the loop
    // stays: unrolled, the ten questions would take a ninth of its code.
#if defined(__GNUC__) && !defined(__OPTIMIZE_SIZE__)
#pragma GCC unroll 10
#endif
    for (const char* scenario : SLEEP_SCENARIOS) {
        const std::uint32_t scenarioHash = hashOfName(scenario);
        if (isPedUsingScenario(playerPed(), scenarioHash) && isAsleepInScenario()) {
            WakeState.minutesAwake = 0;
            return;
        }
    }
}
