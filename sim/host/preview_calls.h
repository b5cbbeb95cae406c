// The loader of the preview's build of the plug-in (host/preview_loader.h),
// over the one simulated World: included by that build's every source before
// anything else, so that its wrappers see these bodies where they are
// compiled, and take them in whole (the effects' too, out of line from the
// frame step). There each call's hash and argument count are known, the
// checks fold to nothing on a sound call, and the answer is the world's own
// answer for that function, called by name. A faulty call (an unknown hash,
// the wrong number of arguments, an argument pushed or a call made again
// after the call) still goes to the world's trace as the same error, answered
// 0; a wrapper that pushes or calls without nativeInit does not compile in
// this build.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/world.h"
#include "host/host.h"
#include "runtime/loader.h"

namespace sim {

// One call to the game, as the preview build's wrappers make it: the call
// is a record of the wrapper's own (preview_build.cmake names nativeInit
// its beginning, nativePush64 and nativeCall its methods), so that built
// into the wrapper it lives in registers, and nothing of it is stored that
// the answer does not read. The world's checks stay, in the same order and
// with the same errors: on a sound call they fold to nothing.
struct PreviewCall {
    std::uint64_t hash;
    std::uint64_t args[World::MAX_ARGUMENTS];  // the first `count` as pushed
    std::size_t count = 0;                     // arguments pushed; NO_CALL once the call is made
    std::uint64_t result = 0;

    [[gnu::always_inline]] explicit PreviewCall(std::uint64_t function) : hash(function) {}

    [[gnu::always_inline]] void push(std::uint64_t argument) {
        if (count == World::NO_CALL) [[unlikely]] {
            world.strayArgument();
            return;
        }
        if (count < World::MAX_ARGUMENTS)
            args[count] = argument;
        ++count;
    }

    // Answered 0 when faulty. The result stays readable until the wrapper returns.
    [[gnu::always_inline]] std::uint64_t* call() {
        const GameFunction* function = findGameFunction(hash);
        const std::size_t pushed = count;
        count = World::NO_CALL;
        if (pushed == World::NO_CALL || function == nullptr || pushed != function->argumentCount) [[unlikely]] {
            world.faultyCall(hash, function, pushed);
            result = 0;
            return &result;
        }
        result = answerByName(world, hash, args);
        return &result;
    }
};

}  // namespace sim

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
