// The simulated game's random numbers, of our own definition so that one seed
// is one session everywhere: the Linux tool, torporline-sim.exe and the page
// (WebAssembly, on another standard library) play the same draws. The
// standard distributions are not specified to the bit, and libstdc++ and
// libc++ map the same engine's stream to different numbers.
//
// The stream is splitmix64; a draw from a range is the stream's next value
// modulo the range's size, whose bias is below 2^-32 for any 32-bit range.
#pragma once

#include <cstdint>

namespace sim {

struct DrawStream {
    std::uint64_t state;
};

inline std::uint64_t nextDraw(DrawStream& stream) {
    std::uint64_t z = (stream.state += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

// Uniform over [lower, upper], both included; lower itself for an empty range.
inline std::int64_t drawBetween(DrawStream& stream, std::int64_t lower, std::int64_t upper) {
    if (upper <= lower)
        return lower;
    const std::uint64_t size = static_cast<std::uint64_t>(upper - lower) + 1;
    return lower + static_cast<std::int64_t>(nextDraw(stream) % size);
}

// True with the chance `share` (0 to 1): the next value's top 53 bits, as a
// fraction of 1, below it.
inline bool drawChance(DrawStream& stream, double share) {
    return static_cast<double>(nextDraw(stream) >> 11) * 0x1.0p-53 < share;
}

}  // namespace sim
