// Writes settings files made at random from a seed, for the differential test
// against Windows' own INI reader (tests/windows/generated_ini_differential.sh).
// Each file mixes the shapes that decide a value (quotes, signs, base prefixes,
// spaces and control characters, long values, byte-order marks and UTF-16,
// letter case, repeated sections and keys, lines without '='), so both readers
// meet every rule in many combinations the hand-written corpus never tries.
// The generator has its own random numbers, so a seed gives the same files on
// every system.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/settings.h"

namespace {

// splitmix64: small, fast and the same everywhere.
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
    bool percent(std::size_t chance) { return below(100) < chance; }
    template <typename T, std::size_t N>
    const T& pick(const T (&choices)[N]) {
        return choices[below(N)];
    }
};

enum class Encoding { Ansi, Utf8Mark, Utf8TwoMarks, Utf16LittleMark, Utf16BigMark, Utf16LittleBare };

// A file's text as code points, with two kinds of stand-ins: RAW_BYTE + b is
// the byte b as it stands (an invalid UTF-8 sequence, or a byte of the code
// page), and in UTF-16 a lone surrogate is written as the one unit it is.
using Text = std::u32string;
constexpr char32_t RAW_BYTE = 0x110000;

void add(Text& text, const char* ascii) {
    for (const char* c = ascii; *c != '\0'; ++c)
        text += static_cast<char32_t>(static_cast<unsigned char>(*c));
}

// Letters of a name in a random mix of cases, as players type them.
void addInCase(Text& text, const char* name, Random& random) {
    const std::size_t style = random.below(10);
    for (const char* c = name; *c != '\0'; ++c) {
        char out = *c;
        if (out >= 'A' && out <= 'Z' && (style == 0 || (style == 1 && random.percent(50))))
            out = static_cast<char>(out - 'A' + 'a');
        text += static_cast<char32_t>(static_cast<unsigned char>(out));
    }
}

// Characters that are neither letters nor digits but meet the rules: the
// spaces Windows trims and those it does not, control characters, Ctrl-Z,
// non-ASCII spaces, digits and letters that fold to ASCII in some tables.
char32_t oddCharacter(Random& random, Encoding encoding) {
    static const char32_t ANY[] = {' ', '\t', '\v', '\f', 0x01, 0x08, 0x1A, 0x1F, 0x7F, 0x00,
                                   '"', '\'', '`',  ';',  '#',  '[',  ']',  '=',  ':',  '+',
                                   '-', 'x',  '.',  0xA0, 0xB2, 0xB9, 0xE9, 0xFF, 0x85, 0x96};
    static const char32_t UNICODE_ONLY[] = {0x3000, 0xFEFF, 0x212A, 0x017F, 0x0131,
                                            0xFF11, 0x0661, 0x2212, 0xFFFD, 0x1F600};
    if (encoding != Encoding::Ansi && random.percent(30))
        return random.pick(UNICODE_ONLY);
    if (encoding == Encoding::Utf8Mark && random.percent(10))
        return RAW_BYTE + static_cast<char32_t>(0x80 + random.below(0x80));
    if (encoding == Encoding::Utf16LittleMark && random.percent(5))
        return static_cast<char32_t>(0xD800 + random.below(0x800));
    return random.pick(ANY);
}

void addSpaces(Text& text, Random& random, Encoding encoding) {
    static const char* const SPACES[] = {"", "", "", " ", "  ", "\t", " \t ", "\x1a"};
    add(text, random.pick(SPACES));
    if (random.percent(4))
        text += oddCharacter(random, encoding);
}

// Text that looks like a number or nearly: leading spaces and control
// characters, signs, base prefixes in either case, digits of several bases
// and letters, and what follows a number in real files.
void addNumberLike(Text& value, Random& random, Encoding encoding) {
    static const char* const LEAD[] = {"", "", "", "", " ", "\t", "\x01", "\x1f", "\x7f", " \x1a"};
    static const char* const SIGN[] = {"", "", "", "-", "+", "--", "+-", "- "};
    static const char* const PREFIX[] = {"", "", "", "", "0x", "0X", "0o", "0O", "0b", "0B", "x", "0", "00x"};
    static const char* const TAIL[] = {"", "", "", "", " ", "abc", " ; note", ".5", "e3", ",0", "x1", " 7", "g"};
    static const char DIGITS[] = "0123456789abcdefABCDEFgxzZ";
    add(value, random.pick(LEAD));
    add(value, random.pick(SIGN));
    add(value, random.pick(PREFIX));
    const std::size_t length = random.percent(10) ? 20 + random.below(25) : random.below(11);
    const std::size_t alphabet = random.percent(70) ? 10 : sizeof DIGITS - 1;
    for (std::size_t i = 0; i < length; ++i)
        value += static_cast<char32_t>(DIGITS[random.below(alphabet)]);
    if (random.percent(10))
        value += oddCharacter(random, encoding);
    add(value, random.pick(TAIL));
}

// A value as players and editors write them, right or wrong.
void addValue(Text& text, Random& random, Encoding encoding) {
    if (random.percent(6))
        return;  // "KEY="
    Text value;
    if (random.percent(45)) {
        // A plain number, as most lines hold, so that most keys read a value
        // of their own and a wrong rule shows.
        if (random.percent(15))
            value += U'-';
        const std::size_t digits = 1 + random.below(random.percent(10) ? 12 : 4);
        for (std::size_t i = 0; i < digits; ++i)
            value += static_cast<char32_t>('0' + random.below(10));
    } else {
        addNumberLike(value, random, encoding);
    }
    // Long values: padded at the front, where the number's place within the
    // first 29 characters decides what is read.
    if (random.percent(12)) {
        const std::size_t pad = 20 + random.below(20);
        value = Text(pad, random.percent(60) ? U'0' : U' ') + value;
    }
    const std::size_t quoting = random.below(100);
    const char32_t quote = random.percent(60) ? U'"' : U'\'';
    if (quoting < 25) {
        // At times exactly 27 to 31 characters between the quotes, around
        // the edge of the buffer Windows copies a value into.
        if (random.percent(40)) {
            const std::size_t inner = 27 + random.below(5);
            if (value.size() < inner)
                value = Text(inner - value.size(), random.percent(70) ? U'0' : U' ') + value;
            else
                value.resize(inner);
        }
        text += quote;
        text += value;
        text += quote;
    } else if (quoting < 29) {
        text += quote;
        text += value;
        text += quote == U'"' ? U'\'' : U'"';
    } else if (quoting < 32) {
        text += quote;
        text += value;
    } else if (quoting < 34) {
        text += value;
        text += quote;
    } else {
        text += value;
    }
}

const char* const SECTIONS[] = {"TIMERS", "TIRED_CORE_DRAIN", "VERY_TIRED_CORE_DRAIN", "SETTINGS"};

void addHeader(Text& text, Random& random, Encoding encoding) {
    addSpaces(text, random, encoding);
    text += U'[';
    addSpaces(text, random, encoding);
    if (random.percent(85))
        addInCase(text, random.pick(SECTIONS), random);
    else if (random.percent(50))
        add(text, random.pick({"SETTING", "TIMER", "", "]", "TIMERS]X", "[TIMERS"}));
    else
        text += oddCharacter(random, encoding);
    if (random.percent(5))
        text += oddCharacter(random, encoding);
    addSpaces(text, random, encoding);
    if (random.percent(93))
        text += U']';
    if (random.percent(8))
        add(text, random.pick({"]", " x", " ; note", "=5"}));
}

// A line for the key `name`, or now and then for a name that is not one.
void addKeyLine(Text& text, const char* name, Random& random, Encoding encoding) {
    addSpaces(text, random, encoding);
    if (random.percent(4))
        add(text, random.pick({";", "#", "//", "REM "}));
    if (random.percent(95))
        addInCase(text, name, random);
    else
        add(text, random.pick({"MINUTES", "KEY", "", "CHANCE_TO_BLINKS", "[TIMERS"}));
    if (random.percent(4))
        text += oddCharacter(random, encoding);
    addSpaces(text, random, encoding);
    const std::size_t separator = random.below(100);
    if (separator < 86)
        text += U'=';
    else if (separator < 91)
        add(text, "==");
    else if (separator < 95)
        text += U':';
    else
        return;  // a line without '=' names the key but gives it no value
    addSpaces(text, random, encoding);
    addValue(text, random, encoding);
    addSpaces(text, random, encoding);
}

const char* lineEnd(Random& random, std::size_t style) {
    static const char* const ENDS[] = {"\r\n", "\n", "\r", "\n\r"};
    return style < 4 ? ENDS[style] : random.pick(ENDS);
}

// A line that is none of the file's order: a comment, white space, a key
// from anywhere, a header of any kind, a stray character.
void addNoiseLine(Text& text, Random& random, Encoding encoding) {
    const std::size_t kind = random.below(100);
    if (kind < 45)
        addKeyLine(text, SETTING_ROWS[random.below(SETTING_COUNT)].key, random, encoding);
    else if (kind < 65)
        addHeader(text, random, encoding);
    else if (kind < 80)
        add(text, random.pick({";", "; a comment = 5", "  ; indented", "#MINUTES_UNTIL_TIRED=5", "[]"}));
    else if (kind < 92)
        addSpaces(text, random, encoding);
    else
        text += oddCharacter(random, encoding);
}

// Most files are laid out as real ones are, the known sections each with
// some of its keys, with noise between the lines; the rest are noise alone.
Text fileText(Random& random, Encoding encoding) {
    Text text;
    const std::size_t endStyle = random.below(6);
    const auto endLine = [&] { add(text, lineEnd(random, endStyle)); };
    if (random.percent(80)) {
        // The four in some order, now and then one left out or one again.
        std::vector<const char*> order(std::begin(SECTIONS), std::end(SECTIONS));
        for (std::size_t i = order.size() - 1; i > 0; --i)
            std::swap(order[i], order[random.below(i + 1)]);
        if (random.percent(15))
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(random.below(order.size())));
        if (random.percent(15))
            order.push_back(random.pick(SECTIONS));
        for (const char* const section : order) {
            if (random.percent(92)) {
                addSpaces(text, random, encoding);
                text += U'[';
                addInCase(text, section, random);
                text += U']';
            } else {
                addHeader(text, random, encoding);
            }
            endLine();
            for (const SettingRow& row : SETTING_ROWS) {
                if (std::string_view(row.section) != section || !random.percent(80))
                    continue;
                while (random.percent(15)) {
                    addNoiseLine(text, random, encoding);
                    endLine();
                }
                addKeyLine(text, row.key, random, encoding);
                endLine();
            }
        }
    } else {
        const std::size_t lines = 2 + random.below(30);
        for (std::size_t i = 0; i < lines; ++i) {
            addNoiseLine(text, random, encoding);
            endLine();
        }
    }
    // No line end after the last line, at times.
    if (random.percent(20))
        while (!text.empty() && (text.back() == U'\r' || text.back() == U'\n'))
            text.pop_back();
    return text;
}

void appendUtf8(std::string& out, char32_t code) {
    if (code >= RAW_BYTE) {
        out += static_cast<char>(code - RAW_BYTE);
    } else if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void appendUtf16Unit(std::string& out, char32_t unit, bool bigEndian) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
}

// Always a whole number of UTF-16 units: Wine's reading of an odd last byte
// varies from one read to the next, and no rule can be found from that.
std::string encoded(const Text& text, Encoding encoding) {
    std::string out;
    switch (encoding) {
    case Encoding::Ansi:
        for (const char32_t code : text)
            out += static_cast<char>(code <= 0xFF ? code : '?');
        return out;
    case Encoding::Utf8TwoMarks:
        out = "\xEF\xBB\xBF";
        [[fallthrough]];
    case Encoding::Utf8Mark:
        out += "\xEF\xBB\xBF";
        for (const char32_t code : text)
            appendUtf8(out, code);
        return out;
    case Encoding::Utf16LittleMark:
    case Encoding::Utf16BigMark:
    case Encoding::Utf16LittleBare:
        break;
    }
    const bool bigEndian = encoding == Encoding::Utf16BigMark;
    if (encoding != Encoding::Utf16LittleBare)
        appendUtf16Unit(out, 0xFEFF, bigEndian);
    for (const char32_t code : text) {
        if (code >= 0x10000) {
            appendUtf16Unit(out, 0xD800 + ((code - 0x10000) >> 10), bigEndian);
            appendUtf16Unit(out, 0xDC00 + ((code - 0x10000) & 0x3FF), bigEndian);
        } else {
            appendUtf16Unit(out, code, bigEndian);
        }
    }
    return out;
}

Encoding pickEncoding(Random& random) {
    const std::size_t roll = random.below(100);
    return roll < 70   ? Encoding::Ansi
           : roll < 82 ? Encoding::Utf8Mark
           : roll < 84 ? Encoding::Utf8TwoMarks
           : roll < 93 ? Encoding::Utf16LittleMark
           : roll < 97 ? Encoding::Utf16BigMark
                       : Encoding::Utf16LittleBare;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: ini_file_generator SEED COUNT FOLDER\n");
        return 2;
    }
    char* end = nullptr;
    const std::uint64_t seed = std::strtoull(argv[1], &end, 10);
    const bool seedRead = *end == '\0';
    const long count = std::strtol(argv[2], &end, 10);
    if (!seedRead || *end != '\0' || count < 1 || count > 1000000) {
        std::fprintf(stderr, "ini_file_generator: SEED is a whole number, COUNT one from 1 to 1000000\n");
        return 2;
    }
    const std::filesystem::path folder(argv[3]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    Random random{seed};
    for (long index = 0; index < count; ++index) {
        const Encoding encoding = pickEncoding(random);
        const std::string bytes = encoded(fileText(random, encoding), encoding);
        char name[32];
        std::snprintf(name, sizeof name, "gen_%06ld.ini", index);
        std::ofstream file(folder / name, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file.flush()) {
            std::fprintf(stderr, "ini_file_generator: cannot write %s in %s\n", name, argv[3]);
            return 1;
        }
    }
    return 0;
}
