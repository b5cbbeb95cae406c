// What the plug-in costs the game: a frame without a minute step (the common
// case, once per frame), a minute step with a drain, one save of the state
// file and the settings read at load. Game calls are answered by the simulated
// host with its trace off, so the host's own cost stays small.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "persistence/state_file.h"
#include "settings/settings.h"
#include "host/host.h"
#include "host/session.h"
#include "tiredness/tick.h"
#include "tiredness/wake_state.h"

namespace {

// A private working directory for the state and settings files.
struct ScratchDirectory {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path path = std::filesystem::temp_directory_path() / "torporline-bench";
    ScratchDirectory() {
        std::filesystem::create_directories(path);
        std::filesystem::current_path(path);
    }
    ~ScratchDirectory() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(path);
    }
};

void freshWorld() {
    sim::world = sim::World{};
    sim::world.recordCalls = false;
    WakeState = {};
    loadSettings();
    Settings.ENABLE_PERSISTENCE = false;
}

void IdleFrame(benchmark::State& state) {
    ScratchDirectory scratch;
    freshWorld();
    for (auto _ : state) {
        sim::world.setTimerA(1000);
        onTick();
    }
    state.counters["game calls/frame"] =
        benchmark::Counter(static_cast<double>(sim::world.callCount), benchmark::Counter::kAvgIterations);
}
BENCHMARK(IdleFrame);

void MinuteStepWithDrain(benchmark::State& state) {
    ScratchDirectory scratch;
    freshWorld();
    Settings.ENABLE_HEAVY_BLINK = false;
    for (auto _ : state) {
        WakeState.minutesAwake = 40;
        sim::world.setTimerA(60000);
        onTick();
    }
}
BENCHMARK(MinuteStepWithDrain);

void SaveMinutesAwake(benchmark::State& state) {
    ScratchDirectory scratch;
    freshWorld();
    for (auto _ : state) {
        ++WakeState.minutesAwake;
        saveMinutesAwake();
    }
}
BENCHMARK(SaveMinutesAwake);

void LoadSettings(benchmark::State& state) {
    ScratchDirectory scratch;
    std::ofstream("Torporline.ini") << "[TIMERS]\nMINUTES_UNTIL_TIRED=30\n[SETTINGS]\nCHANCE_TO_BLINK=50\n";
    for (auto _ : state)
        loadSettings();
}
BENCHMARK(LoadSettings);

// The simulator's own speed: whole sessions of the real plug-in on the
// simulated game, idle frames jumped over, as torporline-sim plays them.
// With persistence on, every minute step also rewrites the state file, and
// the file system's time dominates.
void SimulatedMinuteSteps(benchmark::State& state) {
    ScratchDirectory scratch;
    const bool persistence = state.range(0) != 0;
    std::ofstream("Torporline.ini") << "[SETTINGS]\nENABLE_PERSISTENCE=" << persistence << "\n";
    sim::SessionOptions options;
    options.minuteSteps = 2000;
    std::int64_t steps = 0;
    for (auto _ : state) {
        const sim::SessionResult result = sim::playSession(options);
        steps += result.summary.minuteSteps;
        benchmark::DoNotOptimize(result.endCount);
    }
    state.counters["minute steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(SimulatedMinuteSteps)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
