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

// The answers the plug-in asks for most: the sleep check asks for a name's
// hash and the scenario in use ten times a frame, most stages for the
// player's handle, and the drain for the cores. World::call names them, so that built with link-time
// optimisation they compile into the very wrapper that asks; an answer
// through its row's pointer stays a call, the pointer known only after the
// compiler has placed its calls.
inline constexpr std::uint64_t PLAYER_PED_HASH = 0x096275889B8E0EE0;
inline constexpr std::uint64_t HASH_OF_NAME_HASH = 0xFD340785ADF8CFB7;
inline constexpr std::uint64_t USING_SCENARIO_HASH = 0x34D6AC1157C8226C;
inline constexpr std::uint64_t GET_CORE_VALUE_HASH = 0x36731AC041289BB1;
inline constexpr std::uint64_t SET_CORE_VALUE_HASH = 0xC6258F41D86676E0;
std::uint64_t playerPedAnswer(World& world, const std::uint64_t* args);
std::uint64_t hashOfNameAnswer(World& world, const std::uint64_t* args);
std::uint64_t usingScenarioAnswer(World& world, const std::uint64_t* args);
std::uint64_t getCoreValueAnswer(World& world, const std::uint64_t* args);
std::uint64_t setCoreValueAnswer(World& world, const std::uint64_t* args);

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
