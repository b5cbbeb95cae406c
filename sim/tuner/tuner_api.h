// What the tuner page asks of the engine: the values a Torporline.ini gives
// and the check's findings on it, and for a set of values the file the page
// would save, the check of that file and the preview's figures of it. Every
// value is read from the file's bytes by the reader of Windows' INI rules
// that torporline-sim's check and preview use, so the page's figures are the
// tool's; no file system is involved.
//
// The figures come two ways: as JSON text (the tool's own documents), and,
// for the page's worker, as one record of numbers and one of text in the
// order tunerLayoutJson() names, which the worker turns back into the very
// same objects with no text to write or parse on the way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace sim {

struct TunerPreviewOptions {
    int sessions = 200;
    int hours = 8;
    std::uint32_t seed = 1;
};

// {"settings": {KEY: value...}, "check": the check's JSON report}, for a file
// the player opened, as the plug-in would read it from the game folder.
// `folder` only names the file in the check's report.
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
std::string evaluationJson(const std::string& folder, const std::string& set, std::string_view valuesJson,
                           const TunerPreviewOptions& options);

// The file a Save gives for values as evaluationJson takes them: the file
// the player opened (`original`, when `opened`) with only the numbers that
// change rewritten, or without one the shipped layout. {"file": its bytes,
// one character per byte (U+0000 to U+00FF, so the page writes each
// character's code as a byte), "settings": the values the plug-in reads back
// from it, "changes": [{"key", "before", "after", "line", "added"}...],
// "check": the check's report on the saved file}, or {"error": ...}.
std::string savedFileJson(bool opened, std::string_view original, std::string_view valuesJson);
// The same for values given as the page's worker gives them (see
// evaluationRecords) or as a record.
std::string savedFileJson(bool opened, std::string_view original, const std::int32_t* values);
std::string savedFileJson(bool opened, std::string_view original, const SettingsRecord& values);

// What the record form keeps apart from the figures, asked once: {"settings":
// [{"key", "switch", "default"}...] in the order of the values given and
// read back, "figures": the figures' places as JSON pointers, in their order,
// "schemaVersion", "version", "notModelled" as the preview's JSON has them,
// "settingsFile": the name the preview's run gives the set's file, "records":
// the names of the records' fields in the order the numbers give them, one
// list each for "answer", "spread", "chance", "minute" and "finding"}.
std::string tunerLayoutJson();

// The answer to an evaluation as records. `numbers`, in this order (counts
// before the lists they count):
//   status (0: figures; 1: `text` is why there are none), then
//   the answer's fields, the values read back (one per setting), the values
//   as played, per figure: its spread's fields and sessionsWithout (-1: none),
//   the hours, then per hour of heavy blinks: a spread's fields,
//   the counts of minutes awake, then per count: the chance's fields,
//   the minutes, then per minute: the minute's fields,
//   the first pass-out histogram's binMinutes, its bins, then each bin.
// `text`: the file (fileLength bytes), the check's JSON (checkLength; none
// when the check is that of the set's previous answer, its file unchanged),
// then the words of each of the three moments (briefCount of them), each
// ended by a line feed.
struct TunerRecords {
    std::vector<double> numbers;
    std::string text;
};
inline constexpr int TUNER_SET_A = 0;
inline constexpr int TUNER_SET_B = 1;
// The records' sets: A and B, and two more the worker plays ahead in, the
// values a single step of the setting last moved would give, so that the
// step's figures are there before it is taken. Each keeps its own sessions.
inline constexpr int TUNER_SETS = 4;
// `values`: SETTING_COUNT of them, in SETTING_ROWS' order, switches as 0 or 1.
void evaluationRecords(int set, const std::int32_t* values, const TunerPreviewOptions& options, TunerRecords& out);

// The answer to an opened file as records. `numbers`: the check's problems
// and notes, the opened values (one per setting, in SETTING_ROWS' order), the
// count of findings, then per finding: the finding's fields, the last its
// count of alternatives, and each of them as a text; a text is its number in
// the table of texts, -1 for none. Then the table's texts' lengths in
// UTF-16 units (as JavaScript counts them; each text is valid UTF-8), and
// their count last of all. `text`: the check's JSON without its findings,
// then the table's texts one after another. Each distinct text is in the
// table once, so the thousands of findings of one kind cost a number each.
void openedFileRecords(std::string_view bytes, TunerRecords& out);

}  // namespace sim
