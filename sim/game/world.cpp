// The world's own mechanics: the loader's three-step call and its checks,
// waits by whole frames, the clocks, and the record of what happened. A call
// with an unknown hash or the wrong number of arguments is written to the
// trace as an error and answered with 0, so a faulty plug-in shows up in the
// trace instead of crashing.
#include "game/world.h"

#include <cstdio>
#include <cstring>

namespace sim {
namespace {

constexpr std::int64_t DAY_SECONDS = 24 * 3600;

std::string quoted(std::uint64_t slot) { return "\"" + std::string(textAt(slot)) + "\""; }

// The text argument as the trace shows it: a name in quotes, the speech
// record as its eight slots.
std::string argumentText(const GameFunction& function, const std::uint64_t* args) {
    const std::uint64_t slot = args[function.textArgument];
    if (function.textKind == TextKind::Name)
        return quoted(slot);
    const auto* record = reinterpret_cast<const std::uint64_t*>(static_cast<std::uintptr_t>(slot));
    if (record == nullptr)
        return "null";
    std::string text = "{" + quoted(record[0]) + ", " + quoted(record[1]);
    for (int i = 2; i < 8; ++i)
        text += ", " + std::to_string(asInt(record[i]));
    return text + "}";
}

}  // namespace

void copyText(char* to, std::size_t size, const char* from) {
    std::size_t i = 0;
    for (; from != nullptr && from[i] != '\0' && i + 1 < size; ++i)
        to[i] = from[i];
    to[i] = '\0';
}

const char* busyTestName(BusyTest test) {
    static constexpr const char* NAMES[BUSY_TEST_COUNT] = {"global-a", "global-b", "mission-fail", "ped-a",
                                                           "ped-b",    "bathing",  "combat",       "melee"};
    return NAMES[test];
}

void World::strayArgument() { error(0, "argument pushed outside a call"); }

std::uint64_t* World::callWithTrace(const GameFunction* function) {
    resultSlot_ = 0;
    if (!pending_) {
        error(0, "call without nativeInit");
        return &resultSlot_;
    }
    pending_ = false;
    if (function == nullptr) {
        error(pendingHash_, "unknown game function");
        return &resultSlot_;
    }
    if (pendingCount_ != function->argumentCount) {
        error(pendingHash_, std::string(function->label) + " takes " + std::to_string(function->argumentCount) +
                                " arguments, got " + std::to_string(pendingCount_));
        return &resultSlot_;
    }
    resultSlot_ = function->answer(*this, pendingArgs_);
    if (recordCalls)
        recordCall(*function, resultSlot_);
    return &resultSlot_;
}

void World::recordCall(const GameFunction& function, std::uint64_t result) {
    std::string text;
    if (function.textKind != TextKind::None)
        text = argumentText(function, pendingArgs_);
    trace.push_back({TraceKind::Call, pendingHash_, std::vector<std::uint64_t>(pendingArgs_, pendingArgs_ + pendingCount_),
                     result, std::move(text), nowMs});
}

std::int64_t World::waitEnd(std::uint32_t ms) {
    if (recordCalls)
        trace.push_back({TraceKind::Wait, 0, {}, ms, {}, nowMs});
    const std::int64_t frames = ms == 0 ? 1 : (std::int64_t{ms} + frameMs - 1) / frameMs;
    return nowMs + frames * frameMs;
}

void World::recordRegister(void* module, void (*script)()) {
    registeredModule = module;
    registeredScript = script;
    trace.push_back({TraceKind::Register, 0, {reinterpret_cast<std::uintptr_t>(module)}, 0, {}, nowMs});
}

void World::recordUnregister(void* module) {
    if (module == registeredModule) {
        registeredScript = nullptr;
        // The module's read-only data may go with it, and other text come in its place.
        forgetNameHashes();
    }
    trace.push_back({TraceKind::Unregister, 0, {reinterpret_cast<std::uintptr_t>(module)}, 0, {}, nowMs});
}

std::int32_t World::timerA() const { return asInt(static_cast<std::uint64_t>(nowMs - timerAZeroMs)); }

void World::setTimerA(std::int32_t ms) { timerAZeroMs = nowMs - ms; }

std::int64_t World::clockSecondsOfDay() const {
    const std::int64_t seconds = clockBaseSeconds + (nowMs - clockBaseMs) * clockScale / 1000;
    return ((seconds % DAY_SECONDS) + DAY_SECONDS) % DAY_SECONDS;
}

void World::setClock(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
    clockBaseSeconds = std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60 + seconds;
    clockBaseMs = nowMs;
}

std::uint32_t World::hashOfNameAt(const char* name) {
    // Fibonacci hashing spreads the literals, which lie close together, over
    // the table; a few neighbouring slots take the odd collision.
    constexpr std::size_t WAYS = 4;
    const std::uint64_t mixed = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name)) * 0x9E3779B97F4A7C15u;
    const std::size_t first = static_cast<std::size_t>(mixed >> 58);
    for (std::size_t way = 0; way < WAYS; ++way) {
        const NameHashEntry& entry = nameHashes[(first + way) % std::size(nameHashes)];
        if (entry.address == name && entry.fixed)
            return entry.hash;
    }
    const std::size_t length = std::strlen(name);
    NameHashEntry* vacant = nullptr;
    for (std::size_t way = 0; way < WAYS; ++way) {
        NameHashEntry& entry = nameHashes[(first + way) % std::size(nameHashes)];
        if (entry.address == name && entry.length == length && std::memcmp(entry.text, name, length) == 0)
            return entry.hash;
        if (vacant == nullptr && (entry.address == nullptr || entry.address == name))
            vacant = &entry;
    }
    const std::uint32_t hash = nameHash(name);
    NameHashEntry& entry = vacant != nullptr ? *vacant : nameHashes[first];
    if (length < sizeof entry.text) {
        entry.address = name;
        entry.fixed = textIsFixed != nullptr && textIsFixed(name, length);
        entry.length = length;
        entry.hash = hash;
        std::memcpy(entry.text, name, length);
    }
    return hash;
}

void World::forgetNameHashes() {
    for (NameHashEntry& entry : nameHashes)
        entry = {};
}

void World::error(std::uint64_t hash, std::string message) {
    trace.push_back({TraceKind::Error, hash, {}, 0, std::move(message), nowMs});
}

}  // namespace sim
