// The heavy blink: after a random delay the screen goes black for a moment and
// fades back in, both longer the longer the player has been awake, and an
// annoyed sound may follow. The draw r sets the delay and the fade; the blink
// factor f is r, or 1 for a draw below 1, so no wait is ever negative.
#include "runtime/game.h"
#include "runtime/loader.h"
#include "settings/settings.h"
#include "tiredness/arithmetic.h"
#include "tiredness/rules.h"
#include "tiredness/stages.h"
#include "tiredness/wake_state.h"

void heavyBlinkGate() {
    // Sees the count as the pass-out gate left it: after an episode it is
    // below the very-tired level and no blink follows. The threshold before
    // the switch: neither calls the game, and most steps are below it (the
    // compiler is told so, and lays the rare way on out for size).
    if (WakeState.minutesAwake < Settings.MINUTES_UNTIL_VERY_TIRED) [[likely]]
        return;
    if (!Settings.ENABLE_HEAVY_BLINK)
        return;
    // Asked afresh, even if the pass-out gate asked a moment ago.
    if (isPlayerBusy())
        return;
    tryHeavyBlink();
}

namespace {

// The blink for a draw below the count. Out of line: it runs rarely and for
// seconds, and kept apart its registers are not saved on every minute step.
[[gnu::noinline]] void playHeavyBlink(std::int32_t draw) {
    const std::int64_t factor = draw >= 1 ? draw : 1;
    // Computed wide: an extreme count or setting would overflow 32 bits here.
    const std::int64_t fadeInMs = WakeState.minutesAwake + 20 * factor;
    scriptWait(clampToUint32(factor * 300));
    fadeOutScreen(100);
    scriptWait(100);
    fadeInScreen(clampToInt32(fadeInMs));

    // Without the sound, the blink ends while the screen is still fading in.
    if (!Settings.ENABLE_ANNOYED_SOUND)
        return;
    if (Settings.ARTHUR_OR_JOHN) {
        scriptWait(clampToUint32(fadeInMs));  // Arthur speaks as the fade-in ends
        sayLine("MINIGAME_PLAYER_VOCAL_FX_DISAPPROVE", "ARTHUR");
    } else {
        scriptWait(10000);
        sayLine("MINIGAME_PLAYER_AMB_VOCALFX_LOSS_SMALL", "JOHN_PLAYER");
    }
}

}  // namespace

void tryHeavyBlink() {
    const DrawWindow window = heavyBlinkDrawWindow(Settings);
    const std::int32_t draw = randomIntInRange(window.lower, window.upper);
    if (WakeState.minutesAwake > draw)
        playHeavyBlink(draw);
}
