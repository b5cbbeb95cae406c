// Printing the records. One minute step a line: its number, the game time
// and the in-game clock when it ended, minutes awake before and after, the
// three cores, and what happened.
#include "views/session_text.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "game/trace.h"

namespace sim {
namespace {

std::string clockText(std::int64_t secondsOfDay) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", static_cast<long long>(secondsOfDay / 3600),
                  static_cast<long long>(secondsOfDay / 60 % 60), static_cast<long long>(secondsOfDay % 60));
    return buffer;
}

std::string gameTimeText(std::int64_t ms) { return clockText(ms / 1000); }

std::string seconds(std::int64_t ms) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f s", static_cast<double>(ms) / 1000.0);
    return buffer;
}

void append(std::string& text, const std::string& part) {
    if (!part.empty())
        text += (text.empty() ? "" : "; ") + part;
}

std::string happened(const StepRecord& step) {
    std::string text;
    if (step.asleep)
        append(text, "asleep in a bedroll");
    for (int test = 0; test < BUSY_TEST_COUNT; ++test)
        if (step.busy[test])
            append(text, std::string("busy (") + busyTestName(static_cast<BusyTest>(test)) + ")");
    if (step.drained)
        append(text, "drain " + std::to_string(step.drain[0]) + "/" + std::to_string(step.drain[1]) + "/" +
                         std::to_string(step.drain[2]));
    std::string effect;
    if (step.passOut)
        effect = "PASS-OUT: collapses, sleeps on the ground, clock " + clockText(step.clockBefore) + " -> " +
                 clockText(step.clockAfter) + ", count set to " + std::to_string(step.passOutCount);
    if (step.heavyBlink)
        effect += "heavy blink (fade-in " + std::to_string(step.blinkFadeInMs) + " ms)";
    if (step.voiceLine[0] != '\0')
        effect += std::string(", says ") + step.voiceLine + " (" + step.voice + ")";
    if (!effect.empty())
        append(text, effect + "; fiber held " + seconds(step.heldMs));
    return text;
}

}  // namespace

void printSessionStart(std::ostream& out, const SessionStart& start) {
    out << "settings: " << start.iniFile << (start.iniFound ? "" : " (not found: the built-in defaults)");
    if (start.stateFile.empty())
        out << "; state file: none (persistence off)";
    else
        out << "; state file: " << start.stateFile << (start.stateFound ? "" : " (not found)");
    out << "; minutes awake at the start: " << start.loadedCount << "\n";
    out << " step  game time  clock     awake         health stamina deadeye  what happened\n";
}

void printStep(std::ostream& out, const StepRecord& step) {
    char line[200];
    std::snprintf(line, sizeof line, "%5d  %9s  %s  %5d -> %-5d  %6d  %7d  %7d  ", step.step,
                  gameTimeText(step.gameMs).c_str(), clockText(step.clockSeconds).c_str(), step.awakeBefore,
                  step.awakeAfter, step.cores[0], step.cores[1], step.cores[2]);
    out << line << happened(step) << '\n';
}

void printSummary(std::ostream& out, const SessionResult& result) {
    const SessionSummary& summary = result.summary;
    out << "\n" << summary.minuteSteps << " minute steps in " << gameTimeText(result.endMs)
        << " of game time: " << summary.drains << " drains, " << summary.heavyBlinks << " heavy blinks, "
        << summary.passOuts << " pass-outs, " << summary.voiceLines << " voice lines; minutes awake at the end: "
        << result.endCount << "; cores at the end: " << result.endCores[0] << "/" << result.endCores[1] << "/"
        << result.endCores[2] << "\n";
    if (summary.errors != 0)
        out << summary.errors << " faulty game calls (see the lines marked error above)\n";
}

void printTraceEntry(std::ostream& out, const TraceEntry& entry) { out << "       " << describe(entry) << '\n'; }

}  // namespace sim
