// A played session of the real plug-in on the simulated game: the module is
// loaded as the game loads it, its script runs frame by frame, and every
// minute step makes one record, handed to whoever listens as it is made and
// then forgotten, so a session of any length plays in the same memory. The
// session prints nothing: the play command's lines are one view of the
// records (views/session_text.h), the preview's figures another.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/trace.h"
#include "game/world.h"
#include "host/deferred_saves.h"
#include "settings/settings.h"

namespace sim {

// Minute steps from..to, both included.
struct StepRange {
    int from;
    int to;
    bool covers(int step) const { return step >= from && step <= to; }
};

struct SessionOptions {
    int minuteSteps = 180;
    std::vector<StepRange> sleeps;  // the player lies in a bedroll
    std::vector<std::pair<BusyTest, StepRange>> busy;
    std::uint32_t seed = 1;
    std::int32_t playerHandle = 0x00012A0B;
    std::int64_t frameMs = 33;
    bool trace = false;          // also report every game call and wait, and the state file as it is read and written
    bool jumpIdleFrames = true;  // off: every frame is played one by one (the same result, slower)
    std::string iniFile = ".\\Torporline.ini";  // as the plug-in names it in the game folder
    // Settings read before, for the many sessions of one file: the module
    // loads with these and iniFile is neither looked for nor read.
    std::optional<SettingsRecord> settings;
    bool settingsFileFound = false;  // with settings: whether they came from iniFile

    std::string stateFile = "Torporline.dat";  // the same in the current folder; the new count goes to FILE.new first
    // Keep the saves in memory and write the last one out at the end: the
    // same file as saving every minute step, without a rename per step.
    // Not available on Windows (SAVES_CAN_BE_DEFERRED).
    bool deferSaves = true;
    // Whether the plug-in's saves reach the state file, or the player's own
    // file stays as it was: the plug-in saves every minute as in the game,
    // but the held count is dropped at the end (or, where saves cannot be
    // held, they go to a scratch copy in the temporary folder).
    bool writeStateFile = true;
    // For the preview, which plays thousands of sessions from a chosen count
    // and must never touch the player's Torporline.dat: right after the
    // settings are read, persistence is forced off (nothing is read or written
    // per minute step) and the count is set to startCount.
    bool keepStateFileAway = false;
    // The step records carry what was said (play prints it); the preview,
    // which reads no text of them, goes without copying it at every line.
    bool voiceTexts = true;
    std::int32_t startCount = 0;
    // The session also ends at the first frame yield at or after this game
    // time, whichever of the two limits comes first.
    std::int64_t stopAtMs = std::numeric_limits<std::int64_t>::max();
};

// What the session found before its first minute step: the files the plug-in
// read, and the count it starts from.
struct SessionStart {
    std::string iniFile;  // as named to the plug-in
    bool iniFound = false;
    std::string stateFile;  // "" with persistence off
    bool stateFound = false;
    bool stateFileWritten = false;  // the plug-in's saves reach it; otherwise it stays as it was
    std::int32_t loadedCount = 0;   // minutes awake after the first frame's load
};

// One minute step as the player would see it: the record is taken at the
// frame yield after the step, once that frame's sleep check has run.
struct StepRecord {
    int step;                   // 1 for the first minute step
    std::int64_t gameMs;        // game time at the end of the step
    std::int64_t clockSeconds;  // the in-game time of day then
    std::int32_t awakeBefore;   // minutes awake as the step's stages saw them
    std::int32_t awakeAfter;    // as the step and its frame's sleep check left them
    std::int32_t cores[3];      // health, stamina, Dead Eye after the step
    bool asleep;                // conditions the step was played under
    bool busy[BUSY_TEST_COUNT];
    bool drained;
    std::int32_t drain[3];  // points the drain took from each core (negative: gave)
    bool heavyBlink;
    std::int32_t blinkFadeInMs;
    bool passOut;
    std::int32_t passOutCount;  // the count the pass-out set
    std::int64_t clockBefore;   // pass-out: the in-game time of day it set back...
    std::int64_t clockAfter;    // ...and the one it set, in seconds of the day
    std::int64_t heldMs;        // how long the effects held the script
    std::int64_t darkMs;        // from the step's first fade-out to the end of its last fade-in
    char voiceLine[64];         // "" when nothing was said
    char voice[32];

    bool operator==(const StepRecord&) const = default;
};

struct SessionSummary {
    int minuteSteps = 0;
    int drains = 0;
    int heavyBlinks = 0;
    int passOuts = 0;
    int voiceLines = 0;
    std::size_t errors = 0;
};

struct SessionResult {
    SessionStart start;
    // The count the plug-in saved last and what became of it: written to the
    // file, or not asked for, or failed (held saves only); NothingHeld when
    // the plug-in saved nothing.
    FinalSaveResult finalSave;
    bool stoppedEarly = false;  // ended before its minute steps by the listener's wish
    SessionSummary summary;     // counted as the steps went by
    std::int64_t endMs = 0;
    std::int32_t endCount = 0;
    std::int32_t endCores[3] = {};
};

// Who hears of the session as it plays; any of them may be left empty.
struct SessionListener {
    std::function<void(const SessionStart&)> started;  // once, at the first frame yield
    std::function<void(const StepRecord&)> step;       // at the frame yield after each minute step
    // Each entry of the game's trace, in order, once its frame has yielded:
    // every game call, wait and file access with options.trace, and the
    // faulty calls always. Entries handed on are dropped from world.trace,
    // so a traced session of any length stays in the memory of one frame;
    // with no one listening, world.trace keeps them for the caller.
    std::function<void(const TraceEntry&)> traced;
    // Asked at every frame yield once the frame's step is handed on: true
    // ends the session there, as if its last minute step had come. The
    // plug-in's saves all belong to steps already handed on.
    std::function<bool()> stopWanted;
};

// Adds one step to a summary: what playSession counts as it goes.
inline void countStep(SessionSummary& summary, const StepRecord& step) {
    ++summary.minuteSteps;
    summary.drains += step.drained;
    summary.heavyBlinks += step.heavyBlink;
    summary.passOuts += step.passOut;
    summary.voiceLines += step.voiceLine[0] != '\0';
}

// Loads the plug-in module (reading the settings file and, with persistence
// on, the state file as the plug-in does), plays the session and unloads it.
SessionResult playSession(const SessionOptions& options, const SessionListener& listener = {});

// The same session as the preview plays thousands of them: the frames, the
// game's answers and the effects exactly as playSession has them, with the
// module loaded with options.settings (which it needs), the state file kept
// away (keepStateFileAway, whatever the options say) and the idle frames
// jumped. The registered script's frames are played here, one onTick and one
// yield at a time, so the session ends between two frames without an
// exception; no trace is kept but the faulty calls. Each minute step's record
// goes to `step` as it is made, with what the preview reads of it: every
// field but clockSeconds, passOutCount and the voice's texts, which stay 0.
// The result has the counts, the end and the faulty calls; its start only the
// settings file's name and whether it was found.
using StepSink = void (*)(void* context, const StepRecord& step);
SessionResult playPreviewSession(const SessionOptions& options, StepSink step, void* context);

}  // namespace sim
