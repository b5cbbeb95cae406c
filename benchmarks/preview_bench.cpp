// What the preview costs: sessions of eight hours of play with the defaults,
// in this one process and in forked workers on every core this process may
// use. The rates read as session-hours and minute steps per second of wall
// time; the aim is 10,000 sessions of 8 h, 80,000 session-hours, in under 2 s
// on one core (preview_times.sh times the whole command against it).
#include <benchmark/benchmark.h>

#include "cli/preview_command.h"
#include "host/platform.h"

namespace {

void playPreview(benchmark::State& state, int sessions, int jobs) {
    sim::PreviewOptions options;
    options.sessions = sessions;
    options.hours = 8;
    // The built-in defaults, read once as for a file that is not there.
    const std::vector<sim::PreviewSettings> settings{{"Torporline.ini", false, sim::settingsOfIni("")}};
    std::int64_t steps = 0;
    for (auto _ : state) {
        sim::PreviewReport report;
        std::string failure;
        if (!sim::playPreviewOnCores(options, settings, jobs, report, failure)) {
            state.SkipWithError(failure.c_str());
            return;
        }
        steps += report.runs.at(0).summary.minuteSteps;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["session-hours/s"] =
        benchmark::Counter(iterations * sessions * options.hours, benchmark::Counter::kIsRate);
    state.counters["minute steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["workers"] = jobs;
}

void PreviewOneCore(benchmark::State& state) { playPreview(state, 200, 1); }
BENCHMARK(PreviewOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();

void PreviewAllCores(benchmark::State& state) { playPreview(state, 10000, sim::availableCores()); }
BENCHMARK(PreviewAllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
