// Words the preview's views share, so that the tables, the JSON and the
// picture say the same thing the same way: which file is which, what the
// thresholds are, what a pass-out does to the count, and what the simulation
// leaves out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/preview.h"

namespace sim {

// "A" and "B" for the two files of a comparison; "" for a preview of one.
std::string runLetter(const PreviewReport& report, std::size_t run);
// The file as the player named it, made printable: "Torporline.ini", or
// "Torporline.ini (not found: the built-in defaults)".
std::string fileText(const PreviewRun& run);
// The sessions played: "1,000 sessions of 8 h of play from 0 minutes awake".
std::string sessionsText(const PreviewOptions& options);

// "tired from 36 minutes awake, very tired from 48, pass-outs above 96".
std::string thresholdsText(const SettingsRecord& settings);
// The count a pass-out leaves, said once for every view: "a pass-out sets
// the count to 38; its own minute step then counts, so play goes on from 39".
std::string afterPassOutText(const SettingsRecord& settings);
// The count the minute step of a pass-out ends with: one more than it set.
std::int64_t countAfterPassOutStep(const SettingsRecord& settings);

// 0.125 as "12.5%".
std::string asPercent(double share);
// 1234567 as "1,234,567".
std::string thousands(long long value);
// A figure in at most about eight characters: "37.0", "-12.5", "1.29e+11".
std::string shortNumber(double value);

// What the simulation does not model, one sentence each.
extern const std::vector<std::string> NOT_MODELLED;

// Words broken into lines of at most `width` columns, each after `indent`;
// a word longer than a line stands alone on its line.
std::vector<std::string> wrapped(const std::string& text, std::size_t width, const std::string& indent = "");

}  // namespace sim
