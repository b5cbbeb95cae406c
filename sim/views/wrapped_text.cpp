// Breaking a line at its spaces to fit the console. Only the break points are
// chosen here: the text itself, made printable before, is not changed.
#include "views/wrapped_text.h"

namespace sim {
namespace {

bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }

// The wide East Asian characters (Han, kana, Hangul, full-width forms) and
// the pictures among the emoji, which a console gives two columns: a player
// whose user folder is 小林 sees a path of such letters.
bool isWide(char32_t code) {
    return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0x303E) ||
           (code >= 0x3041 && code <= 0x33FF) || (code >= 0x3400 && code <= 0x4DBF) ||
           (code >= 0x4E00 && code <= 0x9FFF) || (code >= 0xA000 && code <= 0xA4CF) ||
           (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
           (code >= 0xFFE0 && code <= 0xFFE6) || (code >= 0x1F300 && code <= 0x1F64F) ||
           (code >= 0x1F900 && code <= 0x1F9FF) || (code >= 0x20000 && code <= 0x3FFFD);
}

// The columns of the character that starts at `at`, and its bytes in `length`.
std::size_t columnsAt(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    length = 1;
    while (at + length < text.size() && !startsCharacter(text[at + length]))
        ++length;
    if (lead < 0xE0 || length < 3)
        return 1;  // ASCII, Latin, Greek, Cyrillic and the rest below U+0800
    char32_t code = lead & (lead >= 0xF0 ? 0x07u : 0x0Fu);
    for (std::size_t k = 1; k < length && k < 4; ++k)
        code = (code << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3Fu);
    return isWide(code) ? 2 : 1;
}

// The bytes of `text` that fill at most `columns` columns, never splitting a character.
std::size_t bytesForColumns(std::string_view text, std::size_t columns) {
    std::size_t filled = 0;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        filled += columnsAt(text, at, length);
        if (filled > columns)
            return at;
    }
    return text.size();
}

}  // namespace

std::size_t columnsOf(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length)
        columns += columnsAt(text, at, length);
    return columns;
}

void appendWrapped(std::string& out, std::string_view line, std::size_t indent, std::size_t width) {
    // At least one character per line, whatever the indent.
    const std::size_t room = width > indent ? width - indent : 1;
    // The first line's own indent is kept whole, never a place to break.
    std::size_t keep = line.find_first_not_of(' ');
    std::size_t limit = width;
    // Each round looks at one line's worth of text only, so a line of any
    // length is broken in time that grows with its length.
    for (;;) {
        const std::size_t fits = bytesForColumns(line, limit);
        if (fits == line.size())
            break;
        // The last space that lets the line fit; with none, the word is broken.
        std::size_t cut = line.substr(0, fits + 1).rfind(' ');
        const bool atSpace = cut != std::string_view::npos && keep != std::string_view::npos && cut > keep;
        if (!atSpace)
            cut = fits;
        out.append(line.substr(0, cut));
        out += '\n';
        line.remove_prefix(cut);
        while (!line.empty() && line.front() == ' ')
            line.remove_prefix(1);
        if (line.empty())
            return;
        out.append(indent, ' ');
        keep = 0;
        limit = room;
    }
    out.append(line);
    out += '\n';
}

}  // namespace sim
