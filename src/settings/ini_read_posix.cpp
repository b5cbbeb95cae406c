// The INI read where Windows' own reader is not available: the same file read
// by Windows' rules (windows_ini_rules.cpp), so the simulator and the tests see
// the values the game will see.
#include <string>

#include "settings/ini_read.h"
#include "settings/windows_ini_rules.h"

std::int32_t readIniInt(const char* section, const char* key, std::int32_t fallback, const char* path) {
    // ".\name" means the current directory, as on Windows.
    std::string posixPath(path);
    for (char& c : posixPath)
        if (c == '\\')
            c = '/';
    IniDocument document;
    if (!readIniFile(posixPath.c_str(), document))
        return fallback;
    return readIniIntFrom(document, section, key, fallback).value;
}
