// The loader of the preview's build of the plug-in (host/preview_loader.h),
// over the one simulated World. A call's state lives here, apart from the
// world's: nothing but these three functions reads it, and the compiler,
// seeing them whole in each wrapper, keeps of it only what the answer needs.
#include "host/preview_loader.h"

#if defined(TORPORLINE_PREVIEW_BUILD)

#include "game/world.h"
#include "host/host.h"

namespace sim {
namespace {

struct PreviewCall {
    std::uint64_t hash = 0;
    std::uint64_t args[World::MAX_ARGUMENTS] = {};
    std::size_t count = World::NO_CALL;  // arguments pushed since nativeInit; NO_CALL outside a call
    std::uint64_t result = 0;
};
PreviewCall call;

}  // namespace
}  // namespace sim

// Into every wrapper with clang's link-time optimisation (the page's build),
// as the usual loader's functions are (host.cpp); GCC inlines them unasked.
#ifdef __clang__
#define INTO_EVERY_WRAPPER [[gnu::always_inline]]
#else
#define INTO_EVERY_WRAPPER
#endif

INTO_EVERY_WRAPPER void preview_nativeInit(UINT64 hash) {
    sim::call.hash = hash;
    sim::call.count = 0;
}

INTO_EVERY_WRAPPER void preview_nativePush64(UINT64 argument) {
    sim::PreviewCall& call = sim::call;
    if (call.count == sim::World::NO_CALL) [[unlikely]] {
        sim::world.strayArgument();
        return;
    }
    if (call.count < sim::World::MAX_ARGUMENTS)
        call.args[call.count] = argument;
    ++call.count;
}

// The checks of the world's call, in the same order and with the same
// errors, and the answer 0 for a faulty call.
INTO_EVERY_WRAPPER UINT64* preview_nativeCall() {
    sim::PreviewCall& call = sim::call;
    const sim::GameFunction* function = sim::findGameFunction(call.hash);
    const std::size_t count = call.count;
    call.count = sim::World::NO_CALL;
    if (count == sim::World::NO_CALL || function == nullptr || count != function->argumentCount) [[unlikely]] {
        sim::world.faultyCall(call.hash, function, count);
        call.result = 0;
        return &call.result;
    }
    call.result = sim::world.answerWith(*function, call.args);
    return &call.result;
}

// The effects' waits inside a minute step move the game on; any other wait
// is the host's own business (a frame yield), as on the usual path.
void preview_scriptWait(DWORD ms) {
    sim::World& world = sim::world;
    if (world.minuteStepOpen) [[likely]] {
        world.nowMs = world.waitEnd(ms);
        return;
    }
    scriptWait(ms);
}

#endif
