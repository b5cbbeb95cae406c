// The INI read where Windows' own reader is not available: the same file read
// by Windows' rules (windows_ini_rules.cpp), so the simulator and the tests see
// the values the game will see.
#include <string>

#include "settings/ini_read.h"
#include "settings/windows_ini_rules.h"

namespace {

// The last file parsed, by its name and its bytes. The file is read anew for
// every key, as Windows reads it, but the parse of the same bytes is kept: a
// load asks for sixteen keys, and the preview loads the settings once per
// session.
struct ParsedIniFile {
    std::string path;
    std::string bytes;
    IniDocument document;
};

}  // namespace

std::int32_t readIniInt(const char* section, const char* key, std::int32_t fallback, const char* path) {
    static ParsedIniFile last;
    // ".\name" means the current directory, as on Windows.
    std::string posixPath(path);
    for (char& c : posixPath)
        if (c == '\\')
            c = '/';
    std::string bytes;
    if (!readIniBytes(posixPath.c_str(), bytes))
        return fallback;
    if (posixPath != last.path || bytes != last.bytes) {
        last.document = parseIniText(bytes);
        last.path = std::move(posixPath);
        last.bytes = std::move(bytes);
    }
    return readIniIntFrom(last.document, section, key, fallback).value;
}
