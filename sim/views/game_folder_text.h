// The game folder's check as a player reads it, in the manner of a doctor
// command: a heading with the answer, then one line per thing looked at with
// its mark ([ok] fine, [x] a problem, [!] a note, [?] what could not be
// confirmed) and, under each but the fine, the fix or how to confirm. And the
// one verdict that every face of the check ends on, worded here alone so that
// the double-click and `check` at a prompt can never disagree. Every line fits
// 99 columns, so that a console of 100 never wraps one.
#pragma once

#include <string>
#include <vector>

#include "engine/check.h"
#include "engine/game_folder_check.h"

namespace sim {

inline constexpr std::size_t FOLDER_COLUMNS = 99;

// The heading and the items, as lines.
std::vector<std::string> gameFolderLines(const GameFolderReport& report);
// The same as text, each line ended.
std::string gameFolderText(const GameFolderReport& report);

// What the folder and the files come to, in one sentence: will the game load
// Torporline from here (not, likely not, wrongly, or yes), and is there
// anything to fix in the files. The last line of the double-click and of
// `check`, as lines of at most 99 columns.
std::vector<std::string> torporlineVerdictLines(const GameFolderReport& folder, const CheckReport& files);

// The verdict's grade for scripts: "will-not-load", "likely-not-load",
// "loads-wrongly", "loads", "not-a-game-folder", "not-known".
// A grade as check --json names it: "will-not-load", "loads-wrongly", ...
const char* folderGradeToken(FolderGrade grade);
const char* folderVerdictToken(const GameFolderReport& folder);
// The same, with what the settings check found: a look-alike holding other
// values than Torporline.ini, or alone, means the plug-in loads on values the
// player did not mean.
const char* folderVerdictToken(const GameFolderReport& folder, const CheckReport& files);

}  // namespace sim
