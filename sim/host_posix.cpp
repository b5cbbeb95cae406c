// The loader's six functions for the Linux builds, answered by the simulated
// World. The script runs on the caller's own stack: scriptWait advances the
// game to the end of the wait and returns, so a session of hours takes
// milliseconds.
#include "runtime/loader.h"
#include "sim/host.h"

namespace sim {
World world;
}

void scriptRegister(HMODULE module, void (*script)()) { sim::world.recordRegister(module, script); }

void scriptUnregister(HMODULE module) { sim::world.recordUnregister(module); }

void scriptWait(DWORD ms) {
    sim::World& world = sim::world;
    if (ms != 0 && world.onEffectWait)
        world.onEffectWait();
    world.nowMs = world.waitEnd(ms);
    if (ms != 0)
        return;
    if (world.onFrame)
        world.onFrame();
    if (world.nowMs >= world.stopAtMs)
        throw sim::SessionEnd{};
}

void nativeInit(UINT64 hash) { sim::world.beginCall(hash); }

void nativePush64(UINT64 argument) { sim::world.pushArgument(argument); }

UINT64* nativeCall() { return sim::world.call(); }
