// Windows: the state file is opened with the C runtime's deny-none share mode,
// and MoveFileEx replaces the target in one step. The replace is refused while
// another program has the file open without delete sharing; the save then
// falls back to a rewrite in place.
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

ReplaceResult replaceResultOfError(unsigned long windowsError) {
    switch (windowsError) {
    // Another program has the file open: a viewer, an editor, a backup tool.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    // A target that cannot be deleted just now: Wine's answer for a file open elsewhere.
    case ERROR_ACCESS_DENIED:
        return ReplaceResult::InUse;
    default:
        return ReplaceResult::Failed;
    }
}

ReplaceResult replaceFile(const char* from, const char* to) {
    // No MOVEFILE_WRITE_THROUGH: it would hold the script fiber, and with it
    // the game's frame, until the disk has the move. The replace is atomic
    // without it, so a killed game still leaves the old count or the new one;
    // only a power cut may lose the last minutes, which a count of minutes
    // awake can afford.
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING))
        return ReplaceResult::Replaced;
    return replaceResultOfError(GetLastError());
}
