// The simulated game's knowledge of each game function the plug-in calls, one
// row per function: its hash, the wrapper's label, how many arguments it
// takes, which argument is a text (or the speech record), and its answer.
// Adding a game function means its wrapper in src/runtime/game.h, a row
// here, and a row in the wrapper test. The hashes are typed in twice on
// purpose: the wrapper's copy and this one check each other.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim {

struct World;

enum class TextKind : std::uint8_t {
    None,
    Name,          // a NUL-terminated text, by address
    SpeechRecord,  // the eight-slot speech record, by address
};

struct GameFunction {
    std::uint64_t hash;
    const char* label;
    std::size_t argumentCount;
    int textArgument;  // the slot holding the text's or the record's address; -1 for none
    TextKind textKind;
    // Called only with exactly argumentCount slots. It may change the world
    // and must not allocate: a preview answers billions of calls.
    std::uint64_t (*answer)(World& world, const std::uint64_t* args);
};

// Each row's hash and its answer by name, in the table's order. World::call
// names the answers the plug-in asks for most (the sleep check asks for a
// name's hash and the scenario in use ten times a frame, most stages for the
// player's handle, and the drain for the cores), so that built with link-time
// optimisation they compile into the very wrapper that asks; an answer
// through its row's pointer stays a call, the pointer known only after the
// compiler has placed its calls. answerByName names them all. A compile-time
// check holds each name to its row.
inline constexpr std::uint64_t PLAYER_PED_HASH = 0x096275889B8E0EE0;
inline constexpr std::uint64_t HASH_OF_NAME_HASH = 0xFD340785ADF8CFB7;
inline constexpr std::uint64_t RANDOM_INT_IN_RANGE_HASH = 0xD53343AA4FB7DD28;
inline constexpr std::uint64_t FADE_OUT_SCREEN_HASH = 0x40C719A5E410B9E4;
inline constexpr std::uint64_t FADE_IN_SCREEN_HASH = 0x6A053CF596F67DF7;
inline constexpr std::uint64_t PLAY_AMBIENT_SPEECH_HASH = 0x8E04FEDD28D42462;
inline constexpr std::uint64_t TIMER_A_HASH = 0x83666F9FB8FEBD4B;
inline constexpr std::uint64_t SET_TIMER_A_HASH = 0xC1B1E9A034A63A62;
inline constexpr std::uint64_t IS_GLOBAL_BUSY_A_HASH = 0xB15CD1CF58771DE1;
inline constexpr std::uint64_t IS_GLOBAL_BUSY_B_HASH = 0xF4D8BCD052E7EA1B;
inline constexpr std::uint64_t IS_SCREEN_EFFECT_RUNNING_HASH = 0x4A123E85D7C4CA0B;
inline constexpr std::uint64_t IS_PED_BUSY_A_HASH = 0xAA135F9482C82CC3;
inline constexpr std::uint64_t IS_PED_BUSY_B_HASH = 0x57AB4A3080F85143;
inline constexpr std::uint64_t PED_STATE_CONTEXT_HASH = 0x717E4D1F2048376D;
inline constexpr std::uint64_t HAS_NAMED_STATE_HASH = 0xD3852F22AB713A1F;
inline constexpr std::uint64_t IS_PED_IN_COMBAT_HASH = 0x4859F1FC66A6278E;
inline constexpr std::uint64_t IS_PED_IN_MELEE_COMBAT_HASH = 0x4E209B2C1EAD5159;
inline constexpr std::uint64_t GET_CORE_VALUE_HASH = 0x36731AC041289BB1;
inline constexpr std::uint64_t SET_CORE_VALUE_HASH = 0xC6258F41D86676E0;
inline constexpr std::uint64_t RAGDOLL_PED_HASH = 0xAE99FB955581844A;
inline constexpr std::uint64_t START_SCENARIO_IN_PLACE_HASH = 0x524B54361229154F;
inline constexpr std::uint64_t PED_POST_SCENARIO_HASH = 0xA3A9299C4F2ADB98;
inline constexpr std::uint64_t CLOCK_HOURS_HASH = 0xC82CF208C2B19199;
inline constexpr std::uint64_t CLOCK_MINUTES_HASH = 0x4E162231B823DBBF;
inline constexpr std::uint64_t CLOCK_SECONDS_HASH = 0xB6101ABE62B5F080;
inline constexpr std::uint64_t SET_CLOCK_TIME_HASH = 0x3A52C59FFB2DEED8;
inline constexpr std::uint64_t USING_SCENARIO_HASH = 0x34D6AC1157C8226C;
inline constexpr std::uint64_t PED_SCENARIO_STATE_HASH = 0xDF7993356F52359A;
std::uint64_t playerPedAnswer(World& world, const std::uint64_t* args);
std::uint64_t hashOfNameAnswer(World& world, const std::uint64_t* args);
std::uint64_t randomIntInRangeAnswer(World& world, const std::uint64_t* args);
std::uint64_t fadeOutScreenAnswer(World& world, const std::uint64_t* args);
std::uint64_t fadeInScreenAnswer(World& world, const std::uint64_t* args);
std::uint64_t playAmbientSpeechAnswer(World& world, const std::uint64_t* args);
std::uint64_t timerAAnswer(World& world, const std::uint64_t* args);
std::uint64_t setTimerAAnswer(World& world, const std::uint64_t* args);
std::uint64_t isGlobalBusyAAnswer(World& world, const std::uint64_t* args);
std::uint64_t isGlobalBusyBAnswer(World& world, const std::uint64_t* args);
std::uint64_t isScreenEffectRunningAnswer(World& world, const std::uint64_t* args);
std::uint64_t isPedBusyAAnswer(World& world, const std::uint64_t* args);
std::uint64_t isPedBusyBAnswer(World& world, const std::uint64_t* args);
std::uint64_t pedStateContextAnswer(World& world, const std::uint64_t* args);
std::uint64_t hasNamedStateAnswer(World& world, const std::uint64_t* args);
std::uint64_t isPedInCombatAnswer(World& world, const std::uint64_t* args);
std::uint64_t isPedInMeleeCombatAnswer(World& world, const std::uint64_t* args);
std::uint64_t getCoreValueAnswer(World& world, const std::uint64_t* args);
std::uint64_t setCoreValueAnswer(World& world, const std::uint64_t* args);
std::uint64_t ragdollPedAnswer(World& world, const std::uint64_t* args);
std::uint64_t startScenarioInPlaceAnswer(World& world, const std::uint64_t* args);
std::uint64_t pedPostScenarioAnswer(World& world, const std::uint64_t* args);
std::uint64_t clockHoursAnswer(World& world, const std::uint64_t* args);
std::uint64_t clockMinutesAnswer(World& world, const std::uint64_t* args);
std::uint64_t clockSecondsAnswer(World& world, const std::uint64_t* args);
std::uint64_t setClockTimeAnswer(World& world, const std::uint64_t* args);
std::uint64_t usingScenarioAnswer(World& world, const std::uint64_t* args);
std::uint64_t pedScenarioStateAnswer(World& world, const std::uint64_t* args);

// The answer of the row with this hash, called by name: where the hash is
// known as the program is built, the switch folds to that one call. 0 for a
// hash no row has, which its callers have ruled out before.
inline std::uint64_t answerByName(World& world, std::uint64_t hash, const std::uint64_t* args) {
    switch (hash) {
    case PLAYER_PED_HASH:
        return playerPedAnswer(world, args);
    case HASH_OF_NAME_HASH:
        return hashOfNameAnswer(world, args);
    case RANDOM_INT_IN_RANGE_HASH:
        return randomIntInRangeAnswer(world, args);
    case FADE_OUT_SCREEN_HASH:
        return fadeOutScreenAnswer(world, args);
    case FADE_IN_SCREEN_HASH:
        return fadeInScreenAnswer(world, args);
    case PLAY_AMBIENT_SPEECH_HASH:
        return playAmbientSpeechAnswer(world, args);
    case TIMER_A_HASH:
        return timerAAnswer(world, args);
    case SET_TIMER_A_HASH:
        return setTimerAAnswer(world, args);
    case IS_GLOBAL_BUSY_A_HASH:
        return isGlobalBusyAAnswer(world, args);
    case IS_GLOBAL_BUSY_B_HASH:
        return isGlobalBusyBAnswer(world, args);
    case IS_SCREEN_EFFECT_RUNNING_HASH:
        return isScreenEffectRunningAnswer(world, args);
    case IS_PED_BUSY_A_HASH:
        return isPedBusyAAnswer(world, args);
    case IS_PED_BUSY_B_HASH:
        return isPedBusyBAnswer(world, args);
    case PED_STATE_CONTEXT_HASH:
        return pedStateContextAnswer(world, args);
    case HAS_NAMED_STATE_HASH:
        return hasNamedStateAnswer(world, args);
    case IS_PED_IN_COMBAT_HASH:
        return isPedInCombatAnswer(world, args);
    case IS_PED_IN_MELEE_COMBAT_HASH:
        return isPedInMeleeCombatAnswer(world, args);
    case GET_CORE_VALUE_HASH:
        return getCoreValueAnswer(world, args);
    case SET_CORE_VALUE_HASH:
        return setCoreValueAnswer(world, args);
    case RAGDOLL_PED_HASH:
        return ragdollPedAnswer(world, args);
    case START_SCENARIO_IN_PLACE_HASH:
        return startScenarioInPlaceAnswer(world, args);
    case PED_POST_SCENARIO_HASH:
        return pedPostScenarioAnswer(world, args);
    case CLOCK_HOURS_HASH:
        return clockHoursAnswer(world, args);
    case CLOCK_MINUTES_HASH:
        return clockMinutesAnswer(world, args);
    case CLOCK_SECONDS_HASH:
        return clockSecondsAnswer(world, args);
    case SET_CLOCK_TIME_HASH:
        return setClockTimeAnswer(world, args);
    case USING_SCENARIO_HASH:
        return usingScenarioAnswer(world, args);
    case PED_SCENARIO_STATE_HASH:
        return pedScenarioStateAnswer(world, args);
    default:
        return 0;
    }
}

extern const GameFunction GAME_FUNCTIONS[];
extern const std::size_t GAME_FUNCTION_COUNT;

// A perfect hash over the rows, made by the compiler (game_functions.cpp): a
// look-up is one multiply, one load and one compare, and where the hash is
// known as the program is built, as in every wrapper of the plug-in, none of
// them. A hash the table does not hold lands on a row whose hash differs, or
// on an empty slot.
struct GameFunctionIndex {
    static constexpr std::size_t BITS = 7;
    static constexpr std::size_t SIZE = std::size_t{1} << BITS;
    std::uint64_t multiplier;
    const GameFunction* rows[SIZE];

    static constexpr std::size_t slotOf(std::uint64_t hash, std::uint64_t multiplier) {
        return static_cast<std::size_t>((hash * multiplier) >> (64 - BITS));
    }
};
extern const GameFunctionIndex GAME_FUNCTION_INDEX;

// The row for a hash, or nullptr for a hash the plug-in never calls.
inline const GameFunction* findGameFunction(std::uint64_t hash) {
    const GameFunction* row = GAME_FUNCTION_INDEX.rows[GameFunctionIndex::slotOf(hash, GAME_FUNCTION_INDEX.multiplier)];
    return row != nullptr && row->hash == hash ? row : nullptr;
}

// A slot as the game reads it: a 32-bit value in the low half; a text by
// address, an absent one as "".
inline std::int32_t asInt(std::uint64_t slot) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(slot)); }
inline const char* textAt(std::uint64_t slot) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the game passes a pointer as a 64-bit argument
    const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot));
    return text == nullptr ? "" : text;
}

// The row with a label, for finding a function's calls in a trace; nullptr
// for a label the table does not have.
const GameFunction* gameFunctionLabelled(const char* label);

// The game's own name hash (one-at-a-time over the lower-cased name).
std::uint32_t nameHash(const char* name);

// The wrapper label for a hash, or "" for a hash the plug-in never calls.
const char* functionName(std::uint64_t hash);

}  // namespace sim
