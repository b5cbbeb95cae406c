// The one script the plug-in registers with the loader.
#pragma once

// Runs on the loader's script fiber for ever: one tiredness step, then a yield
// until the next frame. The loader ends it by unregistering the module.
void scriptMain();
