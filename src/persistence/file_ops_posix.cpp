// POSIX: no share modes to ask for, and rename replaces the target
// atomically, even while others have it open. Each call goes through
// PosixFileCalls, so that a host can stand in front of the disk.
#include "persistence/file_ops_posix.h"

#include <sys/stat.h>

#include <cstdio>

#include "persistence/file_ops.h"

namespace {

bool hasNoWriteBit(const char* path) {
    struct stat status {};
    if (stat(path, &status) != 0)
        return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool renameOver(const char* from, const char* to) { return std::rename(from, to) == 0; }

}  // namespace

PosixFileCallsRecord PosixFileCalls = {std::fopen, hasNoWriteBit, renameOver};

std::FILE* openShared(const char* path, const char* mode) { return PosixFileCalls.open(path, mode); }

bool isReadOnlyFile(const char* path) { return PosixFileCalls.isReadOnly(path); }

ReplaceResult replaceFile(const char* from, const char* to) {
    return PosixFileCalls.rename(from, to) ? ReplaceResult::Replaced : ReplaceResult::Failed;
}
