// The frame step. It owns the minute clock: a minute is 60000 ms of script
// timer A, and the timer is restarted only at the very end of a minute step,
// so time an effect spends waiting, and any overshoot past the minute, never
// counts toward the next one. At most one minute step runs per call.
#include "tiredness/tick.h"

#include "persistence/state_file.h"
#include "runtime/game.h"
#include "settings/settings.h"
#include "tiredness/arithmetic.h"
#include "tiredness/rules.h"
#include "tiredness/stages.h"
#include "tiredness/wake_state.h"

namespace {

void countMinute() {
    // A counter loaded near the top of the range stays there instead of overflowing.
    WakeState.minutesAwake = saturatingIncrement(WakeState.minutesAwake);
}

// The order is fixed; keep it when changing anything here. The drain sees the
// count as it stood when the minute ended; the blink gate must follow the
// pass-out gate, whose episode lowers the count so that no blink follows it.
void runMinuteStep() {
    decideCoreDrain();
    passOutGate();
    heavyBlinkGate();
    countMinute();
    // After the count, so the file holds the count this step ends with.
    if (Settings.ENABLE_PERSISTENCE)
        saveMinutesAwake();
    // Last: whatever the stages did, the next minute counts from now.
    setTimerA(0);
}

}  // namespace

// Flattened: built with link-time optimisation, as the module is, the stages
// are compiled into the frame step itself, so that a frame costs little more
// than its game calls; only the effects, the file work and the drain's writes
// stay out of line, since their registers would be saved on every frame.
// Each stage stays a file of its own for the reader.
[[gnu::flatten]] void onTick() {
    // First of all, before the timer is ever read: the count saved last time.
    if (Settings.ENABLE_PERSISTENCE && !WakeState.stateLoaded)
        loadMinutesAwake();
    if (timerA() >= MINUTE_MS)
        runMinuteStep();
    // Last on every call, so a sleeping player's count is back at 0 whatever
    // the minute step did.
    checkSleep();
}
