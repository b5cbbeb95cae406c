// The simulated host: the loader's six functions linked straight into the
// program, over the one simulated World, the same in torporline-sim on Linux
// and on Windows. No real time passes: scriptWait moves the game on and
// returns at once.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "settings/settings.h"
#include "game/world.h"
#include "tiredness/rules.h"

namespace sim {

extern World world;

// The host's own side of a session: when it ends, what runs at each frame,
// and whether idle frames may be jumped over.
struct HostRecord {
    // The session ends at the first frame yield at or after this game time.
    std::int64_t stopAtMs = std::numeric_limits<std::int64_t>::max();
    std::function<void()> onFrame;       // at every frame yield, after that frame's sleep check
    std::function<void()> onEffectWait;  // as every wait inside a minute step begins, whatever its length
    // At a frame yield, with calls not recorded, move the game straight on to
    // the frame of the next minute step, as if the idle frames between had
    // been played: after an idle frame, or after a minute step that left the
    // world's conditions as they were (its sleep check then stands for theirs).
    // Exact only while nothing in the world changes between minute steps: a
    // session whose conditions are given in game time must leave it off.
    bool jumpIdleFrames = false;
    // Set at a frame yield by whoever changed the world's conditions there:
    // the frames that follow must be seen once before any jump.
    bool conditionsChanged = false;
    std::uint64_t framesJumped = 0;  // frames not played one by one
    std::int64_t frameStartMs = 0;   // game time at which the frame now running began

    // The jump's bookkeeping: what the world had counted at the last frame yield.
    std::uint64_t resetsAtLastYield = 0;
    std::uint64_t callsAtLastYield = 0;
    std::uint64_t callsPerIdleFrame = 0;  // of the last idle frame played, 0 before any
    // An idle frame has been played: a minute step's frame may stand for the
    // idle ones only once the idle frame's answers are known to be its own.
    bool idleFrameSeen = false;
};

extern HostRecord host;

// Thrown out of scriptWait(0) once the game time reaches host.stopAtMs: the
// only way the endless script loop ever ends in the simulator, and always
// between two frames, never inside an effect.
struct SessionEnd {};

// What the game process does with the plug-in module: a load starts with the
// module's state at zero, reads the settings as the module's initialisers do,
// then runs the entry's process attach; an unload runs the process detach.
// The settings file is the plug-in's own unless another is named.
void loadModule(const std::string& settingsFile = SETTINGS_FILE);
// The same load with the settings read before, for tools that play many
// sessions of one file: the record takes the place of the initialisers' read.
void loadModuleWith(const SettingsRecord& settings);
void unloadModule();

// Whether a settings or state file, named as the plug-in names it (".\\Torporline.ini"),
// opens for reading here.
bool fileFound(const std::string& path);

// The plug-in's settings read, of a file as the player named it. The plug-in
// names its own ".\Torporline.ini", since Windows' INI reader looks for a
// bare file name in the Windows folder; a bare name given to the simulator
// is read from the current folder in the same way.
void loadSettingsNamed(const std::string& settingsFile);
// The same values from one read of the file, for a tool that reads it once
// however long it plays. False, and every setting its default, when the file
// cannot be read.
bool readSettingsNamed(const std::string& settingsFile, SettingsRecord& settings);

// Runs the registered script until the session ends.
void runScript();

// Frames until the plug-in reads a minute or more on timer A, counting the
// next frame as 0. The timer is 32 bits wide, as the plug-in reads it: a
// reading past its top comes round through the negative values first.
inline std::int64_t framesUntilMinute() {
    constexpr std::int64_t TIMER_RANGE = std::int64_t{1} << 32;
    const std::int64_t elapsed = world.nowMs - world.timerAZeroMs;
    const std::int64_t reading = static_cast<std::int64_t>(static_cast<std::uint64_t>(elapsed) % TIMER_RANGE);
    if (reading >= MINUTE_MS && reading < TIMER_RANGE / 2)
        return 0;
    const std::int64_t target = elapsed - reading + (reading < TIMER_RANGE / 2 ? 0 : TIMER_RANGE) + MINUTE_MS;
    return (target - elapsed + world.frameMs - 1) / world.frameMs;
}

// At a frame yield that does not end the session: the game moves straight on
// over the idle frames to come, where HostRecord allows it. After an idle
// frame, whose calls the skipped frames would repeat one for one: each idle
// frame reads the timer and runs the sleep check, and with the world
// unchanged they all answer alike. After a minute step likewise, as long as
// the world's conditions are what they were for the idle frame before.
inline void jumpIdleFrames() {
    const bool idleFrame = world.timerAResets == host.resetsAtLastYield;
    if (idleFrame) {
        host.callsPerIdleFrame = world.callCount - host.callsAtLastYield;
        host.idleFrameSeen = true;
    }
    const bool alike = idleFrame || (!host.conditionsChanged && host.idleFrameSeen);
    host.resetsAtLastYield = world.timerAResets;
    host.callsAtLastYield = world.callCount;
    host.conditionsChanged = false;
    if (!host.jumpIdleFrames || world.recordCalls || !alike)
        return;
    // Straight to the minute step's own frame: the frame just played stands
    // for all the idle ones, whose sleep checks would have done the same.
    std::int64_t frames = framesUntilMinute();
    // Never past a frame whose yield would have ended the session.
    const std::int64_t untilStop = (host.stopAtMs - world.nowMs - 1) / world.frameMs;
    if (untilStop < frames)
        frames = untilStop;
    if (frames <= 0)
        return;
    world.nowMs += frames * world.frameMs;
    world.callCount += static_cast<std::uint64_t>(frames) * host.callsPerIdleFrame;
    host.callsAtLastYield = world.callCount;
    host.framesJumped += static_cast<std::uint64_t>(frames);
}

}  // namespace sim
