// Writes a Figure as SVG text. Curves are polylines clipped to their panel's
// frame, so a value off the axis never draws over a neighbouring panel; the
// levels' labels and the legend stand right of each frame, where they cover
// no data.
#include "views/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace sim::svg {
namespace {

// Writes one SVG document front to back into a stream, later elements painting over earlier ones.
// writeSvg drives the helpers: background and titles, a clip path per panel, then panel by panel
// the grid, levels, frame, bars, curves and legend. The helpers share no state but the stream and
// the read-only Panel; a clip id built from the panel's index links bars and curves to their
// frame. Data values become pixels through pixelX and pixelY alone. roundTicks stands apart: it
// computes tick values and writes nothing.
constexpr double LEGEND_GAP = 16;

// Rounds to a tenth of a pixel. The decimal mark follows the C locale, and SVG needs it to be a
// point.
std::string number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

// A tick label: as few decimals as the step needs.
std::string tickText(double value, double step) {
    char buffer[32];
    // A step of 0.5 gives ceil(0.30) = 1 decimal, 0.05 gives ceil(1.30) = 2. The 1e-9 keeps an
    // exact power such as 0.1 from gaining a decimal when its logarithm lands a hair above 1. A
    // step of 0, from an axis with fewer than two ticks, shows whole numbers.
    const int decimals = step >= 1 || step <= 0 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Works byte by byte in one pass, so an ampersand it writes is not escaped again, and UTF-8
// sequences go through unchanged. Single quotes stay as they are, so the result suits element text
// and double-quoted attributes only.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Only `content` is escaped. `extra` goes into the tag as it is, so it must be finished attributes
// starting with a space. `y` is the text's baseline, not its top.
void text(std::ostream& out, double x, double y, const std::string& content, const char* anchor = "start",
          const char* extra = "") {
    out << "<text x=\"" << number(x) << "\" y=\"" << number(y) << "\" text-anchor=\"" << anchor << "\"" << extra << ">"
        << escaped(content) << "</text>\n";
}

void line(std::ostream& out, double x1, double y1, double x2, double y2, const char* style) {
    out << "<line x1=\"" << number(x1) << "\" y1=\"" << number(y1) << "\" x2=\"" << number(x2) << "\" y2=\""
        << number(y2) << "\" " << style << "/>\n";
}

void axes(std::ostream& out, const Panel& panel) {
    const double bottom = panel.top + panel.height;
    const double right = panel.left + panel.width;
    // The first two ticks set the decimals for the whole axis, which takes the ticks to be evenly
    // spaced.
    const double yStep = panel.y.ticks.size() > 1 ? panel.y.ticks[1] - panel.y.ticks[0] : 0;
    for (double tick : panel.y.ticks) {
        const double y = pixelY(panel, tick);
        line(out, panel.left, y, right, y, "stroke=\"#e3e3e3\" stroke-width=\"1\"");
        // The 4 pixels down bring the middle of the digits, rather than their baseline, level with
        // the grid line.
        text(out, panel.left - 6, y + 4, tickText(tick, yStep) + panel.y.unit, "end");
    }
    const double xStep = panel.x.ticks.size() > 1 ? panel.x.ticks[1] - panel.x.ticks[0] : 0;
    for (double tick : panel.x.ticks) {
        const double x = pixelX(panel, tick);
        line(out, x, panel.top, x, bottom, "stroke=\"#e3e3e3\" stroke-width=\"1\"");
        text(out, x, bottom + 16, tickText(tick, xStep) + panel.x.unit, "middle");
    }
    text(out, panel.left + panel.width / 2, bottom + 34, panel.x.title, "middle");
    const double yTitleX = panel.left - 46;
    const double yTitleY = panel.top + panel.height / 2;
    // Rotated about its own anchor point, so the title stays centred on the frame's height while
    // reading upwards.
    text(out, yTitleX, yTitleY, panel.y.title, "middle",
         (" transform=\"rotate(-90 " + number(yTitleX) + " " + number(yTitleY) + ")\"").c_str());
}

// A level's label stands right of the frame, level with its line, where no
// curve or bar is drawn: inside the frame every place along a threshold may
// be crossed by some session's count. Labels of close levels are moved
// apart, the lower one down, so that they never overlap.
constexpr double LEVEL_FONT = 10;
// Shared by levels(), which places the labels, and levelGutter(), which reserves their room for
// the legend.
constexpr double LEVEL_LABEL_GAP = 6;

// How wide a text of this font size can be: DejaVu Sans and Verdana average
// under 0.7 of the size a character.
double textWidth(const std::string& content, double size) { return 0.7 * size * static_cast<double>(content.size()); }

// Both ends count, so a level on the frame's edge is shown. Level lines carry no clip path, so
// this test is what keeps them inside the frame.
bool shownLevel(const Panel& panel, const Level& level) { return level.y >= panel.y.min && level.y <= panel.y.max; }

// The room the level labels take right of the frame; 0 without any.
double levelGutter(const Panel& panel) {
    double widest = 0;
    for (const Level& level : panel.levels)
        if (shownLevel(panel, level))
            widest = std::max(widest, textWidth(level.label, LEVEL_FONT));
    return widest > 0 ? LEVEL_LABEL_GAP + widest : 0;
}

void levels(std::ostream& out, const Panel& panel) {
    // The pointers refer into panel.levels, which must stay unchanged while they are in use.
    std::vector<std::pair<double, const Level*>> shown;  // by their line's pixel row, top first
    for (const Level& level : panel.levels)
        if (shownLevel(panel, level))
            shown.emplace_back(pixelY(panel, level.y), &level);
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Far above any real row, so the first label takes its natural place.
    double lowestBaseline = -1e9;
    for (const auto& [y, level] : shown) {
        line(out, panel.left, y, panel.left + panel.width, y,
             "stroke=\"#888888\" stroke-width=\"1\" stroke-dasharray=\"2 4\"");
        // Lines at rows 100 and 105 would like baselines 103.5 and 108.5; the second is pushed to
        // 103.5 + 12 = 115.5. This relies on the sort above, since each label is compared only
        // with the one before it.
        const double baseline = std::max(y + 0.35 * LEVEL_FONT, lowestBaseline + 1.2 * LEVEL_FONT);
        lowestBaseline = baseline;
        text(out, panel.left + panel.width + LEVEL_LABEL_GAP, baseline, level->label, "start",
             " class=\"level-label\" fill=\"#666666\" font-size=\"10\"");
    }
}

void bars(std::ostream& out, const Panel& panel, const std::string& clip) {
    for (const Bars& set : panel.bars)
        for (const Bar& bar : set.bars) {
            // Written as a negation so that a height that is not a number is skipped too.
            if (!(bar.height > 0))
                continue;
            const double x = pixelX(panel, bar.x);
            // `bar.x` is the left edge; the width is measured between two mapped positions, so it
            // follows the axis scale.
            const double width = pixelX(panel, bar.x + bar.width) - x;
            const double top = pixelY(panel, bar.height);
            out << "<rect x=\"" << number(x) << "\" y=\"" << number(top) << "\" width=\"" << number(width)
                << "\" height=\"" << number(panel.top + panel.height - top) << "\" fill=\"" << set.color
                << "\" clip-path=\"url(#" << clip << ")\"/>\n";
        }
}

void polyline(std::ostream& out, const std::string& points, const Line& curve, const std::string& clip) {
    if (points.empty())
        return;
    out << "<polyline fill=\"none\" stroke=\"" << curve.color << "\" stroke-width=\"2\" stroke-linejoin=\"round\""
        << (curve.dashed ? " stroke-dasharray=\"7 4\"" : "") << " clip-path=\"url(#" << clip << ")\" points=\""
        << points << "\"/>\n";
}

void lines(std::ostream& out, const Panel& panel, const std::string& clip) {
    for (const Line& curve : panel.lines) {
        // A value that is not a number breaks the curve instead of bending it.
        std::string points;
        for (const Point& point : curve.points) {
            // Points 1, 2, NaN, 4, 5 become two polylines of the same style. Gaps at the start or
            // in a row leave `points` empty, which polyline() ignores.
            if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
                polyline(out, points, curve, clip);
                points.clear();
                continue;
            }
            if (!points.empty())
                points += ' ';
            points += number(pixelX(panel, point.x)) + "," + number(pixelY(panel, point.y));
        }
        // The last run has no gap after it to write it out.
        polyline(out, points, curve, clip);
    }
}

void legend(std::ostream& out, const Panel& panel) {
    // Starts beyond the level labels' gutter, so legend and labels don't collide.
    const double x = panel.left + panel.width + levelGutter(panel) + LEGEND_GAP;
    double y = panel.top + 10;
    for (const Bars& set : panel.bars) {
        out << "<rect x=\"" << number(x) << "\" y=\"" << number(y - 8) << "\" width=\"22\" height=\"10\" fill=\""
            << set.color << "\"/>\n";
        text(out, x + 28, y + 2, set.label);
        y += 18;
    }
    for (const Line& curve : panel.lines) {
        // An unlabelled curve is still drawn but takes no legend row; bar sets get a row
        // regardless.
        if (curve.label.empty())
            continue;
        out << "<line x1=\"" << number(x) << "\" y1=\"" << number(y - 3) << "\" x2=\"" << number(x + 22) << "\" y2=\""
            << number(y - 3) << "\" stroke=\"" << curve.color << "\" stroke-width=\"2\""
            << (curve.dashed ? " stroke-dasharray=\"7 4\"" : "") << "/>\n";
        text(out, x + 28, y + 2, curve.label);
        y += 18;
    }
}

}  // namespace

// Linear and not clamped: values off the axis land outside the frame. The axis needs max different
// from min, or this divides by zero.
double pixelX(const Panel& panel, double x) {
    return panel.left + (x - panel.x.min) / (panel.x.max - panel.x.min) * panel.width;
}

// SVG rows grow downwards, so the scale is flipped: with top 50, height 200 and an axis of 0 to
// 100, the value 25 lands at 50 + 200 - 50 = 200.
double pixelY(const Panel& panel, double y) {
    return panel.top + panel.height - (y - panel.y.min) / (panel.y.max - panel.y.min) * panel.height;
}

// Gives the multiples of a round step inside the range; min and max need not be among them. For 3
// to 47 with count 5, rough is 8.8, the step 10, and the ticks 10, 20, 30, 40. An empty or
// reversed range, or a count below 1, gives no ticks.
std::vector<double> roundTicks(double min, double max, int count) {
    std::vector<double> ticks;
    if (!(max > min) || count < 1)
        return ticks;
    // The smallest of 1, 2 and 5 times a power of ten that gives no more than `count` steps.
    const double rough = (max - min) / count;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power * 10;
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (power * factor >= rough) {
            step = power * factor;
            break;
        }
    // The small tolerances keep a tick that rounding puts just outside min or max. Repeated adding
    // may also miss zero by a sliver, which is snapped to 0 so that no label reads "-0".
    for (double tick = std::ceil(min / step - 1e-9) * step; tick <= max + step * 1e-9; tick += step)
        ticks.push_back(std::abs(tick) < step * 1e-9 ? 0.0 : tick);
    return ticks;
}

void writeSvg(std::ostream& out, const Figure& figure) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(figure.width) << "\" height=\""
        << number(figure.height) << "\" viewBox=\"0 0 " << number(figure.width) << " " << number(figure.height)
        << "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"12\" fill=\"#222222\">\n";
    out << "<rect x=\"0\" y=\"0\" width=\"" << number(figure.width) << "\" height=\"" << number(figure.height)
        << "\" fill=\"#ffffff\"/>\n";
    // Title and subtitle sit at fixed baselines; the panels' own positions must leave room for
    // them.
    text(out, 20, 28, figure.title, "start", " font-size=\"16\" font-weight=\"bold\"");
    if (!figure.subtitle.empty())
        text(out, 20, 50, figure.subtitle, "start", " font-size=\"13\"");
    out << "<defs>\n";
    for (std::size_t i = 0; i < figure.panels.size(); ++i) {
        const Panel& panel = figure.panels[i];
        out << "<clipPath id=\"frame" << i << "\"><rect x=\"" << number(panel.left) << "\" y=\"" << number(panel.top)
            << "\" width=\"" << number(panel.width) << "\" height=\"" << number(panel.height) << "\"/></clipPath>\n";
    }
    out << "</defs>\n";
    for (std::size_t i = 0; i < figure.panels.size(); ++i) {
        const Panel& panel = figure.panels[i];
        // Must spell the id exactly as the defs above do, or the clip reference finds nothing.
        const std::string clip = "frame" + std::to_string(i);
        // A note takes the row just above the frame, so the title moves up 16 pixels to clear it.
        text(out, panel.left, panel.top - (panel.note.empty() ? 10 : 26), panel.title, "start",
             " font-size=\"14\" font-weight=\"bold\"");
        if (!panel.note.empty())
            text(out, panel.left, panel.top - 9, panel.note, "start", " fill=\"#555555\" font-size=\"11\"");
        // Grid and level lines come before the data so that bars and curves cover them.
        axes(out, panel);
        levels(out, panel);
        // The frame under the data: a curve along an axis stays visible.
        out << "<rect x=\"" << number(panel.left) << "\" y=\"" << number(panel.top) << "\" width=\""
            << number(panel.width) << "\" height=\"" << number(panel.height)
            << "\" fill=\"none\" stroke=\"#444444\" stroke-width=\"1\"/>\n";
        bars(out, panel, clip);
        lines(out, panel, clip);
        legend(out, panel);
    }
    out << "</svg>\n";
}

}  // namespace sim::svg
