// The world's own mechanics: the loader's three-step call and its checks,
// waits by whole frames, the clocks, and the record of what happened. A call
// with an unknown hash or the wrong number of arguments is written to the
// trace as an error and answered with 0, so a faulty plug-in shows up in the
// trace instead of crashing.
#include "game/world.h"

#include <cstring>

#include "game/name_hashes.h"

namespace sim {
namespace {

constexpr std::int64_t DAY_SECONDS = std::int64_t{24} * 3600;

std::string quoted(std::uint64_t slot) { return "\"" + std::string(textAt(slot)) + "\""; }

// The text argument as the trace shows it: a name in quotes, the speech
// record as its eight slots.
std::string argumentText(const GameFunction& function, const std::uint64_t* args) {
    const std::uint64_t slot = args[function.textArgument];
    if (function.textKind == TextKind::Name)
        return quoted(slot);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the game passes a pointer as a 64-bit argument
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
    // memchr reads no further than the terminator it finds.
    const void* end = std::memchr(from, '\0', size - 1);
    const std::size_t length =
        end == nullptr ? size - 1 : static_cast<std::size_t>(static_cast<const char*>(end) - from);
    std::memcpy(to, from, length);
    to[length] = '\0';
}

const char* busyTestName(BusyTest test) {
    // Four of the guard's questions have no name a player would know: they
    // are named for what they ask about, the game as a whole or the character.
    static constexpr const char* NAMES[BUSY_TEST_COUNT] = {"game-busy-1",      "game-busy-2",
                                                           "mission-fail",     "character-busy-1",
                                                           "character-busy-2", "bathing",
                                                           "combat",           "melee"};
    return NAMES[test];
}

void World::strayArgument() { error(0, "argument pushed outside a call"); }

void World::faultyCall(std::uint64_t hash, const GameFunction* function, std::size_t count) {
    if (count == NO_CALL)
        error(0, "call without nativeInit");
    else if (function == nullptr)
        error(hash, "unknown game function");
    else
        error(hash, std::string(function->label) + " takes " + std::to_string(function->argumentCount) +
                        " arguments, got " + std::to_string(count));
}

std::uint64_t* World::callWithTrace(const GameFunction* function) {
    const std::size_t count = pendingCount_;
    pendingCount_ = NO_CALL;
    resultSlot_ = 0;
    if (count == NO_CALL || function == nullptr || count != function->argumentCount) {
        faultyCall(pendingHash_, function, count);
        return &resultSlot_;
    }
    resultSlot_ = function->answer(*this, pendingArgs_);
    if (recordCalls)
        recordCall(*function, count, resultSlot_);
    return &resultSlot_;
}

void World::recordCall(const GameFunction& function, std::size_t argumentCount, std::uint64_t result) {
    std::string text;
    if (function.textKind != TextKind::None)
        text = argumentText(function, pendingArgs_);
    trace.push_back({TraceKind::Call, pendingHash_,
                     std::vector<std::uint64_t>(pendingArgs_, pendingArgs_ + argumentCount), result, std::move(text),
                     nowMs});
}

void World::recordWait(std::uint32_t ms) { trace.push_back({TraceKind::Wait, 0, {}, ms, {}, nowMs}); }

void World::recordRegister(void* module, void (*script)()) {
    registeredModule = module;
    registeredScript = script;
    trace.push_back({TraceKind::Register, 0, {reinterpret_cast<std::uintptr_t>(module)}, 0, {}, nowMs});
}

void World::recordUnregister(void* module) {
    if (module == registeredModule) {
        registeredScript = nullptr;
        // The module's read-only data may go with it, and other text come in its place.
        if (forgetNamesAtUnregister)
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

void World::error(std::uint64_t hash, std::string message) {
    trace.push_back({TraceKind::Error, hash, {}, 0, std::move(message), nowMs});
}

}  // namespace sim
