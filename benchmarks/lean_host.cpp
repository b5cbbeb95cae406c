// The lean floor: the shipped plug-in's onTick on a host with nothing but
// what a preview session needs, to show what a minute step of the preview
// could cost at the least. Every answer is read from the host's data at run
// time, as the simulated game answers it (the same timers, clock, cores,
// random stream and seeds, and the same waits by whole frames); one frame is
// played per minute step, the idle frames between jumped as the simulator
// jumps them. It keeps no trace, checks no call and records nothing but the
// counts it prints, so it is no host to play the plug-in on: only a floor.
//
//   torporline-lean-floor SESSIONS HOURS
// prints the minute steps, heavy blinks and pass-outs of SESSIONS sessions
// of HOURS hours with the built-in settings, seeds 1 + session as the
// preview's, so that the counts can be held to the preview's own.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "game/draws.h"
#include "game/game_functions.h"
#include "game_hashes.h"
#include "runtime/loader.h"
#include "settings/settings.h"
#include "tiredness/rules.h"
#include "tiredness/tick.h"
#include "tiredness/wake_state.h"

namespace {

constexpr std::int64_t FRAME_MS = 33;
constexpr std::int32_t PLAYER = 0x00012A0B;
constexpr std::int64_t TIMER_RANGE = std::int64_t{1} << 32;

// The game as a session of the preview has it.
struct LeanGame {
    std::int64_t nowMs;
    std::int64_t timerAZeroMs;
    std::int64_t clockBaseSeconds;
    std::int64_t clockBaseMs;
    std::int32_t cores[3];
    std::uint64_t busy;           // every activity question's answer
    std::uint32_t scenarioInUse;  // the name hash of the scenario in use; 0: none
    sim::DrawStream random;
    bool stepOpen;           // timer A read at a minute, not restarted yet
    std::uint64_t resets;    // setTimerA calls
    std::uint32_t ragdolls;  // in the step so far
    std::uint32_t fadeInsBeforeRagdoll;
};
LeanGame game;

// The name hashes, kept by the text's address as the simulated game keeps
// them; a text not yet seen is hashed once, by the game's own hash.
struct KeptName {
    const char* address;
    std::uint32_t hash;
};
KeptName keptNames[64];

[[gnu::noinline]] std::uint32_t keepName(KeptName& slot, const char* name) {
    slot = {name, sim::nameHash(name)};
    return slot.hash;
}

std::uint32_t hashOfNameAt(const char* name) {
    KeptName& slot = keptNames[(reinterpret_cast<std::uintptr_t>(name) * 0x9E3779B97F4A7C15u) >> 58];
    return slot.address == name ? slot.hash : keepName(slot, name);
}

std::int64_t clockSecondsOfDay() {
    const std::int64_t seconds = game.clockBaseSeconds + (game.nowMs - game.clockBaseMs) * 30 / 1000;
    return ((seconds % 86400) + 86400) % 86400;
}

std::uint64_t fromInt(std::int64_t value) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(value)); }
std::int32_t asInt(std::uint64_t slot) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(slot)); }

std::uint64_t callHash;
std::uint64_t callArgs[8];
unsigned callCount;
std::uint64_t resultSlot;

std::uint64_t answer() {
    const std::uint64_t* a = callArgs;
    switch (callHash) {
    case HASH_PLAYER_PED:
        return fromInt(PLAYER);
    case HASH_HASH_OF_NAME:
        // NOLINTNEXTLINE(performance-no-int-to-ptr): the game passes a pointer as a 64-bit argument
        return hashOfNameAt(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(a[0])));
    case HASH_RANDOM_INT_IN_RANGE:
        return fromInt(sim::drawBetween(game.random, asInt(a[0]), asInt(a[1])));
    case HASH_TIMER_A: {
        const std::int32_t value = asInt(static_cast<std::uint64_t>(game.nowMs - game.timerAZeroMs));
        game.stepOpen = game.stepOpen || value >= MINUTE_MS;
        return fromInt(value);
    }
    case HASH_SET_TIMER_A:
        game.timerAZeroMs = game.nowMs - asInt(a[0]);
        ++game.resets;
        game.stepOpen = false;
        return 0;
    case HASH_IS_GLOBAL_BUSY_A:
    case HASH_IS_GLOBAL_BUSY_B:
    case HASH_IS_SCREEN_EFFECT_RUNNING:
    case HASH_IS_PED_BUSY_A:
    case HASH_IS_PED_BUSY_B:
    case HASH_HAS_NAMED_STATE:
    case HASH_IS_PED_IN_COMBAT:
    case HASH_IS_PED_IN_MELEE_COMBAT:
        return game.busy;
    case HASH_PED_STATE_CONTEXT:
        return 0x00007FF6A0B1C2D3;
    case HASH_GET_CORE_VALUE:
        return asInt(a[1]) >= 0 && asInt(a[1]) < 3 ? fromInt(game.cores[asInt(a[1])]) : 0;
    case HASH_SET_CORE_VALUE:
        if (asInt(a[1]) >= 0 && asInt(a[1]) < 3)
            game.cores[asInt(a[1])] = asInt(a[2]);
        return 0;
    case HASH_FADE_IN_SCREEN:
        game.fadeInsBeforeRagdoll += game.ragdolls == 0;
        return 0;
    case HASH_RAGDOLL_PED:
        ++game.ragdolls;
        return 0;
    case HASH_CLOCK_HOURS:
        return fromInt(clockSecondsOfDay() / 3600);
    case HASH_CLOCK_MINUTES:
        return fromInt(clockSecondsOfDay() / 60 % 60);
    case HASH_CLOCK_SECONDS:
        return fromInt(clockSecondsOfDay() % 60);
    case HASH_SET_CLOCK_TIME:
        game.clockBaseSeconds = std::int64_t{asInt(a[0])} * 3600 + std::int64_t{asInt(a[1])} * 60 + asInt(a[2]);
        game.clockBaseMs = game.nowMs;
        return 0;
    case HASH_IS_PED_USING_SCENARIO:
        return game.scenarioInUse != 0 && static_cast<std::uint32_t>(a[1]) == game.scenarioInUse;
    case HASH_PED_SCENARIO_STATE:
        return fromInt(-1);
    default:  // the fades out, the speech and the scenarios change nothing the counts read
        return 0;
    }
}

std::int64_t waitEnd(std::uint32_t ms) {
    const std::int64_t frames = ms == 0 ? 1 : (std::int64_t{ms} + FRAME_MS - 1) / FRAME_MS;
    return game.nowMs + frames * FRAME_MS;
}

// Frames until timer A reads a minute, as the simulator counts them.
std::int64_t framesUntilMinute() {
    const std::int64_t elapsed = game.nowMs - game.timerAZeroMs;
    const std::int64_t reading = static_cast<std::int64_t>(static_cast<std::uint64_t>(elapsed) % TIMER_RANGE);
    if (reading >= MINUTE_MS && reading < TIMER_RANGE / 2)
        return 0;
    const std::int64_t target = elapsed - reading + (reading < TIMER_RANGE / 2 ? 0 : TIMER_RANGE) + MINUTE_MS;
    return (target - elapsed + FRAME_MS - 1) / FRAME_MS;
}

struct Counts {
    std::int64_t steps = 0;
    std::int64_t heavyBlinks = 0;
    std::int64_t passOuts = 0;
};

void playSession(std::uint32_t seed, int hours, Counts& counts) {
    game = LeanGame{};
    game.clockBaseSeconds = std::int64_t{8} * 3600;
    game.cores[0] = game.cores[1] = game.cores[2] = 100;
    game.random = sim::DrawStream{seed};
    WakeState = {};
    const std::int64_t stopAtMs = std::int64_t{hours} * 60 * MINUTE_MS;
    const std::int64_t mostSteps = std::int64_t{hours} * 60 + 1;
    std::int64_t steps = 0;
    bool idleFrameSeen = false;
    for (;;) {
        onTick();
        game.nowMs = waitEnd(0);
        const bool stepEnded = game.resets != 0;
        if (stepEnded) {
            game.resets = 0;
            ++steps;
            counts.heavyBlinks += game.fadeInsBeforeRagdoll != 0;
            counts.passOuts += game.ragdolls != 0;
            game.fadeInsBeforeRagdoll = game.ragdolls = 0;
            if (steps >= mostSteps)
                break;
        }
        if (game.nowMs >= stopAtMs)
            break;
        idleFrameSeen = idleFrameSeen || !stepEnded;
        if (!idleFrameSeen)
            continue;
        std::int64_t frames = framesUntilMinute();
        const std::int64_t untilStop = (stopAtMs - game.nowMs - 1) / FRAME_MS;
        if (untilStop < frames)
            frames = untilStop;
        if (frames > 0)
            game.nowMs += frames * FRAME_MS;
    }
    counts.steps += steps;
}

}  // namespace

void scriptRegister(HMODULE, void (*)()) {}
void scriptUnregister(HMODULE) {}
void scriptWait(DWORD ms) { game.nowMs = waitEnd(ms); }
void nativeInit(UINT64 hash) {
    callHash = hash;
    callCount = 0;
}
void nativePush64(UINT64 argument) {
    if (callCount < 8)
        callArgs[callCount++] = argument;
}
UINT64* nativeCall() {
    resultSlot = answer();
    return &resultSlot;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: torporline-lean-floor SESSIONS HOURS\n");
        return 2;
    }
    const int sessions = std::atoi(argv[1]);
    const int hours = std::atoi(argv[2]);
    // The built-in settings, as the preview plays them: the count never saved.
    for (const SettingRow& row : SETTING_ROWS)
        storeSetting(Settings, row, row.defaultValue);
    Settings.ENABLE_PERSISTENCE = false;
    Counts counts;
    for (int session = 0; session < sessions; ++session)
        playSession(1 + static_cast<std::uint32_t>(session), hours, counts);
    std::printf("%lld minute steps, %lld heavy blinks, %lld pass-outs\n", static_cast<long long>(counts.steps),
                static_cast<long long>(counts.heavyBlinks), static_cast<long long>(counts.passOuts));
    return 0;
}
