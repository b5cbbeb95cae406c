// The Torporline.ini the tuner page saves: the shipped file's layout and
// comments, with Windows line ends and ANSI text, and the page's values in
// place of the shipped ones. Saving the shipped values gives the shipped file
// byte for byte, so a player who changes nothing gets back what the zip holds.
#pragma once

#include <string>
#include <string_view>

#include "settings/settings.h"

namespace sim {

// The shipped Torporline.ini with CR LF line ends, as the zip carries it.
std::string_view shippedSettingsFile();

// The built-in defaults, which the shipped file also holds.
SettingsRecord defaultSettings();
bool sameSettings(const SettingsRecord& a, const SettingsRecord& b);

// The file for these values. A switch is written 1 or 0; a number as the
// plug-in's reader takes it back, every 32-bit value included.
std::string settingsFileText(const SettingsRecord& values);

}  // namespace sim
