// The settings file as Windows' own INI reader sees it, for the hosts that do
// not have that reader: the simulator, its settings check and the tests. Each
// rule was found by giving Windows' reader (Wine's, standing in for it) the same
// bytes, and the differential test over tests/settings/ini_corpus holds it there.
// The parse keeps what it saw (sections, keys, lines), so a tool can show where a
// value came from with the very rules that chose it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

enum class IniEncoding {
    Ansi,         // no byte-order mark: one character per byte
    Utf8,         // EF BB BF
    Utf16Little,  // FF FE
    Utf16Big,     // FE FF
};

// One line that names a key, `KEY=value` or a bare `KEY`.
struct IniKeyLine {
    std::string name;   // trimmed, then cut at a NUL; UTF-8
    bool hasEquals;     // a line without '=' names the key but gives it no value
    std::string value;  // trimmed, then cut at a NUL, quotes still on; UTF-8
    int line;           // counted from 1, a CR LF pair being one line end
};

struct IniSection {
    std::string name;  // trimmed, then cut at a NUL; "" for the lines above the first header
    int line;          // of the header; 0 for the lines above the first header
    std::vector<IniKeyLine> keys;
    // The first line of each key name, as indices into `keys` in the order of
    // their names, so that finding a key costs a binary search however many
    // lines the section holds. Made by parseIniText.
    std::vector<std::size_t> firstKeysByName;
};

struct IniDocument {
    IniEncoding encoding = IniEncoding::Ansi;
    bool containsNul = false;  // as UTF-16 without a byte-order mark does, read byte by byte
    int lineCount = 0;
    // In file order, headers repeated as they come. The first entry always
    // holds the lines above the first header.
    std::vector<IniSection> sections;
    // The first section of each name, as `firstKeysByName` is for keys.
    std::vector<std::size_t> firstSectionsByName;
};

// Splits the file's bytes into sections and keys. Never fails: bytes that
// fit no rule end up as key lines no one asks for, as on Windows. The work
// grows with the file's size times the logarithm of its line count, never
// with the square of either.
IniDocument parseIniText(std::string_view bytes);
// The whole file's bytes; false when it cannot be opened or read.
bool readIniBytes(const char* path, std::string& bytes);
// The whole file, parsed; false (and an empty document) when it cannot be opened or read.
bool readIniFile(const char* path, IniDocument& document);

// Names compare without regard to the case of ASCII letters; every other
// character must be the same. Only the first section of a name is ever read,
// and within it only the first line of a key.
bool sameIniName(std::string_view a, std::string_view b);
// The first section or key line of that name, or null; a binary search over
// the indices parseIniText made.
const IniSection* findIniSection(const IniDocument& document, std::string_view name);
const IniKeyLine* findIniKey(const IniSection& section, std::string_view name);

// The value Windows hands out: without one pair of matching quotes around it.
std::string_view iniValueText(const IniKeyLine& key);
// The part of the value Windows reads an integer from: what fits a buffer of
// 29 characters, taken from the value with one pair of matching quotes
// dropped as it is copied. A quoted value with exactly 29 characters between
// its quotes loses its last one (`"00000000000000000000000000012"` reads as 1).
std::string_view iniIntegerText(const IniKeyLine& key);
// The integer Windows makes of such a text: control characters and spaces
// skipped; one optional sign; a "0x", "0o" or "0b" prefix for base 16, 8 or
// 2, else base 10; digits up to the first that does not belong to the base
// (0 when there is none); the low 32 bits of a longer number.
std::int32_t iniIntegerOf(std::string_view text);
// Where iniIntegerOf finds that number in the text: from `start`, its sign or
// first digit (past what it skips), through `digits`, after the sign and any
// prefix, to `end`, past its last digit (`digits` where there is none). For a
// tool that rewrites a number where the reader takes it.
struct IniNumberPlace {
    std::size_t start, digits, end;
    std::uint32_t base;
    bool negative;
};
IniNumberPlace iniNumberPlace(std::string_view text);

// What the reader made of one key: the line it used, if any, and the value.
struct IniIntRead {
    const IniSection* section;  // the first section of that name, or null
    const IniKeyLine* key;      // the first line of that key in it, or null
    bool usedFallback;          // no section, no key, no '=' or an empty value
    std::int32_t value;
};
IniIntRead readIniIntFrom(const IniDocument& document, std::string_view section, std::string_view key,
                          std::int32_t fallback);

// Every setting of the plug-in's table from one read of the file, each key
// by the rules above, with its default where the file gives none: for the
// tools, which read a settings file once however many sessions they play,
// where the plug-in asks for each key on its own. `path` as the plug-in
// writes it (".\\Torporline.ini" is in the current folder). False, and every
// setting its default, when the file cannot be read.
bool readIniSettings(const char* path, SettingsRecord& settings);
