// The preview as text for a terminal: tables of the figures, a file's
// columns beside the other's, every line at most 99 columns wide so that it
// fits a console window as it opens on Windows.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/preview.h"

namespace sim {

inline constexpr std::size_t PREVIEW_TEXT_WIDTH = 99;

void printPreview(std::ostream& out, const PreviewReport& report);

// Three lines per settings file: when the player is first tired, very tired
// and passes out, in minutes of play and in in-game hours (the medians).
void printPreviewBrief(std::ostream& out, const PreviewReport& report);

// The brief's words for each of the three moments, in that order: its lines
// before they are wrapped to a console's width, for a view with a width of
// its own (the tuner page).
std::vector<std::vector<std::string>> briefMomentWords(const PreviewReport& report, const PreviewRun& run);

}  // namespace sim
