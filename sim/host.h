// The simulated host on Linux: the loader's six functions linked straight into
// the program, over the one simulated World. No real time passes: scriptWait
// moves the game on and returns at once.
#pragma once

#include "sim/world.h"

namespace sim {

extern World world;

// Thrown out of scriptWait(0) once the game time reaches world.stopAtMs: the
// only way the endless script loop ever ends in the simulator, and always
// between two frames, never inside an effect.
struct SessionEnd {};

// What the game process does with the plug-in module: a load starts with the
// module's state at zero, reads the settings as the module's initialisers do,
// then runs the entry's process attach; an unload runs the process detach.
void loadModule();
void unloadModule();

// Runs the registered script until the session ends.
void runScript();

}  // namespace sim
