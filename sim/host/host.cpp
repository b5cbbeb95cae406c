// The loader's six functions for the simulator, answered by the simulated
// World. The script runs on the caller's own stack: scriptWait advances the
// game to the end of the wait and returns, so a session of hours takes
// milliseconds.
#include "runtime/loader.h"
#include "host/host.h"
#include "tiredness/rules.h"

namespace sim {

World world;
HostRecord host;

namespace {

constexpr std::int64_t TIMER_RANGE = std::int64_t{1} << 32;

// Frames until the plug-in reads a minute or more on timer A, counting the
// next frame as 0. The timer is 32 bits wide, as the plug-in reads it: a
// reading past its top comes round through the negative values first.
std::int64_t framesUntilMinute() {
    const std::int64_t elapsed = world.nowMs - world.timerAZeroMs;
    const std::int64_t reading = static_cast<std::int64_t>(static_cast<std::uint64_t>(elapsed) % TIMER_RANGE);
    if (reading >= MINUTE_MS && reading < TIMER_RANGE / 2)
        return 0;
    const std::int64_t target = elapsed - reading + (reading < TIMER_RANGE / 2 ? 0 : TIMER_RANGE) + MINUTE_MS;
    return (target - elapsed + world.frameMs - 1) / world.frameMs;
}

}  // namespace

// After an idle frame, whose calls the skipped frames would repeat one for
// one: each idle frame reads the timer and runs the sleep check, and with the
// world unchanged they all answer alike. After a minute step likewise, as long
// as the world's conditions are what they were for the idle frame before.
void jumpIdleFrames() {
    const bool idleFrame = world.timerAResets == host.resetsAtLastYield;
    if (idleFrame) {
        host.callsPerIdleFrame = world.callCount - host.callsAtLastYield;
        host.idleFrameSeen = true;
    }
    const bool alike = idleFrame || (!host.conditionsChanged && host.idleFrameSeen);
    host.resetsAtLastYield = world.timerAResets;
    host.callsAtLastYield = world.callCount;
    host.conditionsChanged = false;
    if (!host.jumpIdleFrames || world.recordCalls || !alike)
        return;
    // Straight to the minute step's own frame: the frame just played stands
    // for all the idle ones, whose sleep checks would have done the same.
    std::int64_t frames = framesUntilMinute();
    // Never past a frame whose yield would have ended the session.
    const std::int64_t untilStop = (host.stopAtMs - world.nowMs - 1) / world.frameMs;
    if (untilStop < frames)
        frames = untilStop;
    if (frames <= 0)
        return;
    world.nowMs += frames * world.frameMs;
    world.callCount += static_cast<std::uint64_t>(frames) * host.callsPerIdleFrame;
    host.callsAtLastYield = world.callCount;
    host.framesJumped += static_cast<std::uint64_t>(frames);
}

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
