// The plug-in's code that calls the script loader, as one translation unit
// for the Visual C++-mode check: the module entry (register, unregister), the
// script loop (wait) and the game-function wrappers (init, push, call), which
// are inline and so are called here to be compiled at all.
// What else they need is stood in for here, so that the object's only
// undefined symbols are the loader's imports.
#include "runtime/dll_main.cpp"
#include "runtime/game.h"
#include "runtime/script.cpp"

// A wrapper with every kind of slot: a handle, integers, a name hash and a float.
void callTheGame() { startScenarioInPlace(playerPed(), hashOfName("WORLD_PLAYER_SLEEP_GROUND"), 7000, 0, 0, 1.0f, 0); }

// The frame step, from the rest of the plug-in.
void onTick() {}

// Visual C++ refers to this marker from every object that uses floating point
// (a wrapper passes a float); its C runtime defines it.
extern "C" int _fltused = 0;
