// torporline-sim started with no arguments, as a double-click in Explorer
// starts it in the game folder: the check of the Torporline.ini and
// Torporline.dat there, and a short preview of those settings.
#pragma once

#include <iosfwd>

namespace sim {

// Prints both to `out` and returns the check's exit status (check.h). A
// settings file that cannot be read gets no preview.
int runGameFolderReport(std::ostream& out);

// Sessions and hours of the short preview: the figures README.txt quotes.
inline constexpr int BRIEF_PREVIEW_SESSIONS = 200;
inline constexpr int BRIEF_PREVIEW_HOURS = 8;

}  // namespace sim
