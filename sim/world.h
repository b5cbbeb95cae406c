// The simulated game: a small model of the world the plug-in sees through the
// loader (the player, the three cores, the clocks, the activity guard's
// answers, scenarios, fades, speech and random draws) and an ordered trace of
// every game call and wait. Both hosts share it: the Linux host linked into
// the tools and tests, and our stand-in ScriptHookRDR2.dll under Wine.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace sim {

enum class TraceKind { Call, Wait, Register, Unregister, Error };

struct TraceEntry {
    TraceKind kind;
    std::uint64_t hash;               // Call and Error: the game function's hash
    std::vector<std::uint64_t> args;  // Call: the argument slots as pushed
    std::uint64_t result;             // Call: the result slot; Wait: the milliseconds
    std::string text;                 // the text argument, if any; Error: what was wrong
    std::int64_t atMs;                // game time of the entry
};

// The activity guard's eight questions, in the order the plug-in asks them.
enum BusyTest { GLOBAL_BUSY_A, GLOBAL_BUSY_B, MISSION_FAIL_EFFECT, PED_BUSY_A, PED_BUSY_B, BATHING, IN_COMBAT,
                IN_MELEE, BUSY_TEST_COUNT };
const char* busyTestName(BusyTest test);  // "combat", "bathing", ... as the sim tool spells them

enum class EventKind { CoreSet, FadeOut, FadeIn, Ragdoll, ScenarioStart, PostScenario, ClockSet, Speech };

struct Event {
    EventKind kind;
    std::int64_t atMs;
    std::vector<std::int64_t> values;  // CoreSet: core, old, new; fades: ms; ClockSet: old h m s, new h m s
    std::string text;                  // Speech: the line; ScenarioStart: the scenario's name
    std::string voice;                 // Speech: the voice
};

struct Span {
    std::int64_t fromMs;
    std::int64_t toMs;  // exclusive
    bool covers(std::int64_t ms) const { return ms >= fromMs && ms < toMs; }
};

struct BusySpan {
    BusyTest test;
    Span span;
};

struct SleepSpan {
    std::string scenario;
    Span span;
};

struct World {
    // The player character.
    std::int32_t playerHandle = 0x00012A0B;
    std::int32_t cores[3] = {100, 100, 100};  // health, stamina, Dead Eye

    // Time. Every wait moves the game on by whole frames, at least one.
    std::int64_t nowMs = 0;
    std::int64_t frameMs = 33;
    std::int64_t timerAZeroMs = 0;   // script timer A reads nowMs - timerAZeroMs
    std::int64_t clockBaseSeconds = 8 * 3600;  // in-game time of day at clockBaseMs
    std::int64_t clockBaseMs = 0;
    std::int64_t clockScale = 0;     // in-game seconds per real second; 0 stops the clock

    // The activity guard: each test answers its raw result slot, or 1 inside one of its spans.
    std::uint64_t busyAnswer[BUSY_TEST_COUNT] = {};
    std::vector<BusySpan> busySpans;
    std::uint64_t stateContext = 0x00007FF6A0B1C2D3;  // what pedStateContext hands out

    // Scenarios the player is using, and the state pedScenarioState reports for them.
    std::vector<std::string> scenariosInUse;
    std::vector<SleepSpan> sleepSpans;
    std::int32_t scenarioState = -1;

    // Random draws: scripted ones first, then uniform from lower to upper, both included.
    std::mt19937 random{20261218};
    std::deque<std::int32_t> scriptedDraws;

    // What happened.
    bool recordCalls = true;  // off for long sessions: events and errors are always kept
    std::vector<TraceEntry> trace;
    std::vector<Event> events;
    std::uint64_t callCount = 0;
    std::uint64_t timerAResets = 0;  // setTimerA calls: one per minute step

    // The loader's side.
    void* registeredModule = nullptr;
    void (*registeredScript)() = nullptr;
    std::int64_t stopAtMs = std::numeric_limits<std::int64_t>::max();  // Linux host: end of session
    std::function<void()> onFrame;  // Linux host: run at every frame yield
    std::function<void()> onEffectWait;  // Linux host: run at every other wait, as it begins

    // The three-step game call.
    void beginCall(std::uint64_t hash);
    void pushArgument(std::uint64_t slot);
    std::uint64_t* call();

    // Records a wait and gives the game time at which it ends.
    std::int64_t waitEnd(std::uint32_t ms);
    void recordRegister(void* module, void (*script)());
    void recordUnregister(void* module);

    // The world's own view, for set-up and checks.
    std::int32_t timerA() const;
    void setTimerA(std::int32_t ms);
    std::int64_t clockSecondsOfDay() const;
    void setClock(std::int32_t hours, std::int32_t minutes, std::int32_t seconds);
    bool busy(BusyTest test) const;
    bool usingScenario(const std::string& name) const;
    std::vector<TraceEntry> calls() const;  // the Call entries only
    std::vector<TraceEntry> errors() const;

  private:
    std::uint64_t pendingHash_ = 0;
    bool pending_ = false;
    std::vector<std::uint64_t> pendingArgs_;
    std::uint64_t resultSlot_ = 0;

    std::uint64_t answer(std::uint64_t hash, const std::vector<std::uint64_t>& args, std::string& text);
    void addEvent(EventKind kind, std::vector<std::int64_t> values, std::string text = {}, std::string voice = {});
    void error(std::uint64_t hash, std::string message);
};

// The game's own name hash (one-at-a-time over the lower-cased name).
std::uint32_t nameHash(const char* name);

// The game function's wrapper label for a hash, or "" for a hash the plug-in never calls.
const char* functionName(std::uint64_t hash);

// A trace entry as one line, for test failures and the sim tool's --trace.
std::string describe(const TraceEntry& entry);

}  // namespace sim
