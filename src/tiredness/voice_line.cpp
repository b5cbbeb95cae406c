// The annoyed voice line that may follow a pass-out or a heavy blink.
#include "runtime/game.h"
#include "tiredness/stages.h"

void sayLine(const char* line, const char* voice) {
    // The texts are string literals, alive for the life of the module; the
    // record itself need only outlive the call. Each slot is filled as a game
    // function's argument would be: the texts as addresses, the integers
    // zero-extended.
    const SpeechParams params{{slot::address(line), slot::address(voice), slot::zeroExtended(-1),
                               slot::zeroExtended(0x67F3AB43), slot::zeroExtended(-1), slot::zeroExtended(1),
                               slot::zeroExtended(-1), slot::zeroExtended(-1)}};
    playAmbientSpeech(playerPed(), &params);
}
