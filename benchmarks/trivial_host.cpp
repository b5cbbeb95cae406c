// The trivial host's six loader functions. A call costs a look-up of its
// answer by hash and, with the log off, nothing else; waits return at once and
// registration is ignored, since the measured programs call onTick themselves.
#include "trivial_host.h"

#include "game_hashes.h"
#include "runtime/loader.h"

TrivialHostRecord TrivialHost;

namespace {

// The result slot of the call in progress; readable until the next nativeInit.
UINT64 resultSlot = 0;

UINT64 zeroExtended(std::int32_t value) { return static_cast<std::uint32_t>(value); }

UINT64 answerFor(UINT64 hash) {
    switch (hash) {
    case HASH_PLAYER_PED:
        return zeroExtended(TRIVIAL_PLAYER_HANDLE);
    case HASH_HASH_OF_NAME:
        return TRIVIAL_NAME_HASH;
    case HASH_PED_STATE_CONTEXT:
        return TRIVIAL_STATE_CONTEXT;
    case HASH_TIMER_A:
        return zeroExtended(TrivialHost.timerA);
    case HASH_RANDOM_INT_IN_RANGE:
        return zeroExtended(TrivialHost.draw);
    case HASH_GET_CORE_VALUE:
        return zeroExtended(TrivialHost.coreValue);
    default:
        return 0;
    }
}

}  // namespace

void scriptRegister(HMODULE, void (*)()) {}

void scriptUnregister(HMODULE) {}

void scriptWait(DWORD) {}

void nativeInit(UINT64 hash) {
    resultSlot = answerFor(hash);
    if (TrivialHost.log != nullptr)
        TrivialHost.log->push_back({hash, {}});
}

void nativePush64(UINT64 argument) {
    if (TrivialHost.log != nullptr && !TrivialHost.log->empty())
        TrivialHost.log->back().arguments.push_back(argument);
}

UINT64* nativeCall() { return &resultSlot; }
