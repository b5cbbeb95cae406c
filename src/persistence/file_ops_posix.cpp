// POSIX: rename replaces the target atomically, even while others have it open.
#include <sys/stat.h>

#include <cstdio>

#include "persistence/file_ops.h"

bool isReadOnlyFile(const char* path) {
    struct stat status {};
    if (stat(path, &status) != 0)
        return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

ReplaceResult replaceFile(const char* from, const char* to) {
    return std::rename(from, to) == 0 ? ReplaceResult::Replaced : ReplaceResult::Failed;
}
