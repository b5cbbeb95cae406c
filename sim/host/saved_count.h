// The plug-in's own reader of the saved count, run over bytes already read
// (host/input_file.h), so that the check tells the count the plug-in would
// load from those very bytes without opening the file a second time.
#pragma once

#include <cstdint>
#include <string_view>

namespace sim {

// As readMinutesAwake: false, leaving `count` alone, for empty text or white
// space only; otherwise the count it reads.
bool readSavedCount(std::string_view bytes, std::int32_t& count);

}  // namespace sim
