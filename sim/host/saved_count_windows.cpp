// The saved count from bytes on Windows, which has no memory streams: the
// bytes go through an anonymous pipe opened in text mode, the mode in which
// the plug-in opens Torporline.dat, so CR LF reads as it does there. The
// pipe is made large enough to hold them all, so the write never waits.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "host/input_file.h"
#include "host/saved_count.h"
#include "persistence/state_file.h"

namespace sim {

bool readSavedCount(std::string_view bytes, std::int32_t& count) {
    if (bytes.empty() || bytes.size() > INPUT_FILE_LIMIT)
        return false;
    int ends[2];
    if (_pipe(ends, static_cast<unsigned>(bytes.size()) + 1, _O_TEXT | _O_NOINHERIT) != 0)
        return false;
    const bool written =
        _write(ends[1], bytes.data(), static_cast<unsigned>(bytes.size())) == static_cast<int>(bytes.size());
    _close(ends[1]);
    std::FILE* in = written ? _fdopen(ends[0], "r") : nullptr;
    if (in == nullptr) {
        _close(ends[0]);
        return false;
    }
    const bool read = readMinutesAwake(in, count);
    std::fclose(in);
    return read;
}

}  // namespace sim
