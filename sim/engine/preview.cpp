// Playing the preview's sessions and adding them up. Each session is a plain
// playSession over the process-wide records of the plug-in and the simulated
// game, so sessions cannot share a process at the same time: with more than
// one job they play in worker processes (preview_workers.cpp). Session i
// always plays with the same seeds, so the totals are the same whatever the
// number of workers.
#include "engine/preview.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>

#include "host/host.h"
#include "tiredness/arithmetic.h"
#include "engine/preview_workers.h"
#include "host/session.h"

namespace sim {
namespace {

constexpr std::int64_t MINUTE_MS = 60000;
constexpr std::int64_t HOUR_MS = 60 * MINUTE_MS;
constexpr std::int64_t DAY_SECONDS = 24 * 3600;

// A step needs a full minute of timer A, so an hour holds at most 60 of them.
int maxSteps(const PreviewOptions& options) { return options.hours * 60 + 1; }

std::vector<StepRange> sleepRanges(const PreviewOptions& options) {
    std::vector<StepRange> sleeps;
    if (options.sleepEveryHours <= 0 || options.sleepMinutes <= 0)
        return sleeps;
    const int awake = options.sleepEveryHours * 60;
    const int cycle = awake + options.sleepMinutes;
    for (int start = 0; start < maxSteps(options); start += cycle)
        sleeps.push_back({start + awake + 1, start + cycle});
    return sleeps;
}

// The busy steps come from a generator of the preview's own, so the game's
// draws are the same with or without them.
std::vector<std::pair<BusyTest, StepRange>> busyRanges(const PreviewOptions& options, std::uint32_t sessionSeed) {
    std::vector<std::pair<BusyTest, StepRange>> busy;
    if (options.busyFraction <= 0)
        return busy;
    DrawStream draws{(std::uint64_t{sessionSeed} << 32) | 0x6275u};
    for (int step = 1; step <= maxSteps(options); ++step) {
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

SessionOptions sessionOptions(const PreviewOptions& options, const std::string& iniFile, int session) {
    SessionOptions play;
    play.minuteSteps = maxSteps(options);
    play.stopAtMs = options.hours * HOUR_MS;
    play.seed = sessionSeed(options, session);
    play.iniFile = iniFile;
    play.keepStateFileAway = true;
    play.startCount = options.startCount;
    play.sleeps = sleepRanges(options);
    play.busy = busyRanges(options, play.seed);
    return play;
}

bool anyBusy(const StepRecord& step) {
    for (bool busy : step.busy)
        if (busy)
            return true;
    return false;
}

// Which drain amounts the step's drain decision chose, as the plug-in decides
// it: the very-tired level first. -1: neither.
int drainLevel(const SettingsRecord& settings, std::int32_t count) {
    if (count >= settings.MINUTES_UNTIL_VERY_TIRED)
        return 1;
    if (count >= settings.MINUTES_UNTIL_TIRED)
        return 0;
    return -1;
}

bool atLevel(const SettingsRecord& settings, TiredLevel level, std::int32_t count) {
    switch (level) {
    case TIRED:
        return count >= settings.MINUTES_UNTIL_TIRED;
    case VERY_TIRED:
        return count >= settings.MINUTES_UNTIL_VERY_TIRED;
    case MAY_PASS_OUT:
        return settings.ENABLE_PASS_OUT && count > settings.MINUTES_UNTIL_PASS_OUT;
    case TIRED_LEVEL_COUNT:
        break;
    }
    return false;
}

// One session's records into the totals.
void addSession(PreviewTotals& totals, const std::vector<StepRecord>& steps, const SessionResult& result,
                const SettingsRecord& settings, const PreviewOptions& options, int session) {
    std::vector<std::int32_t> blinksThisHour(static_cast<std::size_t>(options.hours), 0);
    const bool sampled = session < SAMPLE_SESSIONS;
    if (sampled)
        totals.sampleCounts.push_back({{0, result.start.loadedCount}});

    SessionFigures figures{};
    figures.firstPassOutMs = -1;
    std::int64_t previousEndMs = 0;
    std::int64_t passOutSeconds = 0;  // in-game time the pass-outs moved the clock on
    for (const StepRecord& step : steps) {
        const std::int64_t startMs = std::max<std::int64_t>(step.gameMs - step.heldMs, 0);
        const std::int64_t inGameSeconds = startMs * totals.clockScale / 1000 + passOutSeconds;
        for (int level = 0; level < TIRED_LEVEL_COUNT; ++level)
            if (figures.reached[level].step == 0 && atLevel(settings, static_cast<TiredLevel>(level), step.awakeBefore))
                figures.reached[level] = {step.step, startMs, inGameSeconds};

        const int drainAt = drainLevel(settings, step.awakeBefore);
        if (drainAt >= 0) {
            figures.levelMs[drainAt] += step.gameMs - previousEndMs;
            figures.levelDrains[drainAt] += step.drained;
        }
        figures.heavyBlinks += step.heavyBlink;
        figures.passOuts += step.passOut;
        figures.heldMs += step.heldMs;
        figures.darkMs += step.darkMs;
        if (step.passOut) {
            if (figures.firstPassOutMs < 0)
                figures.firstPassOutMs = startMs;
            passOutSeconds += ((step.clockAfter - step.clockBefore) % DAY_SECONDS + DAY_SECONDS) % DAY_SECONDS;
        }

        const std::size_t minute = std::min(static_cast<std::size_t>(startMs / MINUTE_MS), totals.minutes.size() - 1);
        MinuteBin& bin = totals.minutes[minute];
        ++bin.steps;
        bin.heavyBlinks += step.heavyBlink;
        bin.passOuts += step.passOut;
        for (int core = 0; core < 3; ++core)
            bin.coreSum[core] += step.cores[core];
        blinksThisHour[minute / 60] += step.heavyBlink;

        // What the two gates tried, for the chances by count.
        if (!anyBusy(step)) {
            const bool passOutTried = atLevel(settings, MAY_PASS_OUT, step.awakeBefore);
            const bool blinkTried = settings.ENABLE_HEAVY_BLINK && !step.passOut &&
                                    step.awakeBefore >= settings.MINUTES_UNTIL_VERY_TIRED;
            if (passOutTried || blinkTried) {
                ChanceCounts& counts = totals.byCount[step.awakeBefore];
                counts.passOutTries += passOutTried;
                counts.passOuts += step.passOut;
                counts.blinkTries += blinkTried;
                counts.blinks += step.heavyBlink;
            }
        }
        if (sampled)
            totals.sampleCounts.back().push_back({step.gameMs, step.awakeAfter});
        previousEndMs = step.gameMs;
    }
    figures.steps = static_cast<std::int32_t>(steps.size());
    figures.playMs = result.endMs;
    // The frames after the last step, up to the end of the session, at the count it left.
    const int endLevel = drainLevel(settings, result.endCount);
    if (endLevel >= 0)
        figures.levelMs[endLevel] += result.endMs - previousEndMs;
    figures.gameErrors = static_cast<std::int32_t>(std::min<std::size_t>(result.summary.errors, INT32_MAX));
    totals.sessions.push_back(figures);
    for (std::size_t hour = 0; hour < blinksThisHour.size(); ++hour)
        ++totals.blinksInHour[hour][static_cast<std::size_t>(std::min(blinksThisHour[hour], MAX_BLINKS_PER_HOUR))];
}

// The number of values of [lower, upper] below count, over the number of values.
double chanceBelow(std::int32_t count, std::int32_t lower, std::int32_t upper) {
    if (upper < lower)
        return count > lower ? 1.0 : 0.0;  // the simulated game's draw gives lower then
    const std::int64_t values = std::int64_t{upper} - lower + 1;
    const std::int64_t below = std::clamp<std::int64_t>(std::int64_t{count} - lower, 0, values);
    return static_cast<double>(below) / static_cast<double>(values);
}

double percentile(const std::vector<double>& sorted, double share) {
    // Nearest rank: the smallest value with at least that share at or below it.
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

void prepareTotals(PreviewTotals& totals, const PreviewOptions& options) {
    totals.minutes.assign(static_cast<std::size_t>(options.hours) * 60, MinuteBin{});
    totals.blinksInHour.assign(static_cast<std::size_t>(options.hours), {});
}

void playSessions(const PreviewOptions& options, const std::string& iniFile, const SettingsRecord& settings,
                  int first, int end, PreviewTotals& totals) {
    prepareTotals(totals, options);
    totals.sessions.reserve(static_cast<std::size_t>(end - first));
    // One session's steps at a time, in a list kept for the next.
    std::vector<StepRecord> steps;
    SessionListener listener;
    listener.step = [&steps](const StepRecord& step) { steps.push_back(step); };
    for (int session = first; session < end; ++session) {
        steps.clear();
        const SessionResult result = playSession(sessionOptions(options, iniFile, session), listener);
        totals.clockScale = world.clockScale;
        addSession(totals, steps, result, settings, options, session);
    }
}

void addLaterSessions(PreviewTotals& into, PreviewTotals&& later) {
    into.clockScale = later.clockScale;
    into.sessions.insert(into.sessions.end(), later.sessions.begin(), later.sessions.end());
    for (std::size_t minute = 0; minute < into.minutes.size() && minute < later.minutes.size(); ++minute) {
        MinuteBin& bin = into.minutes[minute];
        const MinuteBin& other = later.minutes[minute];
        bin.steps += other.steps;
        bin.heavyBlinks += other.heavyBlinks;
        bin.passOuts += other.passOuts;
        for (int core = 0; core < 3; ++core)
            bin.coreSum[core] += other.coreSum[core];
    }
    for (std::size_t hour = 0; hour < into.blinksInHour.size() && hour < later.blinksInHour.size(); ++hour)
        for (std::size_t blinks = 0; blinks < into.blinksInHour[hour].size(); ++blinks)
            into.blinksInHour[hour][blinks] += later.blinksInHour[hour][blinks];
    for (const auto& [count, counts] : later.byCount) {
        ChanceCounts& sum = into.byCount[count];
        sum.blinkTries += counts.blinkTries;
        sum.blinks += counts.blinks;
        sum.passOutTries += counts.passOutTries;
        sum.passOuts += counts.passOuts;
    }
    for (std::vector<CountPoint>& sample : later.sampleCounts)
        if (into.sampleCounts.size() < SAMPLE_SESSIONS)
            into.sampleCounts.push_back(std::move(sample));
}

bool parseSleepEvery(const std::string& text, int& hours, int& minutes) {
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    const auto whole = [](const std::string& part, int& value) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return error == std::errc() && end == part.data() + part.size() && !part.empty() && value >= 1;
    };
    return whole(text.substr(0, colon), hours) && whole(text.substr(colon + 1), minutes);
}

bool runPreview(const PreviewOptions& options, PreviewReport& report, std::string& failure) {
    report = PreviewReport{};
    report.options = options;
    report.jobs = WORKER_PROCESSES ? std::clamp(options.jobs, 1, std::max(options.sessions, 1)) : 1;
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> files{options.iniFile};
    if (!options.compareIniFile.empty())
        files.push_back(options.compareIniFile);
    for (const std::string& file : files) {
        PreviewRun run;
        run.iniFile = file;
        run.iniFound = fileFound(file);
        // The same read the plug-in makes as it loads, for the thresholds the
        // figures are measured against.
        loadSettingsNamed(file);
        run.settings = Settings;
        if (report.jobs == 1)
            playSessions(options, file, run.settings, 0, options.sessions, run.totals);
        else if constexpr (WORKER_PROCESSES) {
            if (!playInWorkers(options, file, run.settings, report.jobs, run.totals, failure))
                return false;
        }
        report.runs.push_back(std::move(run));
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return true;
}

Spread spreadOf(std::vector<double> values) {
    Spread spread;
    spread.of = static_cast<int>(values.size());
    if (values.empty())
        return spread;
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double value : values)
        sum += value;
    spread.mean = sum / static_cast<double>(values.size());
    spread.p10 = percentile(values, 0.1);
    spread.p50 = percentile(values, 0.5);
    spread.p90 = percentile(values, 0.9);
    return spread;
}

double blinkChance(const SettingsRecord& settings, std::int32_t count) {
    // As tryHeavyBlink draws: from the very-tired threshold less CHANCE_TO_BLINK, a hundred further.
    const std::int32_t lower = clampToInt32(std::int64_t{settings.MINUTES_UNTIL_VERY_TIRED} - settings.CHANCE_TO_BLINK);
    return chanceBelow(count, lower, clampToInt32(std::int64_t{lower} + 100));
}

double passOutChance(const SettingsRecord& settings, std::int32_t count) {
    // As tryPassOut draws: 35 below the threshold to 65 above it.
    const std::int64_t threshold = settings.MINUTES_UNTIL_PASS_OUT;
    return chanceBelow(count, clampToInt32(threshold - 35), clampToInt32(threshold + 65));
}

RunSummary summarizeRun(const PreviewRun& run) {
    RunSummary summary;
    const std::vector<SessionFigures>& sessions = run.totals.sessions;
    const double hourMs = static_cast<double>(HOUR_MS);
    for (int level = 0; level < TIRED_LEVEL_COUNT; ++level) {
        std::vector<double> steps, playHours, inGameHours;
        for (const SessionFigures& session : sessions) {
            const LevelMoment& moment = session.reached[level];
            if (moment.step == 0) {
                ++summary.reached[level].never;
                continue;
            }
            steps.push_back(moment.step);
            playHours.push_back(static_cast<double>(moment.playMs) / hourMs);
            inGameHours.push_back(static_cast<double>(moment.inGameSeconds) / 3600.0);
        }
        summary.reached[level].steps = spreadOf(steps);
        summary.reached[level].playHours = spreadOf(playHours);
        summary.reached[level].inGameHours = spreadOf(inGameHours);
    }

    for (const auto& histogram : run.totals.blinksInHour) {
        std::vector<double> values;
        for (std::size_t blinks = 0; blinks < histogram.size(); ++blinks)
            values.insert(values.end(), static_cast<std::size_t>(histogram[blinks]), static_cast<double>(blinks));
        summary.blinksInHour.push_back(spreadOf(values));
    }

    std::vector<double> blinksPerHour, firstPassOut, passOuts, held, dark, points[2][3];
    const std::int32_t amounts[2][3] = {
        {run.settings.TIRED_HEALTH_DRAIN, run.settings.TIRED_STAMINA_DRAIN, run.settings.TIRED_DEADEYE_DRAIN},
        {run.settings.VERY_TIRED_HEALTH_DRAIN, run.settings.VERY_TIRED_STAMINA_DRAIN,
         run.settings.VERY_TIRED_DEADEYE_DRAIN}};
    for (const SessionFigures& session : sessions) {
        summary.minuteSteps += session.steps;
        summary.gameErrors += session.gameErrors;
        const double played = static_cast<double>(std::max<std::int64_t>(session.playMs, 1));
        blinksPerHour.push_back(session.heavyBlinks / (played / hourMs));
        passOuts.push_back(session.passOuts);
        held.push_back(static_cast<double>(session.heldMs) / played);
        dark.push_back(static_cast<double>(session.darkMs) / played);
        if (session.firstPassOutMs >= 0)
            firstPassOut.push_back(static_cast<double>(session.firstPassOutMs) / hourMs);
        else
            ++summary.noPassOut;
        for (int level = 0; level < 2; ++level) {
            if (session.levelMs[level] <= 0)
                continue;
            const double hours = static_cast<double>(session.levelMs[level]) / hourMs;
            for (int core = 0; core < 3; ++core)
                points[level][core].push_back(static_cast<double>(session.levelDrains[level]) *
                                              amounts[level][core] / hours);
        }
    }
    summary.blinksPerHour = spreadOf(blinksPerHour);
    summary.firstPassOutHours = spreadOf(firstPassOut);
    summary.passOuts = spreadOf(passOuts);
    summary.heldShare = spreadOf(held);
    summary.darkShare = spreadOf(dark);
    for (int level = 0; level < 2; ++level)
        for (int core = 0; core < 3; ++core)
            summary.corePointsPerHour[level][core] = spreadOf(points[level][core]);
    return summary;
}

}  // namespace sim
