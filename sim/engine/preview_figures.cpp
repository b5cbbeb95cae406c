// Adding a session's minute steps to the preview's records as the session
// reports them. The levels, the drain amounts and the gates are judged by the
// plug-in's own rules (tiredness/rules.h), so the figures follow the plug-in
// wherever its rules go.
#include "engine/preview_figures.h"

#include <algorithm>
#include <limits>

#include "host/host.h"
#include "tiredness/rules.h"

namespace sim {
namespace {

constexpr std::int64_t DAY_SECONDS = std::int64_t{24} * 3600;

// The level figures' own reading of a count: the thresholds as they stand,
// each on its own (tired counts from MINUTES_UNTIL_TIRED even where the drain
// gives the very-tired amounts there), and pass-outs only where the gate
// would try one.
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

// The drain level's index in SessionFigures' per-level figures; -1: no drain.
int drainIndex(const SettingsRecord& settings, std::int32_t count) {
    switch (drainLevelAt(settings, count)) {
    case DrainLevel::TIRED:
        return 0;
    case DrainLevel::VERY_TIRED:
        return 1;
    case DrainLevel::NONE:
        break;
    }
    return -1;
}

}  // namespace

void prepareTotals(PreviewTotals& totals, int hours) {
    totals.minutes.assign(static_cast<std::size_t>(hours) * 60, MinuteBin{});
    totals.blinksInHour.assign(static_cast<std::size_t>(hours), {});
}

void addLaterSessions(PreviewTotals& into, PreviewTotals&& part) {
    into.clockScale = part.clockScale;
    into.sessions.insert(into.sessions.end(), part.sessions.begin(), part.sessions.end());
    for (std::size_t minute = 0; minute < into.minutes.size() && minute < part.minutes.size(); ++minute) {
        MinuteBin& bin = into.minutes[minute];
        const MinuteBin& other = part.minutes[minute];
        bin.steps += other.steps;
        bin.heavyBlinks += other.heavyBlinks;
        bin.passOuts += other.passOuts;
        for (int core = 0; core < 3; ++core)
            bin.coreSum[core] += other.coreSum[core];
    }
    for (std::size_t hour = 0; hour < into.blinksInHour.size() && hour < part.blinksInHour.size(); ++hour)
        for (std::size_t blinks = 0; blinks < into.blinksInHour[hour].size(); ++blinks)
            into.blinksInHour[hour][blinks] += part.blinksInHour[hour][blinks];
    for (const auto& [count, counts] : part.byCount) {
        ChanceCounts& sum = into.byCount[count];
        sum.blinkTries += counts.blinkTries;
        sum.blinks += counts.blinks;
        sum.passOutTries += counts.passOutTries;
        sum.passOuts += counts.passOuts;
    }
    for (std::vector<CountPoint>& sample : part.sampleCounts)
        if (into.sampleCounts.size() < SAMPLE_SESSIONS)
            into.sampleCounts.push_back(std::move(sample));
}

// The lowest count at which atLevel holds for the level: it holds from there on.
std::int64_t levelReachedFrom(const SettingsRecord& settings, TiredLevel level) {
    switch (level) {
    case TIRED:
        return settings.MINUTES_UNTIL_TIRED;
    case VERY_TIRED:
        return settings.MINUTES_UNTIL_VERY_TIRED;
    case MAY_PASS_OUT:
        return settings.ENABLE_PASS_OUT ? std::int64_t{settings.MINUTES_UNTIL_PASS_OUT} + 1
                                        : std::numeric_limits<std::int64_t>::max();
    case TIRED_LEVEL_COUNT:
        break;
    }
    return std::numeric_limits<std::int64_t>::max();
}

SessionAdder::SessionAdder(PreviewTotals& totals_, const SettingsRecord& settings_)
    : totals(totals_),
      settings(settings_),
      blinksThisHour(totals_.blinksInHour.size(), 0),
      lastMinute(totals_.minutes.empty() ? 0 : totals_.minutes.size() - 1),
      minuteBins(totals_.minutes.data()) {
    for (int level = 0; level < TIRED_LEVEL_COUNT; ++level)
        levelFrom[level] = levelReachedFrom(settings, static_cast<TiredLevel>(level));
    // The pass-out's gate tries where the level says one may come; the
    // blink's from very tired on, when blinks are on.
    passOutGateFrom = levelFrom[MAY_PASS_OUT];
    blinkGateFrom =
        settings.ENABLE_HEAVY_BLINK ? settings.MINUTES_UNTIL_VERY_TIRED : std::numeric_limits<std::int64_t>::max();
    gatesFrom = std::min(passOutGateFrom, blinkGateFrom);
}

SessionAdder::~SessionAdder() { flushCounts(); }

void SessionAdder::start(int session, std::int32_t startCount) {
    figures = SessionFigures{};
    figures.firstPassOutMs = -1;
    previousEndMs = 0;
    passOutSeconds = 0;
    std::fill(blinksThisHour.begin(), blinksThisHour.end(), 0);
    levelsToReach = (1u << TIRED_LEVEL_COUNT) - 1;
    nextLevelFrom = *std::min_element(std::begin(levelFrom), std::end(levelFrom));
    sampled = session < SAMPLE_SESSIONS;
    if (sampled)
        totals.sampleCounts.push_back({{0, startCount}});
}

void SessionAdder::step(const PreviewStep& step) {
    const std::int64_t gameMs = step.gameMs();
    const std::int64_t startMs = std::max<std::int64_t>(gameMs - step.heldMs, 0);
    if (step.awakeBefore >= nextLevelFrom) [[unlikely]] {
        const std::int64_t inGameSeconds = startMs * world.clockScale / 1000 + passOutSeconds;
        nextLevelFrom = std::numeric_limits<std::int64_t>::max();
        for (int level = 0; level < TIRED_LEVEL_COUNT; ++level) {
            if ((levelsToReach & (1u << level)) == 0)
                continue;
            if (atLevel(settings, static_cast<TiredLevel>(level), step.awakeBefore)) {
                figures.reached[level] = {step.step, startMs, inGameSeconds};
                levelsToReach &= ~(1u << level);
            } else {
                nextLevelFrom = std::min(nextLevelFrom, levelFrom[level]);
            }
        }
    }

    const bool drained = step.drained();
    const bool heavyBlink = step.heavyBlink();
    const bool passOut = step.passOut();
    const int drainAt = drainIndex(settings, step.awakeBefore);
    if (drainAt >= 0) {
        figures.levelMs[drainAt] += gameMs - previousEndMs;
        figures.levelDrains[drainAt] += drained;
    }
    // The steps are the session's summary's, at its end.
    figures.heavyBlinks += heavyBlink;
    figures.passOuts += passOut;
    figures.heldMs += step.heldMs;
    figures.darkMs += step.darkMs();
    if (passOut) [[unlikely]] {
        if (figures.firstPassOutMs < 0)
            figures.firstPassOutMs = startMs;
        passOutSeconds += ((step.clockAfter() - step.clockBefore()) % DAY_SECONDS + DAY_SECONDS) % DAY_SECONDS;
    }

    // A session runs a little past its hours (to the first frame after them):
    // its last steps count in the last minute.
    // In 32 bits where the time fits, as it does in sessions of up to MOST_HOURS:
    // WebAssembly has no cheap 64-bit division by a constant.
    const std::int64_t startMinute =
        startMs <= UINT32_MAX ? static_cast<std::uint32_t>(startMs) / std::uint32_t{MINUTE_MS} : startMs / MINUTE_MS;
    const std::size_t minute = std::min(static_cast<std::size_t>(startMinute), lastMinute);
    MinuteBin& bin = minuteBins[minute];
    ++bin.steps;
    bin.heavyBlinks += heavyBlink;
    bin.passOuts += passOut;
    for (int core = 0; core < 3; ++core)
        bin.coreSum[core] += step.core(core);
    if (heavyBlink)
        ++blinksThisHour[static_cast<std::uint32_t>(minute) / 60];

    // What the two gates tried, for the chances by count: the player free, and
    // for a blink no pass-out before it in the same step.
    if (step.awakeBefore >= gatesFrom && !step.busy) {
        const bool passOutTried = step.awakeBefore >= passOutGateFrom;
        const bool blinkTried = !passOut && step.awakeBefore >= blinkGateFrom;
        if (passOutTried || blinkTried) {
            ChanceCounts& counts = countsAt(step.awakeBefore);
            counts.passOutTries += passOutTried;
            counts.passOuts += passOut;
            counts.blinkTries += blinkTried;
            counts.blinks += heavyBlink;
        }
    }
    if (sampled) [[unlikely]]
        totals.sampleCounts.back().push_back({gameMs, step.awakeAfter()});
    previousEndMs = gameMs;
}

ChanceCounts& SessionAdder::countsAt(std::int32_t count) {
    // One comparison for both ends: below the base the index wraps past the size.
    const auto index = static_cast<std::uint64_t>(std::int64_t{count} - countsBase);
    if (index < flatCounts.size()) [[likely]]
        return flatCounts[static_cast<std::size_t>(index)];
    return countsOutsideTheArray(count);
}

ChanceCounts& SessionAdder::countsOutsideTheArray(std::int32_t count) {
    // A little room on the side it grows to: the count mostly climbs a step at a time.
    constexpr std::int64_t ROOM = 64;
    constexpr std::int64_t MOST_COUNTS = std::int64_t{1} << 16;
    const std::int64_t end = countsBase + static_cast<std::int64_t>(flatCounts.size());
    const std::int64_t low = flatCounts.empty() ? count - ROOM : std::min<std::int64_t>(countsBase, count - ROOM);
    const std::int64_t high = flatCounts.empty() ? count + ROOM : std::max<std::int64_t>(end, count + ROOM);
    if (high - low > MOST_COUNTS)
        return totals.byCount[count];
    std::vector<ChanceCounts> grown(static_cast<std::size_t>(high - low), ChanceCounts{});
    std::copy(flatCounts.begin(), flatCounts.end(), grown.begin() + (countsBase - low));
    flatCounts = std::move(grown);
    countsBase = low;
    return flatCounts[static_cast<std::size_t>(count - low)];
}

void SessionAdder::flushCounts() {
    // Only the counts a gate tried at, as the totals have them.
    for (std::size_t i = 0; i < flatCounts.size(); ++i) {
        const ChanceCounts& counts = flatCounts[i];
        if (counts.blinkTries == 0 && counts.passOutTries == 0)
            continue;
        ChanceCounts& sum = totals.byCount[static_cast<std::int32_t>(countsBase + static_cast<std::int64_t>(i))];
        sum.blinkTries += counts.blinkTries;
        sum.blinks += counts.blinks;
        sum.passOutTries += counts.passOutTries;
        sum.passOuts += counts.passOuts;
    }
    flatCounts.clear();
}

void SessionAdder::finish(const SessionResult& result) {
    totals.clockScale = world.clockScale;
    figures.steps = result.summary.minuteSteps;
    figures.playMs = result.endMs;
    // The frames after the last step, up to the end of the session, at the count it left.
    const int endLevel = drainIndex(settings, result.endCount);
    if (endLevel >= 0)
        figures.levelMs[endLevel] += result.endMs - previousEndMs;
    figures.gameErrors = static_cast<std::int32_t>(std::min<std::size_t>(result.summary.errors, INT32_MAX));
    totals.sessions.push_back(figures);
    for (std::size_t hour = 0; hour < blinksThisHour.size(); ++hour)
        ++totals.blinksInHour[hour][static_cast<std::size_t>(std::min(blinksThisHour[hour], MOST_BLINKS_IN_AN_HOUR))];
}

}  // namespace sim
