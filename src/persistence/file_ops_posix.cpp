// POSIX: no share modes to ask for, and rename replaces the target
// atomically, even while others have it open. Only the simulator runs the
// plug-in here, so this layer also keeps the simulator's deferred saves.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "persistence/deferred_saves.h"
#include "persistence/file_ops.h"
#include "persistence/state_file.h"

DeferredSavesRecord DeferredSaves;

namespace {

bool isDeferred(const char* path, const char* name) { return DeferredSaves.on && std::strcmp(path, name) == 0; }

bool diskIsReadOnly(const char* path) {
    struct stat status {};
    if (stat(path, &status) != 0)
        return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

std::FILE* openShared(const char* path, const char* mode) {
    // The temporary file of a deferred save is a buffer; the state file
    // itself is always read from disk.
    if (isDeferred(path, StateFileName.temporary) && std::strcmp(mode, "w") == 0) {
        std::memset(DeferredSaves.writing, 0, sizeof DeferredSaves.writing);
        return fmemopen(DeferredSaves.writing, sizeof DeferredSaves.writing, "w");
    }
    return std::fopen(path, mode);
}

bool isReadOnlyFile(const char* path) {
    // Nothing writes the file while saves are deferred: its attribute stays what it was.
    if (isDeferred(path, StateFileName.file)) {
        if (!DeferredSaves.readOnlyKnown)
            DeferredSaves.readOnly = diskIsReadOnly(path);
        DeferredSaves.readOnlyKnown = true;
        return DeferredSaves.readOnly;
    }
    return diskIsReadOnly(path);
}

ReplaceResult replaceFile(const char* from, const char* to) {
    if (isDeferred(from, StateFileName.temporary) && std::strcmp(to, StateFileName.file) == 0) {
        std::memcpy(DeferredSaves.saved, DeferredSaves.writing, sizeof DeferredSaves.saved);
        return ReplaceResult::Replaced;
    }
    return std::rename(from, to) == 0 ? ReplaceResult::Replaced : ReplaceResult::Failed;
}

bool finishDeferredSaves() {
    const DeferredSavesRecord held = DeferredSaves;
    DeferredSaves = {};
    // Every save writes at least one digit: an empty text is no save.
    const std::size_t length = std::strlen(held.saved);
    if (length == 0)
        return true;
    std::FILE* out = std::fopen(StateFileName.temporary, "w");
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(held.saved, 1, length, out) == length;
    const bool closed = std::fclose(out) == 0;
    if (written && closed && std::rename(StateFileName.temporary, StateFileName.file) == 0)
        return true;
    std::remove(StateFileName.temporary);
    return false;
}
