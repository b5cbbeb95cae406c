// Windows' INI rules, as found by experiment: the file is decoded by its
// byte-order mark, split into lines at every CR and every LF, and each line is
// a comment, a section header or a key. Nothing here continues a line, cuts a
// long one, strips an inline comment or merges a repeated section, since
// Windows does none of that; the comments name the inputs that showed each rule.
#include "settings/windows_ini_rules.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The characters Windows trims around names and values: the ASCII spaces and
// Ctrl-Z, the old end-of-file mark. No other control character, and no
// non-ASCII space (U+00A0, U+3000, U+0085), is trimmed.
bool isIniSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\x1a';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isIniSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isIniSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Names and values are kept as C strings, so a NUL ends them; the line's
// structure ('=' and ']') is found over the whole line first.
std::string cutAtNul(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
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

constexpr char32_t REPLACEMENT = 0xFFFD;

// A file without a mark is read in the system's code page. Every rule that
// decides a value looks at ASCII only, and a single-byte code page maps every
// other byte to a character that is neither space, quote nor digit, so the
// bytes above 0x7F are shown as Latin-1 and decide nothing. (A double-byte
// code page, as on East Asian systems, would join a byte to the next one; not
// followed here.)
std::string decodeAnsi(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes)
        appendUtf8(out, static_cast<unsigned char>(byte));
    return out;
}

// The bytes of one UTF-8 sequence, from its first byte; 0 for a byte that
// cannot start one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// A malformed sequence becomes U+FFFD and never takes an ASCII byte with it:
// `KEY="<E2>"` keeps its closing quote, `KEY=<E2>` LF still ends the line.
std::string decodeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = sequenceLength(lead);
        char32_t code = length == 1 ? lead : lead & (0xFFu >> (length + 1));
        bool valid = length != 0 && i + length <= bytes.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are malformed too.
        const bool shortest = length < 3 || code >= (length == 3 ? 0x800u : 0x10000u);
        if (valid && shortest && !(code >= 0xD800 && code < 0xE000) && code <= 0x10FFFF) {
            appendUtf8(out, code);
            i += length;
        } else {
            appendUtf8(out, REPLACEMENT);
            ++i;
        }
    }
    return out;
}

std::string decodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t index) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[2 * index]);
        const auto second = static_cast<unsigned char>(bytes[2 * index + 1]);
        return bigEndian ? (char32_t{first} << 8) | second : (char32_t{second} << 8) | first;
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units && unitAt(i + 1) >= 0xDC00 && unitAt(i + 1) < 0xE000) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else {
            appendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? REPLACEMENT : unit);
        }
    }
    // An odd last byte: Wine's first read shows it as a character of its own
    // (its later reads vary, so no test relies on this).
    if (bytes.size() % 2 != 0)
        appendUtf8(out, static_cast<unsigned char>(bytes.back()));
    return out;
}

std::string decodeText(std::string_view bytes, IniEncoding& encoding) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        encoding = IniEncoding::Utf8;
        return decodeUtf8(bytes.substr(3));
    }
    if (bytes.starts_with("\xFF\xFE")) {
        encoding = IniEncoding::Utf16Little;
        return decodeUtf16(bytes.substr(2), false);
    }
    if (bytes.starts_with("\xFE\xFF")) {
        encoding = IniEncoding::Utf16Big;
        return decodeUtf16(bytes.substr(2), true);
    }
    // UTF-16 without a mark is read as single bytes, NULs and all.
    encoding = IniEncoding::Ansi;
    return decodeAnsi(bytes);
}

void parseLine(std::string_view line, int number, IniDocument& document) {
    line = trimmed(line);
    if (line.empty() || line.front() == ';')
        return;  // '#' starts no comment: "#KEY=5" is a key named "#KEY"
    if (line.front() == '[') {
        // The name runs to the last ']' of the line ("[A]B]" is "A]B"), and
        // anything after it is ignored. Without a ']' the line is a key.
        const std::size_t close = line.rfind(']');
        if (close != std::string_view::npos) {
            document.sections.push_back({cutAtNul(trimmed(line.substr(1, close - 1))), number, {}, {}});
            return;
        }
    }
    // The first '=' splits the line: "KEY==5" has the value "=5", and a line
    // without one ("KEY", "KEY: 5") still names a key, without a value.
    const std::size_t equals = line.find('=');
    IniKeyLine key{cutAtNul(trimmed(line.substr(0, equals))), equals != std::string_view::npos, {}, number};
    if (key.hasEquals)
        key.value = cutAtNul(trimmed(line.substr(equals + 1)));
    document.sections.back().keys.push_back(std::move(key));
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// An order of names in which the names sameIniName takes for one are next
// to each other: bytes compared with ASCII letters in lower case.
bool iniNameBefore(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto left = static_cast<unsigned char>(lowerAscii(a[i]));
        const auto right = static_cast<unsigned char>(lowerAscii(b[i]));
        if (left != right)
            return left < right;
    }
    return a.size() < b.size();
}

// The indices of `items` in the order of their names, only the first of
// each name kept: a stable sort leaves the lines of one name in file order.
template <typename Item>
std::vector<std::size_t> firstsByName(const std::vector<Item>& items) {
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto nameBefore = [&](std::size_t a, std::size_t b) { return iniNameBefore(items[a].name, items[b].name); };
    std::stable_sort(order.begin(), order.end(), nameBefore);
    const auto sameName = [&](std::size_t a, std::size_t b) { return sameIniName(items[a].name, items[b].name); };
    order.erase(std::unique(order.begin(), order.end(), sameName), order.end());
    return order;
}

// The item of that name among the indices firstsByName made, or null.
template <typename Item>
const Item* findByName(const std::vector<Item>& items, const std::vector<std::size_t>& firsts, std::string_view name) {
    const auto at =
        std::lower_bound(firsts.begin(), firsts.end(), name, [&](std::size_t index, std::string_view wanted) {
            return iniNameBefore(items[index].name, wanted);
        });
    return at != firsts.end() && sameIniName(items[*at].name, name) ? &items[*at] : nullptr;
}

// A character's worth as a digit of any base up to 36; 36 for one of none.
std::uint32_t iniDigitOf(char c) {
    return c >= '0' && c <= '9'   ? static_cast<std::uint32_t>(c - '0')
           : c >= 'a' && c <= 'z' ? static_cast<std::uint32_t>(c - 'a' + 10)
           : c >= 'A' && c <= 'Z' ? static_cast<std::uint32_t>(c - 'A' + 10)
                                  : 36u;
}

}  // namespace

IniDocument parseIniText(std::string_view bytes) {
    IniDocument document;
    const std::string text = decodeText(bytes, document.encoding);
    document.containsNul = text.find('\0') != std::string::npos;
    document.sections.push_back({"", 0, {}, {}});
    int number = 1;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        parseLine(std::string_view(text).substr(start, stop - start), number, document);
        if (end == std::string::npos)
            break;
        // A lone CR ends a line too; CR LF counts once, for the line numbers.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        ++number;
    }
    document.firstSectionsByName = firstsByName(document.sections);
    for (IniSection& section : document.sections)
        section.firstKeysByName = firstsByName(section.keys);
    // A final line end opens no line of its own.
    const bool endsWithLineEnd = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    document.lineCount = text.empty() ? 0 : endsWithLineEnd ? number - 1 : number;
    return document;
}

bool readIniBytes(const char* path, std::string& bytes) {
    bytes.clear();
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
    if (!file)
        return false;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.append(buffer, count);
    // A folder opens on Linux but fails to read.
    return !std::ferror(file.get());
}

bool readIniFile(const char* path, IniDocument& document) {
    document = IniDocument{};
    std::string bytes;
    if (!readIniBytes(path, bytes))
        return false;
    document = parseIniText(bytes);
    return true;
}

bool sameIniName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

const IniSection* findIniSection(const IniDocument& document, std::string_view name) {
    // A repeated section is never read: its keys are not found under that name.
    return findByName(document.sections, document.firstSectionsByName, name);
}

const IniKeyLine* findIniKey(const IniSection& section, std::string_view name) {
    return findByName(section.keys, section.firstKeysByName, name);
}

std::string_view iniValueText(const IniKeyLine& key) {
    // Either quote, the same at both ends: "5" and '5' read as 5, "" as
    // empty; "5' and a lone " keep their quotes.
    std::string_view text = key.value;
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    return text;
}

std::string_view iniIntegerText(const IniKeyLine& key) {
    // Windows copies the value into a buffer of 30 characters, 29 and the
    // NUL. A quoted value is copied from after its opening quote, and when
    // what follows that quote is at most 30 characters long, the copy's last
    // character is dropped as the closing quote. At exactly 30 (29 between
    // the quotes) the closing quote was not copied, so the character dropped
    // is the value's own last one; past 30 nothing is dropped. Characters are
    // counted here as bytes, which differs only past the first non-ASCII
    // character, and that ends the number anyway.
    constexpr std::size_t BUFFER_CHARACTERS = 29;
    std::string_view text = key.value;
    if (iniValueText(key).size() == text.size())
        return text.substr(0, BUFFER_CHARACTERS);
    text.remove_prefix(1);
    const bool lastDroppedAsQuote = text.size() <= BUFFER_CHARACTERS + 1;
    text = text.substr(0, BUFFER_CHARACTERS);
    if (lastDroppedAsQuote)
        text.remove_suffix(1);
    return text;
}

IniNumberPlace iniNumberPlace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ')
        ++i;
    IniNumberPlace place{i, i, i, 10, false};
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        place.negative = text[i++] == '-';
    if (i + 1 < text.size() && text[i] == '0') {
        // Lower-case prefixes only: "0X10" reads as 0.
        const char prefix = text[i + 1];
        place.base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
        if (place.base != 10)
            i += 2;
    }
    place.digits = i;
    while (i < text.size() && iniDigitOf(text[i]) < place.base)
        ++i;
    place.end = i;
    return place;
}

std::int32_t iniIntegerOf(std::string_view text) {
    const IniNumberPlace place = iniNumberPlace(text);
    // Unsigned arithmetic wraps where signed arithmetic would overflow, and
    // the low 32 bits are what Windows returns.
    std::uint32_t magnitude = 0;
    for (std::size_t i = place.digits; i < place.end; ++i)
        magnitude = magnitude * place.base + iniDigitOf(text[i]);
    return static_cast<std::int32_t>(place.negative ? 0u - magnitude : magnitude);
}

IniIntRead readIniIntFrom(const IniDocument& document, std::string_view section, std::string_view key,
                          std::int32_t fallback) {
    IniIntRead read{findIniSection(document, section), nullptr, true, fallback};
    if (read.section != nullptr)
        read.key = findIniKey(*read.section, key);
    // The first line of the key decides, even when it has no value: a bare
    // "KEY" or an empty "KEY=" hides a "KEY=5" below it.
    if (read.key == nullptr || !read.key->hasEquals || iniIntegerText(*read.key).empty())
        return read;
    read.usedFallback = false;
    read.value = iniIntegerOf(iniIntegerText(*read.key));
    return read;
}

bool readIniSettings(const char* path, SettingsRecord& settings) {
    // The plug-in's ".\name" means the current folder on every system the tools run on.
    std::string portablePath(path);
    std::replace(portablePath.begin(), portablePath.end(), '\\', '/');
    IniDocument document;
    const bool read = readIniFile(portablePath.c_str(), document);
    for (const SettingRow& row : SETTING_ROWS)
        storeSetting(settings, row, readIniIntFrom(document, row.section, row.key, row.defaultValue).value);
    return read;
}
