// The preview's three views of one report: text tables for the terminal, one
// JSON document for tools, and the figure for the SVG. All three show the
// same figures, taken from summarizeRun and the totals; with a second
// settings file, its columns and curves stand beside the first's.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "views/preview_report.h"

namespace sim {
namespace {

// Turns a finished PreviewReport into text, JSON or a figure; nothing is simulated here. The text
// and JSON paths first reduce each run with summarizeRun, then pass the summaries to one function
// per section, which builds rows or JSON values. The figure skips the summaries and pools the raw
// per-minute and per-session totals itself. Summaries are matched to report.runs by index, so both
// must keep the same order. The code reads runs[0] without a check and its colour tables have two
// entries per run, so a report needs one or two runs.
constexpr const char* LEVEL_NAMES[TIRED_LEVEL_COUNT] = {"tired", "veryTired", "mayPassOut"};
constexpr const char* CORE_NAMES[3] = {"health", "stamina", "Dead Eye"};
constexpr const char* CORE_KEYS[3] = {"health", "stamina", "deadEye"};
// Shared by printPreview, which lists the entries as bullets, and previewJson, which stores them
// as an array. Neighbouring literals without a comma between them join into one entry, so a
// dropped comma would merge two points into one.
constexpr const char* NOT_MODELLED[] = {
    "The game refills the cores when the player eats, drinks, sleeps or takes a tonic; here they only fall, and stay "
    "at 0 once empty.",
    "The game's own limits on core values (0 to 100, more when fortified): here a core keeps what the drains leave, so "
    "a negative drain raises it without bound. The points per hour are what the drains take, before any limit.",
    "What the player does between minute steps: here he is only busy (in combat) in a random share of the steps, "
    "and asleep in a bedroll on the --sleep-every schedule.",
    "Saving and loading: Torporline.dat is kept out of the way and every session starts from --start minutes awake.",
    "The game's frame rate and day length: 33 ms frames, and 30 in-game seconds to a second of play.",
};

// The pattern must take exactly one double. snprintf cuts the result to 63 characters, so a huge
// value loses its tail but cannot run past the buffer.
std::string format(const char* pattern, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Takes a fraction, not a percentage: 0.125 becomes "12.5%". The figure's axes use values already
// multiplied by 100, which must not be passed here.
std::string percent(double share) { return format("%.1f%%", share * 100); }

// Rounds to whole minutes before splitting into hours and minutes, so the minutes never show as
// 60: 1.999 hours is 119.94 minutes, rounds to 120 and prints as "2:00". Meant for hours of zero
// or more.
std::string hoursAndMinutes(double hours) {
    const long long minutes = std::llround(hours * 60);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld", minutes / 60, minutes % 60);
    return buffer;
}

// The sign is taken off first so that a comma can't land right after it. Working from the right
// keeps the positions still to come valid after each insertion: 1234567 gets a comma at 4, then at
// 1, giving "1,234,567".
std::string thousands(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return (value < 0 ? "-" : "") + digits;
}

// A table printed with its first column to the left and the others to the right.
using Row = std::vector<std::string>;

// Needs two passes, since no cell can be padded before the widest one in its column is known.
// Widths count bytes, so the columns line up only for plain ASCII cells.
void printTable(std::ostream& out, const std::vector<Row>& rows) {
    std::vector<std::size_t> widths;
    for (const Row& row : rows)
        for (std::size_t column = 0; column < row.size(); ++column) {
            // Rows may differ in length: a level heading has a single cell while the rows under it
            // have several. The widths grow as longer rows turn up.
            if (widths.size() <= column)
                widths.push_back(0);
            widths[column] = std::max(widths[column], row[column].size());
        }
    for (const Row& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            const std::string& cell = row[column];
            const std::string fill(widths[column] - cell.size(), ' ');
            line += column == 0 ? cell + fill : "  " + fill + cell;
        }
        // Padding and empty last cells would otherwise leave spaces at the end of the line.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << '\n';
    }
    out << '\n';
}

// The heading row: the label, then each run's column titles.
Row heading(const std::string& label, const PreviewReport& report, const std::vector<std::string>& titles) {
    // Each run adds the same titles, and with two runs only the first title of each group carries
    // the letter: "A: mean", "p10", "p90", "B: mean" and so on. The rows below must add as many
    // cells per run as there are titles here, or the columns slip.
    Row row{label};
    for (std::size_t run = 0; run < report.runs.size(); ++run)
        for (std::size_t i = 0; i < titles.size(); ++i)
            row.push_back((report.runs.size() > 1 && i == 0 ? std::string(1, static_cast<char>('A' + run)) + ": " : "") +
                          titles[i]);
    return row;
}

using Show = std::string (*)(double);
std::string oneDecimal(double value) { return format("%.1f", value); }
std::string inGame(double hours) { return format("%.1f h", hours); }

// Adds exactly three cells whatever the input. A spread over no sessions has no mean to show, and
// its dashes keep the next run's figures under their own titles.
void addSpread(Row& row, const Spread& spread, Show show) {
    if (spread.of == 0) {
        row.insert(row.end(), {"-", "-", "-"});
        return;
    }
    row.insert(row.end(), {show(spread.mean), show(spread.p10), show(spread.p90)});
}

// One figure for each run, side by side.
template <typename Pick>
Row spreadRow(const std::string& label, const std::vector<RunSummary>& summaries, Pick pick, Show show) {
    // The pick function chooses one Spread from a summary, so a row is described by its label,
    // that choice and a formatter. The cells follow the order of the summaries, which is the order
    // of the runs in the heading.
    Row row{label};
    for (const RunSummary& summary : summaries)
        addSpread(row, pick(summary), show);
    return row;
}

// The wording follows how each threshold is met: the two tired levels start at their number, while
// a pass-out needs a count above its number. The default case is the pass-out level, which has no
// number to show when pass-outs are off.
std::string threshold(const SettingsRecord& settings, int level) {
    switch (level) {
    case TIRED:
        return std::to_string(settings.MINUTES_UNTIL_TIRED) + " or more minutes awake";
    case VERY_TIRED:
        return std::to_string(settings.MINUTES_UNTIL_VERY_TIRED) + " or more";
    default:
        return settings.ENABLE_PASS_OUT ? "above " + std::to_string(settings.MINUTES_UNTIL_PASS_OUT) : "pass-outs off";
    }
}

// "very tired (48 or more)", with the second file's threshold where it differs.
std::string levelHeading(const PreviewReport& report, int level) {
    // Compares the finished texts, not the numbers. Two files that both turn pass-outs off
    // therefore count as equal even if their unused pass-out minutes differ. The letter B is
    // fixed, which fits a report of at most two runs.
    constexpr const char* NAMES[TIRED_LEVEL_COUNT] = {"tired", "very tired", "may pass out"};
    std::string text = std::string(NAMES[level]) + " (" + threshold(report.runs[0].settings, level);
    for (std::size_t run = 1; run < report.runs.size(); ++run)
        if (threshold(report.runs[run].settings, level) != threshold(report.runs[0].settings, level))
            text += "; B: " + threshold(report.runs[run].settings, level);
    return text + ")";
}

// Shared by the terminal header and the figure's title, so both describe the session in the same
// words. Sleep and busy time are mentioned only when they are switched on. The sleep interval is
// given in hours but shown as minute steps, so 16 hours reads as 960.
std::string sessionText(const PreviewOptions& options) {
    std::string text = thousands(options.sessions) + " sessions of " + std::to_string(options.hours) +
                       " h of play from " + std::to_string(options.startCount) + " minutes awake";
    if (options.sleepEveryHours > 0)
        text += ", a sleep of " + std::to_string(options.sleepMinutes) + " minute steps after every " +
                std::to_string(options.sleepEveryHours * 60) + " awake";
    if (options.busyFraction > 0)
        text += ", busy in " + percent(options.busyFraction) + " of the minute steps";
    return text;
}

void printHeader(std::ostream& out, const PreviewReport& report) {
    out << "Torporline preview: " << sessionText(report.options) << ", seeds " << report.options.seed << " on.\n";
    for (std::size_t run = 0; run < report.runs.size(); ++run) {
        const PreviewRun& r = report.runs[run];
        out << (report.runs.size() > 1 ? std::string(1, static_cast<char>('A' + run)) + ": " : "") << "settings "
            << r.iniFile << (r.iniFound ? "" : " (not found: the built-in defaults)") << '\n';
    }
    out << "Over sessions: the mean, and the 10th and 90th percentiles (p10, p90).\n\n";
}

// For each level, writes a heading row of one cell and then the same moment on three scales:
// minute steps, time played and in-game time. Each run fills four cells per row, three from
// addSpread and one for the share of sessions that never got there.
void printReached(std::ostream& out, const PreviewReport& report, const std::vector<RunSummary>& summaries) {
    std::vector<Row> rows{heading("When tiredness sets in", report, {"mean", "p10", "p90", "never"})};
    const char* scales[3] = {"  minute steps", "  time played (h:mm)", "  in-game time"};
    for (int level = 0; level < TIRED_LEVEL_COUNT; ++level) {
        rows.push_back({levelHeading(report, level)});
        for (int scale = 0; scale < 3; ++scale) {
            Row row{scales[scale]};
            for (std::size_t run = 0; run < report.runs.size(); ++run) {
                const RunSummary::Reached& reached = summaries[run].reached[level];
                const Spread& spread = scale == 0 ? reached.steps : scale == 1 ? reached.playHours : reached.inGameHours;
                addSpread(row, spread, scale == 0 ? oneDecimal : scale == 1 ? hoursAndMinutes : inGame);
                // The share is the same on all three scales, so it is printed once. The empty cell
                // on the other rows is still needed, because without it the second run's figures
                // would move one column to the left. The max avoids a division by zero when there
                // are no sessions.
                row.push_back(scale == 0 ? percent(static_cast<double>(reached.never) /
                                                   std::max<double>(report.options.sessions, 1))
                                         : "");
            }
            rows.push_back(row);
        }
    }
    printTable(out, rows);
}

void printBlinks(std::ostream& out, const PreviewReport& report, const std::vector<RunSummary>& summaries) {
    std::vector<Row> rows{heading("Heavy blinks per hour of play", report, {"mean", "p10", "p90"})};
    // Each summary must hold a blink figure for every hour of the session, since at() throws when
    // the hour is out of range. Hours are counted from 0 in the data and from 1 in the label.
    for (std::size_t hour = 0; hour < static_cast<std::size_t>(report.options.hours); ++hour)
        rows.push_back(spreadRow("  hour " + std::to_string(hour + 1), summaries,
                                 [hour](const RunSummary& summary) { return summary.blinksInHour.at(hour); }, oneDecimal));
    rows.push_back(spreadRow("  the whole session", summaries,
                             [](const RunSummary& summary) { return summary.blinksPerHour; }, oneDecimal));
    printTable(out, rows);
}

// Two small tables printed as one: a row for the first pass-out, then a second heading with other
// titles for the pass-outs per session. Both use three cells per run, which is what keeps their
// columns in line.
void printPassOuts(std::ostream& out, const PreviewReport& report, const std::vector<RunSummary>& summaries) {
    std::vector<Row> rows{heading("Pass-outs", report, {"median", "p90", "none"})};
    Row first{"  the first (time played, h:mm)"};
    for (const RunSummary& summary : summaries) {
        // With no pass-out in any session there is no median or p90 to give, but the share without
        // one is still added below, so the row keeps its three cells.
        if (summary.firstPassOutHours.of == 0)
            first.insert(first.end(), {"-", "-"});
        else
            first.insert(first.end(), {hoursAndMinutes(summary.firstPassOutHours.p50),
                                       hoursAndMinutes(summary.firstPassOutHours.p90)});
        first.push_back(percent(static_cast<double>(summary.noPassOut) / std::max<double>(report.options.sessions, 1)));
    }
    rows.push_back(first);
    rows.push_back(heading("", report, {"mean", "p10", "p90"}));
    rows.push_back(spreadRow("  pass-outs per session", summaries,
                             [](const RunSummary& summary) { return summary.passOuts; }, oneDecimal));
    printTable(out, rows);
}

void printShares(std::ostream& out, const PreviewReport& report, const std::vector<RunSummary>& summaries) {
    std::vector<Row> rows{heading("Share of the play time the effects take", report, {"mean", "p10", "p90"})};
    rows.push_back(spreadRow("  the script held (no minute counts)", summaries,
                             [](const RunSummary& summary) { return summary.heldShare; }, percent));
    rows.push_back(spreadRow("  the screen fading or black", summaries,
                             [](const RunSummary& summary) { return summary.darkShare; }, percent));
    printTable(out, rows);
}

// Only the two tired levels have rows here. The level and core numbers are the indexes into
// corePointsPerHour, so the order of the names must match the order in which the summary stores
// them.
void printCores(std::ostream& out, const PreviewReport& report, const std::vector<RunSummary>& summaries) {
    std::vector<Row> rows{
        heading("Core points the drains take per hour of play at each level", report, {"mean", "p10", "p90"})};
    const char* levels[2] = {"tired", "very tired"};
    for (int level = 0; level < 2; ++level) {
        rows.push_back({std::string(levels[level])});
        for (int core = 0; core < 3; ++core)
            rows.push_back(spreadRow(std::string("  ") + CORE_NAMES[core], summaries,
                                     [level, core](const RunSummary& summary) {
                                         return summary.corePointsPerHour[level][core];
                                     },
                                     oneDecimal));
    }
    printTable(out, rows);
}

// The counts at which the chance is shown: every sixth from each threshold
// up to certainty, where some run's gate tried the effect.
std::vector<std::int32_t> chanceRows(const PreviewReport& report) {
    std::vector<std::int32_t> counts;
    for (const PreviewRun& run : report.runs)
        for (const auto& [count, tries] : run.totals.byCount) {
            // Widened to 64 bits so that subtracting a large threshold can't overflow. Multiples
            // of six from the threshold are kept: with very tired at 48, the counts 48, 54, 60 and
            // so on.
            const std::int64_t fromBlink = std::int64_t{count} - run.settings.MINUTES_UNTIL_VERY_TIRED;
            // The extra 1 is there because a pass-out needs a count above its threshold. With a
            // threshold of 72 the first row is 73, then 79 and 85.
            const std::int64_t fromPassOut = std::int64_t{count} - run.settings.MINUTES_UNTIL_PASS_OUT - 1;
            // Rows of a handful of steps say little: at least 20 behind a figure.
            if ((tries.blinkTries >= 20 && fromBlink % 6 == 0) || (tries.passOutTries >= 20 && fromPassOut % 6 == 0))
                counts.push_back(count);
        }
    // Two runs can pick the same count, and unique removes only neighbouring repeats, so the sort
    // has to come first. It also puts the table's rows in rising order.
    std::sort(counts.begin(), counts.end());
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    // A long table is cut from the top: the 40 lowest counts stay and the higher ones are dropped.
    if (counts.size() > 40)
        counts.resize(40);
    return counts;
}

// A dash means the effect was never tried at this count, which is not the same as "0.0%", tried
// but never hit.
std::string measured(std::int64_t hits, std::int64_t tries) {
    return tries == 0 ? "-" : percent(static_cast<double>(hits) / static_cast<double>(tries));
}

// Puts the measured share next to the chance calculated from the settings, so a reader can check
// one against the other. A row appears when either run has enough tries, so the other run's cells
// may rest on very few steps; the steps column shows how many.
void printChances(std::ostream& out, const PreviewReport& report) {
    std::vector<Row> rows{heading("Chance in a minute step, by minutes awake", report,
                                  {"blink", "exact", "steps", "pass-out", "exact", "steps"})};
    for (std::int32_t count : chanceRows(report)) {
        Row row{"  " + std::to_string(count)};
        for (const PreviewRun& run : report.runs) {
            // The rows are pooled over all runs, so this run may never have reached the count. An
            // empty ChanceCounts then gives a dash or a blank in each of the six cells and keeps
            // the columns in place. Looking it up with find leaves the map unchanged.
            const auto found = run.totals.byCount.find(count);
            const ChanceCounts tries = found == run.totals.byCount.end() ? ChanceCounts{} : found->second;
            row.insert(row.end(),
                       {measured(tries.blinks, tries.blinkTries),
                        tries.blinkTries == 0 ? "" : percent(blinkChance(run.settings, count)),
                        tries.blinkTries == 0 ? "" : thousands(tries.blinkTries), measured(tries.passOuts, tries.passOutTries),
                        tries.passOutTries == 0 ? "" : percent(passOutChance(run.settings, count)),
                        tries.passOutTries == 0 ? "" : thousands(tries.passOutTries)});
        }
        rows.push_back(row);
    }
    out << "(measured over the minute steps whose gate tried the effect: the player free, and for a blink no "
           "pass-out in the same step; exact: as the plug-in's draw gives it)\n";
    printTable(out, rows);
}

// For a spread over no sessions the mean and percentiles are left out, not written as zero. A
// reader of the JSON should look at "sessions" before using the other keys.
nlohmann::json spreadJson(const Spread& spread) {
    if (spread.of == 0)
        return {{"sessions", 0}};
    return {{"mean", spread.mean}, {"p10", spread.p10}, {"p50", spread.p50}, {"p90", spread.p90}, {"sessions", spread.of}};
}

nlohmann::json settingsJson(const SettingsRecord& settings) {
    nlohmann::json values = nlohmann::json::object();
    // Each row of SETTING_ROWS points at a member of SettingsRecord, either a number or an on/off
    // value, and the number pointer is null for the second kind. A setting added to that table
    // reaches the JSON without a change here.
    for (const SettingRow& row : SETTING_ROWS) {
        if (row.number != nullptr)
            values[row.key] = settings.*row.number;
        else
            values[row.key] = settings.*row.onOff;
    }
    return values;
}

// The picture's bins: runs of plotBinMinutes minutes of play, pooled.
struct PlotBin {
    // The only member without a default; plotBins sets it when it opens a bin, and the sums start
    // at zero. The sums are over minute steps, so a mean is a sum divided by steps.
    double hours;  // the bin's middle
    std::int64_t steps = 0, heavyBlinks = 0, passOuts = 0, coreSum[3] = {};
};

std::vector<PlotBin> plotBins(const PreviewRun& run, int hours) {
    const int width = plotBinMinutes(hours);
    std::vector<PlotBin> bins;
    for (std::size_t minute = 0; minute < run.totals.minutes.size(); ++minute) {
        // Minute 0 always opens a bin, so the back() below never meets an empty list. With 8 hours
        // the width is 3: minutes 0 to 2 share the first bin, whose middle is 1.5 minutes or 0.025
        // hours. If the minutes don't divide evenly, the last bin pools fewer of them.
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

std::vector<int> firstPassOutHistogram(const PreviewRun& run, int hours) {
    // Milliseconds per bar. The bar count on the next line is rounded up, so a last, shorter
    // stretch still gets a bar: 8 hours in bars of 10 minutes gives 28800000 / 600000 = 48.
    const std::int64_t width = std::int64_t{histogramBinMinutes(hours)} * 60000;
    std::vector<int> counts(static_cast<std::size_t>((std::int64_t{hours} * 3600000 + width - 1) / width), 0);
    // A negative time marks a session without a pass-out, which is left out here and counted
    // separately by histogramPanel. The min puts a pass-out at the very end of the session into
    // the last bar; its own index would be one past the end.
    for (const SessionFigures& session : run.totals.sessions)
        if (session.firstPassOutMs >= 0)
            ++counts[std::min(static_cast<std::size_t>(session.firstPassOutMs / width), counts.size() - 1)];
    return counts;
}

// NAN stands for "no data", so that an empty bin can't pass for a true zero. The panels skip bins
// without steps before they call this.
double ratio(std::int64_t part, std::int64_t whole) {
    return whole == 0 ? NAN : static_cast<double>(part) / static_cast<double>(whole);
}

// Mixes two sources: the spreads come from the summary, while the chances, minute bins and
// histogram come from the run's raw totals. Tools can therefore pool or plot the data again in
// their own way.
nlohmann::json runJson(const PreviewReport& report, const PreviewRun& run, const RunSummary& summary) {
    nlohmann::json out;
    out["iniFile"] = run.iniFile;
    out["iniFound"] = run.iniFound;
    out["settings"] = settingsJson(run.settings);
    for (int level = 0; level < TIRED_LEVEL_COUNT; ++level) {
        const RunSummary::Reached& reached = summary.reached[level];
        out["reached"][LEVEL_NAMES[level]] = {{"minuteSteps", spreadJson(reached.steps)},
                                              {"playHours", spreadJson(reached.playHours)},
                                              {"inGameHours", spreadJson(reached.inGameHours)},
                                              {"neverSessions", reached.never}};
    }
    nlohmann::json byHour = nlohmann::json::array();
    for (const Spread& spread : summary.blinksInHour)
        byHour.push_back(spreadJson(spread));
    out["heavyBlinksPerHour"] = {{"byHour", byHour}, {"session", spreadJson(summary.blinksPerHour)}};
    out["firstPassOutHours"] = spreadJson(summary.firstPassOutHours);
    out["noPassOutSessions"] = summary.noPassOut;
    out["passOutsPerSession"] = spreadJson(summary.passOuts);
    out["heldShare"] = spreadJson(summary.heldShare);
    out["darkShare"] = spreadJson(summary.darkShare);
    const char* levels[2] = {"tired", "veryTired"};
    for (int level = 0; level < 2; ++level)
        for (int core = 0; core < 3; ++core)
            out["corePointsPerHour"][levels[level]][CORE_KEYS[core]] =
                spreadJson(summary.corePointsPerHour[level][core]);

    nlohmann::json chances = nlohmann::json::array();
    // Unlike the printed table, this lists each count the run recorded, without the minimum of 20
    // tries or the limit of 40 rows. The exact chance is given even where nothing was tried, so
    // check "tries" before comparing it with the hits.
    for (const auto& [count, tries] : run.totals.byCount)
        chances.push_back({{"minutesAwake", count},
                           {"heavyBlink",
                            {{"tries", tries.blinkTries}, {"hits", tries.blinks}, {"exact", blinkChance(run.settings, count)}}},
                           {"passOut",
                            {{"tries", tries.passOutTries},
                             {"hits", tries.passOuts},
                             {"exact", passOutChance(run.settings, count)}}}});
    out["chanceByMinutesAwake"] = chances;

    nlohmann::json minutes = nlohmann::json::array();
    for (std::size_t minute = 0; minute < run.totals.minutes.size(); ++minute) {
        const MinuteBin& bin = run.totals.minutes[minute];
        // These are sums over all sessions, not means. Dividing a coreSum entry by "steps" gives
        // the mean core value in that minute, as the figure does for its wider bins.
        minutes.push_back({{"minute", minute}, {"steps", bin.steps}, {"heavyBlinks", bin.heavyBlinks},
                           {"passOuts", bin.passOuts}, {"coreSum", {bin.coreSum[0], bin.coreSum[1], bin.coreSum[2]}}});
    }
    out["byMinuteOfPlay"] = minutes;
    out["firstPassOutHistogram"] = {{"binMinutes", histogramBinMinutes(report.options.hours)},
                                    {"sessions", firstPassOutHistogram(run, report.options.hours)}};
    out["minuteSteps"] = summary.minuteSteps;
    out["gameErrors"] = summary.gameErrors;
    return out;
}

// Colours: the first settings file solid, the second dashed in its own hues.
constexpr const char* SAMPLE_COLORS[2][3] = {{"#1f77b4", "#2ca02c", "#9467bd"}, {"#d62728", "#ff7f0e", "#8c564b"}};
constexpr const char* BLINK_COLORS[2] = {"#1f77b4", "#17becf"};
constexpr const char* PASS_OUT_COLORS[2] = {"#d62728", "#ff7f0e"};
// Indexed by core, not by run. Both files' curves for a core share a colour here, and only the
// dashes tell them apart.
constexpr const char* CORE_COLORS[3] = {"#c0392b", "#27ae60", "#e6a100"};
constexpr const char* BAR_COLORS[2] = {"#1f77b4", "#ff7f0e"};

// Gives ", A" or ", B" to add to a legend entry, and nothing when there is just one run.
// histogramPanel cuts off the leading comma, so the text must keep starting with one.
std::string runName(const PreviewReport& report, std::size_t run) {
    return report.runs.size() > 1 ? std::string(", ") + static_cast<char>('A' + run) : "";
}

// Gives the four panels the same size and the same time axis, so a moment in play sits at the same
// place across the page in each. The caller still has to set the y axis and add the data.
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
    const std::vector<double> rough = svg::roundTicks(low, high, 5);
    // The spacing of the rough ticks is the unit to round to. With fewer than two ticks there is
    // no spacing, so the range itself is used, but at least 1 to keep the divisions below from
    // dividing by zero.
    const double step = rough.size() > 1 ? rough[1] - rough[0] : std::max(high - low, 1.0);
    // Rounding down here and up on the next line keeps the data inside the axis. With ticks 20
    // apart, a range of 0 to 85 becomes 0 to 100. The max on the next line keeps the axis at least
    // one step long when low and high are equal.
    const double min = std::floor(low / step) * step;
    const double max = std::max(std::ceil(high / step) * step, min + step);
    return {min, max, title, svg::roundTicks(min, max, 5), unit};
}

svg::Panel countPanel(const PreviewReport& report, double top) {
    svg::Panel panel = panelAt(top, "Minutes awake in a few sessions", report.options.hours);
    // Starting values, so the axis always includes 0 and reaches at least 10 even when there are
    // no sample curves.
    double lowest = 0, highest = 10;
    for (std::size_t run = 0; run < report.runs.size(); ++run) {
        const PreviewRun& r = report.runs[run];
        // At most three sessions are drawn per run, because SAMPLE_COLORS has three colours for
        // each.
        const std::size_t samples = std::min<std::size_t>(r.totals.sampleCounts.size(), 3);
        for (std::size_t i = 0; i < samples; ++i) {
            svg::Line curve{"session " + std::to_string(i + 1) + runName(report, run), SAMPLE_COLORS[run][i], run > 0, {}};
            for (const CountPoint& point : r.totals.sampleCounts[i]) {
                curve.points.push_back({static_cast<double>(point.playMs) / 3600000.0, static_cast<double>(point.count)});
                highest = std::max(highest, static_cast<double>(point.count));
                lowest = std::min(lowest, static_cast<double>(point.count));
            }
            panel.lines.push_back(curve);
        }
    }
    // Room for a pass-out threshold not far above the counts, so its line shows.
    const double countsTop = highest;
    // The limit is taken from the counts alone, so one file's threshold can't stretch the axis
    // enough to let the other's in. If the counts reach 60, a threshold of 100 is within 120 and
    // raises the top to 110, while one of 130 leaves the axis as it is.
    for (const PreviewRun& r : report.runs)
        if (r.settings.ENABLE_PASS_OUT && r.settings.MINUTES_UNTIL_PASS_OUT <= 2 * countsTop)
            highest = std::max(highest, r.settings.MINUTES_UNTIL_PASS_OUT + 10.0);
    // The thresholds: one line for a level both files share, one each where they differ.
    const std::int32_t SettingsRecord::*levels[3] = {&SettingsRecord::MINUTES_UNTIL_TIRED,
                                                     &SettingsRecord::MINUTES_UNTIL_VERY_TIRED,
                                                     &SettingsRecord::MINUTES_UNTIL_PASS_OUT};
    const char* names[3] = {"tired", "very tired", "pass-outs above"};
    for (int level = 0; level < 3; ++level) {
        // The tired levels always have a line; the pass-out level has one only where the setting
        // is on.
        const auto shown = [&](const SettingsRecord& settings) { return level < 2 || settings.ENABLE_PASS_OUT; };
        bool shared = true;
        // A line is shared only if both files show the level and agree on its number. When just
        // one file has pass-outs on, the level isn't shared, and the loop below draws that file's
        // line alone, with its letter.
        for (const PreviewRun& r : report.runs)
            shared = shared && shown(r.settings) == shown(report.runs[0].settings) &&
                     r.settings.*levels[level] == report.runs[0].settings.*levels[level];
        for (std::size_t run = 0; run < (shared ? 1 : report.runs.size()); ++run)
            if (shown(report.runs[run].settings))
                panel.levels.push_back({static_cast<double>(report.runs[run].settings.*levels[level]),
                                        names[level] + (shared ? std::string() : runName(report, run))});
    }
    panel.y = roundedAxis(lowest, highest, "minutes awake", "");
    panel.note = "the count as each minute step left it";
    // The note takes its number from the first file's settings: with very tired at 48 it says 39.
    // The sum is done in 64 bits so that it can't overflow.
    if (report.runs[0].settings.ENABLE_PASS_OUT)
        panel.note += "; it drops to " +
                      std::to_string(std::int64_t{report.runs[0].settings.MINUTES_UNTIL_VERY_TIRED} - 9) +
                      " after a pass-out";
    return panel;
}

// Divides by all minute steps in a bin, including those in which the effect was not tried. The
// curves can therefore lie below the chances in the printed table, which divides by the tries
// alone.
svg::Panel chancePanel(const PreviewReport& report, double top) {
    svg::Panel panel = panelAt(top, "Chance that a minute step brings an effect", report.options.hours);
    panel.y = {0, 100, "chance", svg::roundTicks(0, 100, 5), "%"};
    panel.note = "over all sessions, by the time the step came; " + std::to_string(plotBinMinutes(report.options.hours)) +
                 "-minute bins";
    for (std::size_t run = 0; run < report.runs.size(); ++run) {
        svg::Line blink{"heavy blink" + runName(report, run), BLINK_COLORS[run], run > 0, {}};
        svg::Line passOut{"pass-out" + runName(report, run), PASS_OUT_COLORS[run], run > 0, {}};
        for (const PlotBin& bin : plotBins(report.runs[run], report.options.hours)) {
            // Without steps there is no ratio, and the NAN from it would become a point on the
            // curve.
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

svg::Panel corePanel(const PreviewReport& report, double top) {
    svg::Panel panel = panelAt(top, "Cores, the mean over sessions", report.options.hours);
    panel.note = "the simulation never refills them: the game would, with food and sleep";
    // The axis always reaches 100 and goes higher only if a mean does, which can happen when a
    // negative drain raises a core.
    double highest = 100;
    for (std::size_t run = 0; run < report.runs.size(); ++run) {
        const std::vector<PlotBin> bins = plotBins(report.runs[run], report.options.hours);
        for (int core = 0; core < 3; ++core) {
            svg::Line curve{CORE_NAMES[core] + runName(report, run), CORE_COLORS[core], run > 0, {}};
            for (const PlotBin& bin : bins) {
                if (bin.steps == 0)
                    continue;
                const double mean = ratio(bin.coreSum[core], bin.steps);
                curve.points.push_back({bin.hours, mean});
                highest = std::max(highest, mean);
            }
            panel.lines.push_back(curve);
        }
    }
    panel.y = roundedAxis(0, highest, "core value", "");
    return panel;
}

svg::Panel histogramPanel(const PreviewReport& report, double top) {
    const int hours = report.options.hours;
    const int width = histogramBinMinutes(hours);
    svg::Panel panel = panelAt(top, "When the first pass-out came", hours);
    // Keeps the axis from shrinking to nothing when no session passed out and each bar is zero.
    double highest = 1;
    std::string note = "share of sessions in each " + std::to_string(width) + " minutes of play; none in";
    for (std::size_t run = 0; run < report.runs.size(); ++run) {
        const PreviewRun& r = report.runs[run];
        const double sessions = std::max<double>(static_cast<double>(r.totals.sessions.size()), 1);
        svg::Bars bars{"sessions" + runName(report, run), BAR_COLORS[run], {}};
        const std::vector<int> counts = firstPassOutHistogram(r, hours);
        const double binHours = width / 60.0;
        // With two files each time slot is split in half so that their bars stand side by side. In
        // slots of 10 minutes, slot 3 starts at 30 minutes: the first file's bar covers 30 to 35
        // and the second's 35 to 40.
        const double barHours = binHours / static_cast<double>(report.runs.size());
        for (std::size_t bin = 0; bin < counts.size(); ++bin) {
            const double share = 100 * counts[bin] / sessions;
            bars.bars.push_back({static_cast<double>(bin) * binHours + static_cast<double>(run) * barHours, barHours, share});
            highest = std::max(highest, share);
        }
        panel.bars.push_back(bars);
        // Sessions without a pass-out have no bar, so their share goes into the note. For each
        // file the bars and this share add up to 100%.
        int none = 0;
        for (const SessionFigures& session : r.totals.sessions)
            none += session.firstPassOutMs < 0;
        note += (run == 0 ? " " : ", ") + percent(none / sessions) + (report.runs.size() > 1 ? runName(report, run).substr(1) : "");
    }
    panel.note = note;
    panel.y = roundedAxis(0, highest, "sessions", "%");
    return panel;
}

}  // namespace

// A session of 8 hours gives 480 / 160 = 3 minutes a bin. One hour gives 0.375, which rounds to 0,
// and the max turns that into 1; a width of 0 would break the remainder in plotBins.
int plotBinMinutes(int hours) { return std::max(1, static_cast<int>(std::lround(hours * 60 / 160.0))); }

// Takes the shortest listed length that needs no more than 48 bars. For 8 hours the rough length
// is exactly 10 minutes, so 10 is used; for 60 hours it is 75 minutes, beyond the list, and is
// rounded up to 120.
int histogramBinMinutes(int hours) {
    // A round length: 5, 10, 15, 30 or 60 minutes, or whole hours beyond.
    const double rough = hours * 60 / 48.0;
    for (int minutes : {5, 10, 15, 30, 60})
        if (rough <= minutes)
            return minutes;
    return 60 * static_cast<int>(std::ceil(rough / 60));
}

void printPreview(std::ostream& out, const PreviewReport& report) {
    // Calculated once, in the order of the runs, and shared by the sections below, which pair a
    // summary with its run by index.
    std::vector<RunSummary> summaries;
    for (const PreviewRun& run : report.runs)
        summaries.push_back(summarizeRun(run));
    printHeader(out, report);
    printReached(out, report, summaries);
    printBlinks(out, report, summaries);
    printPassOuts(out, report, summaries);
    printShares(out, report, summaries);
    printCores(out, report, summaries);
    printChances(out, report);
    out << "What the simulation does not model:\n";
    for (const char* line : NOT_MODELLED)
        out << "  - " << line << '\n';
    std::int64_t steps = 0, errors = 0;
    for (const RunSummary& summary : summaries) {
        steps += summary.minuteSteps;
        errors += summary.gameErrors;
    }
    // Each settings file plays the full number of sessions, so the total is multiplied by the
    // number of runs. The speed below divides by at least 1e-9 seconds, so a time of zero can't
    // cause a division by zero.
    const double sessionHours = static_cast<double>(report.options.sessions) * report.options.hours *
                                static_cast<double>(report.runs.size());
    out << "\nPlayed " << thousands(steps) << " minute steps in " << format("%.2f", report.seconds) << " s with "
        << report.jobs << (report.jobs == 1 ? " process" : " worker processes") << ": "
        << thousands(std::llround(sessionHours / std::max(report.seconds, 1e-9))) << " session-hours per second.\n";
    if (errors > 0)
        out << "The simulated game saw " << thousands(errors) << " faulty game calls.\n";
}

// "after 37 minutes of play, 18.5 in-game hours awake", with the share of
// sessions that never got there.
std::string briefMoment(const Spread& playHours, const Spread& inGameHours, int never, int sessions, int hours) {
    // Only playHours is tested for being empty, so both spreads must cover the same sessions. A
    // level that no session reached gets a sentence of its own, since there is no median to
    // report.
    if (playHours.of == 0)
        return "not within " + std::to_string(hours) + " hours of play";
    // Rounded before the text is built, so that the choice between "minute" and "minutes" matches
    // the number shown.
    const long long minutes = std::llround(playHours.p50 * 60);
    std::string text = "after " + std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes") + " of play, " +
                       oneDecimal(inGameHours.p50) + " in-game hours awake";
    if (never > 0)
        text += "; never within " + std::to_string(hours) + " hours in " +
                percent(static_cast<double>(never) / std::max(sessions, 1)) + " of the sessions";
    return text;
}

// Sums up each run on its own and prints three lines for it: tired, very tired and the first
// pass-out. The blocks carry no letter, so with two files only their order tells them apart.
void printPreviewBrief(std::ostream& out, const PreviewReport& report) {
    const PreviewOptions& options = report.options;
    out << "What these settings come to, from " << options.startCount << " minutes awake (the median of "
        << thousands(options.sessions) << " simulated sessions of " << options.hours << " hours of play):\n";
    for (const PreviewRun& run : report.runs) {
        const RunSummary summary = summarizeRun(run);
        for (int level = TIRED; level <= VERY_TIRED; ++level) {
            const RunSummary::Reached& reached = summary.reached[level];
            out << (level == TIRED ? "  tired           " : "  very tired      ")
                << briefMoment(reached.playHours, reached.inGameHours, reached.never, options.sessions, options.hours)
                << '\n';
        }
        // Nothing moved the clock on before the first pass-out: its in-game
        // time is the play time at the clock's pace.
        Spread inGame = summary.firstPassOutHours;
        // Only the median is converted, as briefMoment reads nothing else from this spread; its
        // other figures are still play hours. With a clockScale of 30, half an hour of play
        // becomes 15 in-game hours.
        inGame.p50 *= static_cast<double>(run.totals.clockScale);
        out << "  first pass-out  "
            << (run.settings.ENABLE_PASS_OUT ? briefMoment(summary.firstPassOutHours, inGame, summary.noPassOut,
                                                           options.sessions, options.hours)
                                             : "never: ENABLE_PASS_OUT is 0")
            << '\n';
    }
}

std::string previewJson(const PreviewReport& report) {
    nlohmann::json out;
    const PreviewOptions& options = report.options;
    out["sessions"] = options.sessions;
    out["hours"] = options.hours;
    out["seed"] = options.seed;
    out["startMinutesAwake"] = options.startCount;
    // The key is always present: an object when a sleep schedule is set, null when it is not.
    out["sleepEvery"] = options.sleepEveryHours > 0
                            ? nlohmann::json{{"awakeMinuteSteps", options.sleepEveryHours * 60},
                                             {"asleepMinuteSteps", options.sleepMinutes}}
                            : nlohmann::json();
    out["busyFraction"] = options.busyFraction;
    // Set to an empty array first, so a report without runs gives [] and not null.
    out["runs"] = nlohmann::json::array();
    for (const PreviewRun& run : report.runs)
        out["runs"].push_back(runJson(report, run, summarizeRun(run)));
    out["notModelled"] = NOT_MODELLED;
    out["speed"] = {{"seconds", report.seconds}, {"workerProcesses", report.jobs}};
    // Indents by one space per level. The strings in the document must be valid UTF-8, or dump
    // throws.
    return out.dump(1) + "\n";
}

svg::Figure previewFigure(const PreviewReport& report) {
    svg::Figure figure;
    figure.width = 980;
    figure.height = 1200;
    figure.title = "Torporline preview: " + sessionText(report.options);
    // The tops are 280 apart and a panel is 190 high, which leaves 90 between panels for titles,
    // axis labels and notes. The last one ends at 1120, inside the height of 1200, so a fifth
    // panel would need a taller figure.
    figure.panels = {countPanel(report, 90), chancePanel(report, 370), corePanel(report, 650),
                     histogramPanel(report, 930)};
    return figure;
}

}  // namespace sim
