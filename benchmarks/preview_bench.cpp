// What the preview costs: sessions of eight hours of play with the defaults,
// in this one process and in forked workers on every core this process may
// use. The rates read as session-hours and minute steps per second of wall
// time; the aim is 10,000 sessions of 8 h, 80,000 session-hours, in 2 s.
#include <benchmark/benchmark.h>
#include <sched.h>

#include "engine/preview.h"

namespace {

void playPreview(benchmark::State& state, int sessions, int jobs) {
    sim::PreviewOptions options;
    // A file that is not there: the built-in defaults, whatever the folder holds.
    options.iniFile = "no-such-folder/Torporline.ini";
    options.sessions = sessions;
    options.hours = 8;
    options.jobs = jobs;
    std::int64_t steps = 0;
    for (auto _ : state) {
        sim::PreviewReport report;
        std::string failure;
        if (!sim::runPreview(options, report, failure)) {
            state.SkipWithError(failure.c_str());
            return;
        }
        for (const sim::SessionFigures& session : report.runs.at(0).totals.sessions)
            steps += session.steps;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["session-hours/s"] = benchmark::Counter(iterations * sessions * options.hours, benchmark::Counter::kIsRate);
    state.counters["minute steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["workers"] = jobs;
}

void PreviewOneCore(benchmark::State& state) { playPreview(state, 200, 1); }
BENCHMARK(PreviewOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();

int availableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    return sched_getaffinity(0, sizeof cores, &cores) == 0 ? std::max(1, CPU_COUNT(&cores)) : 1;
}

void PreviewAllCores(benchmark::State& state) { playPreview(state, 10000, availableCores()); }
BENCHMARK(PreviewAllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
