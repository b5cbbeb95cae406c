// The game folder's check as a player reads it, in the manner of a doctor
// command: a heading with the answer, then one line per thing looked at with
// its mark ([ok] fine, [x] a problem, [!] a note) and, under a problem or a
// note, the fix. Every line fits 99 columns, so that a console of 100 never
// wraps one.
#pragma once

#include <string>
#include <vector>

#include "engine/game_folder_check.h"

namespace sim {

inline constexpr std::size_t FOLDER_COLUMNS = 99;

// The heading and the items, as lines.
std::vector<std::string> gameFolderLines(const GameFolderReport& report);
// The same as text, each line ended.
std::string gameFolderText(const GameFolderReport& report);
// One line for the end of the double-click report, where the eye lands: ""
// when the folder has nothing to fix.
std::string gameFolderVerdict(const GameFolderReport& report);

}  // namespace sim
