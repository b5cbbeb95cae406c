// Deferred saves as calls that stand in front of the POSIX file layer's own:
// they take the state file's two names and pass every other file on.
#include "host/deferred_saves.h"

#include <stdio_ext.h>

#include <charconv>
#include <cstdio>
#include <cstring>

#include "persistence/file_ops_posix.h"
#include "persistence/state_file.h"
#include "tiredness/wake_state.h"

namespace sim {
namespace {

struct DeferredSavesRecord {
    bool on = false;
    PosixFileCallsRecord disk{};  // the layer's calls these stand in front of
    char writing[16] = {};        // what the save now being written has put in the temporary file
    char held[16] = {};           // the last save, as the file would hold it; "" while none is held
    bool readOnlyKnown = false;   // the state file's read-only check, asked of the disk once
    bool readOnly = false;
};

DeferredSavesRecord deferred;

// The plug-in passes StateFileName's own pointers, so the address mostly
// settles it; another pointer to the same text is still the same name.
bool isName(const char* path, const char* name) { return path == name || std::strcmp(path, name) == 0; }

// The temporary file of a held save: a stream whose bytes go to
// deferred.writing, as much as fits, always terminated. A stream of our own
// (fopencookie) rather than fmemopen, which allocates a record of its own for
// every save.
std::size_t writtenSoFar = 0;

ssize_t writeHeld(void*, const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size && writtenSoFar + 1 < sizeof deferred.writing; ++i)
        deferred.writing[writtenSoFar++] = bytes[i];
    return static_cast<ssize_t>(size);
}

int closeHeld(void*) { return 0; }

std::FILE* openHeld(const char* path, const char* mode) {
    // The state file itself is always read from disk.
    if (isName(path, StateFileName.temporary) && std::strcmp(mode, "w") == 0) {
        std::memset(deferred.writing, 0, sizeof deferred.writing);
        writtenSoFar = 0;
        std::FILE* held = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, writeHeld, nullptr, closeHeld});
        // One thread writes it, the plug-in's: no lock to take at each call.
        if (held != nullptr)
            __fsetlocking(held, FSETLOCKING_BYCALLER);
        return held;
    }
    return deferred.disk.open(path, mode);
}

bool isReadOnlyHeld(const char* path) {
    // Nothing writes the file while saves are held: its permissions stay
    // what they were, and the disk is asked once.
    if (!isName(path, StateFileName.file))
        return deferred.disk.isReadOnly(path);
    if (!deferred.readOnlyKnown)
        deferred.readOnly = deferred.disk.isReadOnly(path);
    deferred.readOnlyKnown = true;
    return deferred.readOnly;
}

bool renameHeld(const char* from, const char* to) {
    if (isName(from, StateFileName.temporary) && isName(to, StateFileName.file)) {
        std::memcpy(deferred.held, deferred.writing, sizeof deferred.held);
        return true;
    }
    return deferred.disk.rename(from, to);
}

// What the final save did, seen from the layer: the plug-in's save reports nothing.
struct FinalSaveWatch {
    PosixFileCallsRecord disk{};
    bool readOnly = false;
    bool replaced = false;
};

FinalSaveWatch watch;

bool isReadOnlyWatched(const char* path) {
    const bool readOnly = watch.disk.isReadOnly(path);
    watch.readOnly = watch.readOnly || (readOnly && isName(path, StateFileName.file));
    return readOnly;
}

bool renameWatched(const char* from, const char* to) {
    const bool replaced = watch.disk.rename(from, to);
    watch.replaced = watch.replaced || (replaced && isName(to, StateFileName.file));
    return replaced;
}

}  // namespace

void beginDeferredSaves() {
    if (deferred.on)
        return;
    deferred = {};
    deferred.on = true;
    deferred.disk = PosixFileCalls;
    PosixFileCalls = {openHeld, isReadOnlyHeld, renameHeld};
}

const char* heldSave() { return deferred.on && deferred.held[0] != '\0' ? deferred.held : nullptr; }

FinalSaveResult endDeferredSaves(bool write) {
    if (!deferred.on)
        return {};
    const DeferredSavesRecord ended = deferred;
    deferred = {};
    PosixFileCalls = ended.disk;
    // Every save writes at least one digit: an empty text is no save. The
    // text is the plug-in's own decimal, so it reads back whole.
    const char* end = ended.held + std::strlen(ended.held);
    FinalSaveResult result;
    if (ended.held[0] == '\0' || std::from_chars(ended.held, end, result.count).ptr != end)
        return {};
    if (!write) {
        result.outcome = FinalSave::NotAsked;
        return result;
    }
    // The plug-in's own save, with the held count: the temporary file, then
    // the replace, exactly as a save in the last minute step would have run.
    watch = {};
    watch.disk = PosixFileCalls;
    PosixFileCalls = {watch.disk.open, isReadOnlyWatched, renameWatched};
    const std::int32_t countNow = WakeState.minutesAwake;
    WakeState.minutesAwake = result.count;
    saveMinutesAwake();
    WakeState.minutesAwake = countNow;
    PosixFileCalls = watch.disk;
    result.outcome = watch.replaced ? FinalSave::Written : watch.readOnly ? FinalSave::ReadOnly : FinalSave::Failed;
    return result;
}

}  // namespace sim
