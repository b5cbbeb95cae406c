// Playing the preview's sessions and adding them up. Each session is the
// preview's way of playing one (playPreviewSession) over the process-wide
// records of the plug-in and the simulated game, with the settings read once
// before and given to it as a record; its minute steps are added to the
// totals as the session reports them.
#include "engine/preview.h"

#include <algorithm>

#include "game/draws.h"
#include "host/preview_session.h"
#include "host/session.h"
#include "settings/windows_ini_rules.h"
#include "tiredness/rules.h"

namespace sim {
namespace {

// A step needs a full minute of timer A, so an hour holds at most 60 of them.
int mostSteps(const PreviewOptions& options) { return options.hours * 60 + 1; }

std::vector<StepRange> sleepRanges(const PreviewOptions& options) {
    std::vector<StepRange> sleeps;
    if (options.sleepEveryHours <= 0 || options.sleepMinutes <= 0)
        return sleeps;
    // In 64 bits: a sleep may come after more hours than a session has.
    const std::int64_t awake = std::int64_t{options.sleepEveryHours} * 60;
    const std::int64_t cycle = awake + options.sleepMinutes;
    for (std::int64_t start = 0; start + awake < mostSteps(options); start += cycle)
        sleeps.push_back({static_cast<int>(start + awake + 1),
                          static_cast<int>(std::min<std::int64_t>(start + cycle, mostSteps(options)))});
    return sleeps;
}

// The busy steps come from a stream of the preview's own, so the game's
// draws are the same with or without them.
std::vector<std::pair<BusyTest, StepRange>> busyRanges(const PreviewOptions& options, std::uint32_t sessionSeed) {
    std::vector<std::pair<BusyTest, StepRange>> busy;
    if (options.busyFraction <= 0)
        return busy;
    DrawStream draws{(std::uint64_t{sessionSeed} << 32) | 0x6275u};
    for (int step = 1; step <= mostSteps(options); ++step) {
        if (!drawChance(draws, options.busyFraction))
            continue;
        // Runs of busy steps as one range: the session scans them every step.
        if (!busy.empty() && busy.back().second.to == step - 1)
            busy.back().second.to = step;
        else
            busy.push_back({IN_COMBAT, {step, step}});
    }
    return busy;
}

std::uint32_t sessionSeed(const PreviewOptions& options, int session) {
    return options.seed + static_cast<std::uint32_t>(session);
}

}  // namespace

SettingsRecord settingsOfIni(std::string_view bytes) {
    const IniDocument document = parseIniText(bytes);
    SettingsRecord settings{};
    for (const SettingRow& row : SETTING_ROWS)
        storeSetting(settings, row, readIniIntFrom(document, row.section, row.key, row.defaultValue).value);
    return settings;
}

SettingsRecord settingsAsPlayed(SettingsRecord settings) {
    settings.ENABLE_PERSISTENCE = false;
    return settings;
}

int playSessions(const PreviewOptions& options, const SettingsRecord& settings, int first, int end,
                 PreviewTotals& totals, const AfterSession& afterSession) {
    // Room for the sessions at once, but never a little more at a time: a
    // caller that plays one session a call would copy every record each time.
    const std::size_t needed = totals.sessions.size() + static_cast<std::size_t>(std::max(end - first, 0));
    if (needed > totals.sessions.capacity())
        totals.sessions.reserve(std::max(needed, totals.sessions.capacity() * 2));
    SessionOptions play;
    play.minuteSteps = mostSteps(options);
    play.stopAtMs = std::int64_t{options.hours} * 60 * MINUTE_MS;
    play.settings = settingsAsPlayed(settings);
    play.keepStateFileAway = true;
    play.voiceTexts = false;
    play.startCount = options.startCount;
    play.sleeps = sleepRanges(options);
    SessionAdder adder(totals, *play.settings);
    for (int session = first; session < end; ++session) {
        play.seed = sessionSeed(options, session);
        play.busy = busyRanges(options, play.seed);
        adder.start(session, options.startCount);
        adder.finish(playPreviewSteps(play, [&adder](const PreviewStep& step) { adder.step(step); }));
        if (afterSession && !afterSession(session + 1 - first))
            return session + 1 - first;
    }
    return std::max(end - first, 0);
}

bool playInThisProcess(const PreviewOptions& options, const SettingsRecord& settings, PreviewTotals& totals,
                       std::string&) {
    playSessions(options, settings, 0, options.sessions, totals);
    return true;
}

bool runPreview(const PreviewOptions& options, const std::vector<PreviewSettings>& files, PreviewReport& report,
                std::string& failure, const SessionsPlayer& play) {
    report = PreviewReport{};
    report.options = options;
    for (const PreviewSettings& file : files) {
        PreviewRun run;
        run.file = file.file;
        run.found = file.found;
        run.settings = settingsAsPlayed(file.settings);
        prepareTotals(run.totals, options.hours);
        if (!play(options, run.settings, run.totals, failure))
            return false;
        run.summary = summarizeRun(run.totals, run.settings);
        report.runs.push_back(std::move(run));
    }
    return true;
}

bool sawGameErrors(const PreviewReport& report) {
    return std::any_of(report.runs.begin(), report.runs.end(),
                       [](const PreviewRun& run) { return run.summary.gameErrors > 0; });
}

}  // namespace sim
