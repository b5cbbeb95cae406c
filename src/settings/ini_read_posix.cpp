// The INI read where Windows' own reader is not available: inih parses the
// file, and section and key names compare without regard to case, as Windows
// compares them. The first occurrence of a key in its section wins, and a key
// with an empty value counts as absent, both as on Windows. A present key
// reads as a signed decimal integer: leading sign, then digits up to the first
// other character, 0 when there are none, and the low 32 bits of a longer
// number, as the Windows reader computes it.
#include <ini.h>
#include <strings.h>

#include <string>

#include "settings/ini_read.h"

namespace {

struct Lookup {
    const char* section;
    const char* key;
    bool found;   // the first occurrence has been seen
    bool empty;   // and its value was empty
    std::int32_t value;
};

std::int32_t decimalValue(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    // Unsigned arithmetic wraps where a signed one would overflow.
    std::uint32_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        magnitude = magnitude * 10u + static_cast<std::uint32_t>(*text - '0');
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

int takeFirstMatch(void* user, const char* section, const char* key, const char* value) {
    auto& lookup = *static_cast<Lookup*>(user);
    if (!lookup.found && strcasecmp(section, lookup.section) == 0 && strcasecmp(key, lookup.key) == 0) {
        lookup.found = true;
        lookup.empty = *value == '\0';
        lookup.value = decimalValue(value);
    }
    return 1;  // keep going: a malformed line elsewhere must not hide the key
}

}  // namespace

std::int32_t readIniInt(const char* section, const char* key, std::int32_t fallback, const char* path) {
    // ".\name" means the current directory, as on Windows.
    std::string posixPath(path);
    for (char& c : posixPath)
        if (c == '\\')
            c = '/';
    Lookup lookup{section, key, false, false, 0};
    ini_parse(posixPath.c_str(), takeFirstMatch, &lookup);
    return lookup.found && !lookup.empty ? lookup.value : fallback;
}
