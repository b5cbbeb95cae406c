// The check's report as one JSON document for tools: every value, where it
// came from, and each finding with its kind, grade, file, place and fix, so
// that a tool reads fields, not sentences. The layout is described in
// README.md; `schemaVersion` changes when a field changes meaning or goes.
#pragma once

#include <string>

#include "engine/check.h"
#include "engine/game_folder_check.h"

namespace sim {

inline constexpr int CHECK_SCHEMA_VERSION = 1;

// Always valid, strict JSON (names and values that are not UTF-8 made
// printable), ending with a line end.
std::string checkJson(const CheckReport& report);
// The same with the game folder's check under "gameFolder".
std::string checkJson(const CheckReport& report, const GameFolderReport& folder);

// The document for an error before any report, such as bad usage.
std::string checkUsageErrorJson(const std::string& message);

}  // namespace sim
