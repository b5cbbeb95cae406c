// Numbers as the player types them on the command line, read whole or not at
// all: "5x", "" and "0xZZ" are no numbers, "nan" and "inf" are not taken for
// ones, and a number outside its type's range is too large rather than
// wrapped, so every option's arithmetic starts from a value it can hold.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

// The whole text as an integer of the type, in the base; nothing else.
template <typename Number>
bool parseWhole(std::string_view text, Number& value, int base = 10) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    return error == std::errc() && stop == end && !text.empty();
}

// The whole text as a finite decimal number ("0.25", "1e-3"); never NaN or
// an infinity, whatever the text spells.
std::optional<double> parseFinite(std::string_view text);

// Why a text is not a whole number from `lowest` to `highest`, said for the
// option ("--hours: 0.5 is not a whole number") with the text escaped as
// names are, or "" when it is one; the number then goes to `value`.
std::string readWholeOption(const std::string& option, const std::string& text, long long lowest, long long highest,
                            long long& value);

}  // namespace sim
