// The name hashes the game has computed, kept by the text's address: the
// plug-in hashes the same ten literals every frame. A record of its own, apart
// from the world, so that a fresh world for each session is small and this
// stays warm from one session to the next.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sim {

struct NameHashEntry {
    const char* address;
    bool fixed;  // the address alone proves the text
    std::size_t length;
    std::uint32_t hash;
    char text[64];
};

// Room for many more names than the plug-in has, so that few of its ten
// share a first slot whatever the linker's placing of them.
inline constexpr std::size_t NAME_HASH_BITS = 8;

struct NameHashRecord {
    NameHashEntry entries[std::size_t{1} << NAME_HASH_BITS] = {};
    // A proven entry's address and hash again, at the same slot, for the
    // short way: in two arrays rather than one of pairs, so that a slot's
    // address and hash are each one load indexed by the slot itself (an
    // 8-byte and a 4-byte element the processor's addressing scales to),
    // with no offset of the pair to work out first. The plug-in asks for ten
    // names a frame: each instruction saved here is ten a minute step.
    const char* provenAddress[std::size_t{1} << NAME_HASH_BITS] = {};
    std::uint32_t provenHash[std::size_t{1} << NAME_HASH_BITS] = {};
    // Asked as an entry is made: whether the text lies in memory that nothing
    // can write (a module's read-only data). The host says; nullptr: never.
    bool (*textIsFixed)(const char* text, std::size_t length) = nullptr;
};

extern NameHashRecord nameHashes;

// Fibonacci hashing spreads the literals, which lie close together, over
// the table; the next few slots take the odd collision.
inline constexpr std::size_t NAME_HASH_WAYS = 4;
inline std::size_t firstNameHashSlot(const char* name) {
    const std::uint64_t mixed =
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name)) * 0x9E3779B97F4A7C15u;
    return static_cast<std::size_t>(mixed >> (64 - NAME_HASH_BITS));
}
inline std::size_t nameHashSlot(std::size_t first, std::size_t way) {
    return (first + way) % (sizeof nameHashes.entries / sizeof nameHashes.entries[0]);
}
inline NameHashEntry& nameHashEntryAt(std::size_t first, std::size_t way) {
    return nameHashes.entries[nameHashSlot(first, way)];
}

// Hashes the name and keeps it: the way for a text not proven fixed, or not yet seen.
// Kept out of line, so that the short way above saves no registers for it.
[[gnu::noinline]] std::uint32_t hashAndKeepNameAt(const char* name);

// The game's hash of a name, kept by its address. Where the text was proven
// fixed, the address alone counts, until the entries are forgotten; elsewhere
// an entry counts only while the text at that address is still the one hashed.
inline std::uint32_t hashOfNameAt(const char* name) {
    const std::size_t first = firstNameHashSlot(name);
    // Most names have their first slot to themselves, the odd one the next;
    // the long way looks further.
    if (nameHashes.provenAddress[first] == name) [[likely]]
        return nameHashes.provenHash[first];
    const std::size_t next = nameHashSlot(first, 1);
    if (nameHashes.provenAddress[next] == name)
        return nameHashes.provenHash[next];
    return hashAndKeepNameAt(name);
}

// Every entry dropped, as when the module whose texts they were is unloaded.
void forgetNameHashes();

}  // namespace sim
