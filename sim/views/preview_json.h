// The preview as one JSON document for tools: the options, and for each
// settings file the settings as played, every figure of the tables and the
// curves' data. Its layout is README.md's table of fields; schemaVersion
// changes when a field changes meaning or goes away.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

#include "engine/preview.h"

namespace sim {

inline constexpr int PREVIEW_JSON_SCHEMA = 1;

std::string previewJson(const PreviewReport& report);

// Each key of a settings record as the plug-in reads it, in the file's
// order, switches as true or false.
nlohmann::ordered_json settingsJson(const SettingsRecord& settings);

// A preview that could not run, as JSON: {"schemaVersion", "version", "error"}.
std::string previewErrorJson(const std::string& message);

}  // namespace sim
