// The things the state file needs that the standard library does not offer
// the same way on Windows and POSIX.
#pragma once

#include <cstdio>

// fopen, with other programs free to read and write the file while it is
// open: the state file is the player's, and a tool may watch or edit it.
std::FILE* openShared(const char* path, const char* mode);

// True when the file exists and may not be written: the read-only attribute
// on Windows, no write permission bit on POSIX. Checked by us, because a
// replace can succeed where a write would be refused (and as root, always).
bool isReadOnlyFile(const char* path);

enum class ReplaceResult {
    Replaced,  // `to` now holds what `from` held, in one atomic step
    InUse,     // another program holds `to` open in a way that forbids the replace
    Failed,
};

ReplaceResult replaceFile(const char* from, const char* to);

#ifdef _WIN32
// What a refused MoveFileEx means, from its GetLastError code.
ReplaceResult replaceResultOfError(unsigned long windowsError);
#endif
