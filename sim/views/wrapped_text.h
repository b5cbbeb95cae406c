// Lines that fit a console window: a player reads the tools' output in a
// window 100 columns wide, and a line that runs past it wraps in the middle
// of a word or, in some consoles, is cut off. A line of all 100 takes two
// rows in the Windows console (the cursor wraps after the last column, then
// the line end adds an empty row), so a line holds at most 99.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sim {

inline constexpr std::size_t CONSOLE_COLUMNS = 99;

// Columns as a console counts them: one per UTF-8 character, two for a wide
// East Asian one (漢字, かな, 한글) or a picture of the emoji.
std::size_t columnsOf(std::string_view text);

// Appends `line` and a line end, broken at spaces into lines of at most
// `width` columns; the lines after the first start with `indent` spaces. A
// word longer than a line is broken where the line ends.
void appendWrapped(std::string& out, std::string_view line, std::size_t indent, std::size_t width = CONSOLE_COLUMNS);

}  // namespace sim
