// The saved count from bytes on POSIX: the bytes as a read-only memory
// stream, which the plug-in's reader takes as it takes Torporline.dat.
#include <stdio.h>

#include "host/saved_count.h"
#include "persistence/state_file.h"

namespace sim {

bool readSavedCount(std::string_view bytes, std::int32_t& count) {
    if (bytes.empty())
        return false;
    // fmemopen never writes to a buffer opened for reading.
    FILE* in = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
    if (in == nullptr)
        return false;
    const bool read = readMinutesAwake(in, count);
    fclose(in);
    return read;
}

}  // namespace sim
