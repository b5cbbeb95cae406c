// The simulated game itself: what it does with calls it does not know, how
// it draws its random numbers, and what it tells of the player's view.
#include <functional>
#include <set>

#include "game/name_hashes.h"
#include "runtime/game.h"
#include "runtime/loader.h"
#include "support/sim_fixture.h"

namespace {

using SimulatedWorld = SimTest;

TEST_F(SimulatedWorld, AFaultyCallIsAnErrorInTheTraceNotACrash) {
    world.recordCalls = false;  // the short way of a call checks as much as the long one
    nativeInit(0x0123456789ABCDEF);
    nativePush64(1);
    EXPECT_EQ(*nativeCall(), 0u);
    nativeInit(0x36731AC041289BB1);  // getCoreValue with one argument short
    nativePush64(1);
    EXPECT_EQ(*nativeCall(), 0u);
    nativeInit(0xC6258F41D86676E0);  // setCoreValue of the player's health with one too many: not done
    for (const std::uint64_t slot : {std::uint64_t{0x00012A0B}, std::uint64_t{0}, std::uint64_t{5}, std::uint64_t{7}})
        nativePush64(slot);
    nativeCall();
    nativePush64(1);  // after the call, outside any
    nativeCall();     // without nativeInit
    const std::vector<sim::TraceEntry> errors = world.errors();
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0].text, "unknown game function");
    EXPECT_EQ(errors[0].hash, 0x0123456789ABCDEFu);
    EXPECT_EQ(errors[1].text, "getCoreValue takes 2 arguments, got 1");
    EXPECT_EQ(errors[2].text, "setCoreValue takes 3 arguments, got 4");
    EXPECT_EQ(errors[3].text, "argument pushed outside a call");
    EXPECT_EQ(errors[4].text, "call without nativeInit");
    EXPECT_EQ(world.cores[0], 100);
    EXPECT_EQ(world.callCount, 4u);
}

// A trace entry with a hash the game does not know (a wrapper with a typo in
// its hash, say) must read as an error line, never crash the describing.
TEST_F(SimulatedWorld, AnyTraceEntryCanBeDescribed) {
    const sim::TraceEntry unknownCall{sim::TraceKind::Call, 0x0123456789ABCDEF, {1, 2}, 0, {}, 66};
    EXPECT_EQ(sim::describe(unknownCall), "@66 error 0x0123456789ABCDEF: call of an unknown game function");
    const sim::TraceEntry known{sim::TraceKind::Call, 0xFD340785ADF8CFB7, {1}, 7, "\"A\"", 0};
    EXPECT_EQ(sim::describe(known), "@0 hashOfName(\"A\") -> 7");
}

// Each row of the game's table is found by its own hash and no other.
TEST_F(SimulatedWorld, EveryGameFunctionIsFoundByItsHash) {
    std::set<std::string> labels;
    for (std::size_t i = 0; i < sim::GAME_FUNCTION_COUNT; ++i) {
        const sim::GameFunction& function = sim::GAME_FUNCTIONS[i];
        EXPECT_EQ(sim::findGameFunction(function.hash), &function) << function.label;
        labels.insert(function.label);
    }
    EXPECT_EQ(labels.size(), sim::GAME_FUNCTION_COUNT);
    EXPECT_EQ(sim::findGameFunction(0), nullptr);
    EXPECT_EQ(sim::findGameFunction(0x0123456789ABCDEF), nullptr);
}

TEST_F(SimulatedWorld, DrawsCoverBothBoundsAndScriptedDrawsComeFirst) {
    world.scriptedDraws = {500, -3};
    const auto draw = [](std::uint64_t lower, std::uint64_t upper) {
        nativeInit(0xD53343AA4FB7DD28);
        nativePush64(lower);
        nativePush64(upper);
        return static_cast<std::int32_t>(*nativeCall());
    };
    EXPECT_EQ(draw(1, 2), 500);
    EXPECT_EQ(draw(1, 2), -3);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(draw(static_cast<std::uint32_t>(-2), 7));  // -2 to 7, zero-extended as the plug-in pushes it
    EXPECT_EQ(seen, (std::set<std::int32_t>{-2, -1, 0, 1, 2, 3, 4, 5, 6, 7}));
}

// The game keeps a name's hash by the text's address. Where the host proves
// the text fixed, the address alone counts, until the module is unregistered;
// elsewhere the text is compared, so a buffer written over gets a new hash.
TEST_F(SimulatedWorld, NameHashesKeptByAddressFollowTheTextUnlessItIsFixed) {
    static int proofsAsked;
    struct Case {
        const char* name;
        bool (*textIsFixed)(const char*, std::size_t);
        bool followsTheText;
    };
    const Case cases[] = {
        {"no proof", nullptr, true},
        {"proven not fixed", [](const char*, std::size_t) { return ++proofsAsked, false; }, true},
        {"proven fixed", [](const char*, std::size_t) { return ++proofsAsked, true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::nameHashes = {};
        sim::nameHashes.textIsFixed = c.textIsFixed;
        proofsAsked = 0;
        char text[] = "WORLD_PLAYER_SLEEP_BEDROLL";
        const auto hashOf = [&] {
            nativeInit(0xFD340785ADF8CFB7);
            nativePush64(addressOf(text));
            return static_cast<std::uint32_t>(*nativeCall());
        };
        const std::uint32_t first = hashOf();
        EXPECT_EQ(first, sim::nameHash("WORLD_PLAYER_SLEEP_BEDROLL"));
        EXPECT_EQ(hashOf(), first);
        text[0] = 'X';
        EXPECT_EQ(hashOf(), c.followsTheText ? sim::nameHash("XORLD_PLAYER_SLEEP_BEDROLL") : first);
        // A fixed text is proven once; the others are asked about as their entries are made again.
        EXPECT_EQ(proofsAsked, c.textIsFixed == nullptr ? 0 : c.followsTheText ? 2 : 1);
        // Unregistering the module forgets every entry: its data may go with it.
        world.recordRegister(reinterpret_cast<void*>(1), nullptr);
        world.recordUnregister(reinterpret_cast<void*>(1));
        EXPECT_EQ(hashOf(), sim::nameHash("XORLD_PLAYER_SLEEP_BEDROLL"));
    }
}

// The tally of what the player saw, as a session's step record reads it:
// the effects' calls as the plug-in makes them, and what each leaves there.
void say(const char* line, const char* voice) {
    const SpeechParams params{{addressOf(line), addressOf(voice)}};
    playAmbientSpeech(0x00012A0B, &params);
}

TEST_F(SimulatedWorld, WhatThePlayerSawIsTalliedAsTheEffectsPlay) {
    struct Case {
        const char* name;
        void (*play)();
        std::function<void(const sim::SeenEffects&)> check;
    };
    const Case cases[] = {
        {"a blink, with its voice line",
         [] {
             scriptWait(330);  // ends at 330 ms
             fadeOutScreen(100);
             scriptWait(100);  // 462
             fadeInScreen(148);
             say("MINIGAME_PLAYER_VOCAL_FX_DISAPPROVE", "ARTHUR");
         },
         [](const sim::SeenEffects& seen) {
             EXPECT_EQ(seen.ragdolls, 0u);
             EXPECT_EQ(seen.fadeInsBeforeRagdoll, 1u);
             EXPECT_EQ(seen.lastFadeInBeforeRagdollMs, 148);
             EXPECT_EQ(seen.firstFadeOutAtMs, 330);
             EXPECT_EQ(seen.darkUntilMs, 462 + 148);
             EXPECT_STREQ(seen.speechLine, "MINIGAME_PLAYER_VOCAL_FX_DISAPPROVE");
             EXPECT_STREQ(seen.speechVoice, "ARTHUR");
             EXPECT_FALSE(seen.clockSet);
         }},
        {"a pass-out: fades around its ragdoll, the clock an hour on",
         [] {
             fadeOutScreen(500);
             scriptWait(300);  // 330
             ragdollPed(0x00012A0B, 5000, 5500, 0, 1, 1, 1);
             scriptWait(200);  // 561
             fadeInScreen(2000);
             scriptWait(2000);  // 2574
             fadeOutScreen(3000);
             scriptWait(3000);  // 5577
             setClockTime(9, 30, 15);
             fadeInScreen(4000);
         },
         [](const sim::SeenEffects& seen) {
             EXPECT_EQ(seen.ragdolls, 1u);
             EXPECT_EQ(seen.fadeInsBeforeRagdoll, 0u);
             EXPECT_EQ(seen.firstFadeOutAtMs, 0);
             EXPECT_EQ(seen.darkUntilMs, 5577 + 4000);
             EXPECT_TRUE(seen.clockSet);
             EXPECT_EQ(seen.clockBefore, 8 * 3600);  // the clock stands still in this world
             EXPECT_EQ(seen.clockAfter, 9 * 3600 + 30 * 60 + 15);
         }},
        {"a fade-in ending before an earlier one's end",
         [] {
             fadeOutScreen(100);
             fadeInScreen(5000);
             scriptWait(1000);  // 1023
             fadeInScreen(10);
         },
         [](const sim::SeenEffects& seen) {
             EXPECT_EQ(seen.fadeInsBeforeRagdoll, 2u);
             EXPECT_EQ(seen.lastFadeInBeforeRagdollMs, 10);
             EXPECT_EQ(seen.darkUntilMs, 5000);
         }},
        {"core sets: the player's three cores only, the last set of each",
         [] {
             setCoreValue(0x00012A0B, 1, 96);
             setCoreValue(0x00012A0B, 1, 90);
             setCoreValue(0x00012A0B, 2, 120);
             setCoreValue(0x00012A0C, 0, 1);  // not the player
             setCoreValue(0x00012A0B, 3, 1);  // no such core
         },
         [](const sim::SeenEffects& seen) {
             EXPECT_EQ(seen.coreSets, 3u);
             EXPECT_EQ(seen.coreLoss[0], 0);
             EXPECT_EQ(seen.coreLoss[1], 6);
             EXPECT_EQ(seen.coreLoss[2], -20);
             EXPECT_EQ(seen.firstFadeOutAtMs, -1);
         }},
        {"two voice lines: the last, cut to fit",
         [] {
             say("GENERIC_CURSE_MED", "JOHN_PLAYER");
             say("A", "A_VOICE_NAME_LONGER_THAN_THIRTY_ONE_LETTERS");
         },
         [](const sim::SeenEffects& seen) {
             EXPECT_STREQ(seen.speechLine, "A");
             EXPECT_STREQ(seen.speechVoice, "A_VOICE_NAME_LONGER_THAN_THIRTY");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world = sim::World{};
        c.play();
        c.check(world.seen);
        EXPECT_TRUE(world.errors().empty());
    }
}

TEST_F(SimulatedWorld, WaitsMoveTheGameOnByWholeFrames) {
    const std::int64_t start = world.nowMs;
    scriptWait(0);  // no session end is set: a plain frame
    EXPECT_EQ(world.nowMs - start, world.frameMs);
    scriptWait(100);
    EXPECT_EQ(world.nowMs - start, 5 * world.frameMs);  // 100 ms end with the fourth frame, at 132 ms
    EXPECT_EQ(waits(), (std::vector<std::uint64_t>{0, 100}));
}

}  // namespace
