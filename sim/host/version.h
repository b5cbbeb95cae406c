// The version this build makes: the project's version in CMakeLists.txt,
// which the release zip, the module's version resource and the changelog's
// newest section carry too.
#pragma once

namespace sim {

inline constexpr const char* TOOL_VERSION = TORPORLINE_VERSION;

}  // namespace sim
