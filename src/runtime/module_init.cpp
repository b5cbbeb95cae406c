// Reads the settings among the module's global initialisers: the C runtime runs
// these before it calls DllMain, so every value is final before the script is
// registered, and nothing reads the settings file afterwards.
#include "settings/settings.h"

namespace {
const bool settingsRead = (loadSettings(), true);
}
