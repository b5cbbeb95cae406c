// Fuzzes the awake-minutes reader against a plain reference of the file's
// rules: any bytes must give the same answer, and nothing the sanitizers see.
#include <cstddef>
#include <cstdint>
#include <string>

#include "read_bytes.h"

namespace {

bool isFileSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The rules written out: white space, a sign, digits; clamped; 0 without digits.
bool reference(const std::string& text, std::int32_t& minutes) {
    std::size_t at = 0;
    while (at < text.size() && isFileSpace(text[at]))
        ++at;
    if (at == text.size())
        return false;
    bool negative = false;
    if (text[at] == '+' || text[at] == '-')
        negative = text[at++] == '-';
    std::int64_t magnitude = 0;
    bool digits = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        digits = true;
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > 3000000000)
            magnitude = 3000000000;  // far enough past either limit
    }
    const std::int64_t value = !digits ? 0 : negative ? -magnitude : magnitude;
    minutes = static_cast<std::int32_t>(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : value);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkReaderAgainst(reference, data, size);
    return 0;
}
