// Breaking help texts into lines, by the words as the preview's tables do.
#include "cli/help_text.h"

#include "views/preview_words.h"

namespace sim {
namespace {

std::string joined(const std::string& text, std::size_t width) {
    std::string out;
    for (const std::string& line : wrapped(text, width))
        out += (out.empty() ? "" : "\n") + line;
    return out;
}

}  // namespace

std::string optionHelp(const std::string& text) { return joined(text, HELP_WIDTH - HELP_OPTION_COLUMN); }

std::string commandHelp(const std::string& text) { return joined(text, HELP_WIDTH); }

}  // namespace sim
