// The table of game functions and their answers. Each answer takes the
// argument slots as the plug-in pushed them (a 32-bit value in the low half,
// a text by address) and gives the result slot; none builds a string or
// allocates, so that a long session costs the plug-in's own time and little
// more.
#include "game/game_functions.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "game/name_hashes.h"
#include "game/world.h"
#include "tiredness/rules.h"

namespace sim {
namespace {

using Args = const std::uint64_t*;

std::uint64_t fromInt(std::int32_t value) { return static_cast<std::uint32_t>(value); }
std::uint64_t fromInt(std::int64_t value) { return fromInt(static_cast<std::int32_t>(value)); }
// The plug-in's literal is mostly this very one, merged by the linker: then
// its address answers without reading the text.
bool isText(std::uint64_t slot, const char* expected) {
    const char* text = textAt(slot);
    return text == expected || std::strcmp(text, expected) == 0;
}
bool isPlayer(const World& world, std::uint64_t slot) { return slot == fromInt(world.playerHandle); }
bool isCore(std::uint64_t slot) { return asInt(slot) >= 0 && asInt(slot) < 3; }

std::uint64_t randomDraw(World& world, Args args) {
    std::int32_t draw;
    if (!world.scriptedDraws.empty()) {
        draw = world.scriptedDraws.front();
        world.scriptedDraws.erase(world.scriptedDraws.begin());
    } else {
        const std::int64_t lower = asInt(args[0]);
        const std::int64_t upper = asInt(args[1]);
        draw = static_cast<std::int32_t>(drawBetween(world.random, lower, upper));
    }
    return fromInt(draw);
}

std::uint64_t speech(World& world, Args args) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the game passes a pointer as a 64-bit argument
    const auto* record = reinterpret_cast<const std::uint64_t*>(static_cast<std::uintptr_t>(args[1]));
    if (record == nullptr) {
        world.error(0x8E04FEDD28D42462, "speech without a record");
        return 0;
    }
    copyText(world.seen.speechLine, sizeof world.seen.speechLine, textAt(record[0]));
    copyText(world.seen.speechVoice, sizeof world.seen.speechVoice, textAt(record[1]));
    return 0;
}

std::uint64_t timerARead(World& world, Args) {
    const std::int32_t value = world.timerA();
    // The plug-in's minute on timer A: from this read until the restart it is
    // inside a minute step.
    if (value >= MINUTE_MS)
        world.minuteStepOpen = true;
    return fromInt(value);
}

std::uint64_t timerARestart(World& world, Args args) {
    world.setTimerA(asInt(args[0]));
    ++world.timerAResets;
    world.minuteStepOpen = false;
    return 0;
}

std::uint64_t setClock(World& world, Args args) {
    const std::int64_t before = world.clockSecondsOfDay();
    world.setClock(asInt(args[0]), asInt(args[1]), asInt(args[2]));
    world.seen.clockSet = true;
    world.seen.clockBefore = before;
    world.seen.clockAfter = std::int64_t{asInt(args[0])} * 3600 + std::int64_t{asInt(args[1])} * 60 + asInt(args[2]);
    return 0;
}

std::uint64_t fadeOut(World& world, Args) {
    if (world.seen.firstFadeOutAtMs < 0)
        world.seen.firstFadeOutAtMs = world.nowMs;
    return 0;
}

std::uint64_t fadeIn(World& world, Args args) {
    const std::int32_t ms = asInt(args[0]);
    world.seen.darkUntilMs = std::max(world.seen.darkUntilMs, world.nowMs + ms);
    if (world.seen.ragdolls == 0) {
        ++world.seen.fadeInsBeforeRagdoll;
        world.seen.lastFadeInBeforeRagdollMs = ms;
    }
    return 0;
}

}  // namespace

std::uint64_t playerPedAnswer(World& world, Args) { return fromInt(world.playerHandle); }

std::uint64_t hashOfNameAnswer(World&, Args args) { return hashOfNameAt(textAt(args[0])); }

std::uint64_t getCoreValueAnswer(World& world, Args args) {
    return isPlayer(world, args[0]) && isCore(args[1]) ? fromInt(world.cores[asInt(args[1])]) : 0;
}

std::uint64_t setCoreValueAnswer(World& world, Args args) {
    if (isPlayer(world, args[0]) && isCore(args[1])) {
        const std::int32_t core = asInt(args[1]);
        ++world.seen.coreSets;
        world.seen.coreLoss[core] = static_cast<std::int32_t>(std::int64_t{world.cores[core]} - asInt(args[2]));
        world.cores[core] = asInt(args[2]);
    }
    return 0;
}

std::uint64_t usingScenarioAnswer(World& world, Args args) {
    if (!isPlayer(world, args[0]))
        return 0;
    for (const std::string& name : world.scenariosInUse)
        if (nameHash(name.c_str()) == static_cast<std::uint32_t>(args[1]))
            return 1;
    return 0;
}

// In the plug-in's own order of the wrappers. The answers are as plain as the
// tests need: a handle other than the player's gets 0, the guard's questions
// answer what the world is told to.
constexpr GameFunction GAME_FUNCTIONS[] = {
    {PLAYER_PED_HASH, "playerPed", 0, -1, TextKind::None, playerPedAnswer},
    {HASH_OF_NAME_HASH, "hashOfName", 1, 0, TextKind::Name, hashOfNameAnswer},
    {0xD53343AA4FB7DD28, "randomIntInRange", 2, -1, TextKind::None, randomDraw},
    {0x40C719A5E410B9E4, "fadeOutScreen", 1, -1, TextKind::None, fadeOut},
    {0x6A053CF596F67DF7, "fadeInScreen", 1, -1, TextKind::None, fadeIn},
    {0x8E04FEDD28D42462, "playAmbientSpeech", 2, 1, TextKind::SpeechRecord, speech},
    {0x83666F9FB8FEBD4B, "timerA", 0, -1, TextKind::None, timerARead},
    {0xC1B1E9A034A63A62, "setTimerA", 1, -1, TextKind::None, timerARestart},
    {0xB15CD1CF58771DE1, "isGlobalBusyA", 0, -1, TextKind::None,
     [](World& w, Args) { return w.busyAnswerOf(GLOBAL_BUSY_A); }},
    {0xF4D8BCD052E7EA1B, "isGlobalBusyB", 0, -1, TextKind::None,
     [](World& w, Args) { return w.busyAnswerOf(GLOBAL_BUSY_B); }},
    {0x4A123E85D7C4CA0B, "isScreenEffectRunning", 1, 0, TextKind::Name,
     [](World& w, Args a) -> std::uint64_t {
         return isText(a[0], "MissionFail01") ? w.busyAnswerOf(MISSION_FAIL_EFFECT) : 0;
     }},
    // The handle arrives sign-extended in this one call.
    {0xAA135F9482C82CC3, "isPedBusyA", 2, -1, TextKind::None,
     [](World& w, Args a) -> std::uint64_t {
         return a[0] == static_cast<std::uint64_t>(std::int64_t{w.playerHandle}) ? w.busyAnswerOf(PED_BUSY_A) : 0;
     }},
    {0x57AB4A3080F85143, "isPedBusyB", 1, -1, TextKind::None,
     [](World& w, Args a) -> std::uint64_t { return isPlayer(w, a[0]) ? w.busyAnswerOf(PED_BUSY_B) : 0; }},
    {0x717E4D1F2048376D, "pedStateContext", 1, -1, TextKind::None,
     [](World& w, Args a) -> std::uint64_t { return isPlayer(w, a[0]) ? w.stateContext : 0; }},
    {0xD3852F22AB713A1F, "hasNamedState", 2, 1, TextKind::Name,
     [](World& w, Args a) -> std::uint64_t {
         return a[0] == w.stateContext && isText(a[1], "Bathing") ? w.busyAnswerOf(BATHING) : 0;
     }},
    {0x4859F1FC66A6278E, "isPedInCombat", 2, -1, TextKind::None,
     [](World& w, Args a) -> std::uint64_t { return isPlayer(w, a[0]) ? w.busyAnswerOf(IN_COMBAT) : 0; }},
    {0x4E209B2C1EAD5159, "isPedInMeleeCombat", 1, -1, TextKind::None,
     [](World& w, Args a) -> std::uint64_t { return isPlayer(w, a[0]) ? w.busyAnswerOf(IN_MELEE) : 0; }},
    {GET_CORE_VALUE_HASH, "getCoreValue", 2, -1, TextKind::None, getCoreValueAnswer},
    {SET_CORE_VALUE_HASH, "setCoreValue", 3, -1, TextKind::None, setCoreValueAnswer},
    {0xAE99FB955581844A, "ragdollPed", 7, -1, TextKind::None,
     [](World& w, Args) -> std::uint64_t { return ++w.seen.ragdolls, 0; }},
    // What the player's sleep on the ground looks like is not modelled: only
    // the trace shows these two.
    {0x524B54361229154F, "startScenarioInPlace", 7, -1, TextKind::None, [](World&, Args) -> std::uint64_t { return 0; }},
    {0xA3A9299C4F2ADB98, "pedPostScenario", 1, -1, TextKind::None, [](World&, Args) -> std::uint64_t { return 0; }},
    {0xC82CF208C2B19199, "clockHours", 0, -1, TextKind::None,
     [](World& w, Args) { return fromInt(w.clockSecondsOfDay() / 3600); }},
    {0x4E162231B823DBBF, "clockMinutes", 0, -1, TextKind::None,
     [](World& w, Args) { return fromInt(w.clockSecondsOfDay() / 60 % 60); }},
    {0xB6101ABE62B5F080, "clockSeconds", 0, -1, TextKind::None,
     [](World& w, Args) { return fromInt(w.clockSecondsOfDay() % 60); }},
    {0x3A52C59FFB2DEED8, "setClockTime", 3, -1, TextKind::None, setClock},
    {USING_SCENARIO_HASH, "isPedUsingScenario", 2, -1, TextKind::None, usingScenarioAnswer},
    {0xDF7993356F52359A, "pedScenarioState", 2, -1, TextKind::None,
     [](World& w, Args a) -> std::uint64_t {
         return isPlayer(w, a[0]) && !w.scenariosInUse.empty() ? fromInt(w.scenarioState) : 0;
     }},
};

const std::size_t GAME_FUNCTION_COUNT = std::size(GAME_FUNCTIONS);

namespace {

static_assert(std::size(GAME_FUNCTIONS) * 2 <= GameFunctionIndex::SIZE);

// World::call answers these by name: their rows must give the same answers.
constexpr bool rowAnswers(std::uint64_t hash, std::uint64_t (*answer)(World&, Args)) {
    for (const GameFunction& function : GAME_FUNCTIONS)
        if (function.hash == hash)
            return function.answer == answer;
    return false;
}
static_assert(rowAnswers(PLAYER_PED_HASH, playerPedAnswer) && rowAnswers(HASH_OF_NAME_HASH, hashOfNameAnswer) &&
              rowAnswers(USING_SCENARIO_HASH, usingScenarioAnswer) &&
              rowAnswers(GET_CORE_VALUE_HASH, getCoreValueAnswer) &&
              rowAnswers(SET_CORE_VALUE_HASH, setCoreValueAnswer));

// The first multiplier under which no two rows share a slot. Made while
// compiling, so the index is constant data that no initialiser can see half
// made, and that link-time optimisation reads through.
constexpr GameFunctionIndex buildIndex() {
    for (std::uint64_t multiplier = 0x9E3779B97F4A7C15u;; multiplier += 2) {
        GameFunctionIndex index{multiplier, {}};
        bool collided = false;
        for (const GameFunction& function : GAME_FUNCTIONS) {
            const GameFunction*& row = index.rows[GameFunctionIndex::slotOf(function.hash, multiplier)];
            collided = collided || row != nullptr;
            row = &function;
        }
        if (!collided)
            return index;
    }
}

}  // namespace

constexpr GameFunctionIndex GAME_FUNCTION_INDEX = buildIndex();

const GameFunction* gameFunctionLabelled(const char* label) {
    for (const GameFunction& function : GAME_FUNCTIONS)
        if (std::strcmp(function.label, label) == 0)
            return &function;
    return nullptr;
}

const char* functionName(std::uint64_t hash) {
    const GameFunction* function = findGameFunction(hash);
    return function == nullptr ? "" : function->label;
}

std::uint32_t nameHash(const char* name) {
    std::uint32_t hash = 0;
    for (; *name != '\0'; ++name) {
        // ASCII lower case, as the game folds names; no locale involved.
        const unsigned char c = static_cast<unsigned char>(*name);
        hash += c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    hash += hash << 3;
    hash ^= hash >> 11;
    hash += hash << 15;
    return hash;
}

}  // namespace sim
