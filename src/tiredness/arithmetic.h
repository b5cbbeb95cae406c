// Arithmetic on the game's 32-bit values that cannot overflow. Settings are not
// validated and the saved count can be anything, so sums and products of them
// are computed 64 bits wide and clamped to the range of what they feed. With
// ordinary values the result is exactly the 32-bit one.
#pragma once

#include <cstdint>
#include <limits>

constexpr std::int32_t clampToInt32(std::int64_t value) {
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < low ? low : value > high ? high : value);
}

// For scriptWait, which takes an unsigned 32-bit count of milliseconds.
constexpr std::uint32_t clampToUint32(std::int64_t value) {
    constexpr std::int64_t high = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value < 0 ? 0 : value > high ? high : value);
}

constexpr std::int32_t saturatingIncrement(std::int32_t value) {
    return clampToInt32(std::int64_t{value} + 1);
}
