// Reading the command line's numbers. std::from_chars reads the decimal
// form alone, in the "C" locale whatever the player's, and reports a value
// out of range instead of wrapping it.
#include "cli/option_numbers.h"

#include <cmath>

#include "host/printable.h"

namespace sim {

namespace {

// A leading '+' is the player's way of writing a positive number, which
// std::from_chars does not take.
std::string_view withoutPlus(std::string_view text) {
    return text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+' ? text.substr(1) : text;
}

}  // namespace

std::optional<double> parseFinite(std::string_view text) {
    text = withoutPlus(text);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (error != std::errc() || stop != end || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string readWholeOption(const std::string& option, const std::string& text, long long lowest, long long highest,
                            long long& value) {
    const std::string range = " from " + std::to_string(lowest) + " to " + std::to_string(highest);
    // The text as the player may read it back: an escape sequence or a line
    // end typed into an option is shown, not obeyed.
    const std::string shown = printable(text);
    if (parseWhole(withoutPlus(text), value)) {
        if (value < lowest || value > highest)
            return option + ": " + shown + " is not" + range;
        return "";
    }
    // Told apart for the player: a number too large for any count, a number
    // with a fraction, and text that is no number at all.
    const std::string_view digits = text.size() > 1 && (text[0] == '-' || text[0] == '+')
                                        ? std::string_view(text).substr(1)
                                        : std::string_view(text);
    if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos)
        return option + ": " + shown + " is not" + range;
    if (parseFinite(text))
        return option + ": " + shown + " is not a whole number; write one" + range;
    return option + ": '" + shown + "' is not a number; write a whole number" + range;
}

}  // namespace sim
