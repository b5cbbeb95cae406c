// The plug-in's rules over the settings, each in one place: the minute, the
// order of the drain levels, the windows of the two random draws and the count
// a pass-out leaves. The stages decide by these, and the simulator's tools
// include them to explain and predict the same decisions, so a rule changed
// here changes both alike.
#pragma once

#include <cstdint>

#include "settings/settings.h"
#include "tiredness/arithmetic.h"

// A minute awake is this much of script timer A.
inline constexpr std::int32_t MINUTE_MS = 60000;

// Which drain amounts apply at a count. The very-tired level is tested first:
// with the thresholds set the other way round, a very tired player still gets
// the very-tired amounts and the tired ones never apply.
enum class DrainLevel { NONE, TIRED, VERY_TIRED };

constexpr DrainLevel drainLevelAt(const SettingsRecord& settings, std::int32_t minutesAwake) {
    if (minutesAwake >= settings.MINUTES_UNTIL_VERY_TIRED)
        return DrainLevel::VERY_TIRED;
    if (minutesAwake >= settings.MINUTES_UNTIL_TIRED)
        return DrainLevel::TIRED;
    return DrainLevel::NONE;
}

// The bounds given to randomIntInRange. An effect happens when the count is
// strictly above the draw.
struct DrawWindow {
    std::int32_t lower;
    std::int32_t upper;
};

// The pass-out's window spans about a hundred values around the threshold: at
// one minute past it about 36 in 100 draws fall below the count, one more per
// further minute awake.
constexpr DrawWindow passOutDrawWindow(const SettingsRecord& settings) {
    const std::int32_t threshold = settings.MINUTES_UNTIL_PASS_OUT;
    return {saturatingDifference(threshold, 35), saturatingSum(threshold, 65)};
}

// The heavy blink's window is a hundred wide and starts CHANCE_TO_BLINK below
// the very-tired threshold, so at that threshold about CHANCE_TO_BLINK of the
// hundred values lie below the count.
constexpr DrawWindow heavyBlinkDrawWindow(const SettingsRecord& settings) {
    const std::int32_t lower = saturatingDifference(settings.MINUTES_UNTIL_VERY_TIRED, settings.CHANCE_TO_BLINK);
    return {lower, saturatingSum(lower, 100)};
}

// The count a pass-out sets, ten below the very-tired level: the heavy blink
// that follows in the same minute step finds the player no longer very tired,
// and the next pass-out needs the count to climb past its threshold again.
constexpr std::int32_t countAfterPassOut(const SettingsRecord& settings) {
    return saturatingDifference(settings.MINUTES_UNTIL_VERY_TIRED, 10);
}
