// Fuzzes the awake-minutes reader against what the file's rule was first
// defined by: C++ formatted extraction, white space skipped and then one
// 32-bit integer read from the stream. The plug-in no longer uses streams, so
// this is where the old definition lives on; any bytes on which the two
// differ are a change of behaviour for a player's saved count.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <sstream>
#include <string>

#include "read_bytes.h"

namespace {

bool extractWithStream(const std::string& text, std::int32_t& minutes) {
    std::istringstream in(text);
    in >> std::ws;
    if (in.peek() == std::char_traits<char>::eof())
        return false;
    // Leaves 0 when there is no digit and the nearer limit when out of range.
    std::int32_t value = 0;
    in >> value;
    minutes = value;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkReaderAgainst(extractWithStream, data, size);
    return 0;
}
