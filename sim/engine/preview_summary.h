// The preview's summary of one settings file's sessions: each figure as a
// spread over the sessions, and the exact chances of the plug-in's draws.
// The figures are one table (SESSION_FIGURES): a row names the figure, says
// where it stands in the tables and the JSON, and takes it from a session's
// record, so every view shows a new row without a change of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/preview_figures.h"
#include "settings/settings.h"

namespace sim {

// The mean and the percentiles of a figure over the sessions that have it.
struct Spread {
    double mean = 0, p10 = 0, p50 = 0, p90 = 0;
    int of = 0;  // sessions counted
};
// Percentiles by nearest rank: the smallest value with at least that share
// of the values at or below it.
Spread spreadOf(std::vector<double> values);

// How a figure is measured, which is also how the views write it.
enum class FigureScale {
    MINUTE_STEPS,     // a count of minute steps
    PLAY_HOURS,       // time played, in hours
    IN_GAME_HOURS,    // time on the game's clock, in hours
    PER_HOUR,         // events per hour of play
    PER_SESSION,      // events in a session
    SHARE_OF_PLAY,    // a fraction of the play time, 0 to 1
    POINTS_PER_HOUR,  // core points per hour of play
};

struct SessionFigure {
    const char* key;      // its place in the JSON document, as a JSON pointer
    const char* table;    // the text table it stands in
    const char* heading;  // the heading it stands under in that table; "" for none
    const char* label;    // the row's words
    FigureScale scale;
    // The session's value; nothing where the session has none (a level never
    // reached, no pass-out), which the views count apart.
    std::optional<double> (*of)(const SessionFigures& session, const SettingsRecord& settings);
};

extern const std::vector<SessionFigure> SESSION_FIGURES;

// What the views show of one settings file's sessions.
struct RunSummary {
    std::vector<Spread> figures;       // one per row of SESSION_FIGURES, in its order
    std::vector<int> without;          // the sessions without each figure
    std::vector<Spread> blinksInHour;  // heavy blinks in each hour of play, hour by hour
    std::int64_t minuteSteps = 0;
    std::int64_t gameErrors = 0;
};
RunSummary summarizeRun(const PreviewTotals& totals, const SettingsRecord& settings);

// The row of SESSION_FIGURES with this key, if there is one.
std::optional<std::size_t> figureIndex(std::string_view key);

// The first pass-outs by when they came: sessions in each bin of play time,
// bins of about an even fraction of the session (histogramBinMinutes).
int histogramBinMinutes(int hours);
std::vector<int> firstPassOutHistogram(const PreviewTotals& totals, int hours);

// The chance that a minute step at `count` minutes awake brings the effect,
// as the plug-in draws it: uniform over its window, both ends included, and
// the effect when the count is above the draw.
double blinkChance(const SettingsRecord& settings, std::int32_t count);
double passOutChance(const SettingsRecord& settings, std::int32_t count);

}  // namespace sim
