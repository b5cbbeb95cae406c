// Breaking a line at its spaces to fit the console. Only the break points are
// chosen here: the text itself, made printable before, is not changed.
#include "views/wrapped_text.h"

namespace sim {
namespace {

bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }

// The bytes of `text` that fill at most `columns` columns, never splitting a character.
std::size_t bytesForColumns(std::string_view text, std::size_t columns) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (startsCharacter(text[at]) && count++ == columns)
            return at;
    }
    return text.size();
}

}  // namespace

std::size_t columnsOf(std::string_view text) {
    std::size_t columns = 0;
    for (const char c : text)
        columns += startsCharacter(c) ? 1 : 0;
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
