// The POSIX file layer's calls to the system, in one table a host may fill
// with calls of its own that stand in front of these, the way SQLite lets a
// shim stand in front of its file system: the plug-in's save code stays
// as it is, and what only the simulator needs lives in the simulator.
// POSIX only: on Windows the file layer is the module's own and has no table.
#pragma once

#include <cstdio>

struct PosixFileCallsRecord {
    std::FILE* (*open)(const char* path, const char* mode);  // as fopen
    bool (*isReadOnly)(const char* path);                    // no write permission bit set
    bool (*rename)(const char* from, const char* to);        // true when `to` now holds `from`
};

// The system's own calls until a host puts others in.
extern PosixFileCallsRecord PosixFileCalls;
