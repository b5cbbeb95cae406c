// Breaking help texts into lines, by the words as the preview's tables do.
#include "cli/help_text.h"

#include "views/preview_words.h"
#include "views/wrapped_text.h"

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

std::string wrappedHelpLine(const std::string& text, std::size_t indent) {
    std::string out;
    appendWrapped(out, text, indent, HELP_WIDTH);
    out.pop_back();  // the line end, which the caller puts
    return out;
}

}  // namespace sim
