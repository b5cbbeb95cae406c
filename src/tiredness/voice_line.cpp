// The annoyed voice line that may follow a pass-out or a heavy blink.
#include "runtime/game.h"
#include "tiredness/stages.h"

namespace {
std::uint64_t slotOf(std::int32_t value) { return static_cast<std::uint32_t>(value); }
std::uint64_t slotOf(const char* text) { return reinterpret_cast<std::uintptr_t>(text); }
}  // namespace

void sayLine(const char* line, const char* voice) {
    // The texts are string literals, alive for the life of the module; the
    // record itself need only outlive the call.
    const SpeechParams params{{slotOf(line), slotOf(voice), slotOf(-1), slotOf(0x67F3AB43), slotOf(-1), slotOf(1),
                               slotOf(-1), slotOf(-1)}};
    playAmbientSpeech(playerPed(), &params);
}
