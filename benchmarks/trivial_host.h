// A host whose game functions answer constants and keep nothing: the loader's
// six functions with as little behind them as a host can have, so that a frame
// measured on it costs the plug-in's own code and the calls themselves, not a
// simulated game. The simulated host defines the same six functions, so a
// program links one host or the other.
#pragma once

#include <cstdint>
#include <vector>

// One game call as the host received it: the hash and the argument slots as pushed.
struct LoggedCall {
    std::uint64_t hash;
    std::vector<std::uint64_t> arguments;
};

struct TrivialHostRecord {
    std::int32_t timerA;     // what timerA answers; setTimerA leaves it as it is
    std::int32_t draw;       // what every randomIntInRange answers, whatever its bounds
    std::int32_t coreValue;  // what getCoreValue answers for each of the three cores
    // While set, every game call is appended here. Left null when measuring:
    // the log allocates and costs far more than the calls.
    std::vector<LoggedCall>* log;
};

extern TrivialHostRecord TrivialHost;

// The other answers are fixed. Every question of the activity guard and the
// sleep check answers 0: free, and using no scenario.
// The handle is negative so that the one sign-extended argument slot
// (isPedBusyA's) differs in the log from a zero-extended one.
inline constexpr std::int32_t TRIVIAL_PLAYER_HANDLE = -0x7FFED5F5;
inline constexpr std::uint32_t TRIVIAL_NAME_HASH = 0x9A1C3E57;
// Wider than 32 bits, so that passing it on whole shows in the log.
inline constexpr std::uint64_t TRIVIAL_STATE_CONTEXT = 0x00007FF6A0B1C2D3;
