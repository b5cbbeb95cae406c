// The preview: its measured chances against the exact ones that follow from
// the plug-in's draws, its totals the same from one process or many, the
// state file left alone, the sleep and busy schedules as the help describes
// them, and the picture rendered by a real SVG renderer with its curves where
// the figures put them.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/preview.h"
#include "views/preview_report.h"
#include "support/sim_fixture.h"

namespace {

using Preview = SimTest;

sim::PreviewReport runOrFail(const sim::PreviewOptions& options) {
    sim::PreviewReport report;
    std::string failure;
    EXPECT_TRUE(sim::runPreview(options, report, failure)) << failure;
    return report;
}

// The share of a draw uniform over [lower, upper], both included, that lies
// below the count: the plug-in's effect comes when the count is above the draw.
double exactChance(std::int32_t count, std::int64_t lower, std::int64_t upper) {
    std::int64_t below = 0;
    for (std::int64_t draw = lower; draw <= upper; ++draw)
        below += count > draw;
    return static_cast<double>(below) / static_cast<double>(upper - lower + 1);
}

struct ChanceCase {
    const char* name;
    std::string ini;
    std::int32_t start;
    int hours, sessions;
    // The settings the windows come from, as the INI gives them.
    std::int64_t veryTired, chanceToBlink, passOut;
    // A count whose row must be there, with the chance it must have.
    std::int32_t blinkSeenAt, passOutSeenAt;
};

// Measured against exact, row by row within sampling error, and pooled over
// all rows, which finds a shift of one minute that single rows cannot.
void expectAgreement(const char* effect, const std::map<std::int32_t, sim::ChanceCounts>& rows, bool blink,
                     std::int64_t lower, std::int64_t upper, std::int64_t leastTries) {
    SCOPED_TRACE(effect);
    double surplus = 0, variance = 0;
    std::int64_t tries = 0;
    for (const auto& [count, counts] : rows) {
        const std::int64_t n = blink ? counts.blinkTries : counts.passOutTries;
        const std::int64_t hits = blink ? counts.blinks : counts.passOuts;
        if (n == 0)
            continue;
        const double p = exactChance(count, lower, upper);
        const double measured = static_cast<double>(hits) / static_cast<double>(n);
        tries += n;
        surplus += static_cast<double>(hits) - p * static_cast<double>(n);
        variance += p * (1 - p) * static_cast<double>(n);
        if (p == 0 || p == 1) {
            EXPECT_EQ(measured, p) << "at " << count << " minutes awake";
        } else if (n >= 30) {
            EXPECT_NEAR(measured, p, 4.5 * std::sqrt(p * (1 - p) / static_cast<double>(n)))
                << "at " << count << " minutes awake, over " << n << " steps";
        }
    }
    EXPECT_GE(tries, leastTries);
    EXPECT_LE(std::abs(surplus), 4 * std::sqrt(variance) + 1e-9) << "over " << tries << " steps";
}

TEST_F(Preview, MeasuredChancesAgreeWithTheDraws) {
    const ChanceCase cases[] = {
        {"defaults", "", 0, 8, 300, 48, 35, 96, 48, 97},
        {"pass-outs off", "[SETTINGS]\nENABLE_PASS_OUT=0\n", 40, 2, 400, 48, 35, 96, 114, 0},
        {"from 162 minutes awake", "", 162, 1, 100, 48, 35, 96, 0, 162},
        {"other windows", "[TIMERS]\nMINUTES_UNTIL_VERY_TIRED=30\nMINUTES_UNTIL_PASS_OUT=60\n[SETTINGS]\nCHANCE_TO_BLINK=80\n",
         0, 3, 300, 30, 80, 60, 30, 61},
    };
    for (const ChanceCase& test : cases) {
        SCOPED_TRACE(test.name);
        writeFile("case.ini", test.ini);
        sim::PreviewOptions options;
        options.iniFile = "case.ini";
        options.sessions = test.sessions;
        options.hours = test.hours;
        options.startCount = test.start;
        options.seed = 7;
        options.jobs = 4;
        const sim::PreviewReport report = runOrFail(options);
        ASSERT_EQ(report.runs.size(), 1u);
        const auto& rows = report.runs[0].totals.byCount;
        // As blink.cpp and pass_out.cpp draw.
        const std::int64_t blinkLower = test.veryTired - test.chanceToBlink;
        expectAgreement("heavy blink", rows, true, blinkLower, blinkLower + 100, 1000);
        if (test.passOutSeenAt != 0)
            expectAgreement("pass-out", rows, false, test.passOut - 35, test.passOut + 65, test.sessions);
        if (test.blinkSeenAt != 0) {
            ASSERT_EQ(rows.count(test.blinkSeenAt), 1u);
            EXPECT_GT(rows.at(test.blinkSeenAt).blinkTries, 0);
        }
        if (test.passOutSeenAt != 0) {
            ASSERT_EQ(rows.count(test.passOutSeenAt), 1u);
            EXPECT_GT(rows.at(test.passOutSeenAt).passOutTries, 0);
        }
    }
}

// The closed form the tables print beside the measured chances, against the
// count over the draw's values, also at the ends of the 32-bit range.
TEST_F(Preview, PrintedExactChancesCountTheDraws) {
    struct Row {
        std::int32_t veryTired, chanceToBlink, passOut, count;
    };
    const Row rows[] = {
        {48, 35, 96, 48},        {48, 35, 96, 13},       {48, 35, 96, 114},     {48, 35, 96, 97},
        {48, 35, 96, 161},       {48, 35, 96, 162},      {48, 0, 96, 49},       {48, 150, -20, 0},
        {48, -60, 96, 200},      {INT32_MAX, -5, INT32_MAX, INT32_MAX},         {INT32_MIN, 50, INT32_MIN, INT32_MIN},
        {-2147483600, 100, -2147483600, -2147483000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.veryTired << "/" << row.chanceToBlink << "/" << row.passOut << " at "
                                          << row.count);
        SettingsRecord settings = Settings;
        settings.MINUTES_UNTIL_VERY_TIRED = row.veryTired;
        settings.CHANCE_TO_BLINK = row.chanceToBlink;
        settings.MINUTES_UNTIL_PASS_OUT = row.passOut;
        // The plug-in clamps each bound to 32 bits, as tiredness/arithmetic.h does.
        const auto clamp32 = [](std::int64_t value) { return std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX); };
        const std::int64_t blinkLower = clamp32(std::int64_t{row.veryTired} - row.chanceToBlink);
        EXPECT_DOUBLE_EQ(sim::blinkChance(settings, row.count),
                         exactChance(row.count, blinkLower, clamp32(blinkLower + 100)));
        EXPECT_DOUBLE_EQ(sim::passOutChance(settings, row.count),
                         exactChance(row.count, clamp32(std::int64_t{row.passOut} - 35), clamp32(std::int64_t{row.passOut} + 65)));
    }
}

std::string withoutSpeed(const std::string& json) {
    const auto at = json.find("\"speed\"");
    return at == std::string::npos ? json : json.substr(0, at);
}

TEST_F(Preview, WorkersGiveWhatOneProcessGives) {
    writeFile("other.ini", "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=70\n");
    sim::PreviewOptions options;
    options.sessions = 23;
    options.hours = 3;
    options.compareIniFile = "other.ini";
    options.sleepEveryHours = 2;
    options.sleepMinutes = 5;
    options.busyFraction = 0.2;
    std::string json[2];
    std::vector<sim::SessionFigures> sessions[2];
    for (const int jobs : {1, 4}) {
        options.jobs = jobs;
        const sim::PreviewReport report = runOrFail(options);
        ASSERT_EQ(report.runs.size(), 2u);
        EXPECT_EQ(report.jobs, jobs);
        json[jobs > 1] = previewJson(report);
        sessions[jobs > 1] = report.runs[1].totals.sessions;
    }
    ASSERT_EQ(sessions[0].size(), 23u);
    ASSERT_EQ(sessions[1].size(), 23u);
    for (std::size_t i = 0; i < sessions[0].size(); ++i)
        EXPECT_TRUE(sessions[0][i] == sessions[1][i]) << "session " << i;
    EXPECT_EQ(withoutSpeed(json[0]), withoutSpeed(json[1]));
    // The sessions met what the totals must carry over: blinks, pass-outs, sleep.
    int blinks = 0, passOuts = 0;
    for (const sim::SessionFigures& session : sessions[0]) {
        blinks += session.heavyBlinks;
        passOuts += session.passOuts;
    }
    EXPECT_GT(blinks, 0);
    EXPECT_GT(passOuts, 0);
    EXPECT_NE(json[0].find("\"passOutsPerSession\""), std::string::npos);
}

TEST_F(Preview, TheStateFileIsNeitherReadNorWritten) {
    writeFile("Torporline.dat", "500");
    const auto written = std::filesystem::last_write_time(directory / "Torporline.dat");
    writeFile("persist.ini", "[SETTINGS]\nENABLE_PERSISTENCE=1\n");
    sim::PreviewOptions options;
    options.iniFile = "persist.ini";
    options.sessions = 3;
    options.hours = 1;
    options.startCount = 20;
    const sim::PreviewReport report = runOrFail(options);
    ASSERT_EQ(report.runs.size(), 1u);
    ASSERT_EQ(report.runs[0].totals.sampleCounts.size(), 3u);
    for (const std::vector<sim::CountPoint>& counts : report.runs[0].totals.sampleCounts) {
        ASSERT_GE(counts.size(), 2u);
        EXPECT_EQ(counts[0].count, 20);  // the start, not the file's 500
        EXPECT_EQ(counts[1].count, 21);
    }
    EXPECT_EQ(readFile("Torporline.dat"), "500");
    EXPECT_EQ(std::filesystem::last_write_time(directory / "Torporline.dat"), written);
    EXPECT_TRUE(report.runs[0].settings.ENABLE_PERSISTENCE);  // reported as the file has it
}

TEST_F(Preview, SleepAndBusyFollowTheirSchedules) {
    sim::PreviewOptions options;
    options.sessions = 4;
    options.hours = 3;
    options.startCount = 30;
    options.sleepEveryHours = 1;
    options.sleepMinutes = 10;
    {
        const sim::PreviewReport report = runOrFail(options);
        ASSERT_EQ(report.runs.size(), 1u);
        ASSERT_FALSE(report.runs[0].totals.sampleCounts.empty());
        const std::vector<sim::CountPoint>& counts = report.runs[0].totals.sampleCounts[0];
        // Point i is the count after minute step i: 60 steps awake, then 10 asleep.
        ASSERT_GE(counts.size(), 72u);
        EXPECT_EQ(counts[60].count, 90) << "awake until step 60";
        for (std::size_t step = 61; step <= 70; ++step)
            EXPECT_EQ(counts[step].count, 0) << "asleep in step " << step;
        EXPECT_EQ(counts[71].count, 1);
    }
    options.sleepEveryHours = 0;
    options.busyFraction = 1;
    const sim::PreviewReport busy = runOrFail(options);
    ASSERT_EQ(busy.runs.size(), 1u);
    for (const sim::SessionFigures& session : busy.runs[0].totals.sessions) {
        EXPECT_EQ(session.heavyBlinks, 0);
        EXPECT_EQ(session.passOuts, 0);
        EXPECT_GT(session.levelDrains[1], 100);  // the drain goes on regardless
    }
    options.busyFraction = 0.5;
    options.sessions = 40;
    const sim::RunSummary half = summarizeRun(runOrFail(options).runs.at(0));
    options.busyFraction = 0;
    const sim::RunSummary free = summarizeRun(runOrFail(options).runs.at(0));
    EXPECT_LT(half.blinksPerHour.mean, free.blinksPerHour.mean * 0.7);
    EXPECT_GT(half.blinksPerHour.mean, free.blinksPerHour.mean * 0.3);
}

// With the defaults from 0, the first levels come by the count alone: step
// 37 is the first whose stages see 36. The figures of each session add up.
TEST_F(Preview, FiguresAddUp) {
    sim::PreviewOptions options;
    options.sessions = 30;
    options.hours = 4;
    const sim::PreviewReport report = runOrFail(options);
    ASSERT_EQ(report.runs.size(), 1u);
    const sim::PreviewTotals& totals = report.runs[0].totals;
    ASSERT_EQ(totals.sessions.size(), 30u);
    std::int64_t steps = 0, blinks = 0, passOuts = 0;
    for (const sim::SessionFigures& session : totals.sessions) {
        EXPECT_EQ(session.reached[sim::TIRED].step, 37);
        EXPECT_EQ(session.reached[sim::VERY_TIRED].step, 49);
        EXPECT_EQ(session.reached[sim::MAY_PASS_OUT].step, 98);
        // No effect before 48 minutes awake: a minute step a minute (and a
        // frame or so), 30 in-game seconds a second.
        EXPECT_NEAR(static_cast<double>(session.reached[sim::TIRED].playMs), 37 * 60000.0, 37 * 66.0);
        EXPECT_NEAR(static_cast<double>(session.reached[sim::TIRED].inGameSeconds),
                    static_cast<double>(session.reached[sim::TIRED].playMs) * 30 / 1000, 1);
        EXPECT_GE(session.playMs, 4 * 3600000);
        EXPECT_LT(session.playMs, 4 * 3600000 + 120000);
        EXPECT_GT(session.firstPassOutMs, session.reached[sim::MAY_PASS_OUT].playMs - 1);
        EXPECT_GT(session.heldMs, 0);
        EXPECT_GT(session.darkMs, 0);
        EXPECT_LT(session.darkMs, session.heldMs);  // with the voice line on, the script is held past the fade-in
        // 36 to 47, and from 39 again after each pass-out: one drain a step,
        // and no effect to hold a step at the tired level.
        EXPECT_GE(session.levelDrains[0], 12);
        // The count never falls below 36 again, so the play time outside the
        // two levels is that of the first 36 steps.
        EXPECT_NEAR(static_cast<double>(session.playMs - session.levelMs[0] - session.levelMs[1]), 36 * 60000.0,
                    36 * 66.0);
        // (The frames after the last step count at the level it left, less than a step's worth.)
        EXPECT_GE(static_cast<double>(session.levelMs[0]), session.levelDrains[0] * 60000.0);
        EXPECT_LE(static_cast<double>(session.levelMs[0]), session.levelDrains[0] * 66000.0 + 60000);
        steps += session.steps;
        blinks += session.heavyBlinks;
        passOuts += session.passOuts;
    }
    std::int64_t binSteps = 0, binBlinks = 0, binPassOuts = 0;
    for (const sim::MinuteBin& bin : totals.minutes) {
        binSteps += bin.steps;
        binBlinks += bin.heavyBlinks;
        binPassOuts += bin.passOuts;
    }
    EXPECT_EQ(binSteps, steps);
    EXPECT_EQ(binBlinks, blinks);
    EXPECT_EQ(binPassOuts, passOuts);
    ASSERT_EQ(totals.blinksInHour.size(), 4u);
    std::int64_t hourBlinks = 0;
    for (const auto& histogram : totals.blinksInHour) {
        std::int64_t sessions = 0;
        for (std::size_t n = 0; n < histogram.size(); ++n) {
            sessions += histogram[n];
            hourBlinks += static_cast<std::int64_t>(n) * histogram[n];
        }
        EXPECT_EQ(sessions, 30);
    }
    EXPECT_EQ(hourBlinks, blinks);

    const sim::RunSummary summary = summarizeRun(report.runs[0]);
    EXPECT_EQ(summary.reached[sim::TIRED].steps.mean, 37);
    EXPECT_NEAR(summary.reached[sim::TIRED].inGameHours.p90, 18.5, 0.05);
    ASSERT_EQ(summary.blinksInHour.size(), 4u);
    // Very tired only from step 49: at most the last twelve steps of hour 1 blink.
    EXPECT_LE(summary.blinksInHour[0].p90, 12);
    EXPECT_GT(summary.blinksInHour[1].p10, 12);
    EXPECT_EQ(summary.noPassOut, 0);
    // The very-tired drains: 3 health a drain, one drain in every step of a minute or more.
    EXPECT_GT(summary.corePointsPerHour[1][0].mean, 100);
    EXPECT_LT(summary.corePointsPerHour[1][0].mean, 180);
    EXPECT_NEAR(summary.corePointsPerHour[0][2].mean, 180, 1);
}

// Settings and counts at the ends of the 32-bit range: the sessions end, and
// every view is written without a value that is not a number.
TEST_F(Preview, ExtremeSettingsAndCountsGiveFiguresNotFaults) {
    struct Row {
        const char* ini;
        std::int32_t start;
    };
    const Row rows[] = {
        {"", INT32_MAX},
        {"", INT32_MIN},
        {"[SETTINGS]\nENABLE_PASS_OUT=0\n", INT32_MAX - 5},
        {"[TIMERS]\nMINUTES_UNTIL_VERY_TIRED=-2147483648\nMINUTES_UNTIL_PASS_OUT=2147483647\n[SETTINGS]\n"
         "CHANCE_TO_BLINK=2147483647\n",
         0},
        {"[TIMERS]\nMINUTES_UNTIL_TIRED=-2147483648\nCORE_DRAIN_TIMER=-5\n[TIRED_CORE_DRAIN]\n"
         "TIRED_HEALTH_DRAIN=-2147483648\n[VERY_TIRED_CORE_DRAIN]\nVERY_TIRED_DEADEYE_DRAIN=2147483647\n",
         -40},
        {"[TIMERS]\nMINUTES_UNTIL_PASS_OUT=-2147483648\nMINUTES_UNTIL_VERY_TIRED=2147483647\n", 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.ini << " from " << row.start);
        writeFile("odd.ini", row.ini);
        sim::PreviewOptions options;
        options.iniFile = "odd.ini";
        options.sessions = 3;
        options.hours = 2;
        options.startCount = row.start;
        const sim::PreviewReport report = runOrFail(options);
        ASSERT_EQ(report.runs.size(), 1u);
        EXPECT_EQ(report.runs[0].totals.sessions.size(), 3u);
        std::ostringstream text, svg;
        printPreview(text, report);
        writeSvg(svg, previewFigure(report));
        for (const std::string& view : {text.str(), previewJson(report), svg.str()})
            for (const char* bad : {"nan", "inf"})
                EXPECT_EQ(view.find(bad), std::string::npos) << bad << " in " << view.substr(0, 60);
    }
}

TEST_F(Preview, SpreadsTakeTheNearestRank) {
    const sim::Spread spread = sim::spreadOf({5, 1, 4, 2, 3, 10, 9, 8, 7, 6});
    EXPECT_EQ(spread.of, 10);
    EXPECT_DOUBLE_EQ(spread.mean, 5.5);
    EXPECT_EQ(spread.p10, 1);
    EXPECT_EQ(spread.p50, 5);
    EXPECT_EQ(spread.p90, 9);
    EXPECT_EQ(sim::spreadOf({}).of, 0);
    EXPECT_EQ(sim::spreadOf({3}).p90, 3);
}

TEST_F(Preview, SleepEveryIsReadAsHoursAndMinutes) {
    struct Row {
        const char* text;
        bool good;
        int hours, minutes;
    };
    const Row rows[] = {{"4:10", true, 4, 10}, {"1:1", true, 1, 1}, {"4", false, 0, 0},     {"0:10", false, 0, 0},
                        {"4:0", false, 0, 0},  {"4:", false, 0, 0}, {":10", false, 0, 0},   {"a:b", false, 0, 0},
                        {"4:10x", false, 0, 0}, {"-1:5", false, 0, 0}, {"99999999999:5", false, 0, 0}};
    for (const Row& row : rows) {
        int hours = 0, minutes = 0;
        EXPECT_EQ(sim::parseSleepEvery(row.text, hours, minutes), row.good) << row.text;
        if (row.good) {
            EXPECT_EQ(hours, row.hours);
            EXPECT_EQ(minutes, row.minutes);
        }
    }
}

// A rendered picture, as RGBA rows.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    }
};

bool render(const std::string& svgFile, const std::string& pngFile, Picture& picture) {
    if (std::system(("rsvg-convert -o '" + pngFile + "' '" + svgFile + "'").c_str()) != 0)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, pngFile.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
}

struct Colour {
    int r, g, b;
};

Colour colourOf(const std::string& hex) {
    const unsigned long value = std::stoul(hex.substr(1), nullptr, 16);
    return {static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 8 & 0xFF), static_cast<int>(value & 0xFF)};
}

bool close(const unsigned char* pixel, Colour colour, int tolerance) {
    return std::abs(pixel[0] - colour.r) <= tolerance && std::abs(pixel[1] - colour.g) <= tolerance &&
           std::abs(pixel[2] - colour.b) <= tolerance;
}

// Somewhere within `reach` pixels of (x, y) the picture shows the colour.
bool shows(const Picture& picture, double x, double y, Colour colour, int reach = 2) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = static_cast<int>(std::floor(x)) + dx, py = static_cast<int>(std::floor(y)) + dy;
            if (px >= 0 && py >= 0 && px < picture.width && py < picture.height &&
                close(picture.at(px, py), colour, 40))
                return true;
        }
    return false;
}

// Where the test expects a value on the panel: its own linear scale over the
// panel's frame, not the writer's.
double expectedX(const sim::svg::Panel& panel, double x) {
    return panel.left + (x - panel.x.min) * panel.width / (panel.x.max - panel.x.min);
}
double expectedY(const sim::svg::Panel& panel, double y) {
    return panel.top + panel.height * (panel.y.max - y) / (panel.y.max - panel.y.min);
}

double distanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double length = dx * dx + dy * dy;
    const double t = length == 0 ? 0 : std::clamp(((px - ax) * dx + (py - ay) * dy) / length, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Every point of a solid line shows in its colour, unless a line drawn later
// passes close by; returns how many were checked.
int expectLineShows(const Picture& picture, const sim::svg::Panel& panel, std::size_t index) {
    const sim::svg::Line& line = panel.lines[index];
    int checked = 0;
    for (const sim::svg::Point& point : line.points) {
        const double x = expectedX(panel, point.x), y = expectedY(panel, point.y);
        if (x < panel.left + 2 || x > panel.left + panel.width - 2)
            continue;  // half clipped at the frame's side
        bool covered = false;
        for (std::size_t later = index + 1; later < panel.lines.size() && !covered; ++later) {
            const auto& others = panel.lines[later].points;
            for (std::size_t i = 1; i < others.size() && !covered; ++i)
                covered = distanceToSegment(x, y, expectedX(panel, others[i - 1].x), expectedY(panel, others[i - 1].y),
                                            expectedX(panel, others[i].x), expectedY(panel, others[i].y)) < 5;
        }
        if (covered)
            continue;
        ++checked;
        EXPECT_TRUE(shows(picture, x, y, colourOf(line.color)))
            << panel.title << ": " << line.label << " at (" << point.x << ", " << point.y << ") = pixel (" << x << ", "
            << y << ")";
    }
    return checked;
}

TEST_F(Preview, ThePictureShowsTheCurvesWhereTheFiguresPutThem) {
    sim::PreviewOptions options;
    options.sessions = 60;
    options.hours = 6;
    options.jobs = 3;
    const sim::PreviewReport report = runOrFail(options);
    ASSERT_EQ(report.runs.size(), 1u);
    const sim::PreviewTotals& totals = report.runs[0].totals;
    const sim::svg::Figure figure = previewFigure(report);
    {
        std::ofstream svg("preview.svg", std::ios::binary);
        writeSvg(svg, figure);
    }
    const std::string svg = readFile("preview.svg");
    // Self-contained: no script, no link out, no embedded image; text as text.
    for (const char* banned : {"<script", "href", "<image", "<foreignObject", "@import", "url(http"})
        EXPECT_EQ(svg.find(banned), std::string::npos) << banned;
    EXPECT_NE(svg.find(">hours of play</text>"), std::string::npos);
    EXPECT_NE(svg.find(">heavy blink</text>"), std::string::npos);

    Picture picture;
    ASSERT_TRUE(render("preview.svg", "preview.png", picture)) << "rsvg-convert (librsvg2-bin) could not render it";
    ASSERT_EQ(picture.width, static_cast<int>(figure.width));
    ASSERT_EQ(picture.height, static_cast<int>(figure.height));
    ASSERT_EQ(figure.panels.size(), 4u);

    // Not blank: each frame holds ink of its own curves.
    for (const sim::svg::Panel& panel : figure.panels) {
        int inked = 0;
        for (int y = static_cast<int>(panel.top) + 2; y < static_cast<int>(panel.top + panel.height) - 2; ++y)
            for (int x = static_cast<int>(panel.left) + 2; x < static_cast<int>(panel.left + panel.width) - 2; ++x) {
                const unsigned char* pixel = picture.at(x, y);
                inked += std::max({pixel[0], pixel[1], pixel[2]}) - std::min({pixel[0], pixel[1], pixel[2]}) > 60;
            }
        EXPECT_GT(inked, 300) << panel.title;
        // The frame is drawn where the panel says: a one-pixel grey line,
        // shared out between the two pixel columns it straddles.
        EXPECT_TRUE(shows(picture, panel.left, panel.top + panel.height / 2, {0x9f, 0x9f, 0x9f}, 0)) << panel.title;
        EXPECT_TRUE(shows(picture, panel.left + panel.width, panel.top + 3, {0x9f, 0x9f, 0x9f}, 0)) << panel.title;
        EXPECT_FALSE(shows(picture, panel.left - 3, panel.top + panel.height / 2, {0x9f, 0x9f, 0x9f}, 0)) << panel.title;
    }

    // The count: the sampled sessions' own counts, by their game time.
    const sim::svg::Panel& count = figure.panels[0];
    ASSERT_GE(totals.sampleCounts.size(), 3u);
    ASSERT_EQ(count.lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(count.lines[i].points.size(), totals.sampleCounts[i].size());
        for (std::size_t p = 0; p < totals.sampleCounts[i].size(); p += 37) {
            EXPECT_DOUBLE_EQ(count.lines[i].points[p].x, static_cast<double>(totals.sampleCounts[i][p].playMs) / 3600000);
            EXPECT_EQ(count.lines[i].points[p].y, totals.sampleCounts[i][p].count);
        }
    }
    EXPECT_GT(expectLineShows(picture, count, 2), 100);

    // The chances, in percent, from the steps of each bin of play time.
    const sim::svg::Panel& chance = figure.panels[1];
    EXPECT_EQ(chance.y.min, 0);
    EXPECT_EQ(chance.y.max, 100);
    ASSERT_EQ(chance.lines.size(), 2u);
    const int width = sim::plotBinMinutes(options.hours);
    std::vector<sim::svg::Point> blink, passOut;
    for (std::size_t first = 0; first < totals.minutes.size(); first += static_cast<std::size_t>(width)) {
        std::int64_t steps = 0, blinks = 0, passOuts = 0;
        for (std::size_t m = first; m < first + static_cast<std::size_t>(width) && m < totals.minutes.size(); ++m) {
            steps += totals.minutes[m].steps;
            blinks += totals.minutes[m].heavyBlinks;
            passOuts += totals.minutes[m].passOuts;
        }
        if (steps == 0)
            continue;
        const double hours = (static_cast<double>(first) + width / 2.0) / 60;
        blink.push_back({hours, 100.0 * static_cast<double>(blinks) / static_cast<double>(steps)});
        passOut.push_back({hours, 100.0 * static_cast<double>(passOuts) / static_cast<double>(steps)});
    }
    ASSERT_EQ(chance.lines[0].points.size(), blink.size());
    ASSERT_EQ(chance.lines[1].points.size(), passOut.size());
    for (std::size_t i = 0; i < blink.size(); ++i) {
        EXPECT_DOUBLE_EQ(chance.lines[0].points[i].y, blink[i].y);
        EXPECT_DOUBLE_EQ(chance.lines[1].points[i].y, passOut[i].y);
    }
    EXPECT_GT(expectLineShows(picture, chance, 0), 40);
    EXPECT_GT(expectLineShows(picture, chance, 1), 40);
    // Before 48 minutes awake no blink is possible: the curve lies on the floor.
    EXPECT_TRUE(shows(picture, expectedX(chance, 0.3), expectedY(chance, 0), colourOf(chance.lines[1].color)));

    // The cores start full; the last drawn, Dead Eye, shows along its whole curve.
    const sim::svg::Panel& cores = figure.panels[2];
    ASSERT_EQ(cores.lines.size(), 3u);
    ASSERT_FALSE(cores.lines[0].points.empty());
    EXPECT_EQ(cores.lines[0].points[0].y, 100);
    EXPECT_GT(expectLineShows(picture, cores, 2), 20);

    // The histogram: each bar as high as its share of sessions.
    const sim::svg::Panel& histogram = figure.panels[3];
    ASSERT_EQ(histogram.bars.size(), 1u);
    const int binMinutes = sim::histogramBinMinutes(options.hours);
    int tall = 0;
    for (const sim::svg::Bar& bar : histogram.bars[0].bars) {
        int sessions = 0;
        for (const sim::SessionFigures& session : totals.sessions)
            sessions += session.firstPassOutMs >= 0 &&
                        session.firstPassOutMs / (binMinutes * 60000) == std::llround(bar.x * 60 / binMinutes);
        EXPECT_DOUBLE_EQ(bar.height, 100.0 * sessions / options.sessions);
        const double x = expectedX(histogram, bar.x + bar.width / 2);
        const double barTop = expectedY(histogram, bar.height);
        const double floor = expectedY(histogram, 0);
        if (floor - barTop > 6) {
            ++tall;
            EXPECT_TRUE(shows(picture, x, (barTop + floor) / 2, colourOf(histogram.bars[0].color), 0)) << bar.x;
            EXPECT_FALSE(shows(picture, x, barTop - 4, colourOf(histogram.bars[0].color), 0)) << bar.x;
        } else if (bar.height == 0) {
            EXPECT_FALSE(shows(picture, x, floor - 4, colourOf(histogram.bars[0].color), 0)) << bar.x;
        }
    }
    EXPECT_GE(tall, 1);
}

TEST_F(Preview, ASecondSettingsFileStandsBesideTheFirst) {
    writeFile("later.ini", "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=140\n");
    sim::PreviewOptions options;
    options.sessions = 20;
    options.hours = 4;
    options.compareIniFile = "later.ini";
    const sim::PreviewReport report = runOrFail(options);
    ASSERT_EQ(report.runs.size(), 2u);
    EXPECT_EQ(report.runs[1].settings.MINUTES_UNTIL_PASS_OUT, 140);
    const sim::RunSummary first = summarizeRun(report.runs[0]), second = summarizeRun(report.runs[1]);
    EXPECT_EQ(first.reached[sim::MAY_PASS_OUT].steps.mean, 98);
    EXPECT_EQ(second.reached[sim::MAY_PASS_OUT].steps.p10, 142);
    EXPECT_LT(second.passOuts.mean, first.passOuts.mean);

    const sim::svg::Figure figure = previewFigure(report);
    ASSERT_EQ(figure.panels.size(), 4u);
    EXPECT_EQ(figure.panels[1].lines.size(), 4u);  // blink and pass-out for each file
    EXPECT_EQ(figure.panels[2].lines.size(), 6u);
    EXPECT_EQ(figure.panels[3].bars.size(), 2u);
    for (const sim::svg::Panel& panel : figure.panels)
        for (const sim::svg::Line& line : panel.lines)
            EXPECT_EQ(line.dashed, line.label.find(", B") != std::string::npos) << line.label;

    std::ostringstream text;
    printPreview(text, report);
    EXPECT_NE(text.str().find("B: settings later.ini"), std::string::npos);
    EXPECT_NE(text.str().find("may pass out (above 96; B: above 140)"), std::string::npos);
    EXPECT_NE(text.str().find("A: mean"), std::string::npos);
}

}  // namespace
