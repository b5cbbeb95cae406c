// The preview as text for a terminal: tables of the figures, a file's
// columns beside the other's, every line at most 99 columns wide so that it
// fits a console window as it opens on Windows.
#pragma once

#include <iosfwd>

#include "engine/preview.h"

namespace sim {

inline constexpr std::size_t PREVIEW_TEXT_WIDTH = 99;

void printPreview(std::ostream& out, const PreviewReport& report);

// Three lines per settings file: when the player is first tired, very tired
// and passes out, in minutes of play and in in-game hours (the medians).
void printPreviewBrief(std::ostream& out, const PreviewReport& report);

}  // namespace sim
