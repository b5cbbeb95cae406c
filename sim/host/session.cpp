// Plays the real plug-in on the simulated game and makes one record per
// minute step. The record is taken at the frame yield after the step, when the
// sleep check of that frame has run, so it shows the count as the player
// would have it; the count the stages saw is the one left at the yield
// before. The session's conditions change only at those yields, which is what
// lets the host jump over the idle frames between minute steps.
#include "host/session.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "persistence/file_ops.h"
#include "persistence/state_file.h"
#include "settings/settings.h"
#include "host/deferred_saves.h"
#include "host/host.h"
#include "host/printable.h"
#include "host/platform.h"
#include "host/preview_session.h"
#include "tiredness/tick.h"
#include "tiredness/wake_state.h"

namespace sim {
namespace {

constexpr const char* BEDROLL = "WORLD_PLAYER_SLEEP_BEDROLL";

// The conditions a step is played under: asleep, busy, both or neither.
// True when they differ from the last step's.
bool setConditions(const SessionOptions& options, int step) {
    // Most sessions (every preview's by default) neither sleep nor turn busy:
    // the fresh world's conditions hold throughout.
    if (options.sleeps.empty() && options.busy.empty())
        return false;
    bool changed = false;
    bool asleep = false;
    for (const StepRange& sleep : options.sleeps)
        asleep = asleep || sleep.covers(step);
    if (asleep != !world.scenariosInUse.empty()) {
        changed = true;
        world.scenariosInUse.clear();
        if (asleep)
            world.scenariosInUse.emplace_back(BEDROLL);
    }
    std::uint64_t busy[BUSY_TEST_COUNT] = {};
    for (const auto& [test, range] : options.busy)
        if (range.covers(step))
            busy[test] = 1;
    for (int test = 0; test < BUSY_TEST_COUNT; ++test) {
        changed = changed || world.busyAnswer[test] != busy[test];
        world.busyAnswer[test] = busy[test];
    }
    return changed;
}

// What the player saw in the step, into a record that holds the step
// before's: every field is set, and the texts, zero to their ends in every
// record, are cleared only after a step that had them.
void readSeenEffects(StepRecord& record, bool voiceTexts) {
    const SeenEffects& seen = world.seen;
    readSeenEffectsButTexts(record, seen);
    if (record.voiceLine[0] != '\0' || record.voice[0] != '\0') {
        std::memset(record.voiceLine, 0, sizeof record.voiceLine);
        std::memset(record.voice, 0, sizeof record.voice);
    }
    if (voiceTexts && (seen.speechLine[0] != '\0' || seen.speechVoice[0] != '\0')) {
        copyText(record.voiceLine, sizeof record.voiceLine, seen.speechLine);
        copyText(record.voice, sizeof record.voice, seen.speechVoice);
    }
}

std::string fileContent(const std::string& path, bool& found) {
    std::ifstream in(path, std::ios::binary);
    found = in.is_open();
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The session's view of the state file in the trace: the plug-in's file
// access is not a game call, so the session reads the file itself and puts
// the entry where the access happened.
// A save held in memory is shown as the file would hold it; a save to the
// scratch copy under the player's file's name.
void traceFileAccess(TraceKind kind, std::size_t at, const std::string& path, const std::string& shownAs) {
    const char* held = nullptr;
    if constexpr (SAVES_CAN_BE_DEFERRED)
        if (kind == TraceKind::FileWrite)
            held = heldSave();
    bool found = held != nullptr;
    const std::string content = held != nullptr ? std::string(held) : fileContent(path, found);
    const std::string text = shownAs + (found ? ": \"" + printable(content) + "\"" : ": not found");
    world.trace.insert(world.trace.begin() + static_cast<std::ptrdiff_t>(at),
                       TraceEntry{kind, 0, {}, 0, text, world.trace.size() > at ? world.trace[at].atMs : world.nowMs});
}

// Where the frame's save happened: right before the step's timer restart.
std::size_t saveAt(std::size_t frameStart) {
    static const std::uint64_t TIMER_RESTART = gameFunctionLabelled("setTimerA")->hash;
    for (std::size_t i = world.trace.size(); i > frameStart; --i)
        if (world.trace[i - 1].kind == TraceKind::Call && world.trace[i - 1].hash == TIMER_RESTART)
            return i - 1;
    return world.trace.size();
}

// The count a state file holds, read as the plug-in reads it; false when it
// cannot be opened or holds no number.
bool countIn(const char* path, std::int32_t& count) {
    std::FILE* in = std::fopen(path, "rb");
    if (in == nullptr)
        return false;
    const bool read = readMinutesAwake(in, count);
    std::fclose(in);
    return read;
}

// Where the plug-in saves when the player's file is to stay as it was and
// the saves cannot be held in memory (Windows): a copy in the temporary
// folder, made right after the plug-in has read the player's file.
struct ScratchStateFile {
    std::string file;
    std::string temporary;
    bool inUse = false;

    void begin(const std::string& playersFile) {
        std::error_code failed;
        const std::filesystem::path folder = std::filesystem::temp_directory_path(failed);
        const std::string stem = "torporline-sim-" + std::to_string(processId()) + ".dat";
        // The temporary folder is under the player's user folder, whose name
        // may be any: the names go through the host's conversions.
        file = nameOf((failed ? std::filesystem::path(".") : folder) / stem);
        temporary = file + ".new";
        std::filesystem::remove(pathOf(file), failed);
        if (std::filesystem::is_regular_file(pathOf(playersFile), failed))
            std::filesystem::copy_file(pathOf(playersFile), pathOf(file),
                                       std::filesystem::copy_options::overwrite_existing, failed);
        // The plug-in leaves a read-only file alone: so it must the copy.
        if (isReadOnlyFile(playersFile.c_str()))
            std::filesystem::permissions(pathOf(file), std::filesystem::perms::owner_read, failed);
        inUse = true;
    }

    void end() {
        if (!inUse)
            return;
        std::error_code failed;
        std::filesystem::permissions(pathOf(file),
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, failed);
        std::filesystem::remove(pathOf(file), failed);
        std::filesystem::remove(pathOf(temporary), failed);
        inUse = false;
    }
};

// Watches the frames of one session and makes its records: the start once,
// a step record after each minute step, and the trace entries of each frame.
struct SessionRecorder {
    const SessionOptions& options;
    const SessionListener& listener;
    SessionResult result;
    std::size_t traceSeen = 0;  // entries of world.trace already handed on or looked at
    std::uint64_t timerResets = 0;
    std::int32_t awakeBefore = 0;
    std::int32_t awakeInEffect = 0;
    bool effectWaited = false;
    bool started = false;
    ScratchStateFile scratch{};
    StepRecord stepRecord{};  // each step's, made over the last one's

    // The player's file is left as it was only by holding the saves or by
    // saving to a scratch copy.
    bool savesGoToACopy() const { return !options.writeStateFile && !(SAVES_CAN_BE_DEFERRED && options.deferSaves); }

    void start() {
        started = true;
        SessionStart& start = result.start;
        start.loadedCount = WakeState.minutesAwake;
        if (Settings.ENABLE_PERSISTENCE) {
            start.stateFile = StateFileName.file;
            start.stateFound = fileFound(start.stateFile);
            start.stateFileWritten = options.writeStateFile;
            if (options.trace)
                traceFileAccess(TraceKind::FileRead, traceSeen, start.stateFile, start.stateFile);
            // Read, the file is not opened again until the first save.
            if (savesGoToACopy()) {
                scratch.begin(start.stateFile);
                StateFileName = {scratch.file.c_str(), scratch.temporary.c_str()};
            }
        }
        if (listener.started)
            listener.started(start);
    }

    // The frame's new trace entries: faulty calls counted, the shown ones
    // handed on, and then dropped when someone took them.
    void passTraceOn() {
        for (; traceSeen < world.trace.size(); ++traceSeen) {
            const TraceEntry& entry = world.trace[traceSeen];
            result.summary.errors += entry.kind == TraceKind::Error;
            if (listener.traced && (options.trace || entry.kind == TraceKind::Error))
                listener.traced(entry);
        }
        if (listener.traced) {
            world.trace.clear();
            traceSeen = 0;
        }
    }

    void closeStep() {
        timerResets = world.timerAResets;
        StepRecord& record = stepRecord;
        record.step = result.summary.minuteSteps + 1;
        record.gameMs = world.nowMs;
        record.clockSeconds = world.clockSecondsOfDay();
        record.awakeBefore = awakeBefore;
        record.awakeAfter = WakeState.minutesAwake;
        for (int core = 0; core < 3; ++core)
            record.cores[core] = world.cores[core];
        record.asleep = !world.scenariosInUse.empty();
        for (int test = 0; test < BUSY_TEST_COUNT; ++test)
            record.busy[test] = world.busyAnswer[test] != 0;
        readSeenEffects(record, options.voiceTexts);
        record.passOutCount = record.passOut ? awakeInEffect : 0;
        // The step's frame takes one frame; the effects' waits the rest.
        record.heldMs = world.nowMs - host.frameStartMs - world.frameMs;
        world.seen.clear();
        countStep(result.summary, record);
        if (listener.step)
            listener.step(record);
        host.conditionsChanged = setConditions(options, record.step + 1);
        if (record.step >= options.minuteSteps)
            host.stopAtMs = world.nowMs;  // ends the session at this very yield
    }

    void onFrame() {
        const std::size_t frameStart = traceSeen;
        if (!started)
            start();
        const bool stepEnded = world.timerAResets != timerResets;
        if (stepEnded && options.trace && Settings.ENABLE_PERSISTENCE)
            traceFileAccess(TraceKind::FileWrite, saveAt(frameStart), StateFileName.file, result.start.stateFile);
        // The frame's calls come before the line of the step they made.
        passTraceOn();
        if (stepEnded)
            closeStep();
        awakeBefore = WakeState.minutesAwake;
        effectWaited = false;
        // Asked last: every save so far has been handed on as a step.
        if (listener.stopWanted && host.stopAtMs > world.nowMs && listener.stopWanted()) {
            result.stoppedEarly = true;
            host.stopAtMs = world.nowMs;
        }
    }

    // What the state file came to when the saves were not held: read back.
    void readBackStateFile() {
        FinalSaveResult& save = result.finalSave;
        if (!Settings.ENABLE_PERSISTENCE || result.summary.minuteSteps == 0)
            return;
        if (!countIn(StateFileName.file, save.count))
            return;
        if (scratch.inUse)
            save.outcome = FinalSave::NotAsked;
        else
            save.outcome = isReadOnlyFile(StateFileName.file) ? FinalSave::ReadOnly : FinalSave::Written;
    }

    void onEffectWait() {
        // The first wait of an effect comes after a pass-out lowered the count.
        if (!effectWaited)
            awakeInEffect = WakeState.minutesAwake;
        effectWaited = true;
    }
};

}  // namespace

SessionResult playSession(const SessionOptions& options, const SessionListener& listener) {
    world = World{};
    world.playerHandle = options.playerHandle;
    world.frameMs = options.frameMs;
    world.random = DrawStream{options.seed};
    world.clockScale = 30;  // an in-game minute every two seconds
    world.recordCalls = options.trace;
    world.keepSpeechTexts = options.voiceTexts;
    host = HostRecord{};
    host.jumpIdleFrames = options.jumpIdleFrames;
    host.stopAtMs = options.stopAtMs;
    setConditions(options, 1);

    SessionRecorder recorder{options, listener, {}};
    recorder.result.start.iniFile = options.iniFile;
    recorder.result.start.iniFound = options.settings ? options.settingsFileFound : fileFound(options.iniFile);
    host.onFrame = [&recorder] { recorder.onFrame(); };
    host.onEffectWait = [&recorder] { recorder.onEffectWait(); };
    const std::string temporaryFile = options.stateFile + ".new";
    const StateFileNameRecord plugInNames = StateFileName;
    StateFileName = {options.stateFile.c_str(), temporaryFile.c_str()};
    if constexpr (SAVES_CAN_BE_DEFERRED)
        if (options.deferSaves)
            beginDeferredSaves();

    if (options.settings)
        loadModuleWith(*options.settings);
    else
        loadModule(options.iniFile);
    // Before the first frame: the one-time load of the state file never runs.
    if (options.keepStateFileAway) {
        Settings.ENABLE_PERSISTENCE = false;
        WakeState.minutesAwake = options.startCount;
    }
    runScript();
    unloadModule();
    bool held = false;
    if constexpr (SAVES_CAN_BE_DEFERRED) {
        held = options.deferSaves;
        if (held)
            recorder.result.finalSave = endDeferredSaves(options.writeStateFile);
    }
    if (!held)
        recorder.readBackStateFile();
    recorder.scratch.end();
    StateFileName = plugInNames;
    host.onFrame = nullptr;
    host.onEffectWait = nullptr;
    // The unload's own entries, after the last frame.
    recorder.passTraceOn();

    SessionResult& result = recorder.result;
    result.endMs = world.nowMs;
    result.endCount = WakeState.minutesAwake;
    for (int core = 0; core < 3; ++core)
        result.endCores[core] = world.cores[core];
    return result;
}

}  // namespace sim

namespace sim {

bool beginPreviewSession(PreviewSessionState& state) {
    const SessionOptions& options = state.options;
    world = World{};
    world.playerHandle = options.playerHandle;
    world.frameMs = options.frameMs;
    world.random = DrawStream{options.seed};
    world.clockScale = 30;  // as playSession has it
    world.recordCalls = false;
    world.keepSpeechTexts = false;
    // The plug-in is this program's own code: its texts outlive the module's
    // unloading, and the names the game hashed for one session serve the next.
    world.forgetNamesAtUnregister = false;
    host = HostRecord{};
    host.jumpIdleFrames = true;
    host.stopAtMs = options.stopAtMs;
    state.conditionsChange = !options.sleeps.empty() || !options.busy.empty();
    setConditions(options, 1);

    SessionResult& result = state.result;
    result.start.iniFile = options.iniFile;
    SettingsRecord settings{};
    if (options.settings) {
        settings = *options.settings;
        result.start.iniFound = options.settingsFileFound;
    } else {
        result.start.iniFound = readSettingsNamed(options.iniFile, settings);
    }
    loadModuleWith(settings);
    // Before the first frame, as keepStateFileAway has it.
    Settings.ENABLE_PERSISTENCE = false;
    WakeState.minutesAwake = options.startCount;
    return world.registeredScript != nullptr;
}

bool nextPreviewConditions(PreviewSessionState& state, int step) { return setConditions(state.options, step + 1); }

void endPreviewSession(PreviewSessionState& state) {
    unloadModule();
    SessionResult& result = state.result;
    for (const TraceEntry& entry : world.trace)
        result.summary.errors += entry.kind == TraceKind::Error;
    result.endMs = world.nowMs;
    result.endCount = WakeState.minutesAwake;
    for (int core = 0; core < 3; ++core)
        result.endCores[core] = world.cores[core];
}

SessionResult playPreviewSession(const SessionOptions& options, StepSink step, void* context) {
    return playPreviewSession(options, [step, context](const StepRecord& record) { step(context, record); });
}

}  // namespace sim
