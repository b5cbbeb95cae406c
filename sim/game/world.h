// The simulated game: a small model of the world the plug-in sees through the
// loader (the player, the three cores, the clocks, the activity guard's
// answers, scenarios, fades, speech and random draws), the checks of the
// loader's three-step call, and what happened: a trace of the calls, and a
// tally of what the player saw. Both hosts share it: the simulated host linked
// into the tools and tests, and our stand-in ScriptHookRDR2.dll under Wine.
// Each game function's answer lives in its row in game_functions.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/draws.h"
#include "game/game_functions.h"
#include "game/trace.h"

namespace sim {

// The activity guard's eight questions, in the order the plug-in asks them.
enum BusyTest {
    GLOBAL_BUSY_A,
    GLOBAL_BUSY_B,
    MISSION_FAIL_EFFECT,
    PED_BUSY_A,
    PED_BUSY_B,
    BATHING,
    IN_COMBAT,
    IN_MELEE,
    BUSY_TEST_COUNT
};
const char* busyTestName(BusyTest test);  // "combat", "game-busy-1", ... as the player names them to the sim tool

// As much of the text as fits in size bytes (1 or more), always terminated.
void copyText(char* to, std::size_t size, const char* from);

// What the game did that a player sees, since whoever reads it last cleared
// it: kept as the game functions run, at the cost of a few stores, so that a
// session can make its record of each minute step without any events.
struct SeenEffects {
    std::uint32_t coreSets = 0;
    std::int32_t coreLoss[3] = {};  // of each core's last set: its old value less the new one
    std::uint32_t ragdolls = 0;
    // Fade-ins before the first ragdoll, and the last one's length; the
    // fade-ins of a pass-out all come after its ragdoll.
    std::uint32_t fadeInsBeforeRagdoll = 0;
    std::int32_t lastFadeInBeforeRagdollMs = 0;
    std::int64_t firstFadeOutAtMs = -1;  // game time; -1: none
    std::int64_t darkUntilMs = -1;       // the latest end of a fade-in; -1: none
    bool clockSet = false;
    std::int64_t clockBefore = 0;  // the last set of the clock: the time of day it found and the one it set,
    std::int64_t clockAfter = 0;   // in seconds (hours x 3600 + minutes x 60 + seconds, as given)
    char speechLine[64] = {};      // the last speech's line and voice, as much as fits
    char speechVoice[32] = {};

    // Forgets what was seen, as a fresh record would be: the texts are read
    // only up to their terminator, so ending them at once is as good as
    // clearing them (and cheaper, every minute step).
    void clear() {
        coreSets = 0;
        coreLoss[0] = coreLoss[1] = coreLoss[2] = 0;
        ragdolls = 0;
        fadeInsBeforeRagdoll = 0;
        lastFadeInBeforeRagdollMs = 0;
        firstFadeOutAtMs = -1;
        darkUntilMs = -1;
        clockSet = false;
        clockBefore = clockAfter = 0;
        speechLine[0] = speechVoice[0] = '\0';
    }
};

struct World {
    // The player character.
    std::int32_t playerHandle = 0x00012A0B;
    std::int32_t cores[3] = {100, 100, 100};  // health, stamina, Dead Eye

    // Time. Every wait moves the game on by whole frames, at least one.
    std::int64_t nowMs = 0;
    std::int64_t frameMs = 33;
    std::int64_t timerAZeroMs = 0;                           // script timer A reads nowMs - timerAZeroMs
    std::int64_t clockBaseSeconds = std::int64_t{8} * 3600;  // in-game time of day at clockBaseMs
    std::int64_t clockBaseMs = 0;
    std::int64_t clockScale = 0;  // in-game seconds per real second; 0 stops the clock

    // The activity guard: each question answers its raw result slot.
    std::uint64_t busyAnswer[BUSY_TEST_COUNT] = {};
    std::uint64_t stateContext = 0x00007FF6A0B1C2D3;  // what pedStateContext hands out

    // Scenarios the player is using, and the state pedScenarioState reports for them.
    std::vector<std::string> scenariosInUse;
    std::int32_t scenarioState = -1;

    // Random draws: scripted ones first (a few, taken from the front), then
    // uniform from lower to upper, both included.
    DrawStream random{20261218};
    std::vector<std::int32_t> scriptedDraws;

    // Whether the speech's line and voice are copied into what the player saw
    // (off where no one reads them, as in the preview).
    bool keepSpeechTexts = true;
    // Whether the module's unregistering drops the name hashes it had asked
    // for. Off only for a host whose module is part of the program itself, so
    // that its texts stay where they are from one load to the next.
    bool forgetNamesAtUnregister = true;

    // What happened: every call in the trace while recordCalls is on (off
    // for long sessions), errors always, and what the player saw.
    bool recordCalls = true;
    Trace trace;
    SeenEffects seen;
    std::uint64_t callCount = 0;
    std::uint64_t timerAResets = 0;  // setTimerA calls: one per minute step
    // Timer A was read at a minute or more and has not been restarted since:
    // the plug-in is inside a minute step, and any wait is an effect's.
    bool minuteStepOpen = false;

    // The loader's side.
    void* registeredModule = nullptr;
    void (*registeredScript)() = nullptr;

    // The three-step game call, inline: built with link-time optimisation,
    // each of the plug-in's wrappers compiles into one path from its hash to
    // the answer, the look-up folded away. The checks stay on that path as
    // tests of values the compiler mostly knows; whatever is wrong, or to be
    // recorded, goes the long way round (callWithTrace), which says what.
    // Outside a call the count of arguments reads NO_CALL, which no function
    // takes, so one comparison also catches a call without nativeInit.
    void beginCall(std::uint64_t hash) {
        pendingHash_ = hash;
        pendingCount_ = 0;
    }
    void pushArgument(std::uint64_t slot) {
        if (pendingCount_ == NO_CALL) [[unlikely]] {
            strayArgument();
            return;
        }
        if (pendingCount_ < MAX_ARGUMENTS)
            pendingArgs_[pendingCount_] = slot;
        ++pendingCount_;
    }
    std::uint64_t* call() {
        ++callCount;
        const GameFunction* function = findGameFunction(pendingHash_);
        if (function == nullptr || pendingCount_ != function->argumentCount || recordCalls) [[unlikely]]
            return callWithTrace(function);
        pendingCount_ = NO_CALL;
        resultSlot_ = answer(*function);
        return &resultSlot_;
    }
    // The row's answer: the most asked by name (game_functions.h), the rest
    // through the row.
    std::uint64_t answer(const GameFunction& function) { return answerWith(function, pendingArgs_); }
    std::uint64_t answerWith(const GameFunction& function, const std::uint64_t* args) {
        switch (function.hash) {
        case PLAYER_PED_HASH:
            return playerPedAnswer(*this, args);
        case HASH_OF_NAME_HASH:
            return hashOfNameAnswer(*this, args);
        case USING_SCENARIO_HASH:
            return usingScenarioAnswer(*this, args);
        case GET_CORE_VALUE_HASH:
            return getCoreValueAnswer(*this, args);
        case SET_CORE_VALUE_HASH:
            return setCoreValueAnswer(*this, args);
        default:
            return function.answer(*this, args);
        }
    }
    // A call that cannot be answered, into the trace as the error it is: no
    // nativeInit before it (count NO_CALL), a hash the game does not know
    // (function nullptr), or the wrong number of arguments.
    [[gnu::cold, gnu::noinline]] void faultyCall(std::uint64_t hash, const GameFunction* function, std::size_t count);
    // An argument pushed with no call begun.
    [[gnu::cold, gnu::noinline]] void strayArgument();
    static constexpr std::size_t MAX_ARGUMENTS = 8;
    static constexpr std::size_t NO_CALL = SIZE_MAX;

    // Records a wait and gives the game time at which it ends.
    std::int64_t waitEnd(std::uint32_t ms) {
        if (recordCalls) [[unlikely]]
            recordWait(ms);
        const std::int64_t frames = ms == 0 ? 1 : (std::int64_t{ms} + frameMs - 1) / frameMs;
        return nowMs + frames * frameMs;
    }
    void recordRegister(void* module, void (*script)());
    void recordUnregister(void* module);

    // The world's own view, for set-up, answers and checks.
    std::int32_t timerA() const;
    void setTimerA(std::int32_t ms);
    std::int64_t clockSecondsOfDay() const;
    void setClock(std::int32_t hours, std::int32_t minutes, std::int32_t seconds);
    // A guard question's raw answer for the player.
    std::uint64_t busyAnswerOf(BusyTest test) const { return busyAnswer[test]; }
    // Errors are kept even when calls are not recorded: they are what a test must see.
    void error(std::uint64_t hash, std::string message);
    std::vector<TraceEntry> calls() const { return entriesOf(trace, TraceKind::Call); }
    std::vector<TraceEntry> errors() const { return entriesOf(trace, TraceKind::Error); }

  private:
    std::uint64_t pendingHash_ = 0;
    std::uint64_t pendingArgs_[MAX_ARGUMENTS] = {};
    std::size_t pendingCount_ = NO_CALL;  // arguments pushed since nativeInit
    std::uint64_t resultSlot_ = 0;

    // A faulty call, answered 0 with an error in the trace, or a call to
    // record: answered as on the short way, then recorded.
    [[gnu::cold, gnu::noinline]] std::uint64_t* callWithTrace(const GameFunction* function);
    void recordCall(const GameFunction& function, std::size_t argumentCount, std::uint64_t result);
    void recordWait(std::uint32_t ms);
};

}  // namespace sim
