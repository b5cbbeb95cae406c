// What the check's judging files share, and nothing outside the check
// includes: the four judges that engine/check.cpp runs in turn, and the
// helpers they all use to name a setting and say what applies.
#pragma once

#include <string>
#include <string_view>

#include "engine/check.h"

namespace sim {

// Each used value of the settings file: how its text reads (engine/check_values.cpp).
void judgeValues(CheckReport& report);
// Lines the plug-in does not read, section headers and the file's encoding (engine/check_lines.cpp).
void judgeLines(CheckReport& report);
// Settings that work against each other (engine/check_combinations.cpp).
void judgeCombinations(CheckReport& report);
// Files beside the settings file that look like it, and what they hold that the game
// does not take (engine/check_lookalikes.cpp).
void judgeLookalikes(CheckReport& report, const CheckFiles& files);
// The state file and what its count means at the first minute step (engine/check_state.cpp).
void judgeState(CheckReport& report, const CheckFiles& files);

// A finding of the settings file, with its kind's words still to be filled.
Finding settingsFinding(const FindingKind& kind, int line, std::string section, std::string key);

std::size_t rowIndex(const SettingRow& row);
const SettingRow* knownKey(std::string_view name);
// The plug-in's key of a field, for the findings that concern a value.
const SettingRow& rowOf(std::int32_t SettingsRecord::*field);
// The line a setting came from, or 0 for a built-in default.
int lineOf(const CheckReport& report, const SettingRow& row);

// Bytes of the file as a player may read them: printable, and cut after 60 characters.
std::string shown(std::string_view text);

// What stands for a setting at the end: "the default, 35, applies" or "line 12 applies".
std::string whatApplies(const CheckReport& report, const SettingRow& row);
// What a switch's value does: "pass-outs are off", "John speaks".
std::string switchEffect(const SettingRow& row, bool on);

}  // namespace sim
