// The loader of the preview's build of the plug-in (host/preview_loader.h),
// over the one simulated World: included by that build's every source before
// anything else, so that its wrappers see these bodies where they are
// compiled, and take them in whole (the effects' too, out of line from the
// frame step). There each call's hash and argument count are known, the
// checks fold to nothing on a sound call, and the answer is the world's own
// answer for that function, called by name. A faulty call (an argument outside a
// call, a call without nativeInit, an unknown hash, the wrong number of
// arguments) still goes to the world's trace as the same error, answered 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world.h"
#include "host/host.h"
#include "runtime/loader.h"

namespace sim {

// The call in progress; nothing but the three functions below reads it.
struct PreviewCall {
    std::uint64_t hash = 0;
    std::uint64_t args[World::MAX_ARGUMENTS] = {};
    std::size_t count = World::NO_CALL;  // arguments pushed since nativeInit; NO_CALL outside a call
    std::uint64_t result = 0;
};
inline PreviewCall previewCall;

}  // namespace sim

[[gnu::always_inline]] inline void preview_nativeInit(UINT64 hash) {
    sim::previewCall.hash = hash;
    sim::previewCall.count = 0;
}

[[gnu::always_inline]] inline void preview_nativePush64(UINT64 argument) {
    sim::PreviewCall& call = sim::previewCall;
    if (call.count == sim::World::NO_CALL) [[unlikely]] {
        sim::world.strayArgument();
        return;
    }
    if (call.count < sim::World::MAX_ARGUMENTS)
        call.args[call.count] = argument;
    ++call.count;
}

// The world's checks, in the same order and with the same errors.
[[gnu::always_inline]] inline UINT64* preview_nativeCall() {
    sim::PreviewCall& call = sim::previewCall;
    const sim::GameFunction* function = sim::findGameFunction(call.hash);
    const std::size_t count = call.count;
    call.count = sim::World::NO_CALL;
    if (count == sim::World::NO_CALL || function == nullptr || count != function->argumentCount) [[unlikely]] {
        sim::world.faultyCall(call.hash, function, count);
        call.result = 0;
        return &call.result;
    }
    call.result = sim::answerByName(sim::world, call.hash, call.args);
    return &call.result;
}

// The effects' waits inside a minute step move the game on; any other wait
// is the usual host's business (a frame yield).
[[gnu::always_inline]] inline void preview_scriptWait(DWORD ms) {
    sim::World& world = sim::world;
    if (world.minuteStepOpen) [[likely]] {
        world.nowMs = world.waitEnd(ms);
        return;
    }
    scriptWait(ms);
}
