// The activity guard: eight questions to the game, in a fixed order, the
// first yes ending the check. The cheap global questions come first, so a busy
// game often answers before the player's handle is even fetched.
#include "runtime/game.h"
#include "tiredness/stages.h"

bool isPlayerBusy() {
    if (isGlobalBusyA())
        return true;
    if (isGlobalBusyB())
        return true;
    if (isScreenEffectRunning("MissionFail01"))
        return true;
    // From here each question fetches the handle anew; none is kept.
    if (isPedBusyA(playerPed(), 0))
        return true;
    if (isPedBusyB(playerPed()))
        return true;
    if (hasNamedState(pedStateContext(playerPed()), "Bathing"))
        return true;
    if (isPedInCombat(playerPed(), 0))
        return true;
    return isPedInMeleeCombat(playerPed());
}
