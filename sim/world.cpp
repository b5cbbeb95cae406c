// The simulated game's answers, by hash. Each game function takes its
// arguments as the plug-in pushed them; a call with an unknown hash or the
// wrong number of arguments is written to the trace as an error and answered
// with 0, so a faulty plug-in shows up in the trace instead of crashing.
#include "sim/world.h"

#include <cctype>
#include <cstdio>

namespace sim {
namespace {

// Plays the game's side of a plug-in's calls. A call is made in three steps, beginCall,
// pushArgument for each slot in order, then call, which has answer check it against a table of
// hashes and compute the result from the World's settable state at nowMs. Actions such as fades,
// speech or clock changes are appended to events, while calls, waits and errors go to the trace,
// which describe turns into text. Time is read here but not moved: waitEnd only works out when a
// wait is over. A new function needs both a table row and a case in answer's switch.
struct FunctionInfo {
    std::uint64_t hash;
    const char* name;
    std::size_t argumentCount;
    int textArgument = -1;  // the slot that holds a text's (or the speech record's) address
};

// The third column must equal the number of slots pushed, or the call is refused. The fourth picks
// the argument that describe prints from the recorded text: for hasNamedState slot 1, with slot 0
// printed as a number. At the default of -1 all slots print as numbers.
constexpr FunctionInfo FUNCTIONS[] = {
    {0x096275889B8E0EE0, "playerPed", 0},
    {0xFD340785ADF8CFB7, "hashOfName", 1, 0},
    {0xD53343AA4FB7DD28, "randomIntInRange", 2},
    {0x40C719A5E410B9E4, "fadeOutScreen", 1},
    {0x6A053CF596F67DF7, "fadeInScreen", 1},
    {0x8E04FEDD28D42462, "playAmbientSpeech", 2, 1},
    {0x83666F9FB8FEBD4B, "timerA", 0},
    {0xC1B1E9A034A63A62, "setTimerA", 1},
    {0xB15CD1CF58771DE1, "isGlobalBusyA", 0},
    {0xF4D8BCD052E7EA1B, "isGlobalBusyB", 0},
    {0x4A123E85D7C4CA0B, "isScreenEffectRunning", 1, 0},
    {0xAA135F9482C82CC3, "isPedBusyA", 2},
    {0x57AB4A3080F85143, "isPedBusyB", 1},
    {0x717E4D1F2048376D, "pedStateContext", 1},
    {0xD3852F22AB713A1F, "hasNamedState", 2, 1},
    {0x4859F1FC66A6278E, "isPedInCombat", 2},
    {0x4E209B2C1EAD5159, "isPedInMeleeCombat", 1},
    {0x36731AC041289BB1, "getCoreValue", 2},
    {0xC6258F41D86676E0, "setCoreValue", 3},
    {0xAE99FB955581844A, "ragdollPed", 7},
    {0x524B54361229154F, "startScenarioInPlace", 7},
    {0xA3A9299C4F2ADB98, "pedPostScenario", 1},
    {0xC82CF208C2B19199, "clockHours", 0},
    {0x4E162231B823DBBF, "clockMinutes", 0},
    {0xB6101ABE62B5F080, "clockSeconds", 0},
    {0x3A52C59FFB2DEED8, "setClockTime", 3},
    {0x34D6AC1157C8226C, "isPedUsingScenario", 2},
    {0xDF7993356F52359A, "pedScenarioState", 2},
};

// Points into the constant table, so the result stays valid for the whole run; null for a hash
// that is not listed.
const FunctionInfo* findFunction(std::uint64_t hash) {
    for (const FunctionInfo& info : FUNCTIONS)
        if (info.hash == hash)
            return &info;
    return nullptr;
}

// Keeps the low 32 bits and reads them as signed, so 0xFFFFFFFF and 0xFFFFFFFFFFFFFFFF both give
// -1.
std::int32_t asInt(std::uint64_t slot) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(slot)); }
// Clears the upper half: -1 becomes 0xFFFFFFFF, not a slot full of ones. Handle comparisons depend
// on this form.
std::uint64_t fromInt(std::int32_t value) { return static_cast<std::uint32_t>(value); }
// The slot is an address in this process. It must be zero or point to zero-terminated text that is
// still alive; the copy then outlives the call.
std::string textAt(std::uint64_t slot) {
    const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot));
    return text == nullptr ? std::string() : std::string(text);
}

// The quotes become part of the string, so comparisons with its result must include them.
std::string quoted(std::uint64_t slot) { return "\"" + textAt(slot) + "\""; }

constexpr std::int64_t DAY_SECONDS = 24 * 3600;

// Slots as a reader wants them: a value that fits 32 bits in decimal, a wider
// one (a sign-extended handle, a context value) in hexadecimal.
std::string slotText(std::uint64_t value) {
    // A -1 that went through fromInt is printed as 4294967295; 0x100000000 is the first value
    // printed in hexadecimal, with 16 digits.
    if (value <= 0xFFFFFFFF)
        return std::to_string(value);
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%016llX", static_cast<unsigned long long>(value));
    return buffer;
}

}  // namespace

// The one-at-a-time hash over lower-cased characters, so names that differ only in ASCII case hash
// alike. The unsigned arithmetic is meant to wrap. The name must not be null.
std::uint32_t nameHash(const char* name) {
    std::uint32_t hash = 0;
    for (; *name != '\0'; ++name) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // may be; hence the unsigned char.
        hash += static_cast<std::uint32_t>(std::tolower(static_cast<unsigned char>(*name)));
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    hash += hash << 3;
    hash ^= hash >> 11;
    hash += hash << 15;
    return hash;
}

// Gives a text for an unknown hash too, never null, so a caller can print it directly.
const char* functionName(std::uint64_t hash) {
    const FunctionInfo* info = findFunction(hash);
    return info == nullptr ? "" : info->name;
}

const char* busyTestName(BusyTest test) {
    // Indexed by the enum's value, so names must stay in the order of BusyTest. A test added
    // without a name would leave a null pointer at the end.
    static constexpr const char* NAMES[BUSY_TEST_COUNT] = {"global-a", "global-b", "mission-fail", "ped-a",
                                                           "ped-b",    "bathing",  "combat",       "melee"};
    return NAMES[test];
}

std::string describe(const TraceEntry& entry) {
    std::string line = "@" + std::to_string(entry.atMs) + " ";
    switch (entry.kind) {
    case TraceKind::Call: {
        const FunctionInfo* info = findFunction(entry.hash);
        line += info->name;
        line += "(";
        for (std::size_t i = 0; i < entry.args.size(); ++i) {
            line += i ? ", " : "";
            // The text was copied while the call ran. The address in the slot may be stale by now
            // and is not followed again.
            line += static_cast<int>(i) == info->textArgument ? entry.text : slotText(entry.args[i]);
        }
        return line + ") -> " + slotText(entry.result);
    }
    case TraceKind::Wait:
        // A wait keeps the milliseconds asked for in `result`, before rounding to frames: "@1500
        // wait 100".
        return line + "wait " + std::to_string(entry.result);
    case TraceKind::Register:
        return line + "register";
    case TraceKind::Unregister:
        return line + "unregister";
    case TraceKind::Error:
        return line + "error " + slotText(entry.hash) + ": " + entry.text;
    }
    return line;
}

// Starting again before call() drops the unfinished call and its arguments without an error.
void World::beginCall(std::uint64_t hash) {
    pendingHash_ = hash;
    pending_ = true;
    pendingArgs_.clear();
}

void World::pushArgument(std::uint64_t slot) {
    // Such a slot is dropped after the error, so it cannot slip into the next call's arguments.
    if (!pending_) {
        error(0, "argument pushed outside a call");
        return;
    }
    pendingArgs_.push_back(slot);
}

// The pointer leads to one slot reused by all calls, so the value must be read before the next
// call. callCount also counts calls that fail.
std::uint64_t* World::call() {
    ++callCount;
    if (!pending_) {
        error(0, "call without nativeInit");
        resultSlot_ = 0;
        return &resultSlot_;
    }
    // Each beginCall is good for one call; a second call() without it ends in the error above.
    pending_ = false;
    std::string text;
    resultSlot_ = answer(pendingHash_, pendingArgs_, text);
    // Recorded after answering, when result and text are known. An error raised by the call
    // therefore stands before it in the trace.
    if (recordCalls)
        trace.push_back({TraceKind::Call, pendingHash_, pendingArgs_, resultSlot_, text, nowMs});
    return &resultSlot_;
}

std::int64_t World::waitEnd(std::uint32_t ms) {
    if (recordCalls)
        trace.push_back({TraceKind::Wait, 0, {}, ms, {}, nowMs});
    // Rounds up to whole frames, and a wait of 0 still lasts one. With frameMs 16, 100 ms gives
    // (100 + 15) / 16 = 7 frames, or 112 ms. The 64-bit sum keeps the largest waits from wrapping.
    const std::int64_t frames = ms == 0 ? 1 : (std::int64_t{ms} + frameMs - 1) / frameMs;
    return nowMs + frames * frameMs;
}

// The latest registration replaces the one before. Registering is traced even when recordCalls is
// off.
void World::recordRegister(void* module, void (*script)()) {
    registeredModule = module;
    registeredScript = script;
    trace.push_back({TraceKind::Register, 0, {reinterpret_cast<std::uintptr_t>(module)}, 0, {}, nowMs});
}

void World::recordUnregister(void* module) {
    // Another module's unregistering leaves the current script in place, though it is traced all
    // the same.
    if (module == registeredModule)
        registeredScript = nullptr;
    trace.push_back({TraceKind::Unregister, 0, {reinterpret_cast<std::uintptr_t>(module)}, 0, {}, nowMs});
}

// The difference is cut to 32 bits, so after 2^31 ms, some 24.8 days, the timer turns negative.
std::int32_t World::timerA() const { return asInt(static_cast<std::uint64_t>(nowMs - timerAZeroMs)); }

// Moves the zero point instead of storing a value: set to 1000 at nowMs 5000 the zero is 4000, and
// at 6500 the timer reads 2500.
void World::setTimerA(std::int32_t ms) { timerAZeroMs = nowMs - ms; }

std::int64_t World::clockSecondsOfDay() const {
    // With clockScale 30, 2000 ms since the base add 60 clock seconds. Multiplying first keeps
    // parts of a second from being lost before scaling.
    const std::int64_t seconds = clockBaseSeconds + (nowMs - clockBaseMs) * clockScale / 1000;
    // The remainder of a negative number is negative in C++; the second step folds it back into
    // the day, so -1 becomes 86399.
    return ((seconds % DAY_SECONDS) + DAY_SECONDS) % DAY_SECONDS;
}

// Both bases move together; with the old clockBaseMs the time already passed would be counted
// again. Values are not checked: 25 hours is stored as given and reads back as 1 o'clock.
void World::setClock(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
    clockBaseSeconds = std::int64_t{hours} * 3600 + std::int64_t{minutes} * 60 + seconds;
    clockBaseMs = nowMs;
}

bool World::busy(BusyTest test) const {
    // A fixed answer holds at any time and goes before the spans. Only its low 32 bits decide.
    if (asInt(busyAnswer[test]) != 0)
        return true;
    for (const BusySpan& busySpan : busySpans)
        if (busySpan.test == test && busySpan.span.covers(nowMs))
            return true;
    return false;
}

// Compares names exactly, case included, unlike isPedUsingScenario, which compares hashes. Names
// in scenariosInUse count at any time, sleep spans only while they cover nowMs.
bool World::usingScenario(const std::string& name) const {
    for (const std::string& inUse : scenariosInUse)
        if (inUse == name)
            return true;
    for (const SleepSpan& sleep : sleepSpans)
        if (sleep.scenario == name && sleep.span.covers(nowMs))
            return true;
    return false;
}

// Returns copies, which stay as they are when the trace grows.
std::vector<TraceEntry> World::calls() const {
    std::vector<TraceEntry> result;
    for (const TraceEntry& entry : trace)
        if (entry.kind == TraceKind::Call)
            result.push_back(entry);
    return result;
}

std::vector<TraceEntry> World::errors() const {
    std::vector<TraceEntry> result;
    for (const TraceEntry& entry : trace)
        if (entry.kind == TraceKind::Error)
            result.push_back(entry);
    return result;
}

// Stamps the event with the current time, so it must be called before nowMs moves on.
void World::addEvent(EventKind kind, std::vector<std::int64_t> values, std::string text, std::string voice) {
    events.push_back({kind, nowMs, std::move(values), std::move(text), std::move(voice)});
}

void World::error(std::uint64_t hash, std::string message) {
    // Errors are kept even when calls are not recorded: they are what a test must see.
    trace.push_back({TraceKind::Error, hash, {}, 0, std::move(message), nowMs});
}

// `text` carries the readable form of a text argument back to the trace; functions without one
// leave it untouched.
std::uint64_t World::answer(std::uint64_t hash, const std::vector<std::uint64_t>& args, std::string& text) {
    const FunctionInfo* info = findFunction(hash);
    if (info == nullptr) {
        error(hash, "unknown game function");
        return 0;
    }
    // Refusing a wrong count here is what lets the cases below index `args` without a check. Two
    // slots for setCoreValue give "setCoreValue takes 3 arguments, got 2".
    if (args.size() != info->argumentCount) {
        error(hash, std::string(info->name) + " takes " + std::to_string(info->argumentCount) + " arguments, got " +
                        std::to_string(args.size()));
        return 0;
    }
    // Compares all 64 bits with the zero-extended handle, so a negative handle pushed
    // sign-extended does not match.
    const auto isPlayer = [&](std::uint64_t slot) { return slot == fromInt(playerHandle); };
    // When only a span makes the test busy, the configured answer is zero and 1 is returned in its
    // place; otherwise the configured answer goes out as set.
    const auto busyAnswerOf = [&](BusyTest test) { return busy(test) && asInt(busyAnswer[test]) == 0 ? 1 : busyAnswer[test]; };

    switch (hash) {
    case 0x096275889B8E0EE0:  // playerPed
        return fromInt(playerHandle);
    case 0xFD340785ADF8CFB7:  // hashOfName
        text = quoted(args[0]);
        return nameHash(textAt(args[0]).c_str());
    case 0xD53343AA4FB7DD28: {  // randomIntInRange
        std::int32_t draw;
        // Scripted draws are used up first, in order, and are not held to the range asked for.
        if (!scriptedDraws.empty()) {
            draw = scriptedDraws.front();
            scriptedDraws.pop_front();
        } else {
            const std::int64_t lower = asInt(args[0]);
            const std::int64_t upper = asInt(args[1]);
            // Both bounds are included. The distribution requires lower <= upper, so a reversed
            // range gives the lower argument: (5, 2) answers 5.
            draw = static_cast<std::int32_t>(
                lower > upper ? lower : std::uniform_int_distribution<std::int64_t>(lower, upper)(random));
        }
        return fromInt(draw);
    }
    case 0x40C719A5E410B9E4:  // fadeOutScreen
        addEvent(EventKind::FadeOut, {asInt(args[0])});
        return 0;
    case 0x6A053CF596F67DF7:  // fadeInScreen
        addEvent(EventKind::FadeIn, {asInt(args[0])});
        return 0;
    case 0x8E04FEDD28D42462: {  // playAmbientSpeech
        // The argument is the address of eight slots: two text addresses, then six numbers. All
        // eight are read, so the record must be that long.
        const auto* slots = reinterpret_cast<const std::uint64_t*>(static_cast<std::uintptr_t>(args[1]));
        if (slots == nullptr) {
            error(hash, "speech without a record");
            return 0;
        }
        std::vector<std::int64_t> values;
        text = "{" + quoted(slots[0]) + ", " + quoted(slots[1]);
        for (int slot = 2; slot < 8; ++slot) {
            values.push_back(asInt(slots[slot]));
            text += ", " + std::to_string(asInt(slots[slot]));
        }
        text += "}";
        addEvent(EventKind::Speech, std::move(values), textAt(slots[0]), textAt(slots[1]));
        return 0;
    }
    case 0x83666F9FB8FEBD4B:  // timerA
        return fromInt(timerA());
    case 0xC1B1E9A034A63A62:  // setTimerA
        setTimerA(asInt(args[0]));
        ++timerAResets;
        return 0;
    case 0xB15CD1CF58771DE1:  // isGlobalBusyA
        return busyAnswerOf(GLOBAL_BUSY_A);
    case 0xF4D8BCD052E7EA1B:  // isGlobalBusyB
        return busyAnswerOf(GLOBAL_BUSY_B);
    case 0x4A123E85D7C4CA0B:  // isScreenEffectRunning
        text = quoted(args[0]);
        // Other effects are answered with 0, even while the mission-fail test is busy.
        return text == "\"MissionFail01\"" ? busyAnswerOf(MISSION_FAIL_EFFECT) : 0;
    case 0xAA135F9482C82CC3:  // isPedBusyA: the handle arrives sign-extended
        return args[0] == static_cast<std::uint64_t>(std::int64_t{playerHandle}) ? busyAnswerOf(PED_BUSY_A) : 0;
    case 0x57AB4A3080F85143:  // isPedBusyB
        return isPlayer(args[0]) ? busyAnswerOf(PED_BUSY_B) : 0;
    case 0x717E4D1F2048376D:  // pedStateContext
        return isPlayer(args[0]) ? stateContext : 0;
    case 0xD3852F22AB713A1F:  // hasNamedState
        text = quoted(args[1]);
        // The context must come back whole, all 64 bits, as pedStateContext gave it out.
        return args[0] == stateContext && text == "\"Bathing\"" ? busyAnswerOf(BATHING) : 0;
    case 0x4859F1FC66A6278E:  // isPedInCombat
        return isPlayer(args[0]) ? busyAnswerOf(IN_COMBAT) : 0;
    case 0x4E209B2C1EAD5159:  // isPedInMeleeCombat
        return isPlayer(args[0]) ? busyAnswerOf(IN_MELEE) : 0;
    case 0x36731AC041289BB1: {  // getCoreValue
        const std::int32_t core = asInt(args[1]);
        // The range check guards the index into `cores`. Another ped or core gets 0 without an
        // error in the trace.
        return isPlayer(args[0]) && core >= 0 && core < 3 ? fromInt(cores[core]) : 0;
    }
    case 0xC6258F41D86676E0: {  // setCoreValue
        const std::int32_t core = asInt(args[1]);
        if (isPlayer(args[0]) && core >= 0 && core < 3) {
            // The event is made before the store, so it holds core, old value and new value: core
            // 1 going from 40 to 55 gives {1, 40, 55}. The new value is not limited.
            addEvent(EventKind::CoreSet, {core, cores[core], asInt(args[2])});
            cores[core] = asInt(args[2]);
        }
        return 0;
    }
    case 0xAE99FB955581844A: {  // ragdollPed
        std::vector<std::int64_t> values;
        for (std::uint64_t slot : args)
            values.push_back(asInt(slot));
        addEvent(EventKind::Ragdoll, std::move(values));
        return 0;
    }
    case 0x524B54361229154F:  // startScenarioInPlace
        // The hash is masked rather than passed through asInt, so one with its top bit set stays
        // positive in the event. Only the ground-sleep scenario is turned back into a name.
        addEvent(EventKind::ScenarioStart, {asInt(args[0]), static_cast<std::int64_t>(args[1] & 0xFFFFFFFF)},
                 nameHash("WORLD_PLAYER_SLEEP_GROUND") == static_cast<std::uint32_t>(args[1]) ? "WORLD_PLAYER_SLEEP_GROUND"
                                                                                              : "");
        return 0;
    case 0xA3A9299C4F2ADB98:  // pedPostScenario
        addEvent(EventKind::PostScenario, {asInt(args[0])});
        return 0;
    case 0xC82CF208C2B19199:  // clockHours
        return fromInt(static_cast<std::int32_t>(clockSecondsOfDay() / 3600));
    case 0x4E162231B823DBBF:  // clockMinutes
        return fromInt(static_cast<std::int32_t>(clockSecondsOfDay() / 60 % 60));
    case 0xB6101ABE62B5F080:  // clockSeconds
        return fromInt(static_cast<std::int32_t>(clockSecondsOfDay() % 60));
    case 0x3A52C59FFB2DEED8: {  // setClockTime
        // Read before setClock replaces the bases, or the event would show the new time twice. Its
        // last three values are the arguments as given, not folded into a day.
        const std::int64_t before = clockSecondsOfDay();
        setClock(asInt(args[0]), asInt(args[1]), asInt(args[2]));
        addEvent(EventKind::ClockSet,
                 {before / 3600, before / 60 % 60, before % 60, asInt(args[0]), asInt(args[1]), asInt(args[2])});
        return 0;
    }
    case 0x34D6AC1157C8226C: {  // isPedUsingScenario
        if (!isPlayer(args[0]))
            return 0;
        // The call carries only a hash, so each known name is hashed and compared with the slot's
        // low 32 bits.
        for (const std::string& name : scenariosInUse)
            if (nameHash(name.c_str()) == static_cast<std::uint32_t>(args[1]))
                return 1;
        for (const SleepSpan& sleep : sleepSpans)
            if (sleep.span.covers(nowMs) && nameHash(sleep.scenario.c_str()) == static_cast<std::uint32_t>(args[1]))
                return 1;
        return 0;
    }
    case 0xDF7993356F52359A: {  // pedScenarioState
        // Any scenario will do here, fixed or from a sleep span covering nowMs; the state returned
        // is the same for all of them.
        bool anyInUse = !scenariosInUse.empty();
        for (const SleepSpan& sleep : sleepSpans)
            anyInUse = anyInUse || sleep.span.covers(nowMs);
        return isPlayer(args[0]) && anyInUse ? fromInt(scenarioState) : 0;
    }
    }
    return 0;
}

}  // namespace sim
