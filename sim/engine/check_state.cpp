// Judging the state file, and telling what its count means at the first
// minute step. The count is read by the plug-in's own reader; what follows
// from it comes from running the plug-in's own gates on a fresh simulated
// world, the player free and each random draw chosen, so the chances and
// the longest hold are the stages' own, not a retelling of them.
#include <algorithm>
#include <filesystem>
#include <limits>
#include <sstream>

#include "engine/check_judges.h"
#include "engine/check_kinds.h"
#include "game/game_functions.h"
#include "host/host.h"
#include "host/platform.h"
#include "host/printable.h"
#include "host/saved_count.h"
#include "tiredness/stages.h"
#include "tiredness/wake_state.h"

namespace sim {
namespace {

// What the report keeps of the file's bytes, for showing.
constexpr std::size_t SHOWN_BYTES = 4096;

std::string duration(std::int64_t ms) {
    std::ostringstream out;
    out.precision(3);
    if (ms < MINUTE_MS)
        out << static_cast<double>(ms) / 1000.0 << " s";
    else if (ms < 3600000)
        out << static_cast<double>(ms) / 60000.0 << " minutes";
    else if (ms < 86400000)
        out << static_cast<double>(ms) / 3600000.0 << " hours";
    else
        out << static_cast<double>(ms) / 86400000.0 << " days";
    return out.str();
}

// Runs one gate of the minute step with the plug-in's own code on a fresh
// world, the player free, the draw scripted; gives the wait time it caused,
// and the window of its draw, if it drew.
std::int64_t runGate(void (*gate)(), const SettingsRecord& settings, std::int32_t count, std::int32_t draw,
                     GateRun& run) {
    world = World{};
    world.minuteStepOpen = true;
    world.scriptedDraws.push_back(draw);
    Settings = settings;
    WakeState = {};
    WakeState.minutesAwake = count;
    gate();
    static const std::uint64_t DRAW = gameFunctionLabelled("randomIntInRange")->hash;
    std::int64_t heldMs = 0;
    for (const TraceEntry& entry : world.trace) {
        if (entry.kind == TraceKind::Wait)
            heldMs += static_cast<std::int64_t>(entry.result);
        if (entry.kind == TraceKind::Call && entry.hash == DRAW && entry.args.size() == 2) {
            run.draws = true;
            run.window = {static_cast<std::int32_t>(entry.args[0]), static_cast<std::int32_t>(entry.args[1])};
        }
    }
    return heldMs;
}

// The gate at `count` minutes awake: whether it draws, the chance that the
// effect follows (it comes when the count is above the draw), and the
// longest hold, from the largest draw that still lets it come.
GateRun firstStepGate(void (*gate)(), const SettingsRecord& settings, std::int32_t count) {
    GateRun run{};
    runGate(gate, settings, count, std::numeric_limits<std::int32_t>::max(), run);
    if (!run.draws)
        return run;
    const std::int64_t size = std::int64_t{run.window.upper} - run.window.lower + 1;
    const std::int64_t below = std::clamp<std::int64_t>(std::int64_t{count} - run.window.lower, 0, size);
    run.chance = static_cast<double>(below) / static_cast<double>(size);
    if (below > 0) {
        GateRun again{};
        run.longestMs = runGate(gate, settings, count, run.window.lower + static_cast<std::int32_t>(below - 1), again);
    }
    return run;
}

Finding stateFinding(const CheckReport& report, const FindingKind& kind) {
    Finding finding{&kind, FindingFile::State, 0, "", "", "", {}, {}, {}};
    finding.fields = {{"name", printable(report.stateName)},
                      {"text", "'" + shown(report.state.text) + "'"},
                      {"count", std::to_string(report.state.count)}};
    return finding;
}

// As the count's reader takes the text: white space, a sign, digits, and the rest ignored.
void judgeText(CheckReport& report) {
    const std::string& text = report.state.text;
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos)
        return;  // empty or white space: the count stays 0, as on a first start
    if (text.compare(i, 3, "\xEF\xBB\xBF") == 0 || text.compare(i, 2, "\xFF\xFE") == 0 ||
        text.compare(i, 2, "\xFE\xFF") == 0) {
        report.findings.push_back(stateFinding(report, findingKind("state-byte-order-mark")));
        return;
    }
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-')
        ++i;
    std::int64_t exact = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        exact = std::min<std::int64_t>(exact * 10 + (text[i] - '0'), std::int64_t{1} << 40);
    if (digits == 0)
        report.findings.push_back(stateFinding(report, findingKind("state-no-number")));
    else if ((negative ? -exact : exact) != report.state.count)
        report.findings.push_back(stateFinding(report, findingKind("state-out-of-range")));
}

void judgeSaving(CheckReport& report, const CheckFiles& files) {
    if (report.state.found && files.stateReadOnly)
        report.findings.push_back(stateFinding(report, findingKind("state-read-only")));
    if (!files.stateFolderWritable) {
        const std::string folder = nameOf(pathOf(report.stateName).parent_path());
        Finding finding = stateFinding(report, findingKind("state-folder-not-writable"));
        finding.fields.emplace_back("folder", folder.empty() ? "of the game (the current folder)" : printable(folder));
        report.findings.push_back(std::move(finding));
    }
}

void judgeFirstStep(CheckReport& report) {
    StateReport& state = report.state;
    const SettingsRecord& s = report.settings;
    state.level = drainLevelAt(s, state.count);
    state.passOut = firstStepGate(passOutGate, s, state.count);
    // The pass-out gate runs first, and a pass-out lowers the count below
    // the very-tired level: a certain pass-out leaves no blink.
    if (state.passOut.chance < 1.0)
        state.heavyBlink = firstStepGate(heavyBlinkGate, s, state.count);
    for (const auto& [effect, run] :
         {std::pair{"a heavy blink", state.heavyBlink}, std::pair{"a pass-out", state.passOut}}) {
        if (run.longestMs <= MINUTE_MS)
            continue;
        Finding finding = stateFinding(report, findingKind("effect-holds-over-a-minute"));
        finding.fields.emplace_back("effect", effect);
        finding.fields.emplace_back("duration", duration(run.longestMs));
        report.findings.push_back(std::move(finding));
    }
}

}  // namespace

void judgeState(CheckReport& report, const CheckFiles& files) {
    StateReport& state = report.state;
    // With persistence off the file is never opened, and every game starts at 0.
    state.used = report.settings.ENABLE_PERSISTENCE;
    if (state.used && files.state.kind == InputFileKind::Regular) {
        state.found = true;
        state.text = files.state.bytes.substr(0, SHOWN_BYTES);
        state.holdsCount = readSavedCount(files.state.bytes, state.count);
        judgeText(report);
    }
    if (state.used)
        judgeSaving(report, files);
    judgeFirstStep(report);
}

}  // namespace sim
