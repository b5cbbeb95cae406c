// Describing trace entries. Kept apart from the world so that the answers,
// which run hundreds of millions of times in a long preview, never touch text.
#include "game/trace.h"

#include <cstdio>

#include "game/game_functions.h"

namespace sim {
namespace {

// Slots as a reader wants them: a value that fits 32 bits in decimal, a wider
// one (a sign-extended handle, a context value) in hexadecimal.
std::string slotText(std::uint64_t value) {
    if (value <= 0xFFFFFFFF)
        return std::to_string(value);
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%016llX", static_cast<unsigned long long>(value));
    return buffer;
}

std::string callText(const TraceEntry& entry) {
    const GameFunction* function = findGameFunction(entry.hash);
    if (function == nullptr)
        return "error " + slotText(entry.hash) + ": call of an unknown game function";
    std::string line = function->label;
    line += "(";
    for (std::size_t i = 0; i < entry.args.size(); ++i) {
        line += i ? ", " : "";
        line += static_cast<int>(i) == function->textArgument ? entry.text : slotText(entry.args[i]);
    }
    return line + ") -> " + slotText(entry.result);
}

}  // namespace

std::vector<TraceEntry> entriesOf(const Trace& trace, TraceKind kind) {
    std::vector<TraceEntry> result;
    for (const TraceEntry& entry : trace)
        if (entry.kind == kind)
            result.push_back(entry);
    return result;
}

std::string describe(const TraceEntry& entry) {
    const std::string at = "@" + std::to_string(entry.atMs) + " ";
    switch (entry.kind) {
    case TraceKind::Call:
        return at + callText(entry);
    case TraceKind::Wait:
        return at + "wait " + std::to_string(entry.result);
    case TraceKind::Register:
        return at + "register";
    case TraceKind::Unregister:
        return at + "unregister";
    case TraceKind::Error:
        return at + "error " + slotText(entry.hash) + ": " + entry.text;
    case TraceKind::FileRead:
        return at + "file read " + entry.text;
    case TraceKind::FileWrite:
        return at + "file write " + entry.text;
    }
    return at + "?";
}

}  // namespace sim
