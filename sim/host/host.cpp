// The loader's six functions for the simulator, answered by the simulated
// World. The script runs on the caller's own stack: scriptWait advances the
// game to the end of the wait and returns, so a session of hours takes
// milliseconds.
#include "runtime/loader.h"
#include "host/host.h"

namespace sim {

World world;
HostRecord host;

}  // namespace sim

void scriptRegister(HMODULE module, void (*script)()) { sim::world.recordRegister(module, script); }

void scriptUnregister(HMODULE module) { sim::world.recordUnregister(module); }

void scriptWait(DWORD ms) {
    sim::World& world = sim::world;
    sim::HostRecord& host = sim::host;
    // Inside a minute step every wait is an effect's, a wait of 0 ms too: the
    // frame passes, but the session neither ends nor looks at it here.
    if (world.minuteStepOpen) {
        if (host.onEffectWait)
            host.onEffectWait();
        world.nowMs = world.waitEnd(ms);
        return;
    }
    world.nowMs = world.waitEnd(ms);
    if (ms != 0)
        return;
    if (host.onFrame)
        host.onFrame();
    if (world.nowMs >= host.stopAtMs)
        throw sim::SessionEnd{};
    sim::jumpIdleFrames();
    host.frameStartMs = world.nowMs;
}

// The three-step call goes into every wrapper whole, with clang's link-time
// optimisation (the page's build), wherever it would otherwise weigh the
// wrapper's caller too big for it: only then is the look-up folded away
// (200 sessions of 8 h came a tenth sooner). GCC inlines them unasked, and
// takes the attribute only on functions declared inline.
#ifdef __clang__
#define INTO_EVERY_WRAPPER [[gnu::always_inline]]
#else
#define INTO_EVERY_WRAPPER
#endif

INTO_EVERY_WRAPPER void nativeInit(UINT64 hash) { sim::world.beginCall(hash); }

INTO_EVERY_WRAPPER void nativePush64(UINT64 argument) { sim::world.pushArgument(argument); }

INTO_EVERY_WRAPPER UINT64* nativeCall() { return sim::world.call(); }
