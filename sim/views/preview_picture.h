// The preview as a picture: four panels of one SVG figure, the count in a few
// sessions, the chance of each effect by the time of play, the cores, and
// when the first pass-out came. With a second settings file its curves stand
// dashed beside the first's, and the legends and the subtitle name both files.
#pragma once

#include "engine/preview.h"
#include "views/svg_plot.h"

namespace sim {

svg::Figure previewFigure(const PreviewReport& report);

// Minute bins of the picture's curves: about 160 points over a session.
int plotBinMinutes(int hours);

}  // namespace sim
