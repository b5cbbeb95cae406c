// A small writer of line and bar charts as one self-contained SVG: no script,
// no external resource, every label a text element. A figure is a stack of
// panels, each a frame with two linear axes; the data-to-pixel mapping is
// plain enough that a test can compute where a curve must show.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace sim::svg {

struct Point {
    double x, y;
};

struct Line {
    std::string label;
    std::string color;  // "#rrggbb"
    bool dashed = false;
    std::vector<Point> points;  // in data units, in order of x; drawn joined
};

// A bar from x to x + width, from 0 up to height, in data units.
struct Bar {
    double x, width, height;
};

struct Bars {
    std::string label;
    std::string color;
    std::vector<Bar> bars;
};

// A level marked across the panel, such as a threshold; its label stands
// right of the frame, level with its line.
struct Level {
    double y;
    std::string label;
};

struct Axis {
    double min = 0, max = 1;
    std::string title;
    std::vector<double> ticks;
    std::string unit;  // written after each tick label
};

struct Panel {
    // The frame in pixels: the data area, without the axes' labels.
    double left = 0, top = 0, width = 0, height = 0;
    std::string title;
    Axis x, y;
    std::vector<Level> levels;
    std::vector<Bars> bars;
    std::vector<Line> lines;
    std::string note;  // one line of text under the title
};

struct Figure {
    double width = 0, height = 0;
    std::string title;
    std::string subtitle;  // one line under the title; "" for none
    std::vector<Panel> panels;
};

// The pixel at which a data value lands, at the unclamped linear scale.
double pixelX(const Panel& panel, double x);
double pixelY(const Panel& panel, double y);

// Ticks at a round step, about `count` of them, from min to max.
std::vector<double> roundTicks(double min, double max, int count);

void writeSvg(std::ostream& out, const Figure& figure);

}  // namespace sim::svg
