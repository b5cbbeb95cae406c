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
    // step after a long rested stretch may drain at once.
    WakeState.minutesSinceDrain = saturatingIncrement(WakeState.minutesSinceDrain);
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

void drainCores(std::int32_t health, std::int32_t stamina, std::int32_t deadEye) {
    const std::int32_t amounts[3] = {health, stamina, deadEye};
    for (std::int32_t core = 0; core < 3; ++core) {
        const std::int32_t value = getCoreValue(playerPed(), core);
        // Wide, then clamped: a negative amount (which raises the core) or a
        // value near the limits must not overflow.
        const std::int32_t difference = clampToInt32(std::int64_t{value} - amounts[core]);
        // Written every time, even unchanged, with a handle fetched for the write.
        setCoreValue(playerPed(), core, difference > 0 ? difference : 0);
    }
}
