// The name-hash cache's long way: a proven name in a slot further on, a text
// found again by comparing it with the one kept at its address, or hashed and
// kept.
#include "game/name_hashes.h"

#include <cstring>

#include "game/game_functions.h"

namespace sim {

// Looks up and fills a table probed over four neighbouring slots, wrapping at its end. Each kept
// entry is mirrored into the proven arrays, which hashOfNameAt reads without looking at the text.
NameHashRecord nameHashes;

std::uint32_t hashAndKeepNameAt(const char* name) {
    const std::size_t first = firstNameHashSlot(name);
    // Starts at 1 because hashOfNameAt has already tried the first slot; a hit here spares the
    // strlen.
    for (std::size_t way = 1; way < NAME_HASH_WAYS; ++way) {
        const NameHashEntry& entry = nameHashEntryAt(first, way);
        if (entry.address == name && entry.fixed)
            return entry.hash;
    }
    const std::size_t length = std::strlen(name);
    NameHashEntry* vacant = nullptr;
    for (std::size_t way = 0; way < NAME_HASH_WAYS; ++way) {
        NameHashEntry& entry = nameHashEntryAt(first, way);
        // Kept lengths are at most 63, so equal lengths also keep memcmp inside entry.text.
        if (entry.address == name && entry.length == length && std::memcmp(entry.text, name, length) == 0)
            return entry.hash;
        if (vacant == nullptr && (entry.address == nullptr || entry.address == name))
            vacant = &entry;
    }
    const std::uint32_t hash = nameHash(name);
    // With all four slots held by other addresses, the first one's entry is replaced.
    NameHashEntry& entry = vacant != nullptr ? *vacant : nameHashEntryAt(first, 0);
    // A text of 64 characters or more is hashed anew on each call.
    if (length < sizeof entry.text) {
        entry.address = name;
        entry.fixed = nameHashes.textIsFixed != nullptr && nameHashes.textIsFixed(name, length);
        entry.length = length;
        entry.hash = hash;
        std::memcpy(entry.text, name, length);
        const auto slot = static_cast<std::size_t>(&entry - nameHashes.entries);
        // Written for unproven texts too, so that a replaced entry's proven address does not
        // linger.
        nameHashes.provenAddress[slot] = entry.fixed ? name : nullptr;
        nameHashes.provenHash[slot] = entry.fixed ? hash : 0;
    }
    return hash;
}

// Leaves textIsFixed set, so names asked for later can be proven again.
void forgetNameHashes() {
    for (NameHashEntry& entry : nameHashes.entries)
        entry = {};
    for (const char*& address : nameHashes.provenAddress)
        address = nullptr;
    for (std::uint32_t& hash : nameHashes.provenHash)
        hash = 0;
}

}  // namespace sim
