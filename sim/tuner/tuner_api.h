// What the tuner page asks of the engine, as functions from a file's bytes or
// the page's values to JSON text: the values a Torporline.ini gives and the
// check's findings on it, and for a set of values the file the page would
// save, the check of that file and the preview's figures of it. The files go
// through a folder of their own (in the page, the module's memory file
// system), so every value is read by the plug-in's own reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

struct TunerPreviewOptions {
    int sessions = 200;
    int hours = 8;
    std::uint32_t seed = 1;
};

// {"settings": {KEY: value...}, "check": the check's JSON report}, for a file
// the player opened, as the plug-in would read it from the game folder.
std::string openedFileJson(const std::string& folder, std::string_view bytes);

// For values given as {KEY: number or boolean...} (a key not given keeps its
// default): {"file": the Torporline.ini to save, "settings": the values the
// plug-in reads back from it, "check": the check's report on it, "preview":
// the preview's JSON for it, "brief": when the player is tired, very tired
// and first passes out, in torporline-sim's words}. {"error": ...} when the
// values are not such an object of 32-bit integers and switches.
//
// The page keeps two sets, named "A" and "B". A set asked again with the same
// values and options plays only the sessions it has not played yet and adds
// them to the earlier ones, so the figures refine in small steps; session i
// always plays with seed + i, so the figures are those of one run of that
// many sessions.
// The file a Save gives for values as evaluationJson takes them: the file
// the player opened (`original`, when `opened`) with only the numbers that
// change rewritten, or without one the shipped layout. {"file": its bytes,
// one character per byte (U+0000 to U+00FF, so the page writes each
// character's code as a byte), "settings": the values the plug-in reads back
// from it, "changes": [{"key", "before", "after", "line", "added"}...]}, or
// {"error": ...}.
std::string savedFileJson(bool opened, std::string_view original, std::string_view valuesJson);

std::string evaluationJson(const std::string& folder, const std::string& set, std::string_view valuesJson,
                           const TunerPreviewOptions& options);

}  // namespace sim
