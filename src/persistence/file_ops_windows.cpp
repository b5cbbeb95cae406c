// Windows: the state file is opened with the C runtime's deny-none share mode,
// and MoveFileEx replaces the target in one step and, with write-through,
// returns only once the move is on disk. It is refused while another program
// has the file open without delete sharing.
#include <share.h>
#include <windows.h>

#include <cstdio>

#include "persistence/file_ops.h"

std::FILE* openShared(const char* path, const char* mode) { return _fsopen(path, mode, _SH_DENYNO); }

bool isReadOnlyFile(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

ReplaceResult replaceFile(const char* from, const char* to) {
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ReplaceResult::Replaced;
    switch (GetLastError()) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_ACCESS_DENIED:
        return ReplaceResult::InUse;
    default:
        return ReplaceResult::Failed;
    }
}
