// POSIX: no share modes to ask for, and rename replaces the target
// atomically, even while others have it open.
#include <sys/stat.h>

#include <cstdio>

#include "persistence/file_ops.h"

std::FILE* openShared(const char* path, const char* mode) { return std::fopen(path, mode); }

bool isReadOnlyFile(const char* path) {
    struct stat status {};
    if (stat(path, &status) != 0)
        return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

ReplaceResult replaceFile(const char* from, const char* to) {
    return std::rename(from, to) == 0 ? ReplaceResult::Replaced : ReplaceResult::Failed;
}
