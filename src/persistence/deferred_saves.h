// The simulator's way with the state file in a long session. The plug-in runs
// on Linux only inside the simulator, where a session of a hundred thousand
// minute steps would rewrite the file a hundred thousand times: all of it the
// file system's time, and nothing a player sees but the last count. With
// deferral on, the POSIX file layer keeps the saves in memory, running every
// step of the plug-in's save as before, and the session writes the last one
// out at its end, as the plug-in would have: temporary file, then replace.
// The Windows file layer is the module's own and has no such thing: there the
// simulator saves every minute step to disk, as the game does.
#pragma once

#include <cstddef>

#ifdef _WIN32
inline constexpr bool DEFERRED_SAVES = false;
#else
inline constexpr bool DEFERRED_SAVES = true;
#endif

struct DeferredSavesRecord {
    bool on;
    char writing[16];    // what the save now being written has put in the temporary file
    char saved[16];      // the last save, as the file would hold it; "" while none is held
    bool readOnlyKnown;  // the state file's read-only check, asked of the disk once
    bool readOnly;
};

extern DeferredSavesRecord DeferredSaves;

// Writes a held save to disk and ends the deferral. True when there was
// nothing to write or the write succeeded.
bool finishDeferredSaves();
