// The simulated game's record of what the plug-in asked of it: every game
// call with its argument slots and result, every wait, the script's
// registration, file reads and writes the session saw, and errors for calls
// the game could not have answered. Tests compare traces; the sim tool prints
// them with --trace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

enum class TraceKind { Call, Wait, Register, Unregister, Error, FileRead, FileWrite };

struct TraceEntry {
    TraceKind kind;
    std::uint64_t hash;               // Call and Error: the game function's hash
    std::vector<std::uint64_t> args;  // Call: the argument slots as pushed; Register, Unregister: the module
    std::uint64_t result;             // Call: the result slot; Wait: the milliseconds
    std::string text;                 // Call: the text argument, if any; Error: what was wrong; File*: name and content
    std::int64_t atMs;                // game time of the entry
};

using Trace = std::vector<TraceEntry>;

// The entries of one kind, in order.
std::vector<TraceEntry> entriesOf(const Trace& trace, TraceKind kind);

// An entry as one line, for test failures and the sim tool's --trace. Never
// fails, whatever the entry holds: a call with a hash the game does not know
// reads as an error line.
std::string describe(const TraceEntry& entry);

}  // namespace sim
