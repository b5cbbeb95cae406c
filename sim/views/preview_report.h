// The preview's views of a report: plain text tables for the terminal, one
// JSON document for tools, and a picture. Only views: every figure comes from
// the engine's records (engine/preview.h).
#pragma once

#include <iosfwd>
#include <string>

#include "engine/preview.h"
#include "views/svg_plot.h"

namespace sim {

// The views of a report: plain text tables, one JSON document, one picture.
void printPreview(std::ostream& out, const PreviewReport& report);
// Three lines per settings file: when the player is first tired, very tired
// and passes out, in minutes of play and in in-game hours (the medians).
void printPreviewBrief(std::ostream& out, const PreviewReport& report);
std::string previewJson(const PreviewReport& report);
svg::Figure previewFigure(const PreviewReport& report);

// Minute bins of the picture's curves: about 160 points over a session.
int plotBinMinutes(int hours);
// Bins of the histogram of first pass-outs: about 48 bars over a session.
int histogramBinMinutes(int hours);

}  // namespace sim
