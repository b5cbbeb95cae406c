// One integer from an INI file: the platform's own read on Windows, a reader of
// the same file format elsewhere.
#pragma once

#include <cstdint>

// The key's value as a signed 32-bit integer, or `fallback` when the file, the
// section or the key is absent. Never fails otherwise.
std::int32_t readIniInt(const char* section, const char* key, std::int32_t fallback, const char* path);
