// The operating system's answers the simulator relies on: which memory holds
// a loaded module's read-only data, where the simulated game may trust a
// text's address alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "host/platform.h"

namespace {

// Same text as the writable array below, so the two rows differ only in the memory that holds
// them. Dropping the const would move this one to writable data.
const char READ_ONLY_ARRAY[] = "PROP_PLAYER_SLEEP_BED";
char writableArray[] = "PROP_PLAYER_SLEEP_BED";

TEST(Platform, OnlyAModulesReadOnlyDataIsReadOnlyModuleMemory) {
    const char* literal = "WORLD_PLAYER_SLEEP_BEDROLL";
    char onTheStack[] = "WORLD_PLAYER_SLEEP_BEDROLL";
    const auto onTheHeap = std::make_unique<char[]>(32);
    std::strcpy(onTheHeap.get(), literal);
    struct Case {
        const char* name;
        const void* address;
        std::size_t size;
        bool readOnly;
    };
    // The code counts as well, being mapped without write access. The last two rows start at a
    // good address and fail on size alone: no bytes prove nothing, and adding SIZE_MAX wraps round
    // to one byte before the start, so an end worked out by plain addition would look harmless.
    const Case cases[] = {
        {"a string literal", literal, std::strlen(literal) + 1, true},
        {"a constant array", READ_ONLY_ARRAY, sizeof READ_ONLY_ARRAY, true},
        {"the program's code", reinterpret_cast<const void*>(&sim::isReadOnlyModuleMemory), 1, true},
        {"a writable array", writableArray, sizeof writableArray, false},
        {"the stack", onTheStack, sizeof onTheStack, false},
        {"the heap", onTheHeap.get(), 32, false},
        {"nothing at all", nullptr, 1, false},
        {"no bytes", literal, 0, false},
        {"a range past the end of memory", literal, SIZE_MAX, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sim::isReadOnlyModuleMemory(c.address, c.size), c.readOnly) << c.name;
}

}  // namespace
