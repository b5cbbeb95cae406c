// The simulator's way with the state file in a long session. A session of a
// hundred thousand minute steps would rewrite the file a hundred thousand
// times: all of it the file system's time, and nothing a player sees but the
// last count. While saves are deferred, the host stands in front of the
// POSIX file layer for the state file's two names: every step of the
// plug-in's save runs as before, but the temporary file is a buffer and the
// replace keeps its text. At the end the held count goes through the
// plug-in's own save once more, this time to the disk, so the file ends as
// saving every minute step would have left it. Windows' file layer is the
// module's own and has no place for this: there every step saves to disk.
#pragma once

#include <cstdint>

namespace sim {

#ifdef _WIN32
inline constexpr bool SAVES_CAN_BE_DEFERRED = false;
#else
inline constexpr bool SAVES_CAN_BE_DEFERRED = true;
#endif

// From now on the plug-in's saves to StateFileName's names are held, not
// written. Its reads still come from the disk.
void beginDeferredSaves();

// The text of the last save held, as the file would hold it; nullptr while
// none is held.
const char* heldSave();

enum class FinalSave {
    NothingHeld,  // the plug-in saved nothing (persistence off, no minute step, a read-only file)
    Written,      // the file now holds the count
    ReadOnly,     // the file became read-only since: the plug-in leaves it as it is
    Failed,       // the write or the replace failed: the file is as it was
    NotAsked,     // held, but not to be written
};

struct FinalSaveResult {
    FinalSave outcome = FinalSave::NothingHeld;
    std::int32_t count = 0;  // the count held, for every outcome but NothingHeld
};

// Stops holding saves. With `write`, the held count goes to the disk through
// the plug-in's saveMinutesAwake, to the names StateFileName has now.
FinalSaveResult endDeferredSaves(bool write);

}  // namespace sim
