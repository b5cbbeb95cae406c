// Help texts as the command line prints them: CLI11 writes an option's text
// after a column of 30 and indents each line after a line break to it, but
// breaks no line of its own, so the texts come broken into lines that keep
// the help within a console window of 100 columns, 99 a line.
#pragma once

#include <string>

namespace sim {

inline constexpr std::size_t HELP_WIDTH = 99;
inline constexpr std::size_t HELP_OPTION_COLUMN = 30;

// An option's text in lines of at most HELP_WIDTH less the option column.
std::string optionHelp(const std::string& text);
// A command's own text, above its options, in lines of at most HELP_WIDTH.
std::string commandHelp(const std::string& text);
// One line of a list, its own spaces kept, broken into lines of at most
// HELP_WIDTH, those after the first indented by `indent`.
std::string wrappedHelpLine(const std::string& text, std::size_t indent);

}  // namespace sim
