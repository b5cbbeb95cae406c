// Windows reads the settings with its own INI reader, whose rules (sign, text
// that is not a number, spaces, letter case) are what players know from every
// other INI-configured plug-in.
#include <windows.h>

#include "settings/ini_read.h"

std::int32_t readIniInt(const char* section, const char* key, std::int32_t fallback, const char* path) {
    // The platform answers with an unsigned 32-bit quantity; its bits are the
    // signed value, so a negative setting stays negative.
    return static_cast<std::int32_t>(GetPrivateProfileIntA(section, key, fallback, path));
}
