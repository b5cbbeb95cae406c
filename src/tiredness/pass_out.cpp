// The pass-out: a player long awake may collapse, sleep on the ground where
// he fell and wake an in-game hour later, with the count lowered below the
// very-tired level. The lowered count is what keeps episodes apart: there is
// no cooldown of its own.
#include "runtime/game.h"
#include "runtime/loader.h"
#include "settings/settings.h"
#include "tiredness/arithmetic.h"
#include "tiredness/rules.h"
#include "tiredness/stages.h"
#include "tiredness/wake_state.h"

void passOutGate() {
    // The threshold before the switch: neither calls the game, and most steps
    // are below the threshold. The compiler is told so, and lays the rare way
    // on out for size.
    if (WakeState.minutesAwake <= Settings.MINUTES_UNTIL_PASS_OUT) [[likely]]
        return;
    if (!Settings.ENABLE_PASS_OUT)
        return;
    // Asked only once the switch and the threshold pass: the guard costs up to fourteen game calls.
    if (isPlayerBusy())
        return;
    tryPassOut();
}

namespace {

// The episode itself. Out of line: it runs rarely and for seconds, and kept
// apart its registers and stack are not saved on every minute step.
[[gnu::noinline]] void playPassOut() {
    // Lowered before the first game call: the heavy-blink gate later in this
    // step, and the save, must see the lowered count.
    WakeState.minutesAwake = countAfterPassOut(Settings);

    // This handle serves the scenario calls 5.5 s later; the ragdoll and the
    // voice line fetch their own.
    const std::int32_t episodePed = playerPed();
    fadeOutScreen(500);
    scriptWait(300);
    ragdollPed(playerPed(), 5000, 5500, 0, 1, 1, 1);
    scriptWait(200);
    fadeInScreen(2000);
    scriptWait(2000);
    fadeOutScreen(3000);
    scriptWait(3000);

    const std::uint32_t groundSleep = hashOfName("WORLD_PLAYER_SLEEP_GROUND");
    startScenarioInPlace(episodePed, groundSleep, 7000, 0, 0, 1.0f, 0);
    pedPostScenario(episodePed);

    // An hour passes while he sleeps; past 23 the day starts again at 0.
    const std::int32_t hours = clockHours();
    const std::int32_t minutes = clockMinutes();
    const std::int32_t seconds = clockSeconds();
    setClockTime(hours == 23 ? 0 : saturatingIncrement(hours), minutes, seconds);
    scriptWait(1500);
    fadeInScreen(4000);

    if (!Settings.ENABLE_ANNOYED_SOUND)
        return;
    scriptWait(10000);
    sayLine("GENERIC_CURSE_MED", Settings.ARTHUR_OR_JOHN ? "ARTHUR" : "JOHN_PLAYER");
}

}  // namespace

void tryPassOut() {
    const DrawWindow window = passOutDrawWindow(Settings);
    const std::int32_t draw = randomIntInRange(window.lower, window.upper);
    if (WakeState.minutesAwake > draw)
        playPassOut();
}
