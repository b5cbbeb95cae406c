// The preview's picture, built as svg::Figure records from the engine's
// totals. The first settings file is drawn solid, the second dashed in hues
// of its own; every label that names a curve or a threshold names its file,
// and each file's count after a pass-out is told apart.
#include "views/preview_picture.h"

#include <algorithm>
#include <cmath>

#include "host/printable.h"
#include "tiredness/rules.h"
#include "views/preview_words.h"

namespace sim {
namespace {

// Indexed by run, then by sample session: the two rows limit a report to two runs, and the three
// columns are why countPanel draws at most three sessions of each.
constexpr const char* SAMPLE_COLORS[2][3] = {{"#1f77b4", "#2ca02c", "#9467bd"}, {"#d62728", "#ff7f0e", "#8c564b"}};
constexpr const char* BLINK_COLORS[2] = {"#1f77b4", "#17becf"};
constexpr const char* PASS_OUT_COLORS[2] = {"#d62728", "#ff7f0e"};
// Indexed by core alone, so both files draw a core in the same hue, and the dash and the label
// tell them apart.
constexpr const char* CORE_COLORS[3] = {"#c0392b", "#27ae60", "#e6a100"};
// In the order of coreSum's three entries; corePanel uses one index for the name, the colour and
// the sum.
constexpr const char* CORE_NAMES[3] = {"health", "stamina", "Dead Eye"};
constexpr const char* BAR_COLORS[2] = {"#1f77b4", "#ff7f0e"};

// A file's name short enough for a legend: its last part, cut to 24 characters.
std::string legendName(const std::string& file) {
    // Both separators are looked for, so a path written in either style is cut to its last part; a
    // name without one is kept whole.
    const std::size_t slash = file.find_last_of("/\\");
    std::string name = printable(slash == std::string::npos ? file : file.substr(slash + 1));
    // The three dots count towards the limit: 24 characters stay as they are, while 25 become 21
    // and the dots.
    if (name.size() > 24)
        name = name.substr(0, 21) + "...";
    return name;
}

// What a curve's label adds for its file: nothing for a preview of one file,
// else the file's letter and name.
std::string ofRun(const PreviewReport& report, std::size_t run) {
    // The text opens with its own comma, so callers append it straight to a curve's name.
    if (report.runs.size() < 2)
        return "";
    return ", " + runLetter(report, run) + ": " + legendName(report.runs[run].file);
}

// NaN stands for "no data", which a zero would hide. The callers here skip bins without steps
// before they ask, so no NaN reaches a curve.
double ratio(std::int64_t part, std::int64_t whole) {
    return whole == 0 ? NAN : static_cast<double>(part) / static_cast<double>(whole);
}

// The picture's bins: runs of plotBinMinutes minutes of play, pooled.
struct PlotBin {
    double hours;  // the bin's middle
    // The defaults let plotBins open a bin by giving its middle alone.
    std::int64_t steps = 0, heavyBlinks = 0, passOuts = 0, coreSum[3] = {};
};

// Sums are pooled, not averages, so a minute with many steps weighs more than one with few once
// the panels divide by `steps`.
std::vector<PlotBin> plotBins(const PreviewRun& run, int hours) {
    const int width = plotBinMinutes(hours);
    std::vector<PlotBin> bins;
    for (std::size_t minute = 0; minute < run.totals.minutes.size(); ++minute) {
        // Minute 0 always opens a bin, so bins.back() below has one to return. With a width of 9,
        // the first bin covers minutes 0 to 8 and its middle is 4.5 minutes, or 0.075 hours.
        if (minute % static_cast<std::size_t>(width) == 0)
            bins.push_back({(static_cast<double>(minute) + width / 2.0) / 60.0});
        const MinuteBin& source = run.totals.minutes[minute];
        PlotBin& bin = bins.back();
        bin.steps += source.steps;
        bin.heavyBlinks += source.heavyBlinks;
        bin.passOuts += source.passOuts;
        for (int core = 0; core < 3; ++core)
            bin.coreSum[core] += source.coreSum[core];
    }
    return bins;
}

// The frame that the four panels share: the same left edge, width and hour axis, so one moment of
// play stands at the same place in each. The y axis is left for the caller to set.
svg::Panel panelAt(double top, const std::string& title, int hours) {
    svg::Panel panel;
    panel.left = 90;
    panel.top = top;
    panel.width = 660;
    panel.height = 190;
    panel.title = title;
    panel.x = {0, static_cast<double>(hours), "hours of play", svg::roundTicks(0, hours, 8), ""};
    return panel;
}

// An axis from low to high, widened to whole steps of its ticks.
svg::Axis roundedAxis(double low, double high, const std::string& title, const std::string& unit) {
    // The first ticks serve only to find a step. Where there are fewer than two, the range itself
    // is the step, but at least 1, so the divisions below never divide by zero.
    const std::vector<double> rough = svg::roundTicks(low, high, 5);
    const double step = rough.size() > 1 ? rough[1] - rough[0] : std::max(high - low, 1.0);
    // With a step of 20, a range of 0 to 105 becomes 0 to 120. The maximum is kept at least one
    // step above the minimum, so that equal ends still give the axis a height.
    const double min = std::floor(low / step) * step;
    const double max = std::max(std::ceil(high / step) * step, min + step);
    return {min, max, title, svg::roundTicks(min, max, 5), unit};
}

svg::Panel countPanel(const PreviewReport& report, double top) {
    svg::Panel panel = panelAt(top, "Minutes awake in a few sessions", report.options.hours);
    // Starting values, not measurements: the axis takes in 0 and reaches at least 10 even when the
    // counts are few or flat.
    double lowest = 0, highest = 10;
    for (std::size_t run = 0; run < report.runs.size(); ++run) {
        const PreviewRun& r = report.runs[run];
        // A run may hold fewer samples than there are colours, or more; the smaller number is
        // drawn.
        const std::size_t samples = std::min<std::size_t>(r.totals.sampleCounts.size(), 3);
        for (std::size_t i = 0; i < samples; ++i) {
            svg::Line curve{
                "session " + std::to_string(i + 1) + ofRun(report, run), SAMPLE_COLORS[run][i], run > 0, {}};
            // Milliseconds of play become hours, 5,400,000 giving 1.5. The extremes are gathered
            // in the same pass because the axis can be set only once all curves are known.
            for (const CountPoint& point : r.totals.sampleCounts[i]) {
                curve.points.push_back(
                    {static_cast<double>(point.playMs) / 3600000.0, static_cast<double>(point.count)});
                highest = std::max(highest, static_cast<double>(point.count));
                lowest = std::min(lowest, static_cast<double>(point.count));
            }
            panel.lines.push_back(curve);
        }
    }
    // Room for a pass-out threshold not far above the counts, so its line shows.
    const double countsTop = highest;
    // Each threshold is measured against the top of the counts, not against `highest`, which this
    // loop raises. With counts up to 500, a threshold of 1000 lifts the top to 1010, and one of
    // 1500 in the other file is still left out. The extra 10 keeps the line off the upper edge.
    for (const PreviewRun& r : report.runs)
        if (r.settings.ENABLE_PASS_OUT && r.settings.MINUTES_UNTIL_PASS_OUT <= 2 * countsTop)
            highest = std::max(highest, r.settings.MINUTES_UNTIL_PASS_OUT + 10.0);
    // The thresholds: one line for a level both files share, one each where they differ.
    const std::int32_t SettingsRecord::*levels[3] = {&SettingsRecord::MINUTES_UNTIL_TIRED,
                                                     &SettingsRecord::MINUTES_UNTIL_VERY_TIRED,
                                                     &SettingsRecord::MINUTES_UNTIL_PASS_OUT};
    // In the order of `levels`; the last must stay the pass-out, since `shown` picks it out by its
    // index.
    const char* names[3] = {"tired", "very tired", "pass-outs above"};
    for (int level = 0; level < 3; ++level) {
        const auto shown = [&](const SettingsRecord& settings) { return level < 2 || settings.ENABLE_PASS_OUT; };
        bool shared = true;
        // Shared means equal in value and in being shown. If only one file has pass-outs on, the
        // level is not shared, even at the same number, and its line carries that file's letter.
        for (const PreviewRun& r : report.runs)
            shared = shared && shown(r.settings) == shown(report.runs[0].settings) &&
                     r.settings.*levels[level] == report.runs[0].settings.*levels[level];
        // A shared level is drawn once, from the first run and without a letter; otherwise each
        // run that shows it adds a line of its own.
        for (std::size_t run = 0; run < (shared ? 1 : report.runs.size()); ++run)
            if (shown(report.runs[run].settings))
                panel.levels.push_back({static_cast<double>(report.runs[run].settings.*levels[level]),
                                        names[level] + (shared ? std::string() : " (" + runLetter(report, run) + ")")});
    }
    panel.y = roundedAxis(lowest, highest, "minutes awake", "");
    // Each file's count after a pass-out, in the tables' wording: the first
    // file's in full, the other's after its letter.
    panel.note = "the count as each minute step left it";
    // Not the same as run 0: if the first file has pass-outs off, the second gets the full
    // wording, which the short form relies on having gone before.
    bool first = true;
    for (std::size_t run = 0; run < report.runs.size(); ++run) {
        const SettingsRecord& settings = report.runs[run].settings;
        if (!settings.ENABLE_PASS_OUT)
            continue;
        const std::string letter = runLetter(report, run);
        const std::string set = std::to_string(countAfterPassOut(settings));
        const std::string counted = std::to_string(countAfterPassOutStep(settings));
        // NOLINTBEGIN(performance-inefficient-string-concatenation): one note per run of a report
        if (first)
            panel.note += "; " + (letter.empty() ? "" : letter + ": ") + "a pass-out sets it to " + set +
                          ", its own minute step then counts to " + counted;
        else
            panel.note += "; " + letter + ": " + set + ", then " + counted;
        // NOLINTEND(performance-inefficient-string-concatenation)
        first = false;
    }
    return panel;
}

// `bins` holds one list for each run, in the order of report.runs, as previewFigure builds it. The
// axis is fixed at 0 to 100, so pictures of different settings can be compared by eye.
svg::Panel chancePanel(const PreviewReport& report, const std::vector<std::vector<PlotBin>>& bins, double top) {
    svg::Panel panel = panelAt(top, "Chance that a minute step brings an effect", report.options.hours);
    panel.y = {0, 100, "chance", svg::roundTicks(0, 100, 5), "%"};
    panel.note = "over all sessions, by the time the step came; " +
                 std::to_string(plotBinMinutes(report.options.hours)) + "-minute bins";
    for (std::size_t run = 0; run < report.runs.size(); ++run) {
        svg::Line blink{"heavy blink" + ofRun(report, run), BLINK_COLORS[run], run > 0, {}};
        svg::Line passOut{"pass-out" + ofRun(report, run), PASS_OUT_COLORS[run], run > 0, {}};
        for (const PlotBin& bin : bins[run]) {
            // A bin without steps has no chance to show and gets no point; a zero there would read
            // as "no effect". Elsewhere 3 heavy blinks in 120 steps give 2.5 percent.
            if (bin.steps == 0)
                continue;
            blink.points.push_back({bin.hours, 100 * ratio(bin.heavyBlinks, bin.steps)});
            passOut.points.push_back({bin.hours, 100 * ratio(bin.passOuts, bin.steps)});
        }
        panel.lines.push_back(blink);
        panel.lines.push_back(passOut);
    }
    return panel;
}

svg::Panel corePanel(const PreviewReport& report, const std::vector<std::vector<PlotBin>>& bins, double top) {
    svg::Panel panel = panelAt(top, "Cores, the mean over sessions", report.options.hours);
    panel.note = "the simulation never refills them: the game would, with food and sleep";
    // The axis reaches at least 100, so low cores look low instead of being stretched to fill the
    // panel.
    double highest = 100;
    for (std::size_t run = 0; run < report.runs.size(); ++run)
        for (int core = 0; core < 3; ++core) {
            svg::Line curve{CORE_NAMES[core] + ofRun(report, run), CORE_COLORS[core], run > 0, {}};
            for (const PlotBin& bin : bins[run]) {
                if (bin.steps == 0)
                    continue;
                // The sum holds one core value for each step, so 4500 over 60 steps is a mean of
                // 75.
                const double mean = ratio(bin.coreSum[core], bin.steps);
                curve.points.push_back({bin.hours, mean});
                highest = std::max(highest, mean);
            }
            panel.lines.push_back(curve);
        }
    panel.y = roundedAxis(0, highest, "core value", "");
    return panel;
}

svg::Panel histogramPanel(const PreviewReport& report, double top) {
    const int hours = report.options.hours;
    const int width = histogramBinMinutes(hours);
    svg::Panel panel = panelAt(top, "When the first pass-out came", hours);
    // Keeps the axis from shrinking to nothing when no session had a pass-out and every share is
    // 0.
    double highest = 1;
    std::string note = "share of sessions in each " + std::to_string(width) + " minutes of play; none in";
    for (std::size_t run = 0; run < report.runs.size(); ++run) {
        const PreviewRun& r = report.runs[run];
        // At least 1, so a run without sessions gives shares of 0 instead of dividing by zero.
        // Being a double, it also keeps the divisions below from being cut to whole numbers.
        const double sessions = std::max<double>(static_cast<double>(r.totals.sessions.size()), 1);
        svg::Bars bars{"sessions" + ofRun(report, run), BAR_COLORS[run], {}};
        const std::vector<int> counts = firstPassOutHistogram(r.totals, hours);
        const double binHours = width / 60.0;
        // The runs split each bin's width and stand side by side. With two runs and 30-minute bins
        // a bar is 0.25 hours wide, and the second run's bar in bin 2 starts at 1.25 hours.
        const double barHours = binHours / static_cast<double>(report.runs.size());
        for (std::size_t bin = 0; bin < counts.size(); ++bin) {
            const double share = 100 * counts[bin] / sessions;
            bars.bars.push_back(
                {static_cast<double>(bin) * binHours + static_cast<double>(run) * barHours, barHours, share});
            highest = std::max(highest, share);
        }
        panel.bars.push_back(bars);
        int none = 0;
        // A negative time marks a session that had no pass-out; each such comparison adds 1. These
        // sessions are told in the note, since they have no time to be placed at.
        for (const SessionFigures& session : r.totals.sessions)
            none += session.firstPassOutMs < 0;
        const std::string letter = runLetter(report, run);
        note += (run == 0 ? " " : ", ") + asPercent(none / sessions) + (letter.empty() ? "" : " (" + letter + ")");
    }
    panel.note = note;
    panel.y = roundedAxis(0, highest, "sessions", "%");
    return panel;
}

}  // namespace

// Aims at about 160 points across the panel: 24 hours give 9 minutes, 8 hours give 3. One hour
// would round to 0, and the lower limit of 1 keeps plotBins from taking a remainder by zero.
int plotBinMinutes(int hours) { return std::max(1, static_cast<int>(std::lround(hours * 60 / 160.0))); }

svg::Figure previewFigure(const PreviewReport& report) {
    svg::Figure figure;
    figure.width = 1120;
    figure.height = 1220;
    figure.title = "Torporline preview: " + sessionsText(report.options);
    // The letters and line styles named here must agree with runLetter and with the `run > 0` that
    // makes the panels' curves dashed.
    if (report.runs.size() > 1)
        figure.subtitle =
            "A, solid: " + printable(report.runs[0].file) + "; B, dashed: " + printable(report.runs[1].file);
    else if (!report.runs.empty())
        figure.subtitle = "settings: " + fileText(report.runs[0]);
    // Pooled once and handed to both the chance and the core panel, so their points fall at the
    // same hours.
    std::vector<std::vector<PlotBin>> bins;
    for (const PreviewRun& run : report.runs)
        bins.push_back(plotBins(run, report.options.hours));
    // The tops are 280 apart and a panel is 190 high, which leaves 90 between panels for titles,
    // axis words and notes. A change to the height in panelAt has to be matched here and in the
    // figure's height.
    figure.panels = {countPanel(report, 110), chancePanel(report, bins, 390), corePanel(report, bins, 670),
                     histogramPanel(report, 950)};
    return figure;
}

}  // namespace sim
