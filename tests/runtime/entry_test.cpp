// The module entry and the endless script loop.
#include "runtime/loader.h"
#include "runtime/script.h"
#include "support/sim_fixture.h"

// Calls the module entry directly with each loader reason and reads what it asked of the host from
// the world's trace, then plays the script loop under the simulated host. Both tests work on the
// fixture's shared world, and the loop test must set its stop time before it enters the loop,
// which does not end by itself.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {

using ModuleEntry = SimTest;

// NOLINTNEXTLINE(performance-no-int-to-ptr): a handle the loader gives, never dereferenced
HINSTANCE const MODULE = reinterpret_cast<HINSTANCE>(std::uintptr_t{0x7FF612340000});

TEST_F(ModuleEntry, RegistersOnAttachUnregistersOnDetachAndIgnoresTheRest) {
    struct Case {
        DWORD reason;
        std::vector<sim::TraceKind> expected;
    };
    const Case cases[] = {
        {DLL_PROCESS_DETACH, {sim::TraceKind::Unregister}},
        {DLL_PROCESS_ATTACH, {sim::TraceKind::Register}},
        {DLL_THREAD_ATTACH, {}},
        {DLL_THREAD_DETACH, {}},
        {4, {}},
        {0xFFFFFFFF, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // A fresh world empties the trace, so each reason is judged by its own calls alone. The
        // detach row runs first, so unregistering may not depend on an earlier attach.
        world = sim::World{};
        EXPECT_EQ(DllMain(MODULE, c.reason, reinterpret_cast<LPVOID>(1)), TRUE);
        std::vector<sim::TraceKind> kinds;
        for (const sim::TraceEntry& entry : world.trace)
            kinds.push_back(entry.kind);
        EXPECT_EQ(kinds, c.expected);
        for (const sim::TraceEntry& entry : world.trace)
            EXPECT_EQ(entry.args, std::vector<std::uint64_t>{0x7FF612340000});
        if (c.reason == DLL_PROCESS_ATTACH) {
            EXPECT_EQ(world.registeredScript, &scriptMain);
        }
    }
}

TEST_F(ModuleEntry, TheScriptLoopRunsOneStepPerFrameUntilTheHostStopsIt) {
    sim::loadModule();
    sim::host.stopAtMs = 100 * world.frameMs;
    sim::runScript();  // returns only because the host ended the session
    EXPECT_EQ(callsOf("timerA").size(), 100u);
    // Each comparison adds 0 or 1, so only waits of 0 ms count as frame yields.
    std::size_t frameYields = 0;
    for (std::uint64_t ms : waits())
        frameYields += ms == 0;
    EXPECT_EQ(frameYields, 100u);
    EXPECT_EQ(world.nowMs, 100 * world.frameMs);
}

}  // namespace
