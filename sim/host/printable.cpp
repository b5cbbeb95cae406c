// The one escaper of bytes for showing. A UTF-8 sequence is kept only when it
// is well-formed and shortest (no overlong forms, no UTF-16 surrogates, nothing
// past U+10FFFF), which is what a JSON reader will accept.
#include "host/printable.h"

namespace sim {
namespace {

// The length of a well-formed sequence starting at `at`, or 0.
std::size_t sequenceAt(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (bytes.size() - at < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        if ((next & 0xC0u) != 0x80u)
            return 0;
        code = (code << 6) | (next & 0x3Fu);
    }
    const bool shortest = length == 2 || code >= (length == 3 ? 0x800u : 0x10000u);
    const bool scalar = !(code >= 0xD800 && code < 0xE000) && code <= 0x10FFFF;
    // Code points U+0080 to U+009F are the C1 control characters.
    const bool control = code < 0xA0;
    return shortest && scalar && !control ? length : 0;
}

void appendEscaped(std::string& out, unsigned char byte) {
    constexpr char HEX[] = "0123456789ABCDEF";
    out += "\\x";
    out += HEX[byte >> 4];
    out += HEX[byte & 0x0F];
}

}  // namespace

std::string printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
            ++at;
        } else if (const std::size_t length = byte >= 0x80 ? sequenceAt(bytes, at) : 0; length > 0) {
            out.append(bytes.substr(at, length));
            at += length;
        } else {
            appendEscaped(out, byte);
            ++at;
        }
    }
    return out;
}

}  // namespace sim
