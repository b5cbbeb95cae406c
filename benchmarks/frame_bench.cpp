// What the plug-in's own code costs a frame: each measured frame on the
// trivial host beside its hand-written baseline, timed by Google Benchmark,
// with the ratio of the two. Before timing anything it checks that the
// plug-in and the baseline make exactly the same game calls, since a ratio
// between two different sets of calls would mean nothing.
//
//   torporline-frame-bench [benchmark options]   check the calls, time, print the ratios
//   torporline-frame-bench --check-calls         only the check
//   torporline-frame-bench --cases               the cases' names, one a line
//   torporline-frame-bench --frames CASE plugin|baseline N
//                                                N frames of one case, for callgrind
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "frame_cases.h"
#include "game_hashes.h"
#include "trivial_host.h"
#include "tiredness/tick.h"

namespace {

// The one frame of either side, from the state the case left.
void playFrame(const FrameCase& frame, bool plugin) {
    restoreCount(frame);
    if (plugin)
        onTick();
    else
        frame.baseline();
}

std::vector<LoggedCall> callsOfOneFrame(const FrameCase& frame, bool plugin) {
    prepareFrames(frame);
    std::vector<LoggedCall> log;
    TrivialHost.log = &log;
    playFrame(frame, plugin);
    TrivialHost.log = nullptr;
    return log;
}

// The slots that hold a text's address. Two copies of the same text need not
// share an address, so these are compared by the text they point to.
bool isTextSlot(std::uint64_t hash, std::size_t slot) {
    return (hash == HASH_HASH_OF_NAME && slot == 0) || (hash == HASH_IS_SCREEN_EFFECT_RUNNING && slot == 0) ||
           (hash == HASH_HAS_NAMED_STATE && slot == 1);
}

bool sameSlot(std::uint64_t hash, std::size_t slot, std::uint64_t a, std::uint64_t b) {
    if (!isTextSlot(hash, slot))
        return a == b;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the log keeps a text argument as its 64-bit slot
    return std::strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b)) == 0;
}

bool sameCall(const LoggedCall& a, const LoggedCall& b) {
    if (a.hash != b.hash || a.arguments.size() != b.arguments.size())
        return false;
    for (std::size_t slot = 0; slot < a.arguments.size(); ++slot)
        if (!sameSlot(a.hash, slot, a.arguments[slot], b.arguments[slot]))
            return false;
    return true;
}

void printCall(const char* side, std::size_t index, const std::vector<LoggedCall>& log) {
    std::fprintf(stderr, "  %-8s call %zu: ", side, index);
    if (index >= log.size()) {
        std::fprintf(stderr, "none\n");
        return;
    }
    std::fprintf(stderr, "0x%016llX(", static_cast<unsigned long long>(log[index].hash));
    for (std::size_t slot = 0; slot < log[index].arguments.size(); ++slot) {
        const std::uint64_t value = log[index].arguments[slot];
        std::fprintf(stderr, slot ? ", " : "");
        if (isTextSlot(log[index].hash, slot))
            // NOLINTNEXTLINE(performance-no-int-to-ptr): the log keeps a text argument as its 64-bit slot
            std::fprintf(stderr, "\"%s\"", reinterpret_cast<const char*>(value));
        else
            std::fprintf(stderr, "0x%llX", static_cast<unsigned long long>(value));
    }
    std::fprintf(stderr, ")\n");
}

// Plays one frame of every case on each side with the host's log on and
// compares the logs call by call; on the first difference it says where and exits.
void checkSameCalls() {
    std::string summary;
    for (const FrameCase& frame : FRAME_CASES) {
        const std::vector<LoggedCall> plugin = callsOfOneFrame(frame, true);
        const std::vector<LoggedCall> baseline = callsOfOneFrame(frame, false);
        for (std::size_t i = 0; i < plugin.size() || i < baseline.size(); ++i) {
            if (i < plugin.size() && i < baseline.size() && sameCall(plugin[i], baseline[i]))
                continue;
            std::fprintf(stderr, "torporline-frame-bench: %s: the plug-in and its baseline make different game calls\n",
                         frame.name);
            printCall("plug-in", i, plugin);
            printCall("baseline", i, baseline);
            std::exit(1);
        }
        summary += " " + std::string(frame.name) + " " + std::to_string(plugin.size());
    }
    std::printf("Same game calls, plug-in and baseline (calls per frame):%s\n", summary.c_str());
}

const FrameCase* findCase(const char* name) {
    for (const FrameCase& frame : FRAME_CASES)
        if (std::strcmp(frame.name, name) == 0)
            return &frame;
    return nullptr;
}

int playFramesForCallgrind(int argc, char** argv) {
    const FrameCase* frame = argc == 5 ? findCase(argv[2]) : nullptr;
    const bool plugin = argc == 5 && std::strcmp(argv[3], "plugin") == 0;
    if (frame == nullptr || (!plugin && std::strcmp(argv[3], "baseline") != 0)) {
        std::fprintf(stderr, "usage: torporline-frame-bench --frames CASE plugin|baseline N\n");
        return 2;
    }
    prepareFrames(*frame);
    for (long i = std::atol(argv[4]); i > 0; --i)
        playFrame(*frame, plugin);
    return 0;
}

void timeFrames(benchmark::State& state, const FrameCase* frame, bool plugin) {
    prepareFrames(*frame);
    for (auto _ : state)
        playFrame(*frame, plugin);
}

std::string benchmarkName(const FrameCase& frame, bool plugin) {
    return std::string(frame.name) + (plugin ? "/plugin" : "/baseline");
}

// The console report as usual, keeping each benchmark's time per frame for
// the ratios: the median when repeated, else the one run.
struct RatioReporter : benchmark::ConsoleReporter {
    std::map<std::string, double> nanosecondsPerFrame;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || (run.run_type == Run::RT_Iteration && run.repetitions <= 1))
                nanosecondsPerFrame[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void printRatios(const RatioReporter& reporter) {
    std::printf("\n%-18s %12s %12s %7s\n", "frame", "plug-in ns", "baseline ns", "ratio");
    for (const FrameCase& frame : FRAME_CASES) {
        const auto plugin = reporter.nanosecondsPerFrame.find(benchmarkName(frame, true));
        const auto baseline = reporter.nanosecondsPerFrame.find(benchmarkName(frame, false));
        if (plugin == reporter.nanosecondsPerFrame.end() || baseline == reporter.nanosecondsPerFrame.end())
            continue;  // filtered out
        std::printf("%-18s %12.1f %12.1f %7.2f\n", frame.name, plugin->second, baseline->second,
                    plugin->second / baseline->second);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--frames") == 0)
        return playFramesForCallgrind(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--cases") == 0) {
        for (const FrameCase& frame : FRAME_CASES)
            std::printf("%s\n", frame.name);
        return 0;
    }
    checkSameCalls();
    if (argc >= 2 && std::strcmp(argv[1], "--check-calls") == 0)
        return 0;

    for (const FrameCase& frame : FRAME_CASES)
        for (const bool plugin : {true, false})
            benchmark::RegisterBenchmark(benchmarkName(frame, plugin).c_str(), timeFrames, &frame, plugin);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRatios(reporter);
    return 0;
}
