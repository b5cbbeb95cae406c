// The simulator's session, read the way a player reads it: the minute lines
// show drains, blinks and pass-outs at the counts where the plug-in makes them.
#include <cstdio>
#include <sstream>

#include "sim/session.h"
#include "support/sim_fixture.h"

namespace {

// Plays whole simulated sessions into a string and judges them by the printed table alone.
// minuteLines turns that table into Line records in step order, so step n stands at index n - 1.
// The first test holds the records against the default thresholds over eight seeds; the second
// lays a sleep and a fight over one session. Both lean on the table's layout and wording, so a
// change to the printing must be matched here.
struct Line {
    int step;
    int before;  // the count the step's stages saw
    int after;
    std::string happened;
};

std::vector<Line> minuteLines(const std::string& output) {
    std::vector<Line> lines;
    std::istringstream in(output);
    std::string text;
    std::getline(in, text);  // the header
    // The table ends at the first blank line; what is printed after it is not read.
    while (std::getline(in, text) && !text.empty()) {
        Line line{};
        int used = 0;
        char gameTime[16], clock[16];
        // Only the five stored fields count: the skipped numbers and %n add nothing to sscanf's
        // result. %n notes where the free text begins.
        if (std::sscanf(text.c_str(), "%d %15s %15s %d -> %d %*d %*d %*d %n", &line.step, gameTime, clock, &line.before,
                        &line.after, &used) < 5)
            continue;
        line.happened = text.substr(static_cast<std::size_t>(used));
        lines.push_back(line);
    }
    return lines;
}

using Session = SimTest;

TEST_F(Session, WithTheDefaultsEffectsComeAtTheirThresholds) {
    // Each session starts from 0: the plug-in reads its settings as it loads.
    writeFile("Torporline.ini", "[SETTINGS]\nENABLE_PERSISTENCE=0\n");
    // Summed over the eight seeds, as one session need not have a pass-out.
    int passOuts = 0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        sim::SessionOptions options;
        options.minuteSteps = 240;
        options.seed = seed;
        options.frameMs = 500;  // coarse frames: the same minutes, fewer sleep checks
        std::ostringstream out;
        const sim::SessionSummary summary = sim::playSession(options, out);
        EXPECT_EQ(summary.errors, 0u);
        const std::vector<Line> lines = minuteLines(out.str());
        ASSERT_EQ(lines.size(), 240u);
        bool tiredDrainSeen = false, veryTiredDrainSeen = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            const bool drain = line.happened.find("drain") != std::string::npos;
            const bool blink = line.happened.find("heavy blink") != std::string::npos;
            const bool passOut = line.happened.find("PASS-OUT") != std::string::npos;
            // Holds both ways: a count of 35 must show no drain, and 36 or more must show one.
            EXPECT_EQ(drain, line.before >= 36) << line.step;
            if (blink || passOut) {
                EXPECT_NE(line.happened.find("fiber held"), std::string::npos);
            }
            if (blink) {
                EXPECT_GE(line.before, 48) << line.step;
            }
            if (passOut) {
                ++passOuts;
                EXPECT_GT(line.before, 96) << line.step;
                // The pass-out sets 38 and the same step still counts one up, so 97 becomes 39.
                EXPECT_EQ(line.after, 39);
                EXPECT_NE(line.happened.find("count set to 38"), std::string::npos);
            }
            if (drain && !tiredDrainSeen) {
                tiredDrainSeen = true;
                EXPECT_EQ(line.before, 36);
                EXPECT_NE(line.happened.find("drain 1/2/3"), std::string::npos);
            }
            // Checked once a session: after a pass-out the count can climb from 39 to 48 again.
            if (line.before == 48 && !veryTiredDrainSeen) {
                veryTiredDrainSeen = true;
                EXPECT_NE(line.happened.find("drain 3/4/6"), std::string::npos);
            }
            if (!passOut) {
                EXPECT_EQ(line.after, line.before + 1) << line.step;
            }
        }
    }
    EXPECT_GE(passOuts, 1);
}

TEST_F(Session, SleepTakesTheCountBackToZeroAndBusyHoldsBackTheEffects) {
    sim::SessionOptions options;
    options.minuteSteps = 80;
    options.frameMs = 500;
    options.sleeps = {{20, 22}};
    options.busy = {{sim::IN_COMBAT, {50, 80}}};
    std::ostringstream out;
    sim::playSession(options, out);
    const std::vector<Line> lines = minuteLines(out.str());
    ASSERT_EQ(lines.size(), 80u);
    for (int step = 20; step <= 22; ++step) {
        EXPECT_EQ(lines[static_cast<std::size_t>(step - 1)].after, 0);
        EXPECT_NE(lines[static_cast<std::size_t>(step - 1)].happened.find("asleep"), std::string::npos);
    }
    EXPECT_EQ(lines[22].after, 1);  // awake again: counting from 0
    // Step 23 starts from 0, so if the count climbs by one a step it is n - 23 before step n and
    // reaches 48 at step 71. From there to step 80 it is the combat that keeps blinks away.
    for (int step = 50; step <= 80; ++step)
        EXPECT_EQ(lines[static_cast<std::size_t>(step - 1)].happened.find("heavy blink"), std::string::npos);
}

}  // namespace
