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

// The detour through the unsigned type leaves the upper half of the slot zero, so -1 becomes
// 0x00000000FFFFFFFF. isPlayer compares whole slots and relies on this form.
std::uint64_t fromInt(std::int32_t value) { return static_cast<std::uint32_t>(value); }
// Narrows to the low 32 bits first, so a 64-bit value gets the same zero upper half as a 32-bit
// one.
std::uint64_t fromInt(std::int64_t value) { return fromInt(static_cast<std::int32_t>(value)); }
// The plug-in's literal is mostly this very one, merged by the linker: then
// its address answers without reading the text.
bool isText(std::uint64_t slot, const char* expected) {
    const char* text = textAt(slot);
    // The comparison is exact in case, unlike names that pass through nameHash: "bathing" does not
    // match "Bathing".
    return text == expected || std::strcmp(text, expected) == 0;
}
// All 64 bits must match, so a negative handle is recognised only when it arrives with a zero
// upper half. isPedBusyAAnswer makes its own comparison for that reason.
bool isPlayer(const World& world, std::uint64_t slot) { return slot == fromInt(world.playerHandle); }
// Guards the index into the three cores: 0, 1 and 2 pass, -1 and 3 do not. Callers test it before
// they touch `cores` or `coreLoss`.
bool isCore(std::uint64_t slot) { return asInt(slot) >= 0 && asInt(slot) < 3; }

}  // namespace

// Scripted draws go first, in order, and each is used once. They are returned as they stand,
// without being held to the asked range, and they leave the random stream where it was; the seeded
// draws go on from there once the script is empty.
std::uint64_t randomIntInRangeAnswer(World& world, Args args) {
    std::int32_t draw;
    if (!world.scriptedDraws.empty()) {
        draw = world.scriptedDraws.front();
        world.scriptedDraws.erase(world.scriptedDraws.begin());
    } else {
        // Widened before drawBetween subtracts: the full range from -2147483648 to 2147483647 has
        // a difference that 32 bits cannot hold.
        const std::int64_t lower = asInt(args[0]);
        const std::int64_t upper = asInt(args[1]);
        // The draw lies between two 32-bit bounds, both included, or is the lower one for an empty
        // range, so the narrowing loses nothing.
        draw = static_cast<std::int32_t>(drawBetween(world.random, lower, upper));
    }
    return fromInt(draw);
}

std::uint64_t playAmbientSpeechAnswer(World& world, Args args) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the game passes a pointer as a 64-bit argument
    const auto* record = reinterpret_cast<const std::uint64_t*>(static_cast<std::uintptr_t>(args[1]));
    // The null test has to come before the record is read. The call is then noted as an error in
    // the world and still answers 0, so the session goes on.
    if (record == nullptr) {
        world.error(PLAY_AMBIENT_SPEECH_HASH, "speech without a record");
        return 0;
    }
    // The record starts with two 64-bit slots holding text addresses, first the line and then the
    // voice. They are followed only when the texts are wanted, and the copies are bounded by the
    // size of their buffers.
    if (world.keepSpeechTexts) {
        copyText(world.seen.speechLine, sizeof world.seen.speechLine, textAt(record[0]));
        copyText(world.seen.speechVoice, sizeof world.seen.speechVoice, textAt(record[1]));
    }
    return 0;
}

// Reading the timer can open a minute step but never closes one: a value below MINUTE_MS leaves
// the flag as it was, and setTimerAAnswer clears it.
std::uint64_t timerAAnswer(World& world, Args) {
    const std::int32_t value = world.timerA();
    // The plug-in's minute on timer A: from this read until the restart it is
    // inside a minute step.
    if (value >= MINUTE_MS)
        world.minuteStepOpen = true;
    return fromInt(value);
}

// Any value counts as a restart and closes the minute step, not just 0.
std::uint64_t setTimerAAnswer(World& world, Args args) {
    world.setTimerA(asInt(args[0]));
    ++world.timerAResets;
    world.minuteStepOpen = false;
    return 0;
}

std::uint64_t setClockTimeAnswer(World& world, Args args) {
    // Has to be read before setClock, which replaces the time it reports.
    const std::int64_t before = world.clockSecondsOfDay();
    world.setClock(asInt(args[0]), asInt(args[1]), asInt(args[2]));
    world.seen.clockSet = true;
    world.seen.clockBefore = before;
    // Worked out from the arguments, not read back from the clock: 23, 59, 30 gives 86370. The
    // products are taken in 64 bits so that no argument can overflow them.
    world.seen.clockAfter = std::int64_t{asInt(args[0])} * 3600 + std::int64_t{asInt(args[1])} * 60 + asInt(args[2]);
    return 0;
}

std::uint64_t fadeOutScreenAnswer(World& world, Args) {
    // A negative value means that no fade-out has been seen yet; later fades leave the first time
    // alone.
    if (world.seen.firstFadeOutAtMs < 0)
        world.seen.firstFadeOutAtMs = world.nowMs;
    return 0;
}

std::uint64_t fadeInScreenAnswer(World& world, Args args) {
    const std::int32_t ms = asInt(args[0]);
    // The later end wins: with darkness until 2000 ms, a 500 ms fade-in begun at 1000 ms would end
    // at 1500 and changes nothing.
    world.seen.darkUntilMs = std::max(world.seen.darkUntilMs, world.nowMs + ms);
    // Once ragdollPedAnswer has counted a ragdoll, both records stay frozen, so the duration kept
    // is that of the last fade-in before the first fall.
    if (world.seen.ragdolls == 0) {
        ++world.seen.fadeInsBeforeRagdoll;
        world.seen.lastFadeInBeforeRagdollMs = ms;
    }
    return 0;
}

std::uint64_t playerPedAnswer(World& world, Args) { return fromInt(world.playerHandle); }

std::uint64_t hashOfNameAnswer(World&, Args args) { return hashOfNameAt(textAt(args[0])); }

std::uint64_t getCoreValueAnswer(World& world, Args args) {
    // The checks run before the index. A 0 may therefore mean an empty core, another ped or a core
    // number out of range.
    return isPlayer(world, args[0]) && isCore(args[1]) ? fromInt(world.cores[asInt(args[1])]) : 0;
}

std::uint64_t setCoreValueAnswer(World& world, Args args) {
    if (isPlayer(world, args[0]) && isCore(args[1])) {
        const std::int32_t core = asInt(args[1]);
        ++world.seen.coreSets;
        // Taken before the core is overwritten. A core going from 80 to 75 records a loss of 5,
        // and a rise records a negative one; each further set of the same core replaces the
        // figure.
        world.seen.coreLoss[core] = static_cast<std::int32_t>(std::int64_t{world.cores[core]} - asInt(args[2]));
        world.cores[core] = asInt(args[2]);
    }
    return 0;
}

std::uint64_t usingScenarioAnswer(World& world, Args args) {
    if (!isPlayer(world, args[0]))
        return 0;
    // The world holds names while the plug-in asks by hash, so each name is hashed on every call
    // and compared with the low half of the slot. An empty list answers 0.
    for (const std::string& name : world.scenariosInUse)
        if (nameHash(name.c_str()) == static_cast<std::uint32_t>(args[1]))
            return 1;
    return 0;
}

std::uint64_t isGlobalBusyAAnswer(World& w, Args) { return w.busyAnswerOf(GLOBAL_BUSY_A); }
std::uint64_t isGlobalBusyBAnswer(World& w, Args) { return w.busyAnswerOf(GLOBAL_BUSY_B); }
std::uint64_t isScreenEffectRunningAnswer(World& w, Args a) {
    // Another effect's name answers 0 without asking the world.
    return isText(a[0], "MissionFail01") ? w.busyAnswerOf(MISSION_FAIL_EFFECT) : 0;
}
// The handle arrives sign-extended in this one call.
std::uint64_t isPedBusyAAnswer(World& w, Args a) {
    // For a handle of -2 this expects 0xFFFFFFFFFFFFFFFE, where isPlayer would expect
    // 0x00000000FFFFFFFE. For handles of zero and above the two forms are equal.
    return a[0] == static_cast<std::uint64_t>(std::int64_t{w.playerHandle}) ? w.busyAnswerOf(PED_BUSY_A) : 0;
}
std::uint64_t isPedBusyBAnswer(World& w, Args a) { return isPlayer(w, a[0]) ? w.busyAnswerOf(PED_BUSY_B) : 0; }
std::uint64_t pedStateContextAnswer(World& w, Args a) { return isPlayer(w, a[0]) ? w.stateContext : 0; }
std::uint64_t hasNamedStateAnswer(World& w, Args a) {
    // The context must be the value pedStateContextAnswer gave for the player, compared over all
    // 64 bits.
    return a[0] == w.stateContext && isText(a[1], "Bathing") ? w.busyAnswerOf(BATHING) : 0;
}
std::uint64_t isPedInCombatAnswer(World& w, Args a) { return isPlayer(w, a[0]) ? w.busyAnswerOf(IN_COMBAT) : 0; }
std::uint64_t isPedInMeleeCombatAnswer(World& w, Args a) { return isPlayer(w, a[0]) ? w.busyAnswerOf(IN_MELEE) : 0; }
// The comma counts the ragdoll and then yields 0. The count also ends the fade-in records in
// fadeInScreenAnswer.
std::uint64_t ragdollPedAnswer(World& w, Args) { return ++w.seen.ragdolls, 0; }
// What the player's sleep on the ground looks like is not modelled: only
// the trace shows these two.
std::uint64_t startScenarioInPlaceAnswer(World&, Args) { return 0; }
std::uint64_t pedPostScenarioAnswer(World&, Args) { return 0; }
// The three clock answers split one count of seconds: 86370 reads as hour 23, minute 59 and second
// 30.
std::uint64_t clockHoursAnswer(World& w, Args) { return fromInt(w.clockSecondsOfDay() / 3600); }
std::uint64_t clockMinutesAnswer(World& w, Args) { return fromInt(w.clockSecondsOfDay() / 60 % 60); }
std::uint64_t clockSecondsAnswer(World& w, Args) { return fromInt(w.clockSecondsOfDay() % 60); }
std::uint64_t pedScenarioStateAnswer(World& w, Args a) {
    // The state is told only while some scenario is in use; otherwise the answer is 0, whatever
    // `scenarioState` holds.
    return isPlayer(w, a[0]) && !w.scenariosInUse.empty() ? fromInt(w.scenarioState) : 0;
}

// In the plug-in's own order of the wrappers. The answers are as plain as the
// tests need: a handle other than the player's gets 0, the guard's questions
// answer what the world is told to.
constexpr GameFunction GAME_FUNCTIONS[] = {
    {PLAYER_PED_HASH, "playerPed", 0, -1, TextKind::None, playerPedAnswer},
    {HASH_OF_NAME_HASH, "hashOfName", 1, 0, TextKind::Name, hashOfNameAnswer},
    {RANDOM_INT_IN_RANGE_HASH, "randomIntInRange", 2, -1, TextKind::None, randomIntInRangeAnswer},
    {FADE_OUT_SCREEN_HASH, "fadeOutScreen", 1, -1, TextKind::None, fadeOutScreenAnswer},
    {FADE_IN_SCREEN_HASH, "fadeInScreen", 1, -1, TextKind::None, fadeInScreenAnswer},
    {PLAY_AMBIENT_SPEECH_HASH, "playAmbientSpeech", 2, 1, TextKind::SpeechRecord, playAmbientSpeechAnswer},
    {TIMER_A_HASH, "timerA", 0, -1, TextKind::None, timerAAnswer},
    {SET_TIMER_A_HASH, "setTimerA", 1, -1, TextKind::None, setTimerAAnswer},
    {IS_GLOBAL_BUSY_A_HASH, "isGlobalBusyA", 0, -1, TextKind::None, isGlobalBusyAAnswer},
    {IS_GLOBAL_BUSY_B_HASH, "isGlobalBusyB", 0, -1, TextKind::None, isGlobalBusyBAnswer},
    {IS_SCREEN_EFFECT_RUNNING_HASH, "isScreenEffectRunning", 1, 0, TextKind::Name, isScreenEffectRunningAnswer},
    {IS_PED_BUSY_A_HASH, "isPedBusyA", 2, -1, TextKind::None, isPedBusyAAnswer},
    {IS_PED_BUSY_B_HASH, "isPedBusyB", 1, -1, TextKind::None, isPedBusyBAnswer},
    {PED_STATE_CONTEXT_HASH, "pedStateContext", 1, -1, TextKind::None, pedStateContextAnswer},
    {HAS_NAMED_STATE_HASH, "hasNamedState", 2, 1, TextKind::Name, hasNamedStateAnswer},
    {IS_PED_IN_COMBAT_HASH, "isPedInCombat", 2, -1, TextKind::None, isPedInCombatAnswer},
    {IS_PED_IN_MELEE_COMBAT_HASH, "isPedInMeleeCombat", 1, -1, TextKind::None, isPedInMeleeCombatAnswer},
    {GET_CORE_VALUE_HASH, "getCoreValue", 2, -1, TextKind::None, getCoreValueAnswer},
    {SET_CORE_VALUE_HASH, "setCoreValue", 3, -1, TextKind::None, setCoreValueAnswer},
    {RAGDOLL_PED_HASH, "ragdollPed", 7, -1, TextKind::None, ragdollPedAnswer},
    {START_SCENARIO_IN_PLACE_HASH, "startScenarioInPlace", 7, -1, TextKind::None, startScenarioInPlaceAnswer},
    {PED_POST_SCENARIO_HASH, "pedPostScenario", 1, -1, TextKind::None, pedPostScenarioAnswer},
    {CLOCK_HOURS_HASH, "clockHours", 0, -1, TextKind::None, clockHoursAnswer},
    {CLOCK_MINUTES_HASH, "clockMinutes", 0, -1, TextKind::None, clockMinutesAnswer},
    {CLOCK_SECONDS_HASH, "clockSeconds", 0, -1, TextKind::None, clockSecondsAnswer},
    {SET_CLOCK_TIME_HASH, "setClockTime", 3, -1, TextKind::None, setClockTimeAnswer},
    {USING_SCENARIO_HASH, "isPedUsingScenario", 2, -1, TextKind::None, usingScenarioAnswer},
    {PED_SCENARIO_STATE_HASH, "pedScenarioState", 2, -1, TextKind::None, pedScenarioStateAnswer},
};

const std::size_t GAME_FUNCTION_COUNT = std::size(GAME_FUNCTIONS);

namespace {

// Keeps at least half of the index empty: the 28 rows need 56 slots or more. A fuller index would
// make a multiplier without collisions much harder to find.
static_assert(std::size(GAME_FUNCTIONS) * 2 <= GameFunctionIndex::SIZE);

// Every row's answer is the one named for it in game_functions.h, which
// World::call and answerByName call by name.
constexpr bool rowAnswers(std::uint64_t hash, std::uint64_t (*answer)(World&, Args)) {
    // The first row with the hash decides, and a hash without a row gives false, so removing a row
    // stops the build as surely as giving it the wrong answer.
    for (const GameFunction& function : GAME_FUNCTIONS)
        if (function.hash == hash)
            return function.answer == answer;
    return false;
}
// A function added to the table needs a clause of its own here to be held to its name.
static_assert(
    rowAnswers(PLAYER_PED_HASH, playerPedAnswer) && rowAnswers(HASH_OF_NAME_HASH, hashOfNameAnswer) &&
    rowAnswers(RANDOM_INT_IN_RANGE_HASH, randomIntInRangeAnswer) &&
    rowAnswers(FADE_OUT_SCREEN_HASH, fadeOutScreenAnswer) && rowAnswers(FADE_IN_SCREEN_HASH, fadeInScreenAnswer) &&
    rowAnswers(PLAY_AMBIENT_SPEECH_HASH, playAmbientSpeechAnswer) && rowAnswers(TIMER_A_HASH, timerAAnswer) &&
    rowAnswers(SET_TIMER_A_HASH, setTimerAAnswer) && rowAnswers(IS_GLOBAL_BUSY_A_HASH, isGlobalBusyAAnswer) &&
    rowAnswers(IS_GLOBAL_BUSY_B_HASH, isGlobalBusyBAnswer) &&
    rowAnswers(IS_SCREEN_EFFECT_RUNNING_HASH, isScreenEffectRunningAnswer) &&
    rowAnswers(IS_PED_BUSY_A_HASH, isPedBusyAAnswer) && rowAnswers(IS_PED_BUSY_B_HASH, isPedBusyBAnswer) &&
    rowAnswers(PED_STATE_CONTEXT_HASH, pedStateContextAnswer) &&
    rowAnswers(HAS_NAMED_STATE_HASH, hasNamedStateAnswer) && rowAnswers(IS_PED_IN_COMBAT_HASH, isPedInCombatAnswer) &&
    rowAnswers(IS_PED_IN_MELEE_COMBAT_HASH, isPedInMeleeCombatAnswer) &&
    rowAnswers(GET_CORE_VALUE_HASH, getCoreValueAnswer) && rowAnswers(SET_CORE_VALUE_HASH, setCoreValueAnswer) &&
    rowAnswers(RAGDOLL_PED_HASH, ragdollPedAnswer) &&
    rowAnswers(START_SCENARIO_IN_PLACE_HASH, startScenarioInPlaceAnswer) &&
    rowAnswers(PED_POST_SCENARIO_HASH, pedPostScenarioAnswer) && rowAnswers(CLOCK_HOURS_HASH, clockHoursAnswer) &&
    rowAnswers(CLOCK_MINUTES_HASH, clockMinutesAnswer) && rowAnswers(CLOCK_SECONDS_HASH, clockSecondsAnswer) &&
    rowAnswers(SET_CLOCK_TIME_HASH, setClockTimeAnswer) && rowAnswers(USING_SCENARIO_HASH, usingScenarioAnswer) &&
    rowAnswers(PED_SCENARIO_STATE_HASH, pedScenarioStateAnswer));

// The first multiplier under which no two rows share a slot. Made while
// compiling, so the index is constant data that no initialiser can see half
// made, and that link-time optimisation reads through.
constexpr GameFunctionIndex buildIndex() {
    // Starting odd and stepping by 2 keeps the multiplier odd. The loop has no other end than
    // success, so the hashes must all differ: two equal ones share a slot under every multiplier.
    for (std::uint64_t multiplier = 0x9E3779B97F4A7C15u;; multiplier += 2) {
        // Begun afresh for each multiplier, with every slot null, so nothing from a failed try
        // remains and unused slots stay null.
        GameFunctionIndex index{multiplier, {}};
        bool collided = false;
        for (const GameFunction& function : GAME_FUNCTIONS) {
            // A reference to the slot itself, so that the assignment below fills the index.
            const GameFunction*& row = index.rows[GameFunctionIndex::slotOf(function.hash, multiplier)];
            // Tested before the slot is overwritten, since afterwards it is never null.
            collided = collided || row != nullptr;
            row = &function;
        }
        if (!collided)
            return index;
    }
}

}  // namespace

constexpr GameFunctionIndex GAME_FUNCTION_INDEX = buildIndex();

// Walks the table, as the index is keyed by hash and not by label. The label must match in case,
// and an unknown one gives null.
const GameFunction* gameFunctionLabelled(const char* label) {
    for (const GameFunction& function : GAME_FUNCTIONS)
        if (std::strcmp(function.label, label) == 0)
            return &function;
    return nullptr;
}

const char* functionName(std::uint64_t hash) {
    const GameFunction* function = findGameFunction(hash);
    // An unknown hash gives an empty text, so callers can print the result without a null test.
    return function == nullptr ? "" : function->label;
}

// The sums wrap at 32 bits, and that wrapping is part of the result. An empty name hashes to 0.
std::uint32_t nameHash(const char* name) {
    std::uint32_t hash = 0;
    for (; *name != '\0'; ++name) {
        // ASCII lower case, as the game folds names; no locale involved.
        const unsigned char c = static_cast<unsigned char>(*name);
        // Only A to Z are folded; bytes above 127 go in unchanged, and as positive numbers thanks
        // to the unsigned type. "A" and "a" both add 97, and the two mixing steps below turn that
        // into 99425 and then 98928.
        hash += c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    // The closing steps run once, after the last character, so the hash of a longer name cannot be
    // continued from the finished hash of its beginning.
    hash += hash << 3;
    hash ^= hash >> 11;
    hash += hash << 15;
    return hash;
}

}  // namespace sim
