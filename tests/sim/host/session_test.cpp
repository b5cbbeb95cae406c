// The simulator's session: its per-step records against what the plug-in
// does at its thresholds, the records and trace handed on as they are made,
// and the jump over idle frames giving exactly what frame-by-frame play gives.
#include <algorithm>
#include <filesystem>

#include "host/platform.h"
#include "host/session.h"
#include "persistence/state_file.h"
#include "support/sim_fixture.h"

namespace {

using Session = SimTest;

TEST_F(Session, WithTheDefaultsEffectsComeAtTheirThresholds) {
    // Each session starts from 0: the plug-in reads its settings as it loads.
    writeFile("Torporline.ini", "[SETTINGS]\nENABLE_PERSISTENCE=0\n");
    int passOuts = 0;
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        sim::SessionOptions options;
        options.minuteSteps = 240;
        options.seed = seed;
        const KeptSession played = playAndKeep(options);
        EXPECT_EQ(played.result.summary.errors, 0u);
        ASSERT_EQ(played.steps.size(), 240u);
        bool tiredDrainSeen = false, veryTiredDrainSeen = false;
        for (const sim::StepRecord& step : played.steps) {
            SCOPED_TRACE(step.step);
            EXPECT_EQ(step.drained, step.awakeBefore >= 36);
            EXPECT_EQ(step.heldMs > 0, step.heavyBlink || step.passOut);
            if (step.heavyBlink) {
                EXPECT_GE(step.awakeBefore, 48);
                EXPECT_STREQ(step.voiceLine, "MINIGAME_PLAYER_VOCAL_FX_DISAPPROVE");
            }
            if (step.passOut) {
                ++passOuts;
                EXPECT_GT(step.awakeBefore, 96);
                EXPECT_EQ(step.passOutCount, 38);
                EXPECT_EQ(step.awakeAfter, 39);
                EXPECT_EQ((step.clockAfter - step.clockBefore + 86400) % 86400, 3600);
                EXPECT_STREQ(step.voiceLine, "GENERIC_CURSE_MED");
            } else {
                EXPECT_EQ(step.awakeAfter, step.awakeBefore + 1);
            }
            if (step.drained && !tiredDrainSeen) {
                tiredDrainSeen = true;
                EXPECT_EQ(step.awakeBefore, 36);
                EXPECT_EQ(std::vector<std::int32_t>(step.drain, step.drain + 3), (std::vector<std::int32_t>{1, 2, 3}));
            }
            if (step.awakeBefore == 48 && !veryTiredDrainSeen) {
                veryTiredDrainSeen = true;
                EXPECT_EQ(std::vector<std::int32_t>(step.drain, step.drain + 3), (std::vector<std::int32_t>{3, 4, 6}));
            }
        }
        EXPECT_TRUE(tiredDrainSeen && veryTiredDrainSeen);
    }
    EXPECT_GE(passOuts, 1);
}

TEST_F(Session, SleepTakesTheCountBackToZeroAndBusyHoldsBackTheEffects) {
    sim::SessionOptions options;
    options.minuteSteps = 80;
    options.sleeps = {{20, 22}};
    options.busy = {{sim::IN_COMBAT, {50, 80}}};
    const std::vector<sim::StepRecord> steps = playAndKeep(options).steps;
    ASSERT_EQ(steps.size(), 80u);
    for (int step = 20; step <= 22; ++step) {
        EXPECT_EQ(steps[static_cast<std::size_t>(step - 1)].awakeAfter, 0);
        EXPECT_TRUE(steps[static_cast<std::size_t>(step - 1)].asleep);
    }
    EXPECT_EQ(steps[22].awakeAfter, 1);  // awake again: counting from 0
    for (int step = 50; step <= 80; ++step) {
        const sim::StepRecord& record = steps[static_cast<std::size_t>(step - 1)];
        EXPECT_TRUE(record.busy[sim::IN_COMBAT]);
        EXPECT_FALSE(record.heavyBlink) << step;
    }
}

// An effect whose wait comes to 0 ms is still inside its minute step: its
// drain and blink belong to that step's record. The trace is the oracle:
// every blink fades out once and every pass-out twice.
TEST_F(Session, AnEffectWaitOfNoTimeStaysInItsStep) {
    writeFile("Torporline.ini", "[TIMERS]\nMINUTES_UNTIL_VERY_TIRED=-2147483648\n");
    writeFile("Torporline.dat", "200");
    sim::SessionOptions options;
    options.minuteSteps = 6;
    options.frameMs = 500;
    options.trace = true;
    const sim::SessionResult result = sim::playSession(options);
    ASSERT_EQ(result.summary.minuteSteps, 6);
    EXPECT_EQ(result.summary.drains, 6);
    EXPECT_EQ(callsOf("setCoreValue").size(), 6u * 3u);
    EXPECT_EQ(callsOf("fadeOutScreen").size(),
              static_cast<std::size_t>(result.summary.heavyBlinks + 2 * result.summary.passOuts));
    EXPECT_GE(result.summary.heavyBlinks + result.summary.passOuts, 1);
}

// The records reach the listener as the session makes them, each once, in
// order, with the frame's trace before the step it made; the summary is the
// sum of what was handed on.
TEST_F(Session, TheListenerHearsOfEachStepAsItIsMade) {
    writeFile("Torporline.dat", "95");
    sim::SessionOptions options;
    options.minuteSteps = 12;
    options.frameMs = 1000;
    options.trace = true;
    options.sleeps = {{10, 12}};
    std::vector<std::string> heard;
    sim::SessionSummary summed;
    std::size_t largestTrace = 0;
    sim::SessionListener listener;
    listener.started = [&](const sim::SessionStart& start) {
        heard.push_back("start " + std::to_string(start.loadedCount));
    };
    listener.step = [&](const sim::StepRecord& step) {
        heard.push_back("step " + std::to_string(step.step));
        sim::countStep(summed, step);
    };
    listener.traced = [&](const sim::TraceEntry& entry) {
        if (entry.kind == sim::TraceKind::FileWrite)
            heard.push_back("save");
        largestTrace = std::max(largestTrace, world.trace.size());
    };
    const sim::SessionResult result = sim::playSession(options, listener);
    std::vector<std::string> expected = {"start 95"};
    for (int step = 1; step <= 12; ++step) {
        expected.push_back("save");
        expected.push_back("step " + std::to_string(step));
    }
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(result.summary.minuteSteps, summed.minuteSteps);
    EXPECT_EQ(result.summary.drains, summed.drains);
    EXPECT_EQ(result.summary.heavyBlinks, summed.heavyBlinks);
    EXPECT_EQ(result.summary.passOuts, summed.passOuts);
    EXPECT_EQ(result.summary.voiceLines, summed.voiceLines);
    EXPECT_GT(result.summary.heavyBlinks + result.summary.passOuts, 0);
    // Handed on, the entries are dropped: a frame of 1000 ms is a few dozen
    // calls, an effect a few hundred, twelve minutes many thousands.
    EXPECT_LT(largestTrace, 1000u);
    EXPECT_TRUE(world.trace.empty());
}

// A faulty game call is counted and handed on without --trace too.
TEST_F(Session, FaultyCallsReachTheListenerAndTheSummary) {
    sim::SessionOptions options;
    options.minuteSteps = 3;
    std::vector<std::string> traced;
    sim::SessionListener listener;
    listener.step = [&](const sim::StepRecord& step) {
        if (step.step == 2)
            world.error(0x1234, "planted");
    };
    listener.traced = [&](const sim::TraceEntry& entry) { traced.push_back(sim::describe(entry)); };
    const sim::SessionResult result = sim::playSession(options, listener);
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_NE(traced[0].find("error 4660: planted"), std::string::npos) << traced[0];
    EXPECT_EQ(result.summary.errors, 1u);
}

// The jump over idle frames must change nothing but the speed.
TEST_F(Session, JumpingOverIdleFramesGivesWhatFrameByFramePlayGives) {
    int blinks = 0, passOuts = 0, asleep = 0;
    for (const bool persistence : {true, false})
        for (const std::int64_t frameMs : {7, 16, 33, 1000})
            for (const std::uint32_t seed : {1u, 2u}) {
                SCOPED_TRACE(::testing::Message()
                             << "persistence " << persistence << ", frames of " << frameMs << " ms, seed " << seed);
                writeFile("Torporline.ini", persistence ? "" : "[SETTINGS]\nENABLE_PERSISTENCE=0\n");
                sim::SessionOptions options;
                options.minuteSteps = 40;
                options.seed = seed;
                options.frameMs = frameMs;
                options.sleeps = {{24, 25}, {38, 38}};
                options.busy = {{sim::IN_COMBAT, {8, 11}}, {sim::GLOBAL_BUSY_B, {30, 31}}};
                std::string saved[2];
                KeptSession played[2];
                for (const bool jump : {false, true}) {
                    writeFile("Torporline.dat", "95");
                    options.jumpIdleFrames = jump;
                    played[jump] = playAndKeep(options);
                    EXPECT_EQ(sim::host.framesJumped > 0, jump);
                    saved[jump] = readFile("Torporline.dat");
                }
                const std::vector<sim::StepRecord>(&steps)[2] = {played[0].steps, played[1].steps};
                ASSERT_EQ(steps[0].size(), 40u);
                EXPECT_TRUE(steps[0] == steps[1]);
                EXPECT_EQ(played[0].result.endMs, played[1].result.endMs);
                EXPECT_EQ(played[0].result.endCount, played[1].result.endCount);
                EXPECT_EQ(saved[0], saved[1]);
                EXPECT_EQ(saved[0], persistence ? std::to_string(steps[0].back().awakeAfter) : "95");
                const sim::SessionSummary& summary = played[0].result.summary;
                blinks += summary.heavyBlinks;
                passOuts += summary.passOuts;
                asleep += steps[0][24].awakeAfter == 0;
            }
    // The sessions did meet every kind of step the jump has to get right.
    EXPECT_GT(blinks, 0);
    EXPECT_GT(passOuts, 0);
    EXPECT_EQ(asleep, 16);

    // Sessions that end by game time, as the preview's do: the jump must stop
    // short of the frame whose yield ends the session, also where the length
    // is a whole number of frames and that frame falls exactly on the end.
    constexpr std::int64_t HOUR_MS = 3600000;
    struct Case {
        std::int64_t frameMs;
        std::int64_t stopAtMs;  // whole frames when frameMs divides it
        std::int32_t startCount;
    };
    const Case cases[] = {
        {33, std::int64_t{33} * 60000, 0},  // 60,000 frames (33 min, before any effect), as 11 h would be 1,200,000
        {16, 1 * HOUR_MS, 90},              // 225,000 frames, pass-outs within minutes
        {1000, 2 * HOUR_MS, 40},            // 7,200 frames
        {60000, 1 * HOUR_MS, 0},            // a frame a minute: nothing to jump
        {33, 1 * HOUR_MS, 40},              // not whole: the last frame runs past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frames of " << c.frameMs << " ms, ending at " << c.stopAtMs << " ms");
        sim::SessionOptions options;
        options.minuteSteps = 1000000;  // the game time ends it first
        options.stopAtMs = c.stopAtMs;
        options.frameMs = c.frameMs;
        options.keepStateFileAway = true;
        options.startCount = c.startCount;
        KeptSession played[2];
        for (const bool jump : {false, true}) {
            options.jumpIdleFrames = jump;
            played[jump] = playAndKeep(options);
        }
        ASSERT_FALSE(played[0].steps.empty());
        EXPECT_TRUE(played[0].steps == played[1].steps);
        EXPECT_EQ(played[1].result.endMs, played[0].result.endMs);
        EXPECT_EQ(played[1].result.endCount, played[0].result.endCount);
        // At the first frame yield at or after the end (an effect may hold the script past it).
        EXPECT_GE(played[0].result.endMs, c.stopAtMs);
    }
}

// Saves kept in memory and written out at the end leave the very file that a
// save in every minute step leaves, whatever state the file was in.
TEST_F(Session, DeferredSavesLeaveTheFileThatSavingEveryStepLeaves) {
    struct Case {
        const char* name;
        const char* saved;  // nullptr: no file
        bool readOnly;
        const char* ini;
        std::vector<sim::StepRange> sleeps;
    };
    const Case cases[] = {
        {"no file", nullptr, false, "", {}},
        {"a count", "95", false, "", {}},
        {"asleep at the end", "40", false, "", {{9, 10}}},
        {"read-only", "95", true, "", {}},
        {"persistence off", "95", false, "[SETTINGS]\nENABLE_PERSISTENCE=0\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string content[2];
        bool present[2], temporaryLeft[2];
        for (const bool defer : {false, true}) {
            std::filesystem::remove("Torporline.dat");
            if (c.saved != nullptr)
                writeFile("Torporline.dat", c.saved);
            if (c.readOnly)
                std::filesystem::permissions("Torporline.dat", std::filesystem::perms::owner_read);
            writeFile("Torporline.ini", c.ini);
            sim::SessionOptions options;
            options.minuteSteps = 10;
            options.sleeps = c.sleeps;
            options.deferSaves = defer;
            sim::playSession(options);
            present[defer] = std::filesystem::exists("Torporline.dat");
            content[defer] = readFile("Torporline.dat");
            temporaryLeft[defer] = std::filesystem::exists("Torporline.dat.new");
            std::filesystem::permissions("Torporline.dat", std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace);
        }
        EXPECT_EQ(present[0], present[1]);
        EXPECT_EQ(content[0], content[1]);
        EXPECT_FALSE(temporaryLeft[0] || temporaryLeft[1]);
    }
    EXPECT_EQ(readFile("Torporline.dat"), "95");  // the last case: persistence off
}

// The player's file left as it was: held saves dropped at the end, or,
// where saves cannot be held (Windows), saves to a scratch copy in the
// temporary folder that goes with the session. Either way the plug-in saved
// as in the game, and the session says what it saved last.
TEST_F(Session, AStateFileNotToBeWrittenStaysAsItWas) {
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "a scratch copy");
        writeFile("Torporline.dat", "30");
        sim::SessionOptions options;
        options.minuteSteps = 4;
        options.deferSaves = held;
        options.writeStateFile = false;
        options.trace = true;
        std::vector<std::string> saves;
        sim::SessionListener listener;
        listener.traced = [&saves](const sim::TraceEntry& entry) {
            if (entry.kind == sim::TraceKind::FileWrite)
                saves.push_back(entry.text);
        };
        const sim::SessionResult result = sim::playSession(options, listener);
        EXPECT_EQ(readFile("Torporline.dat"), "30");
        EXPECT_EQ(result.finalSave.outcome, sim::FinalSave::NotAsked);
        EXPECT_EQ(result.finalSave.count, 34);
        EXPECT_FALSE(result.start.stateFileWritten);
        ASSERT_EQ(saves.size(), 4u);
        EXPECT_EQ(saves.back(), "Torporline.dat: \"34\"");
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() /
                                             ("torporline-sim-" + std::to_string(sim::processId()) + ".dat")));
        EXPECT_STREQ(StateFileName.file, "Torporline.dat");
    }
}

// --dat names the state file: read at the start, written at the end, the
// plug-in's own name untouched afterwards.
TEST_F(Session, TheStateFileCanBeNamed) {
    std::filesystem::create_directories("saves");
    writeFile("saves/mine.dat", "30");
    sim::SessionOptions options;
    options.minuteSteps = 3;
    options.stateFile = "saves/mine.dat";
    const sim::SessionResult result = sim::playSession(options);
    EXPECT_EQ(result.start.loadedCount, 30);
    EXPECT_TRUE(result.start.stateFound);
    EXPECT_EQ(readFile("saves/mine.dat"), "33");
    EXPECT_FALSE(std::filesystem::exists("Torporline.dat"));
    EXPECT_STREQ(StateFileName.file, "Torporline.dat");
}

// The trace shows the plug-in's file access where it happened: the read
// before the first frame's calls, each save just before the timer restarts.
TEST_F(Session, TheTraceShowsTheStateFileAsItIsReadAndWritten) {
    writeFile("Torporline.dat", "7\n");
    sim::SessionOptions options;
    options.minuteSteps = 2;
    options.frameMs = 1000;
    options.trace = true;
    std::vector<std::string> lines;
    sim::SessionListener listener;
    listener.traced = [&lines](const sim::TraceEntry& entry) {
        const std::string line = sim::describe(entry);
        if (line.find(" file ") != std::string::npos || line.find("setTimerA") != std::string::npos)
            lines.push_back(line.substr(line.find(' ') + 1));
    };
    sim::playSession(options, listener);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "file read Torporline.dat: \"7\\x0A\"",
                         "file write Torporline.dat: \"8\"",
                         "setTimerA(0) -> 0",
                         "file write Torporline.dat: \"9\"",
                         "setTimerA(0) -> 0",
                     }));
}

}  // namespace

// Settings given as a record stand in for the file: the file's values never
// reach the plug-in, the record's do.
TEST_F(Session, SettingsGivenAsARecordStandInForTheFile) {
    writeFile("Torporline.ini", "[TIMERS]\nMINUTES_UNTIL_TIRED=100\n");
    SettingsRecord given = Settings;
    given.MINUTES_UNTIL_TIRED = 2;
    given.TIRED_HEALTH_DRAIN = 7;
    given.ENABLE_PERSISTENCE = false;
    sim::SessionOptions options;
    options.minuteSteps = 4;
    options.settings = given;
    std::vector<sim::StepRecord> steps;
    sim::SessionListener listener;
    listener.step = [&steps](const sim::StepRecord& step) { steps.push_back(step); };
    const sim::SessionResult result = sim::playSession(options, listener);
    EXPECT_FALSE(result.start.iniFound);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_FALSE(steps[1].drained);  // the stages saw 1
    EXPECT_TRUE(steps[2].drained);   // and here 2: tired by the record
    EXPECT_EQ(steps[2].drain[0], 7);
    EXPECT_EQ(Settings.MINUTES_UNTIL_TIRED, 2);
    EXPECT_FALSE(std::filesystem::exists("Torporline.dat"));
}
