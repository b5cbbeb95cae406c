// The check's report as text for a terminal: the values the plug-in will take
// and where each comes from, what the state file's count means, then every
// finding with its fix, problems before notes, and the verdict last, where
// the eye lands. No line is wider than 99 columns, the most a 100-column console shows on one row.
#pragma once

#include <string>

#include "engine/check.h"
#include "engine/game_folder_check.h"

namespace sim {

std::string checkText(const CheckReport& report, const GameFolderReport* folder = nullptr);

// How a finding reads on its own, in two lines: where and what, then the fix;
// marked as a note where it stands among problems.
// With `consequenceLines` false, the lines it mends are named in its fix only.
std::string findingText(const Finding& finding, bool markNotes = false, bool consequenceLines = true);

// The last line: "No findings.", or how many problems need fixing and where.
std::string checkVerdict(const CheckReport& report);

// A value as the text shows it: "36", "on", "on (2)", "Arthur", "John".
std::string shownValue(const SettingRow& row, std::int32_t value);

// The look-alike file a finding of a look-alike is about, as shown.
std::string lookalikeName(const Finding& finding);

// "ANSI", "UTF-8 with a byte-order mark", ...
const char* encodingWords(IniEncoding encoding);

}  // namespace sim
