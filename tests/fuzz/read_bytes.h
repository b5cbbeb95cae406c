// What the fuzz targets of the awake-minutes reader share: the bytes are handed
// to the reader as a read-only memory file, so it sees them exactly as it sees
// Torporline.dat, through C stdio, and its answer is held against an oracle's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "persistence/state_file.h"

// An oracle reads `text` into `minutes`, or gives false and leaves it alone.
using StateReaderOracle = bool (*)(const std::string& text, std::int32_t& minutes);

// Stops the fuzzer when the reader and the oracle disagree on these bytes:
// on whether a number was read, or on the count it leaves.
inline void checkReaderAgainst(StateReaderOracle oracle, const std::uint8_t* data, std::size_t size) {
    // fmemopen never writes to a buffer opened for reading.
    std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (in == nullptr)
        __builtin_trap();
    std::int32_t minutes = 555;
    const bool read = readMinutesAwake(in, minutes);
    std::fclose(in);
    std::int32_t expected = 555;
    const bool expectedRead = oracle(std::string(reinterpret_cast<const char*>(data), size), expected);
    if (read != expectedRead || minutes != expected)
        __builtin_trap();
}
