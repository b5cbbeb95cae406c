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
// or why it could not be), how many lines need fixing and any look-alike
// holding other values; then, with the folder, the one verdict.
std::vector<std::string> checkScreenVerdict(const CheckReport& report, const GameFolderReport* folder = nullptr);

// The parts of the double-click report, each as lines: `values` and
// `answer` (what these settings come to) start with their empty line, `tail`
// (the verdict) with its own; an empty part is one not made.
struct ScreenParts {
    std::vector<std::string> head, values, answer, tail;
};

// The report in at most `rows` lines: the head and the verdict, then the
// first finding (shortened if need be) with what is left of the others, then
// the answer, then the values; the findings take the rows left after those.
// A part left out for room is told in one line, never dropped in silence.
std::vector<std::string> arrangeScreen(const CheckReport& report, const ScreenParts& parts, std::size_t rows);

// Splits wrapped text into its lines, for counting rows.
std::vector<std::string> screenLines(const std::string& text);

}  // namespace sim
