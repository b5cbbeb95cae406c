// The simulated game's knowledge of each game function the plug-in calls, one
// row per function: its hash, the wrapper's label, how many arguments it
// takes, which argument is a text (or the speech record), and its answer.
// Adding a game function means its wrapper in src/runtime/game.cpp, a row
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

extern const GameFunction GAME_FUNCTIONS[];
extern const std::size_t GAME_FUNCTION_COUNT;

// The row for a hash, or nullptr for a hash the plug-in never calls. A
// constant-time lookup: it runs once per game call.
const GameFunction* findGameFunction(std::uint64_t hash);

// A slot as the game reads it: a 32-bit value in the low half; a text by
// address, an absent one as "".
inline std::int32_t asInt(std::uint64_t slot) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(slot)); }
inline const char* textAt(std::uint64_t slot) {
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
