// The preview's figures over sessions, and the closed form of the plug-in's
// chances. Adding a figure is a field in SessionFigures, the line that adds
// it as the session plays (preview_figures.cpp), and a row here.
#include "engine/preview_summary.h"

#include <algorithm>
#include <cmath>

#include "tiredness/rules.h"

namespace sim {
namespace {

// Turns the records of played sessions into spreads for the views, and works out the chance of an
// effect from the settings alone, with nothing played. summarizeRun goes through SESSION_FIGURES,
// calls the row's function on each session, gathers the values that exist and hands them to
// spreadOf, which sorts them and takes the mean and percentiles. A missing value and a zero are
// kept apart throughout: the first leaves the session out of the spread, the second counts in it.
// The functions share only the constant table and can be called in any order.
constexpr double HOUR_MS = 3600000.0;

// Step 0 marks a level the session never reached. The three reached readers all test the step, not
// their own time, so a session is missing from all three rows of a level or from none.
template <TiredLevel LEVEL>
std::optional<double> reachedSteps(const SessionFigures& session, const SettingsRecord&) {
    const LevelMoment& moment = session.reached[LEVEL];
    return moment.step == 0 ? std::nullopt : std::optional<double>(moment.step);
}

template <TiredLevel LEVEL>
std::optional<double> reachedPlayHours(const SessionFigures& session, const SettingsRecord&) {
    const LevelMoment& moment = session.reached[LEVEL];
    return moment.step == 0 ? std::nullopt : std::optional<double>(static_cast<double>(moment.playMs) / HOUR_MS);
}

template <TiredLevel LEVEL>
std::optional<double> reachedInGameHours(const SessionFigures& session, const SettingsRecord&) {
    const LevelMoment& moment = session.reached[LEVEL];
    // This time is in seconds, not milliseconds, hence 3600 and not HOUR_MS: 5400 seconds give 1.5
    // hours.
    return moment.step == 0 ? std::nullopt : std::optional<double>(static_cast<double>(moment.inGameSeconds) / 3600.0);
}

double playedHours(const SessionFigures& session) {
    // The floor of one millisecond keeps the divisions by this result defined for a session with
    // no play time.
    return static_cast<double>(std::max<std::int64_t>(session.playMs, 1)) / HOUR_MS;
}

std::optional<double> blinksPerHour(const SessionFigures& session, const SettingsRecord&) {
    // A session without blinks gives 0 and pulls the mean down; it is not left out. 6 blinks in
    // 7200000 ms give 3.
    return session.heavyBlinks / playedHours(session);
}

std::optional<double> firstPassOutHours(const SessionFigures& session, const SettingsRecord&) {
    // Only a negative time means no pass-out; 0 is a valid moment.
    if (session.firstPassOutMs < 0)
        return std::nullopt;
    return static_cast<double>(session.firstPassOutMs) / HOUR_MS;
}

std::optional<double> passOutsPerSession(const SessionFigures& session, const SettingsRecord&) {
    return session.passOuts;
}

std::optional<double> heldShare(const SessionFigures& session, const SettingsRecord&) {
    // Both sides are in hours, so the unit cancels: 360000 ms held in 3600000 ms played give 0.1.
    return static_cast<double>(session.heldMs) / HOUR_MS / playedHours(session);
}

std::optional<double> darkShare(const SessionFigures& session, const SettingsRecord&) {
    return static_cast<double>(session.darkMs) / HOUR_MS / playedHours(session);
}

// The points the drains took at one level (0 tired, 1 very tired), over the
// hours played at that level.
template <int LEVEL, int CORE>
std::optional<double> corePointsPerHour(const SessionFigures& session, const SettingsRecord& settings) {
    // A session that spent no time at the level has no rate, and dividing by its zero hours would
    // give none either.
    if (session.levelMs[LEVEL] <= 0)
        return std::nullopt;
    // Rows follow LEVEL and columns CORE, so their order must match the template arguments in
    // SESSION_FIGURES.
    const std::int32_t amounts[2][3] = {
        {settings.TIRED_HEALTH_DRAIN, settings.TIRED_STAMINA_DRAIN, settings.TIRED_DEADEYE_DRAIN},
        {settings.VERY_TIRED_HEALTH_DRAIN, settings.VERY_TIRED_STAMINA_DRAIN, settings.VERY_TIRED_DEADEYE_DRAIN}};
    const double hours = static_cast<double>(session.levelMs[LEVEL]) / HOUR_MS;
    // Drains are counted, not points, so the count is multiplied by the setting: 4 drains of 3
    // points in half an hour give 24 per hour.
    return static_cast<double>(session.levelDrains[LEVEL]) * amounts[LEVEL][CORE] / hours;
}

constexpr const char* REACHED = "When tiredness sets in";
constexpr const char* EFFECTS = "Heavy blinks and pass-outs";
constexpr const char* SHARES = "Share of the play time";
constexpr const char* CORES = "Core points the drains take per hour of play at each level";

// The number of draws of [lower, upper] below count, over the number of draws.
double chanceBelow(std::int32_t count, DrawWindow window) {
    if (window.upper < window.lower)
        return count > window.lower ? 1.0 : 0.0;  // the simulated game's draw gives lower then
    // Widened before subtracting, because the full 32-bit range holds 2^32 values. A window of 10
    // to 19 holds 10.
    const std::int64_t values = std::int64_t{window.upper} - window.lower + 1;
    // With that window a count of 13 lies above the draws 10, 11 and 12, so the chance is 0.3. The
    // clamp gives 0 for a count at or below lower and 1 for a count above upper.
    const std::int64_t below = std::clamp<std::int64_t>(std::int64_t{count} - window.lower, 0, values);
    return static_cast<double>(below) / static_cast<double>(values);
}

// The value at the nearest rank for `percent`, in whole numbers: a share
// times the count in floating point can land a hair above a whole rank
// (0.1 x 30 is 3.0000000000000004) and take the next value.
double percentile(const std::vector<double>& sorted, std::size_t percent) {
    // Adding 99 rounds the division up: for 25 values, 90 percent gives 2349 / 100, rank 23.
    const std::size_t rank = (percent * sorted.size() + 99) / 100;
    // Ranks start at 1, indexes at 0. The values must be in ascending order and not empty;
    // spreadOf sees to both.
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

// Row order is also the order of RunSummary's figures and without, so an index from figureIndex
// fits all three.
const std::vector<SessionFigure> SESSION_FIGURES = {
    {"/reached/tired/minuteSteps", REACHED, "tired", "minute steps", FigureScale::MINUTE_STEPS, reachedSteps<TIRED>},
    {"/reached/tired/playHours", REACHED, "tired", "time played (h:mm)", FigureScale::PLAY_HOURS,
     reachedPlayHours<TIRED>},
    {"/reached/tired/inGameHours", REACHED, "tired", "in-game time", FigureScale::IN_GAME_HOURS,
     reachedInGameHours<TIRED>},
    {"/reached/veryTired/minuteSteps", REACHED, "very tired", "minute steps", FigureScale::MINUTE_STEPS,
     reachedSteps<VERY_TIRED>},
    {"/reached/veryTired/playHours", REACHED, "very tired", "time played (h:mm)", FigureScale::PLAY_HOURS,
     reachedPlayHours<VERY_TIRED>},
    {"/reached/veryTired/inGameHours", REACHED, "very tired", "in-game time", FigureScale::IN_GAME_HOURS,
     reachedInGameHours<VERY_TIRED>},
    {"/reached/mayPassOut/minuteSteps", REACHED, "may pass out", "minute steps", FigureScale::MINUTE_STEPS,
     reachedSteps<MAY_PASS_OUT>},
    {"/reached/mayPassOut/playHours", REACHED, "may pass out", "time played (h:mm)", FigureScale::PLAY_HOURS,
     reachedPlayHours<MAY_PASS_OUT>},
    {"/reached/mayPassOut/inGameHours", REACHED, "may pass out", "in-game time", FigureScale::IN_GAME_HOURS,
     reachedInGameHours<MAY_PASS_OUT>},
    {"/heavyBlinksPerHour", EFFECTS, "", "heavy blinks per hour of play", FigureScale::PER_HOUR, blinksPerHour},
    {"/firstPassOutHours", EFFECTS, "", "the first pass-out (time played, h:mm)", FigureScale::PLAY_HOURS,
     firstPassOutHours},
    {"/passOutsPerSession", EFFECTS, "", "pass-outs in a session", FigureScale::PER_SESSION, passOutsPerSession},
    {"/darkShare", SHARES, "", "the screen fading or black", FigureScale::SHARE_OF_PLAY, darkShare},
    {"/heldShare", SHARES, "", "the minute clock stopped by effects' waits", FigureScale::SHARE_OF_PLAY, heldShare},
    {"/corePointsPerHour/tired/health", CORES, "tired", "health", FigureScale::POINTS_PER_HOUR,
     corePointsPerHour<0, 0>},
    {"/corePointsPerHour/tired/stamina", CORES, "tired", "stamina", FigureScale::POINTS_PER_HOUR,
     corePointsPerHour<0, 1>},
    {"/corePointsPerHour/tired/deadEye", CORES, "tired", "Dead Eye", FigureScale::POINTS_PER_HOUR,
     corePointsPerHour<0, 2>},
    {"/corePointsPerHour/veryTired/health", CORES, "very tired", "health", FigureScale::POINTS_PER_HOUR,
     corePointsPerHour<1, 0>},
    {"/corePointsPerHour/veryTired/stamina", CORES, "very tired", "stamina", FigureScale::POINTS_PER_HOUR,
     corePointsPerHour<1, 1>},
    {"/corePointsPerHour/veryTired/deadEye", CORES, "very tired", "Dead Eye", FigureScale::POINTS_PER_HOUR,
     corePointsPerHour<1, 2>},
};

// Compares the text, not the address. The first match wins, so a repeated key would hide the later
// row.
std::optional<std::size_t> figureIndex(std::string_view key) {
    for (std::size_t row = 0; row < SESSION_FIGURES.size(); ++row)
        if (key == SESSION_FIGURES[row].key)
            return row;
    return std::nullopt;
}

// Takes its own copy because it sorts. For 4, 1, 2, 3 the mean is 2.5 and p50 is 2, a value that
// occurred, not the midpoint.
Spread spreadOf(std::vector<double> values) {
    Spread spread;
    spread.of = static_cast<int>(values.size());
    // Leaves the figures at 0 with of at 0, so only of tells an empty spread from one of zeros.
    if (values.empty())
        return spread;
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (double value : values)
        sum += value;
    spread.mean = sum / static_cast<double>(values.size());
    spread.p10 = percentile(values, 10);
    spread.p50 = percentile(values, 50);
    spread.p90 = percentile(values, 90);
    return spread;
}

RunSummary summarizeRun(const PreviewTotals& totals, const SettingsRecord& settings) {
    RunSummary summary;
    std::vector<double> values;
    values.reserve(totals.sessions.size());
    for (const SessionFigure& figure : SESSION_FIGURES) {
        values.clear();
        for (const SessionFigures& session : totals.sessions)
            if (const std::optional<double> value = figure.of(session, settings))
                values.push_back(*value);
        // Needs values as this figure left them, before the next round clears them.
        summary.without.push_back(static_cast<int>(totals.sessions.size() - values.size()));
        summary.figures.push_back(spreadOf(values));
    }
    for (const BlinksInHour& histogram : totals.blinksInHour) {
        values.clear();
        // Unfolds the counts into one value per session hour: counts of 2, 0, 1 become 0, 0, 2.
        for (std::size_t blinks = 0; blinks < histogram.size(); ++blinks)
            values.insert(values.end(), static_cast<std::size_t>(histogram[blinks]), static_cast<double>(blinks));
        summary.blinksInHour.push_back(spreadOf(values));
    }
    for (const SessionFigures& session : totals.sessions) {
        summary.minuteSteps += session.steps;
        summary.gameErrors += session.gameErrors;
    }
    return summary;
}

int histogramBinMinutes(int hours) {
    // A round length: 5, 10, 15, 30 or 60 minutes, or whole hours beyond,
    // for about 48 bins over a session.
    const double rough = hours * 60 / 48.0;
    // Must stay ascending, since the first length that fits is taken. 10 hours give 12.5, so 15
    // minutes and 40 bins.
    for (int minutes : {5, 10, 15, 30, 60})
        if (rough <= minutes)
            return minutes;
    // 100 hours give 125 minutes, rounded up to bins of 180.
    return 60 * static_cast<int>(std::ceil(rough / 60));
}

std::vector<int> firstPassOutHistogram(const PreviewTotals& totals, int hours) {
    const std::int64_t width = std::int64_t{histogramBinMinutes(hours)} * MINUTE_MS;
    // Rounds up so that a partial last bin is kept: 100 hours in bins of 180 minutes make 34, the
    // last covering one hour.
    std::vector<int> counts(static_cast<std::size_t>((std::int64_t{hours} * 60 * MINUTE_MS + width - 1) / width), 0);
    // Zero hours give no bins, and size() - 1 below would wrap around.
    if (counts.empty())
        return counts;
    // Sessions without a pass-out are skipped, so the counts can add up to less than the sessions.
    // A pass-out at or past the end goes into the last bin.
    for (const SessionFigures& session : totals.sessions)
        if (session.firstPassOutMs >= 0)
            ++counts[std::min(static_cast<std::size_t>(session.firstPassOutMs / width), counts.size() - 1)];
    return counts;
}

double blinkChance(const SettingsRecord& settings, std::int32_t count) {
    return chanceBelow(count, heavyBlinkDrawWindow(settings));
}

double passOutChance(const SettingsRecord& settings, std::int32_t count) {
    return chanceBelow(count, passOutDrawWindow(settings));
}

}  // namespace sim
