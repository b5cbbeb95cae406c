// The runner's half of our stand-in loader: it does what the game and the
// script loader do with the plug-in. It loads the module with LoadLibrary, so
// Windows runs the module's initialisers (the settings read) and DllMain;
// runs the registered script on a real fiber that every scriptWait switches
// back from; and moves the simulated world on frame by frame.
#pragma once

#include <windows.h>

#include "game/world.h"

namespace runner {

extern sim::World world;

// A fresh world, with no script registered.
void reset();

HMODULE loadModule();
void unloadModule(HMODULE module);

// Each frame moves the game on by one frame and resumes the script if its wait is over.
void runFrames(int frames);
// Runs frames until `steps` more minute steps have ended; false if that takes implausibly long.
bool runMinuteSteps(int steps);

}  // namespace runner
