// Loading and saving the count. Saving writes the new text to a temporary file
// beside the state file and moves it over the old one in one step, so a full
// disk or a game killed mid-save leaves the old count, never an empty or
// half-written file. The content and the name stay what other programs know.
#include "persistence/state_file.h"

#include <cstdio>
#include <fstream>
#include <istream>

#include "persistence/file_faults.h"
#include "persistence/file_ops.h"
#include "tiredness/wake_state.h"

FileFaultsRecord FileFaults;

namespace {

// The whole save into `path`, each step checked.
bool writeCount(const char* path) {
    if (injectedFault())
        return false;
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!out.is_open())
        return false;
    if (injectedFault() || !(out << WakeState.minutesAwake))
        return false;
    if (injectedFault() || !out.flush())
        return false;
    out.close();
    return !injectedFault() && !out.fail();
}

}  // namespace

bool readMinutesAwake(std::istream& in, std::int32_t& minutes) {
    in >> std::ws;
    if (in.peek() == std::char_traits<char>::eof())
        return false;
    // Formatted extraction has the file's rules: optional sign, base ten,
    // stops at the first non-digit, 0 when there is no digit, clamped to the
    // range when the number is too large.
    std::int32_t value = 0;
    in >> value;
    minutes = value;
    return true;
}

void loadMinutesAwake() {
    std::ifstream in(STATE_FILE);
    if (in.is_open())
        readMinutesAwake(in, WakeState.minutesAwake);
    // Tried once per module load, whatever came of it.
    WakeState.stateLoaded = true;
}

void saveMinutesAwake() {
    if (isReadOnlyFile(STATE_FILE))
        return;
    if (writeCount(STATE_FILE_TEMPORARY)) {
        const ReplaceResult replaced =
            injectedFault() ? ReplaceResult::Failed : replaceFile(STATE_FILE_TEMPORARY, STATE_FILE);
        if (replaced == ReplaceResult::Replaced)
            return;
        if (replaced == ReplaceResult::InUse) {
            // Another program holds the file open: rewrite it in place, as
            // sharing it means, and accept that this one save is not atomic.
            std::remove(STATE_FILE_TEMPORARY);
            writeCount(STATE_FILE);
            return;
        }
    }
    // Nothing is reported; the next minute step tries again.
    std::remove(STATE_FILE_TEMPORARY);
}
