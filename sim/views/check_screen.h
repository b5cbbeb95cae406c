// The check as the double-click report shows it, in a console window of 30
// rows and 100 columns, each line within 99: the values in a compact table, the findings as many
// as fit, and the verdict, one or two lines a player can act on, meant to
// stand last, just above the prompt.
#pragma once

#include <string>
#include <vector>

#include "engine/check.h"
#include "engine/game_folder_check.h"

namespace sim {

// The values the plug-in will take, in three columns by section, a mark on
// each built-in default; with the state file's count below.
std::vector<std::string> checkScreenValues(const CheckReport& report);

// The findings, problems first, each with its fix, in at most `rows` lines;
// when they do not all fit, the last line says how many more `check` lists.
std::vector<std::string> checkScreenFindings(const CheckReport& report, std::size_t rows);

// What the player should know last: which file was read (or that none was,
// or why it could not be), how many lines need fixing, and any look-alike
// names in the folder (such as Torporline.ini.txt) with what to do.
std::vector<std::string> checkScreenVerdict(const CheckReport& report, const std::vector<std::string>& lookalikes,
                                            const GameFolderReport* folder = nullptr);

// Splits wrapped text into its lines, for counting rows.
std::vector<std::string> screenLines(const std::string& text);

}  // namespace sim
