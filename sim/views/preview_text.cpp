// The preview's tables. Each table of figures is drawn from the engine's
// list of figures (SESSION_FIGURES), in its order: its rows under their
// headings, and for each file the mean, the 10th and 90th percentiles and the
// share of sessions without the figure. Only the chances by count and the
// blinks hour by hour have tables of their own.
#include "views/preview_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "host/printable.h"
#include "views/preview_words.h"

namespace sim {
namespace {

// Writes a preview report to a stream as text. printPreview sends the header, the tables, the list
// of what is left out and the speed line in that order, while printPreviewBrief is a separate,
// shorter way through the same records. A table is first gathered whole as rows of strings,
// because printTable must know a column's widest cell before it can print the first line. Where
// runs stand side by side, they follow the order of report.runs, and a row must add as many cells
// for a run as heading was given titles. Nothing is kept between calls.
std::string hoursAndMinutes(double hours) {
    // Written as a negated comparison so that NaN, which fails every comparison, leaves here too.
    // What goes on is small enough for llround: at most 6e10 minutes.
    if (!(std::abs(hours) < 1e9))
        return shortNumber(hours) + " h";
    // Rounded to whole minutes before the split into hours and minutes: 1.999 h is 119.94 minutes,
    // so 120, and shows as "2:00" and not as "1:60".
    const long long minutes = std::llround(hours * 60);
    char buffer[48];
    // The sign is written apart from the digits, since the hours alone can lose it: -0.5 h is -30
    // minutes, whose hour part is 0, and shows as "-0:30".
    std::snprintf(buffer, sizeof buffer, "%s%lld:%02lld", minutes < 0 ? "-" : "", std::llabs(minutes) / 60,
                  std::llabs(minutes) % 60);
    return buffer;
}

// Picks the notation by the figure's scale. The scales without a unit of their own are listed
// instead of left to a default, so that a compiler that checks switches over enums can point out a
// new scale nobody has placed.
std::string shown(FigureScale scale, double value) {
    switch (scale) {
    case FigureScale::PLAY_HOURS:
        return hoursAndMinutes(value);
    case FigureScale::IN_GAME_HOURS:
        return shortNumber(value) + " h";
    case FigureScale::SHARE_OF_PLAY:
        return asPercent(value);
    case FigureScale::MINUTE_STEPS:
    case FigureScale::PER_HOUR:
    case FigureScale::PER_SESSION:
    case FigureScale::POINTS_PER_HOUR:
        break;
    }
    return shortNumber(value);
}

// A table printed with its first column to the left and the others to the
// right. The first row is the title and the column titles; a heading alone
// on its row, and a title longer than the first column, take no width from
// it: such a title stands on a line of its own above the column titles.
using Row = std::vector<std::string>;

// Needs a width for each cell of the row; widths may be longer than the row, as it is for a
// heading alone on its row.
std::string tableLine(const Row& row, const std::vector<std::size_t>& widths) {
    std::string line;
    for (std::size_t column = 0; column < row.size(); ++column) {
        const std::string& cell = row[column];
        // The sizes are unsigned, so a cell wider than its column would wrap round to a huge fill
        // without the test. Such a cell is printed in full instead, as a long heading is.
        const std::string fill(widths[column] > cell.size() ? widths[column] - cell.size() : 0, ' ');
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation): a few cells, printed once
        line += column == 0 ? cell + fill : "  " + fill + cell;
    }
    // Blank cells at the end, such as an empty "none", would otherwise leave padding at the end of
    // the line.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// Goes over the rows twice, first for the widths and then to print, and closes the table with an
// empty line.
void printTable(std::ostream& out, const std::vector<Row>& rows) {
    std::vector<std::size_t> widths;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (widths.size() <= column)
                widths.push_back(0);
            // The first column is measured from rows of two or more cells below the title row. The
            // other columns count the title row too, so their titles fit.
            if (column > 0 || (row.size() > 1 && index > 0))
                widths[column] = std::max(widths[column], row[column].size());
        }
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        Row row = rows[index];
        // With the title gone to its own line, the emptied cell is padded like any other and the
        // column titles stay above their figures. "Heavy blinks in each hour of play" is 33
        // characters over rows like "  hour 8", so it takes this way.
        if (index == 0 && !row.empty() && !widths.empty() && row[0].size() > widths[0]) {
            out << row[0] << '\n';
            row[0].clear();
        }
        out << tableLine(row, widths) << '\n';
    }
    out << '\n';
}

// The heading row: the table's title, then each file's column titles, the
// first of them after the file's letter.
Row heading(const std::string& title, const PreviewReport& report, const std::vector<std::string>& titles) {
    Row row{title};
    for (std::size_t run = 0; run < report.runs.size(); ++run)
        for (std::size_t i = 0; i < titles.size(); ++i) {
            // With two files and the titles mean, p10 and p90 the cells are "A: mean", "p10",
            // "p90", "B: mean", "p10", "p90". A single file has an empty letter and gets no
            // prefix.
            const std::string letter = runLetter(report, run);
            row.push_back((i == 0 && !letter.empty() ? letter + ": " : "") + titles[i]);
        }
    return row;
}

// Adds three cells in either case: a figure with nothing behind it still has to fill its columns,
// or the next run's cells would slide to the left under the wrong titles.
void addSpread(Row& row, const Spread& spread, FigureScale scale) {
    if (spread.of == 0) {
        row.insert(row.end(), {"-", "-", "-"});
        return;
    }
    row.insert(row.end(), {shown(scale, spread.mean), shown(scale, spread.p10), shown(scale, spread.p90)});
}

// The share of sessions without the figure; blank where every session has it.
std::string withoutText(int without, const PreviewRun& run) {
    if (without == 0)
        return "";
    return asPercent(static_cast<double>(without) /
                     std::max<double>(static_cast<double>(run.totals.sessions.size()), 1));
}

void printAnswer(std::ostream& out, const PreviewReport& report, const PreviewRun& run, const std::string& indent);

// What the preview played, then the figures in full; the answer in words
// comes last (printAnswers), where a prompt leaves the player reading.
void printHeader(std::ostream& out, const PreviewReport& report) {
    for (const std::string& line : wrapped(
             "Torporline preview: " + sessionsText(report.options) + " (the answer at the end).", PREVIEW_TEXT_WIDTH))
        out << line << '\n';
    out << "\nThe figures in full\n";
    for (const std::string& line :
         wrapped("Over the sessions: the mean, and from and to, the figures 8 sessions in 10 lie between (the "
                 "10th and 90th percentiles); none: the sessions without the figure (blank: every session has "
                 "it). Session i plays with the game's random draws seeded " +
                     std::to_string(report.options.seed) + " + i.",
                 PREVIEW_TEXT_WIDTH))
        out << line << '\n';
    out << '\n';
}

// The answer in words, each file's: its thresholds, then when tiredness and
// the first pass-out come and what the effects and the drains take.
void printAnswers(std::ostream& out, const PreviewReport& report) {
    out << '\n';
    for (const std::string& line :
         wrapped("What the settings come to over " + sessionsText(report.options) + ":", PREVIEW_TEXT_WIDTH))
        out << line << '\n';
    for (std::size_t run = 0; run < report.runs.size(); ++run) {
        const PreviewRun& r = report.runs[run];
        const std::string letter = runLetter(report, run);
        const std::string indent = letter.empty() ? "  " : "   ";
        out << (run == 0 ? "" : "\n") << (letter.empty() ? "" : letter + ": ") << "settings " << fileText(r) << '\n';
        for (const std::string& line : wrapped(thresholdsText(r.settings) + "; " + afterPassOutText(r.settings) + ".",
                                               PREVIEW_TEXT_WIDTH, indent))
            out << line << '\n';
        printAnswer(out, report, r, indent);
    }
}

// The tables of SESSION_FIGURES, one for each run of rows with the same table.
void printFigureTables(std::ostream& out, const PreviewReport& report) {
    std::vector<Row> rows;
    const char* table = nullptr;
    const char* under = nullptr;
    for (std::size_t index = 0; index < SESSION_FIGURES.size(); ++index) {
        const SessionFigure& figure = SESSION_FIGURES[index];
        if (table == nullptr || std::strcmp(table, figure.table) != 0) {
            if (!rows.empty())
                printTable(out, rows);
            rows = {heading(figure.table, report, {"mean", "from", "to", "none"})};
            table = figure.table;
            under = "";
        }
        if (std::strcmp(under, figure.heading) != 0 && figure.heading[0] != '\0')
            rows.push_back({figure.heading});
        under = figure.heading;
        Row row{std::string("  ") + figure.label};
        for (const PreviewRun& run : report.runs) {
            addSpread(row, run.summary.figures.at(index), figure.scale);
            row.push_back(withoutText(run.summary.without.at(index), run));
        }
        rows.push_back(row);
    }
    if (!rows.empty())
        printTable(out, rows);
}

void printBlinksByHour(std::ostream& out, const PreviewReport& report) {
    std::vector<Row> rows{heading("Heavy blinks in each hour of play", report, {"mean", "from", "to"})};
    for (std::size_t hour = 0; hour < static_cast<std::size_t>(report.options.hours); ++hour) {
        Row row{"  hour " + std::to_string(hour + 1)};
        for (const PreviewRun& run : report.runs)
            addSpread(row, hour < run.summary.blinksInHour.size() ? run.summary.blinksInHour[hour] : Spread{},
                      FigureScale::PER_HOUR);
        rows.push_back(row);
    }
    printTable(out, rows);
}

// The counts at which the chance is shown: every sixth from each threshold
// up to certainty, where the gate tried the effect.
std::vector<std::int32_t> chanceRows(const PreviewRun& run) {
    std::vector<std::int32_t> counts;
    for (const auto& [count, tries] : run.totals.byCount) {
        // Widened to 64 bits before the subtraction, so that extreme thresholds in the settings
        // cannot overflow it.
        const std::int64_t fromBlink = std::int64_t{count} - run.settings.MINUTES_UNTIL_VERY_TIRED;
        // Pass-outs begin one above their threshold, hence the extra 1. With thresholds of 48 and
        // 96 the blink rows fall on 48, 54, 60 and so on, the pass-out rows on 97, 103, 109 and so
        // on.
        const std::int64_t fromPassOut = std::int64_t{count} - run.settings.MINUTES_UNTIL_PASS_OUT - 1;
        // Rows of a handful of steps say little: at least 20 behind a figure.
        if ((tries.blinkTries >= 20 && fromBlink % 6 == 0) || (tries.passOutTries >= 20 && fromPassOut % 6 == 0))
            counts.push_back(count);
    }
    // Keeps the table to the first 40 counts in the order of byCount.
    if (counts.size() > 40)
        counts.resize(40);
    return counts;
}

// A dash stands for an effect that was not tried at this count, which also avoids a division by
// zero.
std::string measured(std::int64_t hits, std::int64_t tries) {
    return tries == 0 ? "-" : asPercent(static_cast<double>(hits) / static_cast<double>(tries));
}

void printChances(std::ostream& out, const PreviewReport& report) {
    for (const std::string& line :
         wrapped("Measured over the minute steps whose gate tried the effect: the player free, and for a blink "
                 "no pass-out in the same step; exact: as the plug-in's draw gives it.",
                 PREVIEW_TEXT_WIDTH))
        out << line << '\n';
    for (std::size_t run = 0; run < report.runs.size(); ++run) {
        const PreviewRun& r = report.runs[run];
        const std::string letter = runLetter(report, run);
        // Unlike the figure tables, each file has a table of its own here, since the counts worth
        // a row differ from run to run. The long title goes above the column titles in printTable.
        std::vector<Row> rows{{"Chance in a minute step by minutes awake" +
                                   (letter.empty() ? "" : ", " + letter + ": " + printable(r.file)),
                               "blink", "exact", "steps", "pass-out", "exact", "steps"}};
        for (std::int32_t count : chanceRows(r)) {
            // The counts come from this same byCount, so at() finds each of them.
            const ChanceCounts tries = r.totals.byCount.at(count);
            // Where the gate did not try an effect, the exact chance and the steps are left blank
            // beside the dash, so that a chance is not shown for a case the sessions did not meet.
            rows.push_back({"  " + std::to_string(count), measured(tries.blinks, tries.blinkTries),
                            tries.blinkTries == 0 ? "" : asPercent(blinkChance(r.settings, count)),
                            tries.blinkTries == 0 ? "" : thousands(tries.blinkTries),
                            measured(tries.passOuts, tries.passOutTries),
                            tries.passOutTries == 0 ? "" : asPercent(passOutChance(r.settings, count)),
                            tries.passOutTries == 0 ? "" : thousands(tries.passOutTries)});
        }
        printTable(out, rows);
    }
}

void printNotModelled(std::ostream& out) {
    out << "What the simulation does not model:\n";
    for (const std::string& sentence : NOT_MODELLED) {
        const std::vector<std::string> lines = wrapped(sentence, PREVIEW_TEXT_WIDTH, "    ");
        // The first line trades its four columns of indent for "  - ", also four wide, so the
        // wrapping still holds. The 4 must follow the length of the indent given to wrapped.
        for (std::size_t i = 0; i < lines.size(); ++i)
            out << (i == 0 ? "  - " + lines[i].substr(4) : lines[i]) << '\n';
    }
}

void printSpeed(std::ostream& out, const PreviewReport& report) {
    std::int64_t steps = 0, errors = 0;
    for (const PreviewRun& run : report.runs) {
        steps += run.summary.minuteSteps;
        errors += run.summary.gameErrors;
    }
    const double sessionHours =
        static_cast<double>(report.options.sessions) * report.options.hours * static_cast<double>(report.runs.size());
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", report.seconds);
    out << "\nPlayed " << thousands(steps) << " minute steps in " << seconds << " s with " << report.processes
        << (report.processes == 1 ? " process" : " worker processes") << ": "
        << thousands(std::llround(sessionHours / std::max(report.seconds, 1e-9))) << " session-hours per second.\n";
    if (errors > 0)
        out << "The simulated game saw " << thousands(errors) << " faulty game calls.\n";
}

// "after 37 minutes of play, 18.5 in-game hours awake". Where some sessions
// never got there, the median is theirs alone and says so, with the share
// that never did; where most never did, that comes first.
std::vector<std::string> briefMoment(const Spread& playHours, const Spread& inGameHours, int never, int sessions,
                                     int hours) {
    if (playHours.of == 0)
        return {"not within " + std::to_string(hours) + " hours of play"};
    const long long minutes = std::llround(playHours.p50 * 60);
    const std::string when = std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes") + " of play, " +
                             shortNumber(inGameHours.p50) + " in-game hours awake";
    if (never == 0)
        return {"after " + when};
    const double reached = static_cast<double>(sessions - never) / std::max(sessions, 1);
    if (2 * never > sessions)
        return {"not within " + std::to_string(hours) + " hours in most sessions: " + asPercent(reached) +
                    " of them get there,",
                "after " + when + " (the median of those)"};
    return {"after " + when + ",", "the median of the " + asPercent(reached) + " that get there; the other " +
                                       asPercent(static_cast<double>(never) / std::max(sessions, 1)) + " not within " +
                                       std::to_string(hours) + " hours"};
}

const Spread& figureOf(const PreviewRun& run, std::string_view key) {
    return run.summary.figures.at(figureIndex(key).value_or(0));
}

// "8 sessions in 10: 37 to 41 minutes"
std::string eightInTen(const std::string& low, const std::string& high) {
    return "8 sessions in 10: " + (low == high ? low : low + " to " + high);
}

// "104 to 111 minutes", "37 minutes"
std::string minutesBetween(double low, double high) {
    const long long from = std::llround(low * 60), to = std::llround(high * 60);
    return (from == to ? "" : std::to_string(from) + " to ") + std::to_string(to) + (to == 1 ? " minute" : " minutes");
}

// A pass-out before tiredness is the settings' doing, not the game's: both
// answers say so under the first pass-out.
bool passOutComesBeforeTiredness(const SettingsRecord& settings) {
    return settings.ENABLE_PASS_OUT && settings.MINUTES_UNTIL_PASS_OUT < settings.MINUTES_UNTIL_TIRED;
}

std::string passOutBeforeTirednessWords(const SettingsRecord& settings) {
    return "before tiredness, as the settings make it: MINUTES_UNTIL_PASS_OUT=" +
           std::to_string(settings.MINUTES_UNTIL_PASS_OUT) +
           " is below MINUTES_UNTIL_TIRED=" + std::to_string(settings.MINUTES_UNTIL_TIRED);
}

void printAnswerLine(std::ostream& out, const std::string& indent, const char* label, const std::string& text) {
    bool first = true;
    const std::string blank(std::strlen(label), ' ');
    for (const std::string& line : wrapped(text, PREVIEW_TEXT_WIDTH - indent.size() - blank.size())) {
        out << indent << (first ? label : blank.c_str()) << line << '\n';
        first = false;
    }
}

// The three moments both answers give, each with its figures' keys: the
// first pass-out has no in-game figure of its own.
struct Moment {
    const char* label;
    const char* playHours;
    const char* inGameHours;
};
const Moment MOMENTS[] = {{"tired           ", "/reached/tired/playHours", "/reached/tired/inGameHours"},
                          {"very tired      ", "/reached/veryTired/playHours", "/reached/veryTired/inGameHours"},
                          {"first pass-out  ", "/firstPassOutHours", nullptr}};

// A moment's words: when it comes, with the spread of 8 sessions in 10 where
// asked for and every session got there, and a pass-out before tiredness
// said to be the settings' doing.
std::vector<std::string> momentLines(const PreviewRun& run, const Moment& moment, int sessions, int hours,
                                     bool withSpread) {
    const std::size_t row = figureIndex(moment.playHours).value_or(0);
    const Spread& played = run.summary.figures.at(row);
    // Nothing moved the clock on before the first pass-out: its in-game
    // time is the play time at the clock's pace.
    Spread inGame = played;
    inGame.p50 *= static_cast<double>(run.totals.clockScale);
    if (moment.inGameHours != nullptr)
        inGame = figureOf(run, moment.inGameHours);
    if (moment.inGameHours == nullptr && !run.settings.ENABLE_PASS_OUT)
        return {"never: ENABLE_PASS_OUT is 0"};
    const int never = run.summary.without.at(row);
    std::vector<std::string> lines = briefMoment(played, inGame, never, sessions, hours);
    if (withSpread && played.of > 0 && never == 0)
        lines.push_back("8 sessions in 10: " + minutesBetween(played.p10, played.p90) + " of play");
    if (moment.inGameHours == nullptr && passOutComesBeforeTiredness(run.settings))
        lines.push_back(passOutBeforeTirednessWords(run.settings));
    return lines;
}

void printAnswer(std::ostream& out, const PreviewReport& report, const PreviewRun& run, const std::string& indent) {
    const int sessions = static_cast<int>(run.totals.sessions.size());
    const int hours = report.options.hours;
    for (const Moment& moment : MOMENTS) {
        const std::vector<std::string> lines = momentLines(run, moment, sessions, hours, true);
        for (std::size_t i = 0; i < lines.size(); ++i)
            printAnswerLine(out, indent, i == 0 ? moment.label : "                ", lines[i]);
    }
    const Spread& blinks = figureOf(run, "/heavyBlinksPerHour");
    printAnswerLine(out, indent, "heavy blinks    ",
                    !run.settings.ENABLE_HEAVY_BLINK
                        ? "none: ENABLE_HEAVY_BLINK is 0"
                        : shortNumber(blinks.p50) + " an hour of play, the median; " +
                              eightInTen(shortNumber(blinks.p10), shortNumber(blinks.p90)));
    const Spread& passOuts = figureOf(run, "/passOutsPerSession");
    printAnswerLine(out, indent, "pass-outs       ",
                    !run.settings.ENABLE_PASS_OUT
                        ? "none: ENABLE_PASS_OUT is 0"
                        : shortNumber(passOuts.p50) + " in " + std::to_string(hours) + " hours, the median; " +
                              eightInTen(shortNumber(passOuts.p10), shortNumber(passOuts.p90)));
    printAnswerLine(out, indent, "the screen      ",
                    "dark (fading or black) " + asPercent(figureOf(run, "/darkShare").mean) +
                        " of the play; the minute clock held by the effects " +
                        asPercent(figureOf(run, "/heldShare").mean) + " of it");
    auto cores = [&](const char* level) {
        const std::string base = std::string("/corePointsPerHour/") + level + "/";
        return shortNumber(figureOf(run, base + "health").mean) + " health, " +
               shortNumber(figureOf(run, base + "stamina").mean) + " stamina and " +
               shortNumber(figureOf(run, base + "deadEye").mean) + " Dead Eye";
    };
    printAnswerLine(out, indent, "the cores lose  ",
                    "an hour, while tired " + cores("tired") + "; while very tired " + cores("veryTired"));
}

}  // namespace

void printPreview(std::ostream& out, const PreviewReport& report) {
    printHeader(out, report);
    printFigureTables(out, report);
    printBlinksByHour(out, report);
    printChances(out, report);
    printNotModelled(out);
    printSpeed(out, report);
    // Last, so that a window that shows only the end of the output shows the answer.
    printAnswers(out, report);
}

void printPreviewBrief(std::ostream& out, const PreviewReport& report) {
    const PreviewOptions& options = report.options;
    for (const std::string& line : wrapped("What these settings come to from " + std::to_string(options.startCount) +
                                               " minutes awake, the median of " + thousands(options.sessions) +
                                               " simulated sessions of " + std::to_string(options.hours) + " hours:",
                                           PREVIEW_TEXT_WIDTH))
        out << line << '\n';
    for (const PreviewRun& run : report.runs) {
        const std::vector<std::vector<std::string>> moments = briefMomentWords(report, run);
        for (std::size_t m = 0; m < moments.size(); ++m)
            for (std::size_t i = 0; i < moments[m].size(); ++i)
                printAnswerLine(out, "  ", i == 0 ? MOMENTS[m].label : "                ", moments[m][i]);
    }
}

std::vector<std::vector<std::string>> briefMomentWords(const PreviewReport& report, const PreviewRun& run) {
    std::vector<std::vector<std::string>> words;
    for (const Moment& moment : MOMENTS)
        words.push_back(momentLines(run, moment, report.options.sessions, report.options.hours, false));
    return words;
}

}  // namespace sim
