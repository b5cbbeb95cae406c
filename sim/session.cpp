// Plays the real plug-in on the simulated game and tells what happened, one
// minute step a line. The line is written at the frame yield after the step,
// when the sleep check of that frame has run, so it shows the count as the
// player would have it.
#include "sim/session.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "sim/host.h"
#include "tiredness/wake_state.h"

namespace sim {
namespace {

// The scenario name the simulated game reports as in use while the player lies in a bedroll. It is
// the one name setConditions puts into the world, so conditionsText can take a list that is not
// empty as asleep.
constexpr const char* BEDROLL = "WORLD_PLAYER_SLEEP_BEDROLL";

// Serves both the time played and the game's time of day. Each field is padded to at least two
// digits, so 1, 2 and 5 give 01:02:05; a longer number of hours is printed whole, not cut.
std::string clockText(std::int64_t hours, std::int64_t minutes, std::int64_t seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(seconds));
    return buffer;
}

// Rounded to a tenth for reading: 2540 ms becomes "2.5 s".
std::string seconds(std::int64_t ms) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f s", static_cast<double>(ms) / 1000.0);
    return buffer;
}

// The conditions a step is played under: asleep, busy, both or neither.
void setConditions(World& world, const SessionOptions& options, int step) {
    // Both kinds of condition are cleared before any is set, or a sleep or busy range would go on
    // after its last step. Ranges may overlap: two sleeps over one step list the bedroll twice,
    // which still reads as asleep once.
    world.scenariosInUse.clear();
    for (const StepRange& sleep : options.sleeps)
        if (sleep.covers(step))
            world.scenariosInUse.push_back(BEDROLL);
    for (std::uint64_t& answer : world.busyAnswer)
        answer = 0;
    for (const auto& [test, range] : options.busy)
        if (range.covers(step))
            world.busyAnswer[test] = 1;
}

// Joins parts with "; " and skips empty ones, so a caller can pass whatever it has without leaving
// a stray separator at either end.
void append(std::string& text, const std::string& part) {
    if (!part.empty())
        text += (text.empty() ? "" : "; ") + part;
}

std::string conditionsText(const World& world) {
    std::string text;
    if (!world.scenariosInUse.empty())
        append(text, "asleep in a bedroll");
    for (int test = 0; test < BUSY_TEST_COUNT; ++test)
        if (world.busyAnswer[test] != 0)
            append(text, std::string("busy (") + busyTestName(static_cast<BusyTest>(test)) + ")");
    return text;
}

// What the step's game events add up to, counted into the summary.
std::string eventsText(const World& world, std::size_t first, std::int64_t heldMs, std::int32_t lowered,
                       SessionSummary& summary) {
    // Collects the effects in event order. The drain is kept apart and put in front at the end,
    // wherever its events came in the step.
    std::string text;
    std::int64_t drained[3] = {0, 0, 0};
    bool drain = false;
    bool passOut = false;
    // A pass of its own, because the main loop must know at the first fade-out whether the step
    // holds a collapse anywhere. The fades of a pass-out are part of it and must not be told or
    // counted as a heavy blink.
    for (std::size_t i = first; i < world.events.size(); ++i)
        passOut = passOut || world.events[i].kind == EventKind::Ragdoll;
    bool blink = false;
    for (std::size_t i = first; i < world.events.size(); ++i) {
        const Event& event = world.events[i];
        switch (event.kind) {
        case EventKind::CoreSet:
            drain = true;
            // values[0] is the core's index and must be 0 to 2. The drain is the difference of the
            // other two values: 80 and 75 give 5. A later set of the same core in the step
            // replaces the earlier figure rather than adding to it.
            drained[event.values[0]] = event.values[1] - event.values[2];
            break;
        case EventKind::FadeOut:
            // Only the first fade-out of a step without a collapse opens a blink. In a pass-out,
            // blink stays false, which also keeps the fade-in below silent.
            if (!passOut && !blink) {
                blink = true;
                text += "heavy blink";
            }
            break;
        case EventKind::FadeIn:
            if (blink)
                text += " (fade-in " + std::to_string(event.values[0]) + " ms)";
            break;
        case EventKind::Ragdoll:
            text += "PASS-OUT: collapses";
            break;
        case EventKind::ScenarioStart:
            text += ", sleeps on the ground";
            break;
        case EventKind::ClockSet:
            // The first three values are the time before the change and the last three the time
            // after it. The count comes from the caller, since the events do not carry it.
            text += ", clock " + clockText(event.values[0], event.values[1], event.values[2]) + " -> " +
                    clockText(event.values[3], event.values[4], event.values[5]) + ", count set to " +
                    std::to_string(lowered);
            break;
        case EventKind::Speech:
            // Voice lines are counted one by one, while drains, blinks and pass-outs count at most
            // once a step.
            ++summary.voiceLines;
            text += ", says " + event.text + " (" + event.voice + ")";
            break;
        case EventKind::PostScenario:
            break;
        }
    }
    std::string result;
    if (drain) {
        ++summary.drains;
        append(result, "drain " + std::to_string(drained[0]) + "/" + std::to_string(drained[1]) + "/" +
                           std::to_string(drained[2]));
    }
    if (blink)
        ++summary.heavyBlinks;
    if (passOut)
        ++summary.passOuts;
    // The hold is told only when an effect wrote something, so a step with just a drain ends after
    // its figures.
    if (!text.empty())
        append(result, text + "; fiber held " + seconds(heldMs));
    return result;
}

}  // namespace

SessionSummary playSession(const SessionOptions& options, std::ostream& out) {
    // Clears what an earlier session left in the shared world. It must come before the assignments
    // below, which it would otherwise undo.
    world = World{};
    world.playerHandle = options.playerHandle;
    world.frameMs = options.frameMs;
    world.random.seed(options.seed);
    world.clockScale = 30;  // an in-game minute every two seconds
    world.recordCalls = options.trace;
    // Step 1 needs its conditions before the script runs; the frame hook sets those of each later
    // step as soon as the line before it is written.
    setConditions(world, options, 1);

    SessionSummary summary;
    std::size_t eventsSeen = 0;
    std::size_t traceSeen = 0;
    std::uint64_t timerResets = 0;
    std::int64_t previousFrameMs = 0;
    std::int32_t awakeBefore = 0;  // the count the step's stages saw
    std::int32_t awakeInEffect = 0;  // the count as the first wait of an effect began
    bool effectWaited = false;

    out << " step  game time  clock     awake         health stamina deadeye  what happened\n";
    world.onEffectWait = [&] {
        // Only the first wait since the last frame yield takes the count; later waits of the same
        // effect leave it alone until the frame hook clears the flag. This is the figure shown as
        // "count set to" beside a clock change.
        if (!effectWaited)
            awakeInEffect = WakeState.minutesAwake;
        effectWaited = true;
    };
    // Runs at every frame yield, but writes a step line only when a minute step was taken since
    // the last one. Calls in the trace are printed first, so they stand above the line of the step
    // they belong to.
    world.onFrame = [&] {
        for (; traceSeen < world.trace.size(); ++traceSeen)
            if (options.trace || world.trace[traceSeen].kind == TraceKind::Error)
                out << "       " << describe(world.trace[traceSeen]) << '\n';
        // A changed reset count of the timer is the sign that a minute step has run.
        if (world.timerAResets != timerResets) {
            timerResets = world.timerAResets;
            const int step = ++summary.minuteSteps;
            // The time since the last yield beyond one normal frame is what the step's effects
            // held the script for. With yields at 60000 and 62533 ms and a 33 ms frame, that is
            // 2500 ms.
            const std::int64_t heldMs = world.nowMs - previousFrameMs - world.frameMs;
            const std::int64_t clock = world.clockSecondsOfDay();
            char line[200];
            std::snprintf(line, sizeof line, "%5d  %9s  %s  %5d -> %-5d  %6d  %7d  %7d  ", step,
                          clockText(world.nowMs / 3600000, world.nowMs / 60000 % 60, world.nowMs / 1000 % 60).c_str(),
                          clockText(clock / 3600, clock / 60 % 60, clock % 60).c_str(), awakeBefore,
                          WakeState.minutesAwake, world.cores[0], world.cores[1], world.cores[2]);
            std::string happened = conditionsText(world);
            append(happened, eventsText(world, eventsSeen, heldMs, awakeInEffect, summary));
            out << line << happened << '\n';
            // Only after the line is written, since conditionsText reads the conditions this step
            // was played under from the world.
            setConditions(world, options, step + 1);
            if (step >= options.minuteSteps)
                world.stopAtMs = world.nowMs;  // ends the session at this very yield
        }
        // These run on every frame, with or without a step, so the next line covers only events
        // since the latest yield and its "before" count already includes this frame's sleep check.
        eventsSeen = world.events.size();
        previousFrameMs = world.nowMs;
        awakeBefore = WakeState.minutesAwake;
        effectWaited = false;
    };

    loadModule();
    runScript();
    unloadModule();
    // The hooks hold references to locals of this function, so they must be gone from the global
    // world before it returns.
    world.onFrame = nullptr;
    world.onEffectWait = nullptr;

    summary.errors = world.errors().size();
    out << "\n" << summary.minuteSteps << " minute steps in "
        << clockText(world.nowMs / 3600000, world.nowMs / 60000 % 60, world.nowMs / 1000 % 60)
        << " of game time: " << summary.drains << " drains, " << summary.heavyBlinks << " heavy blinks, "
        << summary.passOuts << " pass-outs, " << summary.voiceLines << " voice lines; minutes awake at the end: "
        << WakeState.minutesAwake << "; cores at the end: " << world.cores[0] << "/" << world.cores[1] << "/"
        << world.cores[2] << "\n";
    if (summary.errors != 0)
        out << summary.errors << " faulty game calls (see the lines marked error above)\n";
    return summary;
}

}  // namespace sim
