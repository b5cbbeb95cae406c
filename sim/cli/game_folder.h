// torporline-sim started with no arguments, as a double-click in Explorer
// starts it in the game folder: whether the game will load Torporline from
// that folder, the check of the Torporline.ini and Torporline.dat there and a
// short preview of those settings, made to fit a console window of 30 rows
// and 100 columns, with the verdict last.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace sim {

// Prints the report to `out` and returns the check's exit status
// (engine/check.h). A settings file that cannot be used gets no preview.
int runGameFolderReport(std::ostream& out);

// Rows the report may take: a window of 30 rows less the prompt for Enter,
// the empty line above it and the row the cursor stands on.
inline constexpr std::size_t REPORT_ROWS = 27;

// Sessions and hours of the short preview: the figures README.txt quotes.
inline constexpr int BRIEF_PREVIEW_SESSIONS = 200;
inline constexpr int BRIEF_PREVIEW_HOURS = 8;

}  // namespace sim
