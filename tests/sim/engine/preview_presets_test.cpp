// The presets do what their comments say, by the preview's own figures: the
// Gentle preset's tiredness later, its blinks and pass-outs rarer, the screen
// dark for less of the play and the drain lighter than the default's on every
// figure; the Hardcore preset's each the other way. The claims are written
// out here, one row per figure, so a new figure needs its claim.
#include <fstream>
#include <set>
#include <sstream>

#include "support/preview_support.h"
#include "support/sim_fixture.h"

namespace {

using PresetClaims = SimTest;

std::string distFile(const std::string& name) {
    std::ifstream in(std::string(TORPORLINE_DIST) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.is_open()) << name;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Which way a harder setting moves a figure.
enum class Harder {
    SOONER,  // times until something comes: lower
    MORE,    // counts, shares and drains: higher
    // The share in which the minute clock stands still: most of it is the
    // random delay before a heavy blink, which the count a blink comes at
    // sets. A harder setting that passes out sooner keeps the count low, so
    // its blinks wait less; the Gentle preset holds it lower, the Hardcore
    // preset claims nothing of it.
    GENTLE_LOWER_ONLY,
};

struct Claim {
    const char* key;
    Harder harder;
};

const Claim CLAIMS[] = {
    {"/reached/tired/minuteSteps", Harder::SOONER},
    {"/reached/tired/playHours", Harder::SOONER},
    {"/reached/tired/inGameHours", Harder::SOONER},
    {"/reached/veryTired/minuteSteps", Harder::SOONER},
    {"/reached/veryTired/playHours", Harder::SOONER},
    {"/reached/veryTired/inGameHours", Harder::SOONER},
    {"/reached/mayPassOut/minuteSteps", Harder::SOONER},
    {"/reached/mayPassOut/playHours", Harder::SOONER},
    {"/reached/mayPassOut/inGameHours", Harder::SOONER},
    {"/heavyBlinksPerHour", Harder::MORE},
    {"/firstPassOutHours", Harder::SOONER},
    {"/passOutsPerSession", Harder::MORE},
    {"/darkShare", Harder::MORE},
    {"/heldShare", Harder::GENTLE_LOWER_ONLY},
    {"/corePointsPerHour/tired/health", Harder::MORE},
    {"/corePointsPerHour/tired/stamina", Harder::MORE},
    {"/corePointsPerHour/tired/deadEye", Harder::MORE},
    {"/corePointsPerHour/veryTired/health", Harder::MORE},
    {"/corePointsPerHour/veryTired/stamina", Harder::MORE},
    {"/corePointsPerHour/veryTired/deadEye", Harder::MORE},
};

TEST_F(PresetClaims, GentleIsGentlerAndHardcoreHarderThanTheDefaultOnEveryFigure) {
    sim::PreviewOptions options;
    options.sessions = 200;
    options.hours = 8;
    const sim::PreviewReport report = previewOf(options, {distFile("Torporline.ini"), distFile("presets/Gentle.ini")});
    const sim::PreviewReport hardcore = previewOf(options, {distFile("presets/Hardcore.ini")});
    ASSERT_EQ(report.runs.size(), 2u);
    ASSERT_EQ(hardcore.runs.size(), 1u);
    const sim::PreviewRun& standard = report.runs[0];
    const sim::PreviewRun& gentle = report.runs[1];
    const sim::PreviewRun& hard = hardcore.runs[0];

    std::set<std::string> claimed;
    for (const Claim& claim : CLAIMS) {
        SCOPED_TRACE(claim.key);
        claimed.insert(claim.key);
        const sim::Spread base = figureOf(standard, claim.key);
        const sim::Spread soft = figureOf(gentle, claim.key), harsh = figureOf(hard, claim.key);
        // Every session of each file has the figure: nothing is "later" by never coming.
        EXPECT_EQ(base.of, 200);
        EXPECT_EQ(soft.of, 200);
        EXPECT_EQ(harsh.of, 200);
        switch (claim.harder) {
        case Harder::SOONER:
            EXPECT_GT(soft.mean, base.mean) << "Gentle: later";
            EXPECT_LT(harsh.mean, base.mean) << "Hardcore: sooner";
            break;
        case Harder::MORE:
            EXPECT_LT(soft.mean, base.mean) << "Gentle: fewer, lighter, shorter";
            EXPECT_GT(harsh.mean, base.mean) << "Hardcore: more, heavier, longer";
            break;
        case Harder::GENTLE_LOWER_ONLY:
            EXPECT_LT(soft.mean, base.mean) << "Gentle: the clock held less";
            break;
        }
    }
    for (const sim::SessionFigure& figure : sim::SESSION_FIGURES)
        EXPECT_EQ(claimed.count(figure.key), 1u) << figure.key << " has no claim";

    // Heavy blinks hour by hour, each hour of the session.
    ASSERT_EQ(standard.summary.blinksInHour.size(), 8u);
    ASSERT_EQ(gentle.summary.blinksInHour.size(), 8u);
    ASSERT_EQ(hard.summary.blinksInHour.size(), 8u);
    for (std::size_t hour = 0; hour < 8; ++hour) {
        EXPECT_LT(gentle.summary.blinksInHour[hour].mean, standard.summary.blinksInHour[hour].mean)
            << "hour " << hour + 1;
        EXPECT_GT(hard.summary.blinksInHour[hour].mean, standard.summary.blinksInHour[hour].mean)
            << "hour " << hour + 1;
    }
}

}  // namespace
