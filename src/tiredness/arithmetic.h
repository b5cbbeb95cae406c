// Arithmetic on the game's 32-bit values that cannot overflow. Settings are not
// validated and the saved count can be anything, so sums and products of them
// are clamped to the range of what they feed. With ordinary values the result
// is exactly the 32-bit one.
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

// The 32-bit sum and difference, or the nearer limit where they would
// overflow. They run on every minute step, so GCC and Clang are asked for the
// processor's overflow flag, one instruction beside the sum; other compilers
// compute them wide and clamp. A result that overflowed wrapped round to the
// other sign, so its sign alone tells which limit it passed, and the operands
// need not be kept for the rare case.
constexpr std::int32_t saturatingSum(std::int32_t a, std::int32_t b) {
#if defined(__GNUC__)
    std::int32_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return sum < 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
#else
    return clampToInt32(std::int64_t{a} + b);
#endif
}

constexpr std::int32_t saturatingDifference(std::int32_t a, std::int32_t b) {
#if defined(__GNUC__)
    std::int32_t difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference))
        return difference;
    return difference < 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
#else
    return clampToInt32(std::int64_t{a} - b);
#endif
}

// The limit is said to be rare: where the compiler cannot rule it out, the
// usual way then runs straight through to the sum, with no jump.
constexpr std::int32_t saturatingIncrement(std::int32_t value) {
    if (value != std::numeric_limits<std::int32_t>::max()) [[likely]]
        return value + 1;
    return value;
}

// The value, or 0 for a negative one. It runs on every drain, and the usual
// drain leaves something in the core, so GCC and Clang are told that a
// negative value is rare enough to predict: they then test and jump past the
// floor, where they would otherwise pick a conditional move, an instruction
// more on every drain. (A mere [[unlikely]] does not stop that choice.)
constexpr std::int32_t atLeastZero(std::int32_t value) {
#if defined(__GNUC__)
    if (__builtin_expect_with_probability(value < 0, 0, 0.999))
        return 0;
    return value;
#else
    return value < 0 ? 0 : value;
#endif
}
