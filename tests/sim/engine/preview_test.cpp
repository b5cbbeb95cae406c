// The preview's engine: its measured chances against the exact ones that
// follow from the plug-in's draws, its figures adding up as the sessions
// play, the state file left alone, the settings read once and played as
// given, the sleep and busy schedules as the help describes them, and the
// spreads' percentiles by nearest rank.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

#include "engine/preview.h"
#include "host/session.h"
#include "support/preview_support.h"
#include "support/sim_fixture.h"

namespace {

using Preview = SimTest;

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
        {"other windows",
         "[TIMERS]\nMINUTES_UNTIL_VERY_TIRED=30\nMINUTES_UNTIL_PASS_OUT=60\n[SETTINGS]\nCHANCE_TO_BLINK=80\n", 0, 3,
         300, 30, 80, 60, 30, 61},
    };
    for (const ChanceCase& test : cases) {
        SCOPED_TRACE(test.name);
        sim::PreviewOptions options;
        options.sessions = test.sessions;
        options.hours = test.hours;
        options.startCount = test.start;
        options.seed = 7;
        const sim::PreviewReport report = previewOf(options, {test.ini});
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
        {48, 35, 96, 48},
        {48, 35, 96, 13},
        {48, 35, 96, 114},
        {48, 35, 96, 97},
        {48, 35, 96, 161},
        {48, 35, 96, 162},
        {48, 0, 96, 49},
        {48, 150, -20, 0},
        {48, -60, 96, 200},
        {INT32_MAX, -5, INT32_MAX, INT32_MAX},
        {INT32_MIN, 50, INT32_MIN, INT32_MIN},
        {-2147483600, 100, -2147483600, -2147483000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.veryTired << "/" << row.chanceToBlink << "/" << row.passOut << " at " << row.count);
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
                         exactChance(row.count, clamp32(std::int64_t{row.passOut} - 35),
                                     clamp32(std::int64_t{row.passOut} + 65)));
    }
}

TEST_F(Preview, TheStateFileIsNeitherReadNorWritten) {
    writeFile("Torporline.dat", "500");
    const auto written = std::filesystem::last_write_time(directory / "Torporline.dat");
    sim::PreviewOptions options;
    options.sessions = 3;
    options.hours = 1;
    options.startCount = 20;
    const sim::PreviewReport report = previewOf(options, {"[SETTINGS]\nENABLE_PERSISTENCE=1\n"});
    ASSERT_EQ(report.runs.size(), 1u);
    ASSERT_EQ(report.runs[0].totals.sampleCounts.size(), 3u);
    for (const std::vector<sim::CountPoint>& counts : report.runs[0].totals.sampleCounts) {
        ASSERT_GE(counts.size(), 2u);
        EXPECT_EQ(counts[0].count, 20);  // the start, not the file's 500
        EXPECT_EQ(counts[1].count, 21);
    }
    EXPECT_EQ(readFile("Torporline.dat"), "500");
    EXPECT_EQ(std::filesystem::last_write_time(directory / "Torporline.dat"), written);
    EXPECT_FALSE(std::filesystem::exists(directory / "Torporline.dat.new"));
    // Reported as the sessions play it.
    EXPECT_FALSE(report.runs[0].settings.ENABLE_PERSISTENCE);
}

// The entry the page calls: settings as a record, read from no file at all,
// and played with exactly those values. A settings file lying in the folder
// is not read by any session.
TEST_F(Preview, SettingsGivenAsARecordArePlayedAsGiven) {
    writeFile("Torporline.ini", "[TIMERS]\nMINUTES_UNTIL_TIRED=1\nMINUTES_UNTIL_VERY_TIRED=2\n");
    SettingsRecord settings = sim::settingsOfIni("");
    settings.MINUTES_UNTIL_TIRED = 10;
    settings.MINUTES_UNTIL_VERY_TIRED = 20;
    settings.ENABLE_PASS_OUT = false;
    sim::PreviewOptions options;
    options.sessions = 2;
    options.hours = 1;
    sim::PreviewReport report;
    std::string failure;
    ASSERT_TRUE(sim::runPreview(options, {{"tuned", true, settings}}, report, failure)) << failure;
    ASSERT_EQ(report.runs.size(), 1u);
    const sim::PreviewRun& run = report.runs[0];
    EXPECT_EQ(run.file, "tuned");
    EXPECT_EQ(run.settings.MINUTES_UNTIL_TIRED, 10);
    ASSERT_EQ(run.totals.sessions.size(), 2u);
    for (const sim::SessionFigures& session : run.totals.sessions) {
        EXPECT_EQ(session.reached[sim::TIRED].step, 11);
        EXPECT_EQ(session.reached[sim::VERY_TIRED].step, 21);
        EXPECT_EQ(session.reached[sim::MAY_PASS_OUT].step, 0);
        EXPECT_EQ(session.passOuts, 0);
    }
}

// The reader of settings bytes follows the plug-in's rules: a key only in
// its own section, the first of a repeated key, a switch on for any value
// but 0.
TEST_F(Preview, SettingsBytesReadAsThePlugInReadsThem) {
    const SettingsRecord settings = sim::settingsOfIni(
        "[TIMERS]\r\nMINUTES_UNTIL_TIRED=12\r\nMINUTES_UNTIL_TIRED=99\r\n[SETTINGS]\r\nTIRED_HEALTH_DRAIN=9\r\n"
        "ENABLE_PASS_OUT=-1\r\nENABLE_HEAVY_BLINK=0\r\n");
    EXPECT_EQ(settings.MINUTES_UNTIL_TIRED, 12);
    EXPECT_EQ(settings.TIRED_HEALTH_DRAIN, 1);  // the default: written under the wrong section
    EXPECT_TRUE(settings.ENABLE_PASS_OUT);
    EXPECT_FALSE(settings.ENABLE_HEAVY_BLINK);
    EXPECT_EQ(settings.MINUTES_UNTIL_PASS_OUT, 96);
}

TEST_F(Preview, SleepAndBusyFollowTheirSchedules) {
    sim::PreviewOptions options;
    options.sessions = 4;
    options.hours = 3;
    options.startCount = 30;
    options.sleepEveryHours = 1;
    options.sleepMinutes = 10;
    {
        const sim::PreviewReport report = previewOf(options, {""});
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
    const sim::PreviewReport busy = previewOf(options, {""});
    ASSERT_EQ(busy.runs.size(), 1u);
    for (const sim::SessionFigures& session : busy.runs[0].totals.sessions) {
        EXPECT_EQ(session.heavyBlinks, 0);
        EXPECT_EQ(session.passOuts, 0);
        EXPECT_GT(session.levelDrains[1], 100);  // the drain goes on regardless
    }
    options.busyFraction = 0.5;
    options.sessions = 40;
    const double half = figureOf(previewOf(options, {""}).runs.at(0), "/heavyBlinksPerHour").mean;
    options.busyFraction = 0;
    const double free = figureOf(previewOf(options, {""}).runs.at(0), "/heavyBlinksPerHour").mean;
    EXPECT_LT(half, free * 0.7);
    EXPECT_GT(half, free * 0.3);
}

// Schedules at the ends of their ranges: a sleep after more hours than any
// session has never comes, and the longest sleep lasts to the session's end;
// nothing overflows on the way (the sanitizer build holds that).
TEST_F(Preview, SchedulesAtTheirEndsNeitherOverflowNorMisplaceASleep) {
    struct Row {
        int everyHours, minutes;
        int asleepFrom;  // the first step asleep; 0: none within the session
    };
    const Row rows[] = {{std::numeric_limits<int>::max(), 1, 0},
                        {35791395, 1, 0},
                        {1, std::numeric_limits<int>::max(), 61},
                        {2, 1, 121}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.everyHours << ":" << row.minutes);
        sim::PreviewOptions options;
        options.sessions = 1;
        options.hours = 3;
        options.sleepEveryHours = row.everyHours;
        options.sleepMinutes = row.minutes;
        const sim::PreviewReport report = previewOf(options, {""});
        ASSERT_EQ(report.runs.size(), 1u);
        ASSERT_EQ(report.runs[0].totals.sampleCounts.size(), 1u);
        const std::vector<sim::CountPoint>& counts = report.runs[0].totals.sampleCounts[0];
        ASSERT_GT(counts.size(), 130u);
        int firstAsleep = 0;
        for (std::size_t step = 1; step < counts.size() && firstAsleep == 0; ++step)
            if (counts[step].count == 0)
                firstAsleep = static_cast<int>(step);
        EXPECT_EQ(firstAsleep, row.asleepFrom);
        if (row.asleepFrom > 0 && row.minutes > 1000) {
            EXPECT_EQ(counts.back().count, 0) << "asleep to the end";
        }
    }
}

// With the defaults from 0, the first levels come by the count alone: step
// 37 is the first whose stages see 36. The figures of each session add up.
TEST_F(Preview, FiguresAddUp) {
    sim::PreviewOptions options;
    options.sessions = 30;
    options.hours = 4;
    const sim::PreviewReport report = previewOf(options, {""});
    ASSERT_EQ(report.runs.size(), 1u);
    const sim::PreviewRun& run = report.runs[0];
    const sim::PreviewTotals& totals = run.totals;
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
    EXPECT_EQ(run.summary.minuteSteps, steps);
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

    EXPECT_EQ(figureOf(run, "/reached/tired/minuteSteps").mean, 37);
    EXPECT_NEAR(figureOf(run, "/reached/tired/inGameHours").p90, 18.5, 0.05);
    ASSERT_EQ(run.summary.blinksInHour.size(), 4u);
    // Very tired only from step 49: at most the last twelve steps of hour 1 blink.
    EXPECT_LE(run.summary.blinksInHour[0].p90, 12);
    EXPECT_GT(run.summary.blinksInHour[1].p10, 12);
    EXPECT_EQ(withoutOf(run, "/firstPassOutHours"), 0);
    EXPECT_EQ(figureOf(run, "/passOutsPerSession").mean, static_cast<double>(passOuts) / 30);
    EXPECT_NEAR(figureOf(run, "/heavyBlinksPerHour").mean, static_cast<double>(blinks) / 30 / 4, 0.1);
    // The very-tired drains: 3 health a drain, one drain in every step of a minute or more.
    EXPECT_GT(figureOf(run, "/corePointsPerHour/veryTired/health").mean, 100);
    EXPECT_LT(figureOf(run, "/corePointsPerHour/veryTired/health").mean, 180);
    EXPECT_NEAR(figureOf(run, "/corePointsPerHour/tired/deadEye").mean, 180, 1);
    // Shares of play: what the sessions' own times give.
    double held = 0, dark = 0;
    for (const sim::SessionFigures& session : totals.sessions) {
        held += static_cast<double>(session.heldMs) / static_cast<double>(session.playMs) / 30;
        dark += static_cast<double>(session.darkMs) / static_cast<double>(session.playMs) / 30;
    }
    EXPECT_NEAR(figureOf(run, "/heldShare").mean, held, 1e-12);
    EXPECT_NEAR(figureOf(run, "/darkShare").mean, dark, 1e-12);
}

// Past 596 hours and a half, game time in milliseconds no longer fits 31
// bits: every minute of play there still holds its own steps, blinks,
// pass-outs and cores, and a first pass-out there is told where it came.
// The session's own records, played again and binned here in 64 bits, are
// the answer; the count starts far below 0 so that the first pass-out comes
// late.
TEST_F(Preview, MinutesOfPlayPastThirtyOneBitsOfMillisecondsKeepTheirSteps) {
    struct Row {
        int hours;
        std::int32_t start;
    };
    constexpr std::int64_t BITS_31_MS = std::int64_t{1} << 31;
    for (const Row row : {Row{600, -35800}, Row{1000, -59000}}) {
        SCOPED_TRACE(std::to_string(row.hours) + " h");
        sim::PreviewOptions options;
        options.sessions = 1;
        options.hours = row.hours;
        options.startCount = row.start;
        const sim::PreviewReport report = previewOf(options, {""});
        ASSERT_EQ(report.runs.size(), 1u);
        const sim::PreviewTotals& totals = report.runs[0].totals;
        const std::size_t minutes = static_cast<std::size_t>(row.hours) * 60;
        ASSERT_EQ(totals.minutes.size(), minutes);
        ASSERT_EQ(totals.sessions.size(), 1u);

        sim::SessionOptions play;
        play.minuteSteps = row.hours * 60 + 1;
        play.stopAtMs = std::int64_t{row.hours} * 3600000;
        play.settings = sim::settingsAsPlayed(sim::settingsOfIni(""));
        play.keepStateFileAway = true;
        play.voiceTexts = false;
        play.startCount = row.start;
        play.seed = options.seed;
        std::vector<sim::MinuteBin> expected(minutes, sim::MinuteBin{});
        std::int64_t firstPassOutMs = -1, lateSteps = 0, lateBlinks = 0;
        sim::playPreviewSession(play, [&](const sim::StepRecord& step) {
            const std::int64_t startMs = std::max<std::int64_t>(step.gameMs - step.heldMs, 0);
            sim::MinuteBin& bin =
                expected[std::min<std::size_t>(static_cast<std::size_t>(startMs / 60000), minutes - 1)];
            ++bin.steps;
            bin.heavyBlinks += step.heavyBlink;
            bin.passOuts += step.passOut;
            for (int core = 0; core < 3; ++core)
                bin.coreSum[core] += step.cores[core];
            if (step.passOut && firstPassOutMs < 0)
                firstPassOutMs = startMs;
            lateSteps += startMs >= BITS_31_MS;
            lateBlinks += startMs >= BITS_31_MS && step.heavyBlink;
        });
        // The session reaches past 31 bits with steps and blinks to place there.
        ASSERT_GT(lateSteps, 100);
        ASSERT_GT(lateBlinks, 0);
        ASSERT_GT(firstPassOutMs, BITS_31_MS);
        for (std::size_t minute = 0; minute < minutes; ++minute) {
            const sim::MinuteBin& got = totals.minutes[minute];
            const sim::MinuteBin& want = expected[minute];
            ASSERT_TRUE(got.steps == want.steps && got.heavyBlinks == want.heavyBlinks &&
                        got.passOuts == want.passOuts && got.coreSum[0] == want.coreSum[0] &&
                        got.coreSum[1] == want.coreSum[1] && got.coreSum[2] == want.coreSum[2])
                << "minute " << minute << ": " << got.steps << " steps, " << got.heavyBlinks << " blinks, "
                << got.passOuts << " pass-outs; the records give " << want.steps << ", " << want.heavyBlinks << ", "
                << want.passOuts;
        }
        EXPECT_EQ(totals.sessions[0].firstPassOutMs, firstPassOutMs);
        EXPECT_GT(totals.sessions[0].reached[sim::MAY_PASS_OUT].playMs, BITS_31_MS);
        const std::vector<int> histogram = sim::firstPassOutHistogram(totals, row.hours);
        const std::int64_t width = std::int64_t{sim::histogramBinMinutes(row.hours)} * 60000;
        ASSERT_FALSE(histogram.empty());
        const std::size_t bin = std::min(static_cast<std::size_t>(firstPassOutMs / width), histogram.size() - 1);
        EXPECT_EQ(histogram[bin], 1) << "bin " << bin << " of " << histogram.size();
    }
}

// A level never reached, and no pass-out: the figure is missing from those
// sessions, counted apart, not taken as zero.
TEST_F(Preview, AFigureASessionLacksIsCountedApart) {
    sim::PreviewOptions options;
    options.sessions = 5;
    options.hours = 1;
    const sim::PreviewReport report = previewOf(options, {"[TIMERS]\nMINUTES_UNTIL_VERY_TIRED=500\n"});
    ASSERT_EQ(report.runs.size(), 1u);
    const sim::PreviewRun& run = report.runs[0];
    EXPECT_EQ(figureOf(run, "/reached/tired/minuteSteps").of, 5);
    EXPECT_EQ(withoutOf(run, "/reached/tired/minuteSteps"), 0);
    EXPECT_EQ(figureOf(run, "/reached/veryTired/playHours").of, 0);
    EXPECT_EQ(withoutOf(run, "/reached/veryTired/playHours"), 5);
    EXPECT_EQ(withoutOf(run, "/firstPassOutHours"), 5);
    EXPECT_EQ(withoutOf(run, "/corePointsPerHour/veryTired/health"), 5);
    EXPECT_EQ(figureOf(run, "/passOutsPerSession").mean, 0);  // a count: every session has one, 0
}

// Nearest rank: the smallest value with at least that share at or below it,
// counted in whole ranks (0.1 x 30 in floating point lands above 3).
TEST_F(Preview, SpreadsTakeTheNearestRank) {
    struct Row {
        const char* name;
        std::vector<double> values;
        double mean, p10, p50, p90;
    };
    std::vector<double> thirty;
    for (int i = 1; i <= 30; ++i)
        thirty.push_back(i);
    const Row rows[] = {
        {"ten", {5, 1, 4, 2, 3, 10, 9, 8, 7, 6}, 5.5, 1, 5, 9},
        {"one", {3}, 3, 3, 3, 3},
        {"an odd number", {7, 1, 5, 3, 9}, 5, 1, 5, 9},
        {"eleven", {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 6, 2, 6, 10},
        {"thirty", thirty, 15.5, 3, 15, 27},
        {"ties", {2, 2, 2, 1}, 1.75, 1, 2, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const sim::Spread spread = sim::spreadOf(row.values);
        EXPECT_EQ(spread.of, static_cast<int>(row.values.size()));
        EXPECT_DOUBLE_EQ(spread.mean, row.mean);
        EXPECT_EQ(spread.p10, row.p10);
        EXPECT_EQ(spread.p50, row.p50);
        EXPECT_EQ(spread.p90, row.p90);
    }
    EXPECT_EQ(sim::spreadOf({}).of, 0);
}

// Every figure's key is its own: two rows with one key would leave one of
// them out of the JSON document without a word.
TEST_F(Preview, EveryFigureHasAKeyOfItsOwn) {
    std::set<std::string> keys;
    for (const sim::SessionFigure& figure : sim::SESSION_FIGURES) {
        EXPECT_EQ(figure.key[0], '/') << figure.key;
        EXPECT_TRUE(keys.insert(figure.key).second) << figure.key;
        EXPECT_EQ(sim::figureIndex(figure.key), std::optional<std::size_t>(keys.size() - 1)) << figure.key;
    }
    EXPECT_FALSE(sim::figureIndex("/no/such/figure").has_value());
}

}  // namespace
