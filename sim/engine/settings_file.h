// The Torporline.ini the tools write when the player has none: the shipped
// file's layout and comments, with Windows line ends and ANSI text, and the
// chosen values in place of the shipped ones. The shipped values give the
// shipped file byte for byte, so a player who changes nothing gets back what
// the zip holds. A player's own file is edited instead (engine/settings_edit.h).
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
