// Loading and saving the count. Saving writes the new text to a temporary file
// beside the state file and moves it over the old one in one step, so a full
// disk or a game killed mid-save leaves the old count, never an empty or
// half-written file. The content and the name stay what other programs know.
//
// C stdio rather than file streams: the streams would bring the C++ locale
// machinery into the module, nine tenths of its size, for one number.
#include "persistence/state_file.h"

#include <cstdio>

#include "persistence/file_faults.h"
#include "persistence/file_ops.h"
#include "tiredness/arithmetic.h"
#include "tiredness/wake_state.h"

FileFaultsRecord FileFaults;
StateFileNameRecord StateFileName = {"Torporline.dat", "Torporline.dat.new"};

namespace {

// The white space of the C locale, which formatted reading skips.
bool isFileSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Above every 32-bit magnitude: digits past it cannot bring a number back in range.
constexpr std::int64_t BEYOND_RANGE = std::int64_t{1} << 32;

// The count as decimal text, a minus sign first when negative: what
// std::to_chars writes, done by hand because its table of digit pairs alone
// would cost the module a sector of its read-only data. Gives the length.
std::size_t formatCount(std::int32_t count, char (&text)[11]) {
    // Unsigned, so that the lowest count's magnitude has room.
    std::uint32_t magnitude = static_cast<std::uint32_t>(count);
    if (count < 0)
        magnitude = 0u - magnitude;
    char reversed[10];
    std::size_t digits = 0;
    do {
        reversed[digits++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::size_t length = 0;
    if (count < 0)
        text[length++] = '-';
    while (digits > 0)
        text[length++] = reversed[--digits];
    return length;
}

// The whole save into `path`, each step checked.
bool writeCount(const char* path) {
    char text[11];
    const std::size_t length = formatCount(WakeState.minutesAwake, text);
    if (injectedFault())
        return false;
    std::FILE* out = openShared(path, "w");
    if (out == nullptr)
        return false;
    // Unbuffered: the few bytes go out in one write, and the C runtime neither
    // allocates a buffer nor asks the file system what size it should be.
    std::setvbuf(out, nullptr, _IONBF, 0);
    const bool written =
        !injectedFault() && std::fwrite(text, 1, length, out) == length && !injectedFault() && std::fflush(out) == 0;
    // Closed in every case, so no handle outlives the save.
    const bool closed = std::fclose(out) == 0;
    return written && !injectedFault() && closed;
}

}  // namespace

bool readMinutesAwake(std::FILE* in, std::int32_t& minutes) {
    int c = std::getc(in);
    while (isFileSpace(c))
        c = std::getc(in);
    if (c == EOF)
        return false;
    const bool negative = c == '-';
    if (c == '+' || c == '-')
        c = std::getc(in);
    // All the digits are read, however many; the magnitude stops growing once
    // it is out of range, so it cannot overflow.
    std::int64_t magnitude = 0;
    for (; isDigit(c); c = std::getc(in))
        if (magnitude < BEYOND_RANGE)
            magnitude = magnitude * 10 + (c - '0');
    // No digit at all leaves the magnitude at 0, which is what it reads as.
    minutes = clampToInt32(negative ? -magnitude : magnitude);
    return true;
}

void loadMinutesAwake() {
    if (std::FILE* in = openShared(StateFileName.file, "r")) {
        readMinutesAwake(in, WakeState.minutesAwake);
        std::fclose(in);
    }
    // Tried once per module load, whatever came of it.
    WakeState.stateLoaded = true;
}

void saveMinutesAwake() {
    if (isReadOnlyFile(StateFileName.file))
        return;
    if (writeCount(StateFileName.temporary)) {
        const ReplaceResult replaced =
            injectedFault() ? ReplaceResult::Failed : replaceFile(StateFileName.temporary, StateFileName.file);
        if (replaced == ReplaceResult::Replaced)
            return;
        if (replaced == ReplaceResult::InUse) {
            // Another program holds the file open: rewrite it in place, as
            // sharing it means, and accept that this one save is not atomic.
            std::remove(StateFileName.temporary);
            writeCount(StateFileName.file);
            return;
        }
    }
    // Nothing is reported; the next minute step tries again.
    std::remove(StateFileName.temporary);
}
