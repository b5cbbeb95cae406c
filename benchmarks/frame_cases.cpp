// The four measured frames and the state each starts from. With the built-in
// settings (tired at 36, very tired at 48, pass-out above 96, a drain every
// minute step) and a draw of 110, which lies in both gates' windows and above
// every count here, no effect ever plays, so every frame of a case is alike.
#include "frame_cases.h"

#include "trivial_host.h"
#include "settings/settings.h"
#include "tiredness/rules.h"
#include "tiredness/wake_state.h"

namespace {

constexpr std::int32_t BELOW_A_MINUTE_MS = 1000;
constexpr std::int32_t MISSING_DRAW = 110;
constexpr std::int32_t FULL_CORE = 100;

}  // namespace

const FrameCase FRAME_CASES[FRAME_CASE_COUNT] = {
    // One timer read and the sleep check: what almost every frame is.
    {"IdleFrame", 10, BELOW_A_MINUTE_MS, baselineIdleFrame},
    // Below the tired level: no drain, both gates closed by their thresholds.
    {"QuietMinute", 10, MINUTE_MS, baselineQuietMinute},
    // Tired: the three cores drained by the tired amounts, the gates closed.
    {"DrainMinute", 40, MINUTE_MS, baselineDrainMinute},
    // Very tired, below the pass-out threshold: the very-tired drain, then the
    // blink gate asks the guard (free) and draws, and the draw misses.
    {"BlinkMissMinute", 50, MINUTE_MS, baselineBlinkMissMinute},
    // Past the pass-out threshold: the very-tired drain, then each gate asks
    // the guard (free) and draws, and both draws miss.
    {"GatesMissMinute", 100, MINUTE_MS, baselineGatesMissMinute},
};

void prepareFrames(const FrameCase& frame) {
    // What loadSettings gives without a settings file, without touching the disk.
    for (const SettingRow& row : SETTING_ROWS)
        storeSetting(Settings, row, row.defaultValue);
    Settings.ENABLE_PERSISTENCE = false;
    WakeState = {};
    restoreCount(frame);
    TrivialHost = {frame.timerA, MISSING_DRAW, FULL_CORE, nullptr};
}

void restoreCount(const FrameCase& frame) { WakeState.minutesAwake = frame.minutesAwake; }
