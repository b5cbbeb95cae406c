#include "fiber_loader.h"

#include <cstdint>

#include "loader_host.h"

extern "C" __declspec(dllimport) void connectLoaderHost(const LoaderHost* runner);

namespace runner {

sim::World world;

namespace {

LPVOID loaderFiber = nullptr;
LPVOID scriptFiber = nullptr;
void (*registeredScript)() = nullptr;
std::int64_t wakeAtMs = 0;

void WINAPI runScript(LPVOID) {
    registeredScript();
    // The script never returns; if it did, this fiber would idle here.
    for (;;)
        SwitchToFiber(loaderFiber);
}

void registerScript(HMODULE module, void (*script)()) {
    world.recordRegister(module, script);
    registeredScript = script;
}

// Called from the module's DllMain while it unloads: the script's fiber, now
// parked inside a scriptWait of code about to vanish, is never resumed.
void unregisterScript(HMODULE module) {
    world.recordUnregister(module);
    if (scriptFiber != nullptr)
        DeleteFiber(scriptFiber);
    scriptFiber = nullptr;
    registeredScript = nullptr;
}

void wait(DWORD ms) {
    wakeAtMs = world.waitEnd(ms);
    SwitchToFiber(loaderFiber);
}

void beginCall(UINT64 hash) { world.beginCall(hash); }
void pushArgument(UINT64 argument) { world.pushArgument(argument); }
UINT64* call() { return world.call(); }

void connect() {
    static const LoaderHost host{registerScript, unregisterScript, wait, beginCall, pushArgument, call};
    connectLoaderHost(&host);
}

}  // namespace

void reset() {
    connect();
    world = sim::World{};
    wakeAtMs = 0;
}

HMODULE loadModule() { return LoadLibraryA("Torporline.asi"); }

void unloadModule(HMODULE module) { FreeLibrary(module); }

void runFrames(int frames) {
    if (loaderFiber == nullptr)
        loaderFiber = ConvertThreadToFiber(nullptr);
    for (int frame = 0; frame < frames; ++frame) {
        world.nowMs += world.frameMs;
        if (registeredScript != nullptr && scriptFiber == nullptr) {
            scriptFiber = CreateFiber(0, runScript, nullptr);
            wakeAtMs = world.nowMs;
        }
        if (scriptFiber != nullptr && world.nowMs >= wakeAtMs)
            SwitchToFiber(scriptFiber);
    }
}

bool runMinuteSteps(int steps) {
    const std::uint64_t target = world.timerAResets + static_cast<std::uint64_t>(steps);
    const std::int64_t limitMs = world.nowMs + std::int64_t{steps} * 200000 + 60000;
    // The frame that ran the last step also ran its sleep check before yielding.
    while (world.timerAResets < target && world.nowMs < limitMs)
        runFrames(1);
    return world.timerAResets >= target;
}

}  // namespace runner
