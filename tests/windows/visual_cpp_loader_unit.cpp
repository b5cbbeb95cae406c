// The plug-in's three files that call the script loader, as one translation
// unit for the Visual C++-mode check: the module entry (register, unregister),
// the script loop (wait) and the game-function wrappers (init, push, call).
// What else they need is stood in for here, so that the object's only
// undefined symbols are the loader's imports.
#include "runtime/dll_main.cpp"
#include "runtime/game.cpp"
#include "runtime/script.cpp"

// The frame step, from the rest of the plug-in.
void onTick() {}

// Visual C++ refers to this marker from every object that uses floating point
// (game.cpp passes a float); its C runtime defines it.
extern "C" int _fltused = 0;
