// The preview's way of playing a session: its own build of the plug-in's
// stages on its own loader, frames played one onTick at a time. It must give
// the very records and ends that playSession gives, and see a faulty call as
// the world's usual call path sees it.
#include <string>
#include <vector>

#include "host/preview_calls.h"
#include "host/session.h"
#include "support/sim_fixture.h"

namespace {

using PreviewSession = SimTest;

// What the preview's records carry: all but the fields it leaves at 0.
sim::StepRecord asThePreviewHasIt(sim::StepRecord step) {
    step.clockSeconds = 0;
    step.passOutCount = 0;
    std::fill(std::begin(step.voiceLine), std::end(step.voiceLine), '\0');
    std::fill(std::begin(step.voice), std::end(step.voice), '\0');
    return step;
}

TEST_F(PreviewSession, GivesTheRecordsAndTheEndOfAPlayedSession) {
    struct Case {
        const char* name;
        std::string ini;
        std::int32_t start;
        int steps;
        std::int64_t frameMs;
        std::int64_t stopAtMs;
        std::vector<sim::StepRange> sleeps;
        std::vector<std::pair<sim::BusyTest, sim::StepRange>> busy;
    };
    constexpr std::int64_t NEVER = std::numeric_limits<std::int64_t>::max();
    const Case cases[] = {
        {"the defaults from 0", "", 0, 240, 33, NEVER, {}, {}},
        {"past the pass-out threshold", "", 95, 200, 33, NEVER, {}, {}},
        {"John, no sound, long frames",
         "[SETTINGS]\nARTHUR_OR_JOHN=0\nENABLE_ANNOYED_SOUND=0\n",
         60,
         150,
         1000,
         NEVER,
         {},
         {}},
        {"asleep and busy at times",
         "",
         40,
         300,
         16,
         NEVER,
         {{50, 60}, {200, 203}},
         {{sim::IN_COMBAT, {20, 40}}, {sim::BATHING, {100, 100}}, {sim::GLOBAL_BUSY_A, {250, 290}}}},
        {"ended by the hours first", "", 90, 500, 33, std::int64_t{3} * 60 * 60000, {}, {}},
        {"no effects at all", "[SETTINGS]\nENABLE_PASS_OUT=0\nENABLE_HEAVY_BLINK=0\n", 120, 100, 7, NEVER, {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        writeFile("Torporline.ini", test.ini);
        SettingsRecord settings{};
        ASSERT_TRUE(sim::readSettingsNamed("Torporline.ini", settings));
        sim::SessionOptions options;
        options.minuteSteps = test.steps;
        options.seed = 3;
        options.frameMs = test.frameMs;
        options.stopAtMs = test.stopAtMs;
        options.sleeps = test.sleeps;
        options.busy = test.busy;
        options.settings = settings;
        options.keepStateFileAway = true;
        options.startCount = test.start;
        const KeptSession played = playAndKeep(options);

        std::vector<sim::StepRecord> previewed;
        const sim::SessionResult result = sim::playPreviewSession(
            options,
            [](void* steps, const sim::StepRecord& step) {
                static_cast<std::vector<sim::StepRecord>*>(steps)->push_back(step);
            },
            &previewed);
        ASSERT_EQ(previewed.size(), played.steps.size());
        for (std::size_t i = 0; i < previewed.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_TRUE(previewed[i] == asThePreviewHasIt(played.steps[i]));
        }
        EXPECT_EQ(result.endMs, played.result.endMs);
        EXPECT_EQ(result.endCount, played.result.endCount);
        EXPECT_EQ(std::vector<std::int32_t>(result.endCores, result.endCores + 3),
                  std::vector<std::int32_t>(played.result.endCores, played.result.endCores + 3));
        EXPECT_EQ(result.summary.minuteSteps, played.result.summary.minuteSteps);
        EXPECT_EQ(result.summary.heavyBlinks, played.result.summary.heavyBlinks);
        EXPECT_EQ(result.summary.passOuts, played.result.summary.passOuts);
        EXPECT_EQ(result.summary.drains, played.result.summary.drains);
        EXPECT_EQ(result.summary.errors, 0u);
    }
}

// The same faulty calls, once through the world's call and once as the
// preview build's wrappers make them: the same errors in the same order, each
// answered 0. There a call is its wrapper's own record, begun by nativeInit,
// so an argument or a call outside one is one after its call was made.
TEST_F(PreviewSession, ItsCallsSeeAFaultyCallAsTheWorldDoes) {
    constexpr UINT64 PLAYER = 0x00012A0B;
    const std::vector<UINT64> expectedAnswers{0, 0, 0, 0, PLAYER};
    std::vector<std::string> errors[2];
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "the world's call" : "the preview build's call");
        world = sim::World{};
        world.recordCalls = false;
        std::vector<UINT64> answers;
        if (which == 0) {
            nativeInit(0x0123456789ABCDEF);  // a hash no function has
            nativePush64(1);
            answers.push_back(*nativeCall());
            nativeInit(sim::GET_CORE_VALUE_HASH);  // one argument short
            nativePush64(PLAYER);
            answers.push_back(*nativeCall());
            nativeInit(sim::SET_CORE_VALUE_HASH);  // one too many: the core is not set
            for (const UINT64 slot : {PLAYER, UINT64{0}, UINT64{5}, UINT64{7}})
                nativePush64(slot);
            answers.push_back(*nativeCall());
            nativePush64(1);                   // outside any call
            answers.push_back(*nativeCall());  // without nativeInit
            nativeInit(sim::PLAYER_PED_HASH);  // and a sound call after them all
            answers.push_back(*nativeCall());
        } else {
            sim::PreviewCall unknown(0x0123456789ABCDEF);
            unknown.push(1);
            answers.push_back(*unknown.call());
            sim::PreviewCall getCore(sim::GET_CORE_VALUE_HASH);
            getCore.push(PLAYER);
            answers.push_back(*getCore.call());
            sim::PreviewCall setCore(sim::SET_CORE_VALUE_HASH);
            for (const UINT64 slot : {PLAYER, UINT64{0}, UINT64{5}, UINT64{7}})
                setCore.push(slot);
            answers.push_back(*setCore.call());
            setCore.push(1);
            answers.push_back(*setCore.call());
            sim::PreviewCall player(sim::PLAYER_PED_HASH);
            answers.push_back(*player.call());
        }
        EXPECT_EQ(answers, expectedAnswers);
        EXPECT_EQ(world.cores[0], 100);
        for (const sim::TraceEntry& entry : world.errors())
            errors[which].push_back(describe(entry));
    }
    EXPECT_EQ(errors[0].size(), 5u);
    EXPECT_EQ(errors[1], errors[0]);
}

}  // namespace
