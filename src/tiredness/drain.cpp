// The core drain: every CORE_DRAIN_TIMER minute steps a tired player loses
// health, stamina and Dead Eye, more once very tired. It runs whatever the
// player is doing; the activity guard only holds back the effects.
#include "runtime/game.h"
#include "settings/settings.h"
#include "tiredness/arithmetic.h"
#include "tiredness/rules.h"
#include "tiredness/stages.h"
#include "tiredness/wake_state.h"

void decideCoreDrain() {
    // Counted in every step, also below the tired level, so the first tired
    // step after a long rested stretch may drain at once. Counted up to the
    // interval and no further: past it a further count decides nothing, and
    // so it cannot overflow however long the player stays rested.
    if (WakeState.minutesSinceDrain < Settings.CORE_DRAIN_TIMER)
        ++WakeState.minutesSinceDrain;
    if (WakeState.minutesSinceDrain < Settings.CORE_DRAIN_TIMER)
        return;
    switch (drainLevelAt(Settings, WakeState.minutesAwake)) {
    case DrainLevel::VERY_TIRED:
        drainCores(Settings.VERY_TIRED_HEALTH_DRAIN, Settings.VERY_TIRED_STAMINA_DRAIN,
                   Settings.VERY_TIRED_DEADEYE_DRAIN);
        break;
    case DrainLevel::TIRED:
        drainCores(Settings.TIRED_HEALTH_DRAIN, Settings.TIRED_STAMINA_DRAIN, Settings.TIRED_DEADEYE_DRAIN);
        break;
    case DrainLevel::NONE:
        // Rested: the steps go on counting toward the next drain.
        return;
    }
    WakeState.minutesSinceDrain = 0;
}

namespace {

enum Core : std::int32_t { HEALTH = 0, STAMINA = 1, DEAD_EYE = 2 };

void drainCore(Core core, const std::int32_t& amount) {
    const std::int32_t value = getCoreValue(playerPed(), core);
    // A negative amount (which raises the core) or a value near the limits
    // must not overflow; every difference below 1 is written as 0.
    const std::int32_t written = atLeastZero(saturatingDifference(value, amount));
    // Written every time, even unchanged, with a handle fetched for the write.
    setCoreValue(playerPed(), core, written);
}

}  // namespace

// The amounts by reference: compiled into the frame step, each is then read
// from Settings where it is used, after the game calls before it, instead of
// held in a register across them, which every frame would pay for.
void drainCores(const std::int32_t& health, const std::int32_t& stamina, const std::int32_t& deadEye) {
    drainCore(HEALTH, health);
    drainCore(STAMINA, stamina);
    drainCore(DEAD_EYE, deadEye);
}
