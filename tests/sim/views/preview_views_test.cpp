// The preview's views: the picture rendered by a real SVG renderer with its
// curves where the figures put them and its labels clear of every curve; a
// second file's columns and curves its own; every line of text within 100
// columns; the JSON document's fields; and no view with a value that is not
// a number, whatever the settings.
#include <png.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "support/preview_support.h"
#include "support/sim_fixture.h"
#include "views/preview_json.h"
#include "views/preview_picture.h"
#include "views/preview_text.h"

namespace {

using PreviewViews = SimTest;

// A rendered picture, as RGBA rows.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
    }
};

bool render(const std::string& svgFile, const std::string& pngFile, Picture& picture) {
    if (std::system(("rsvg-convert -o '" + pngFile + "' '" + svgFile + "'").c_str()) != 0)
        return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, pngFile.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
}

struct Colour {
    int r, g, b;
};

Colour colourOf(const std::string& hex) {
    const unsigned long value = std::stoul(hex.substr(1), nullptr, 16);
    return {static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 8 & 0xFF), static_cast<int>(value & 0xFF)};
}

bool close(const unsigned char* pixel, Colour colour, int tolerance) {
    return std::abs(pixel[0] - colour.r) <= tolerance && std::abs(pixel[1] - colour.g) <= tolerance &&
           std::abs(pixel[2] - colour.b) <= tolerance;
}

// Somewhere within `reach` pixels of (x, y) the picture shows the colour.
bool shows(const Picture& picture, double x, double y, Colour colour, int reach = 2) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const int px = static_cast<int>(std::floor(x)) + dx, py = static_cast<int>(std::floor(y)) + dy;
            if (px >= 0 && py >= 0 && px < picture.width && py < picture.height &&
                close(picture.at(px, py), colour, 40))
                return true;
        }
    return false;
}

// Where the test expects a value on the panel: its own linear scale over the
// panel's frame, not the writer's.
double expectedX(const sim::svg::Panel& panel, double x) {
    return panel.left + (x - panel.x.min) * panel.width / (panel.x.max - panel.x.min);
}
double expectedY(const sim::svg::Panel& panel, double y) {
    return panel.top + panel.height * (panel.y.max - y) / (panel.y.max - panel.y.min);
}

double distanceToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double length = dx * dx + dy * dy;
    const double t = length == 0 ? 0 : std::clamp(((px - ax) * dx + (py - ay) * dy) / length, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// Every point of a solid line shows in its colour, unless a line drawn later
// passes close by; returns how many were checked.
int expectLineShows(const Picture& picture, const sim::svg::Panel& panel, std::size_t index) {
    const sim::svg::Line& line = panel.lines[index];
    int checked = 0;
    for (const sim::svg::Point& point : line.points) {
        const double x = expectedX(panel, point.x), y = expectedY(panel, point.y);
        if (x < panel.left + 2 || x > panel.left + panel.width - 2)
            continue;  // half clipped at the frame's side
        bool covered = false;
        for (std::size_t later = index + 1; later < panel.lines.size() && !covered; ++later) {
            const auto& others = panel.lines[later].points;
            for (std::size_t i = 1; i < others.size() && !covered; ++i)
                covered = distanceToSegment(x, y, expectedX(panel, others[i - 1].x), expectedY(panel, others[i - 1].y),
                                            expectedX(panel, others[i].x), expectedY(panel, others[i].y)) < 5;
        }
        if (covered)
            continue;
        ++checked;
        EXPECT_TRUE(shows(picture, x, y, colourOf(line.color)))
            << panel.title << ": " << line.label << " at (" << point.x << ", " << point.y << ") = pixel (" << x << ", "
            << y << ")";
    }
    return checked;
}

TEST_F(PreviewViews, ThePictureShowsTheCurvesWhereTheFiguresPutThem) {
    sim::PreviewOptions options;
    options.sessions = 60;
    options.hours = 6;
    const sim::PreviewReport report = previewOf(options, {""});
    ASSERT_EQ(report.runs.size(), 1u);
    const sim::PreviewTotals& totals = report.runs[0].totals;
    const sim::svg::Figure figure = previewFigure(report);
    {
        std::ofstream svg("preview.svg", std::ios::binary);
        writeSvg(svg, figure);
    }
    const std::string svg = readFile("preview.svg");
    // Self-contained: no script, no link out, no embedded image; text as text.
    for (const char* banned : {"<script", "href", "<image", "<foreignObject", "@import", "url(http"})
        EXPECT_EQ(svg.find(banned), std::string::npos) << banned;
    EXPECT_NE(svg.find(">hours of play</text>"), std::string::npos);
    EXPECT_NE(svg.find(">heavy blink</text>"), std::string::npos);

    Picture picture;
    ASSERT_TRUE(render("preview.svg", "preview.png", picture)) << "rsvg-convert (librsvg2-bin) could not render it";
    ASSERT_EQ(picture.width, static_cast<int>(figure.width));
    ASSERT_EQ(picture.height, static_cast<int>(figure.height));
    ASSERT_EQ(figure.panels.size(), 4u);

    // Not blank: each frame holds ink of its own curves.
    for (const sim::svg::Panel& panel : figure.panels) {
        int inked = 0;
        for (int y = static_cast<int>(panel.top) + 2; y < static_cast<int>(panel.top + panel.height) - 2; ++y)
            for (int x = static_cast<int>(panel.left) + 2; x < static_cast<int>(panel.left + panel.width) - 2; ++x) {
                const unsigned char* pixel = picture.at(x, y);
                inked += std::max({pixel[0], pixel[1], pixel[2]}) - std::min({pixel[0], pixel[1], pixel[2]}) > 60;
            }
        EXPECT_GT(inked, 300) << panel.title;
        // The frame is drawn where the panel says: a one-pixel grey line,
        // shared out between the two pixel columns it straddles.
        EXPECT_TRUE(shows(picture, panel.left, panel.top + panel.height / 2, {0x9f, 0x9f, 0x9f}, 0)) << panel.title;
        EXPECT_TRUE(shows(picture, panel.left + panel.width, panel.top + 3, {0x9f, 0x9f, 0x9f}, 0)) << panel.title;
        EXPECT_FALSE(shows(picture, panel.left - 3, panel.top + panel.height / 2, {0x9f, 0x9f, 0x9f}, 0))
            << panel.title;
    }

    // The count: the sampled sessions' own counts, by their game time.
    const sim::svg::Panel& count = figure.panels[0];
    ASSERT_GE(totals.sampleCounts.size(), 3u);
    ASSERT_EQ(count.lines.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(count.lines[i].points.size(), totals.sampleCounts[i].size());
        for (std::size_t p = 0; p < totals.sampleCounts[i].size(); p += 37) {
            EXPECT_DOUBLE_EQ(count.lines[i].points[p].x,
                             static_cast<double>(totals.sampleCounts[i][p].playMs) / 3600000);
            EXPECT_EQ(count.lines[i].points[p].y, totals.sampleCounts[i][p].count);
        }
    }
    EXPECT_GT(expectLineShows(picture, count, 2), 100);

    // The chances, in percent, from the steps of each bin of play time.
    const sim::svg::Panel& chance = figure.panels[1];
    EXPECT_EQ(chance.y.min, 0);
    EXPECT_EQ(chance.y.max, 100);
    ASSERT_EQ(chance.lines.size(), 2u);
    const int width = sim::plotBinMinutes(options.hours);
    std::vector<sim::svg::Point> blink, passOut;
    for (std::size_t first = 0; first < totals.minutes.size(); first += static_cast<std::size_t>(width)) {
        std::int64_t steps = 0, blinks = 0, passOuts = 0;
        for (std::size_t m = first; m < first + static_cast<std::size_t>(width) && m < totals.minutes.size(); ++m) {
            steps += totals.minutes[m].steps;
            blinks += totals.minutes[m].heavyBlinks;
            passOuts += totals.minutes[m].passOuts;
        }
        if (steps == 0)
            continue;
        const double hours = (static_cast<double>(first) + width / 2.0) / 60;
        blink.push_back({hours, 100.0 * static_cast<double>(blinks) / static_cast<double>(steps)});
        passOut.push_back({hours, 100.0 * static_cast<double>(passOuts) / static_cast<double>(steps)});
    }
    ASSERT_EQ(chance.lines[0].points.size(), blink.size());
    ASSERT_EQ(chance.lines[1].points.size(), passOut.size());
    for (std::size_t i = 0; i < blink.size(); ++i) {
        EXPECT_DOUBLE_EQ(chance.lines[0].points[i].y, blink[i].y);
        EXPECT_DOUBLE_EQ(chance.lines[1].points[i].y, passOut[i].y);
    }
    EXPECT_GT(expectLineShows(picture, chance, 0), 40);
    EXPECT_GT(expectLineShows(picture, chance, 1), 40);
    // Before 48 minutes awake no blink is possible: the curve lies on the floor.
    EXPECT_TRUE(shows(picture, expectedX(chance, 0.3), expectedY(chance, 0), colourOf(chance.lines[1].color)));

    // The cores start full; the last drawn, Dead Eye, shows along its whole curve.
    const sim::svg::Panel& cores = figure.panels[2];
    ASSERT_EQ(cores.lines.size(), 3u);
    ASSERT_FALSE(cores.lines[0].points.empty());
    EXPECT_EQ(cores.lines[0].points[0].y, 100);
    EXPECT_GT(expectLineShows(picture, cores, 2), 20);

    // The histogram: each bar as high as its share of sessions.
    const sim::svg::Panel& histogram = figure.panels[3];
    ASSERT_EQ(histogram.bars.size(), 1u);
    const int binMinutes = sim::histogramBinMinutes(options.hours);
    int tall = 0;
    for (const sim::svg::Bar& bar : histogram.bars[0].bars) {
        int sessions = 0;
        for (const sim::SessionFigures& session : totals.sessions)
            sessions += session.firstPassOutMs >= 0 && session.firstPassOutMs / (binMinutes * std::int64_t{60000}) ==
                                                           std::llround(bar.x * 60 / binMinutes);
        EXPECT_DOUBLE_EQ(bar.height, 100.0 * sessions / options.sessions);
        const double x = expectedX(histogram, bar.x + bar.width / 2);
        const double barTop = expectedY(histogram, bar.height);
        const double floor = expectedY(histogram, 0);
        if (floor - barTop > 6) {
            ++tall;
            EXPECT_TRUE(shows(picture, x, (barTop + floor) / 2, colourOf(histogram.bars[0].color), 0)) << bar.x;
            EXPECT_FALSE(shows(picture, x, barTop - 4, colourOf(histogram.bars[0].color), 0)) << bar.x;
        } else if (bar.height == 0) {
            EXPECT_FALSE(shows(picture, x, floor - 4, colourOf(histogram.bars[0].color), 0)) << bar.x;
        }
    }
    EXPECT_GE(tall, 1);
}

TEST_F(PreviewViews, ASecondSettingsFileStandsBesideTheFirst) {
    sim::PreviewOptions options;
    options.sessions = 20;
    options.hours = 4;
    const sim::PreviewReport report =
        previewOf(options,
                  {"", "[TIMERS]\nMINUTES_UNTIL_TIRED=24\nMINUTES_UNTIL_VERY_TIRED=36\nMINUTES_UNTIL_PASS_OUT=140\n"});
    ASSERT_EQ(report.runs.size(), 2u);
    EXPECT_EQ(report.runs[1].settings.MINUTES_UNTIL_PASS_OUT, 140);
    EXPECT_EQ(figureOf(report.runs[0], "/reached/mayPassOut/minuteSteps").mean, 98);
    EXPECT_EQ(figureOf(report.runs[1], "/reached/mayPassOut/minuteSteps").p10, 142);
    EXPECT_LT(figureOf(report.runs[1], "/passOutsPerSession").mean,
              figureOf(report.runs[0], "/passOutsPerSession").mean);

    const sim::svg::Figure figure = previewFigure(report);
    ASSERT_EQ(figure.panels.size(), 4u);
    EXPECT_EQ(figure.panels[1].lines.size(), 4u);  // blink and pass-out for each file
    EXPECT_EQ(figure.panels[2].lines.size(), 6u);
    EXPECT_EQ(figure.panels[3].bars.size(), 2u);
    // The legends and the subtitle name both files; the second file's curves are dashed.
    for (const sim::svg::Panel& panel : figure.panels) {
        for (const sim::svg::Line& line : panel.lines) {
            const bool second = line.label.find(", B: second.ini") != std::string::npos;
            EXPECT_TRUE(second || line.label.find(", A: first.ini") != std::string::npos) << line.label;
            EXPECT_EQ(line.dashed, second) << line.label;
        }
        for (const sim::svg::Bars& bars : panel.bars)
            EXPECT_NE(bars.label.find(".ini"), std::string::npos) << bars.label;
    }
    EXPECT_NE(figure.subtitle.find("A, solid: first.ini"), std::string::npos) << figure.subtitle;
    EXPECT_NE(figure.subtitle.find("B, dashed: second.ini"), std::string::npos) << figure.subtitle;
    // Each file's own count after a pass-out: 38 and 39 for A, 26 and 27 for B.
    EXPECT_NE(figure.panels[0].note.find("sets it to 38, its own minute step then counts to 39"), std::string::npos)
        << figure.panels[0].note;
    EXPECT_NE(figure.panels[0].note.find("B: 26, then 27"), std::string::npos) << figure.panels[0].note;

    // The tables: the second file's columns hold its own figures.
    std::ostringstream text;
    printPreview(text, report);
    EXPECT_NE(text.str().find("B: settings second.ini"), std::string::npos);
    const std::string joined = std::regex_replace(text.str(), std::regex("\n +"), " ");
    EXPECT_NE(joined.find("pass-outs above 140; a pass-out sets the count to 26; its own minute step then counts, "
                          "so play goes on from 27"),
              std::string::npos);
    std::vector<std::vector<std::string>> stepRows;
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  minute steps", 0) == 0) {
            std::istringstream cells(line.substr(14));
            stepRows.emplace_back(std::istream_iterator<std::string>(cells), std::istream_iterator<std::string>());
        }
    ASSERT_EQ(stepRows.size(), 3u);  // tired, very tired, may pass out
    const std::vector<std::string> tired{"37.0", "37.0", "37.0", "25.0", "25.0", "25.0"};
    const std::vector<std::string> veryTired{"49.0", "49.0", "49.0", "37.0", "37.0", "37.0"};
    EXPECT_EQ(stepRows[0], tired);
    EXPECT_EQ(stepRows[1], veryTired);
    ASSERT_EQ(stepRows[2].size(), 6u);
    EXPECT_EQ(stepRows[2][0], "98.0");
    EXPECT_EQ(stepRows[2][5].substr(0, 2), "14");  // B's p90: above 140, two steps on or more
    // One table of chances for each file, its exact chances from its own window.
    EXPECT_NE(text.str().find("Chance in a minute step by minutes awake, A: first.ini"), std::string::npos);
    const auto second = text.str().find("Chance in a minute step by minutes awake, B: second.ini");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(text.str().find("\n  36  ", second), std::string::npos) << "B's blinks from 36";
}

// The cells of a table's row, its label first, split where two spaces or more stand.
std::vector<std::string> rowCells(const std::string& text, const std::string& label) {
    const std::size_t at = text.find("\n" + label);
    if (at == std::string::npos)
        return {};
    const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    std::vector<std::string> cells;
    const std::regex gap(" {2,}");
    std::sregex_token_iterator cell(line.begin(), line.end(), gap, -1), end;
    for (; cell != end; ++cell)
        cells.push_back(*cell);
    return cells;
}

// Every column of the compared table of heavy blinks and pass-outs is its own
// file's: B's columns are what B alone gives, A's what A alone gives, and
// here B is unlike A in every one (the share without a pass-out too).
TEST_F(PreviewViews, EveryColumnOfTheComparedEffectsTableIsItsOwnFiles) {
    sim::PreviewOptions options;
    options.sessions = 40;
    options.hours = 4;
    const std::string b = "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=194\n[SETTINGS]\nCHANCE_TO_BLINK=10\n";
    std::ostringstream both, alone, bAlone;
    printPreview(both, previewOf(options, {"", b}));
    printPreview(alone, previewOf(options, {""}));
    printPreview(bAlone, previewOf(options, {b}));
    for (const char* label :
         {"  heavy blinks per hour of play", "  the first pass-out (time played, h:mm)", "  pass-outs in a session"}) {
        SCOPED_TRACE(label);
        // Each: "", the label, the mean, from, to, and "none" where some session has not the figure.
        const std::vector<std::string> compared = rowCells(both.str(), label);
        const std::vector<std::string> a = rowCells(alone.str(), label), own = rowCells(bAlone.str(), label);
        ASSERT_GE(a.size(), 5u);
        ASSERT_GE(own.size(), 5u);
        std::vector<std::string> wanted(a.begin() + 2, a.end());
        wanted.insert(wanted.end(), own.begin() + 2, own.end());
        EXPECT_EQ(std::vector<std::string>(compared.begin() + 2, compared.end()), wanted);
        for (std::size_t column = 2; column <= 4; ++column)
            EXPECT_NE(a[column], own[column]) << column;
    }
    EXPECT_NE(rowCells(bAlone.str(), "  the first pass-out (time played, h:mm)").back().find('%'), std::string::npos)
        << "some of B's sessions have no pass-out";
}

// The rows of the chance table under `title` (each "  COUNT  ..."), its
// headings left out.
std::vector<std::string> chanceTable(const std::string& text, const std::string& title) {
    std::vector<std::string> rows;
    const std::size_t at = text.find(title);
    if (at == std::string::npos)
        return rows;
    std::istringstream lines(text.substr(text.find('\n', at) + 1));
    for (std::string line; std::getline(lines, line);) {
        const bool row = line.size() > 2 && line.rfind("  ", 0) == 0 && line[2] >= '0' && line[2] <= '9';
        if (row)
            rows.push_back(line);
        else if (!rows.empty())
            break;
    }
    return rows;
}

// The text view of --compare gives B's chance table B's own exact chances,
// from B's settings, not A's: the compared table of B is, row by row and
// column by column, the table B alone gives, and at every count both tables
// have, B's exact chance of a blink or a pass-out differs from A's.
TEST_F(PreviewViews, TheComparedChanceTableOfBHoldsBsOwnExactChances) {
    sim::PreviewOptions options;
    options.sessions = 60;
    options.hours = 6;
    const std::string b = "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=90\n[SETTINGS]\nCHANCE_TO_BLINK=10\n";
    std::ostringstream both, alone, bAlone;
    printPreview(both, previewOf(options, {"", b}));
    printPreview(alone, previewOf(options, {""}));
    printPreview(bAlone, previewOf(options, {b}));
    const std::vector<std::string> compared = chanceTable(both.str(), "Chance in a minute step by minutes awake, B:");
    const std::vector<std::string> own = chanceTable(bAlone.str(), "Chance in a minute step by minutes awake");
    const std::vector<std::string> a = chanceTable(alone.str(), "Chance in a minute step by minutes awake");
    ASSERT_GE(own.size(), 4u) << bAlone.str();
    EXPECT_EQ(compared, own) << both.str();
    // Each row: the count, then blink, exact, steps, pass-out, exact, steps (a "-" stands for a whole pair).
    auto cells = [](const std::string& line) {
        std::istringstream read(line);
        return std::vector<std::string>(std::istream_iterator<std::string>(read), std::istream_iterator<std::string>());
    };
    int differing = 0;
    for (const std::string& bRow : compared)
        for (const std::string& aRow : a) {
            const std::vector<std::string> bCells = cells(bRow), aCells = cells(aRow);
            if (bCells.empty() || aCells.empty() || bCells[0] != aCells[0])
                continue;
            SCOPED_TRACE(bRow);
            SCOPED_TRACE(aRow);
            if (bCells.size() > 2 && aCells.size() > 2 && bCells[1] != "-" && aCells[1] != "-") {
                EXPECT_NE(bCells[2], aCells[2]) << "the blink's exact chance";
                ++differing;
            }
            if (bCells.size() == 7 && aCells.size() == 7) {
                EXPECT_NE(bCells[5], aCells[5]) << "the pass-out's exact chance";
                ++differing;
            }
        }
    EXPECT_GT(differing, 0) << "no count in both tables:\n" << both.str();
}

// The label boxes of the thresholds, as a renderer sets their text, clear of
// every curve and bar: a box no polyline segment of the SVG passes through,
// and, in the rendered picture, no pixel of a curve's colour inside it.
struct LabelBox {
    std::string text;
    double left, top, right, bottom;
};

std::vector<LabelBox> levelLabels(const std::string& svg) {
    std::vector<LabelBox> boxes;
    const std::regex label(
        R"re(<text x="([-0-9.]+)" y="([-0-9.]+)" text-anchor="(start|end)" class="level-label"[^>]*>([^<]*)</text>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), label); it != std::sregex_iterator(); ++it) {
        const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
        // DejaVu Sans at 10 px: about 6 px a character, ink from 8 px above the baseline to 2 below.
        const double width = 6.0 * static_cast<double>((*it)[4].length());
        const double left = (*it)[3] == "end" ? x - width : x;
        boxes.push_back({(*it)[4], left, y - 8, left + width, y + 2});
    }
    return boxes;
}

std::vector<std::vector<std::pair<double, double>>> polylines(const std::string& svg) {
    std::vector<std::vector<std::pair<double, double>>> paths;
    const std::regex polyline(R"re(<polyline [^>]*points="([^"]*)")re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), polyline); it != std::sregex_iterator(); ++it) {
        paths.emplace_back();
        std::istringstream points((*it)[1]);
        double x = 0, y = 0;
        char comma = 0;
        while (points >> x >> comma >> y)
            paths.back().emplace_back(x, y);
    }
    return paths;
}

// Whether the segment passes through the box, by sampling it every half pixel.
bool passesThrough(std::pair<double, double> a, std::pair<double, double> b, const LabelBox& box) {
    const double length = std::hypot(b.first - a.first, b.second - a.second);
    const int samples = std::max(1, static_cast<int>(length * 2));
    for (int i = 0; i <= samples; ++i) {
        const double t = static_cast<double>(i) / samples;
        const double x = a.first + t * (b.first - a.first), y = a.second + t * (b.second - a.second);
        if (x > box.left && x < box.right && y > box.top && y < box.bottom)
            return true;
    }
    return false;
}

TEST_F(PreviewViews, ThresholdLabelsStandClearOfEveryCurve) {
    struct Case {
        const char* name;
        std::vector<std::string> ini;
    };
    const Case cases[] = {
        {"the defaults", {""}},
        {"the defaults against a harder file",
         {"",
          "[TIMERS]\nMINUTES_UNTIL_TIRED=24\nMINUTES_UNTIL_VERY_TIRED=47\nMINUTES_UNTIL_PASS_OUT=60\n"
          "[SETTINGS]\nCHANCE_TO_BLINK=80\n"}},
        {"close thresholds in both",
         {"[TIMERS]\nMINUTES_UNTIL_TIRED=40\nMINUTES_UNTIL_VERY_TIRED=44\nMINUTES_UNTIL_PASS_OUT=50\n",
          "[TIMERS]\nMINUTES_UNTIL_TIRED=42\nMINUTES_UNTIL_VERY_TIRED=46\nMINUTES_UNTIL_PASS_OUT=52\n"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        sim::PreviewOptions options;
        options.sessions = 40;
        options.hours = 8;
        const sim::PreviewReport report = previewOf(options, test.ini);
        const sim::svg::Figure figure = previewFigure(report);
        {
            std::ofstream out("labels.svg", std::ios::binary);
            writeSvg(out, figure);
        }
        const std::string svg = readFile("labels.svg");
        const std::vector<LabelBox> labels = levelLabels(svg);
        std::size_t levels = 0;
        for (const sim::svg::Panel& panel : figure.panels)
            for (const sim::svg::Level& level : panel.levels)
                levels += level.y >= panel.y.min && level.y <= panel.y.max;
        ASSERT_EQ(labels.size(), levels);
        ASSERT_GE(labels.size(), 3u);
        const auto paths = polylines(svg);
        ASSERT_FALSE(paths.empty());
        for (const LabelBox& label : labels) {
            for (const auto& path : paths)
                for (std::size_t i = 1; i < path.size(); ++i)
                    EXPECT_FALSE(passesThrough(path[i - 1], path[i], label))
                        << "'" << label.text << "' at (" << label.left << ", " << label.top << ") crosses a curve at ("
                        << path[i].first << ", " << path[i].second << ")";
            for (const LabelBox& other : labels) {
                if (&other == &label)
                    continue;
                EXPECT_FALSE(label.left < other.right && other.left < label.right && label.top < other.bottom &&
                             other.top < label.bottom)
                    << "'" << label.text << "' over '" << other.text << "'";
            }
        }
        // As rendered: inside each box (less a pixel of anti-aliasing), nothing
        // of a curve's colour; the label's own grey, whatever its shade, is
        // no curve's.
        Picture picture;
        ASSERT_TRUE(render("labels.svg", "labels.png", picture));
        std::vector<Colour> curveColours;
        for (const sim::svg::Panel& panel : figure.panels)
            for (const sim::svg::Line& line : panel.lines)
                curveColours.push_back(colourOf(line.color));
        for (const LabelBox& label : labels)
            for (int y = static_cast<int>(label.top) + 1; y < static_cast<int>(label.bottom) - 1; ++y)
                for (int x = static_cast<int>(label.left) + 1; x < static_cast<int>(label.right) - 1; ++x)
                    for (const Colour& colour : curveColours)
                        ASSERT_FALSE(close(picture.at(x, y), colour, 40) &&
                                     std::max({picture.at(x, y)[0], picture.at(x, y)[1], picture.at(x, y)[2]}) -
                                             std::min({picture.at(x, y)[0], picture.at(x, y)[1], picture.at(x, y)[2]}) >
                                         24)
                            << "'" << label.text << "': a curve's colour at pixel (" << x << ", " << y << ")";
    }
}

// Every line of the tables and of the short preview fits a console window
// of 100 columns, also with two files, long sessions and figures of extreme
// settings.
TEST_F(PreviewViews, NoLineIsWiderThanAConsoleWindow) {
    struct Case {
        const char* name;
        std::vector<std::string> ini;
        int hours, sleepEvery;
        double busy;
    };
    const Case cases[] = {
        {"the defaults", {""}, 8, 0, 0},
        {"two files, a sleep and busy steps", {"", "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=60\n"}, 12, 3, 0.25},
        {"extreme drains",
         {"[TIMERS]\nMINUTES_UNTIL_TIRED=-2147483648\n[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=-2147483648\n"
          "[VERY_TIRED_CORE_DRAIN]\nVERY_TIRED_DEADEYE_DRAIN=2147483647\n",
          "[TIRED_CORE_DRAIN]\nTIRED_STAMINA_DRAIN=2147483647\n"},
         2,
         0,
         0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        sim::PreviewOptions options;
        options.sessions = 3;
        options.hours = test.hours;
        options.sleepEveryHours = test.sleepEvery;
        options.sleepMinutes = test.sleepEvery > 0 ? 20 : 0;
        options.busyFraction = test.busy;
        options.seed = 4000000000u;
        options.startCount = -2147483647;
        const sim::PreviewReport report = previewOf(options, test.ini);
        std::ostringstream out;
        printPreview(out, report);
        printPreviewBrief(out, report);
        std::istringstream lines(out.str());
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count)
            EXPECT_LE(line.size(), sim::PREVIEW_TEXT_WIDTH) << line;
        EXPECT_GT(count, 40);
    }
}

// The short preview says what its figures count: a moment most sessions
// never reach is told as such, with the share that reach it; a median of
// some sessions only says so; a pass-out before tiredness is the settings' doing.
TEST_F(PreviewViews, TheBriefSaysWhatItsFiguresCount) {
    struct Row {
        const char* ini;
        int hours;
        std::vector<std::string> phrases;  // in the brief, in this order
    };
    const Row rows[] = {
        {"[TIMERS]\nMINUTES_UNTIL_PASS_OUT=30\n",
         8,
         {"  very tired      not within 8 hours in most sessions: ", "% of them get there,", "(the median of those)",
          "  first pass-out  after ", "before tiredness, as the settings make it: MINUTES_UNTIL_PASS_OUT=30 is below"}},
        // Most sessions pass out just before the end, some not within it.
        {"[TIMERS]\nMINUTES_UNTIL_PASS_OUT=194\n",
         4,
         {"  first pass-out  after ", " in-game hours awake,\n", "the median of the ", "% that get there; the other ",
          "% not within 4 hours\n"}},
        {"", 8, {"  tired           after 3", " in-game hours awake\n  very tired      after "}},
    };
    for (const Row& row : rows) {
        sim::PreviewOptions options;
        options.sessions = 200;
        options.hours = row.hours;
        std::ostringstream out;
        printPreviewBrief(out, previewOf(options, {row.ini}));
        const std::string brief = out.str();
        std::size_t at = 0;
        for (const std::string& phrase : row.phrases) {
            const std::size_t found = brief.find(phrase, at);
            ASSERT_NE(found, std::string::npos) << row.ini << ": '" << phrase << "' in\n" << brief;
            at = found + phrase.size();
        }
        // Where every session gets there, the median is all of theirs.
        if (std::string(row.ini).empty()) {
            EXPECT_EQ(brief.find("get there"), std::string::npos) << brief;
        }
    }
    // The full preview's answer says the same of a pass-out before tiredness.
    sim::PreviewOptions options;
    options.sessions = 200;
    std::ostringstream full;
    printPreview(full, previewOf(options, {rows[0].ini}));
    const std::string text = full.str();
    const std::size_t passOut = text.find("  first pass-out  after ");
    ASSERT_NE(passOut, std::string::npos) << text;
    EXPECT_NE(text.find("before tiredness, as the settings make it: MINUTES_UNTIL_PASS_OUT=30", passOut),
              std::string::npos)
        << text;
}

// The preview ends where a prompt leaves the player: its last 30 rows give
// the answer in words, each moment and effect of each settings file, and the
// last line is the answer's; the statistics come before it under plain
// headings, with no p10 or p90 for a player to decode.
TEST_F(PreviewViews, TheLastScreenOfThePreviewIsTheAnswer) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        const char* lastLine;  // how the last line starts
    };
    const Case cases[] = {
        {"one file", {""}, "                  tired "},
        {"two files", {"", "[SETTINGS]\nENABLE_PASS_OUT=0\n"}, "                   tired "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::PreviewOptions options;
        options.sessions = 40;
        options.hours = 4;
        std::ostringstream out;
        printPreview(out, previewOf(options, c.files));
        const std::string text = out.str();
        std::vector<std::string> lines;
        std::istringstream read(text);
        for (std::string line; std::getline(read, line);)
            lines.push_back(line);
        ASSERT_GT(lines.size(), 30u);
        const std::size_t rows = c.files.size() == 1 ? 30 : 34;
        std::string lastScreen;
        for (std::size_t row = lines.size() - std::min(lines.size(), rows); row < lines.size(); ++row)
            lastScreen += lines[row] + "\n";
        const std::string indent = c.files.size() == 1 ? "  " : "   ";
        std::size_t at = 0;
        for (const std::string& words :
             {std::string("What the settings come to over 40 sessions of 4 h"), indent + "tired           after ",
              indent + "very tired      after ", indent + "first pass-out  ", std::string("8 sessions in 10: "),
              indent + "heavy blinks    ", indent + "pass-outs       ",
              indent + "the screen      dark (fading or black) ", std::string("the minute clock held by the effects"),
              indent + "the cores lose  an hour, while tired "}) {
            const std::size_t found = lastScreen.find(words, at);
            ASSERT_NE(found, std::string::npos) << words << " in\n" << lastScreen;
            at = found;
        }
        if (c.files.size() == 2) {
            EXPECT_NE(lastScreen.find("\nB: settings "), std::string::npos) << lastScreen;
            EXPECT_NE(lastScreen.find("never: ENABLE_PASS_OUT is 0"), std::string::npos) << lastScreen;
        }
        EXPECT_EQ(lines.back().rfind(c.lastLine, 0), 0u) << lines.back();
        // The figures in full and the speed come before the answer, never after it.
        EXPECT_LT(text.find("The figures in full\n"), text.find("What the settings come to"));
        EXPECT_LT(text.find("\nPlayed "), text.find("What the settings come to"));
        EXPECT_EQ(text.find("p10"), std::string::npos) << text;
        EXPECT_EQ(text.find("p90"), std::string::npos) << text;
        EXPECT_NE(text.find("mean    from      to"), std::string::npos) << text;
    }
}

// Settings and counts at the ends of the 32-bit range: the sessions end, and
// every view is written without a value that is not a number.
TEST_F(PreviewViews, ExtremeSettingsAndCountsGiveFiguresNotFaults) {
    struct Row {
        const char* ini;
        std::int32_t start;
    };
    const Row rows[] = {
        {"", INT32_MAX},
        {"", INT32_MIN},
        {"[SETTINGS]\nENABLE_PASS_OUT=0\n", INT32_MAX - 5},
        {"[TIMERS]\nMINUTES_UNTIL_VERY_TIRED=-2147483648\nMINUTES_UNTIL_PASS_OUT=2147483647\n[SETTINGS]\n"
         "CHANCE_TO_BLINK=2147483647\n",
         0},
        {"[TIMERS]\nMINUTES_UNTIL_TIRED=-2147483648\nCORE_DRAIN_TIMER=-5\n[TIRED_CORE_DRAIN]\n"
         "TIRED_HEALTH_DRAIN=-2147483648\n[VERY_TIRED_CORE_DRAIN]\nVERY_TIRED_DEADEYE_DRAIN=2147483647\n",
         -40},
        {"[TIMERS]\nMINUTES_UNTIL_PASS_OUT=-2147483648\nMINUTES_UNTIL_VERY_TIRED=2147483647\n", 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.ini << " from " << row.start);
        sim::PreviewOptions options;
        options.sessions = 3;
        options.hours = 2;
        options.startCount = row.start;
        const sim::PreviewReport report = previewOf(options, {row.ini});
        ASSERT_EQ(report.runs.size(), 1u);
        EXPECT_EQ(report.runs[0].totals.sessions.size(), 3u);
        std::ostringstream text, svg;
        printPreview(text, report);
        writeSvg(svg, previewFigure(report));
        for (const std::string& view : {text.str(), previewJson(report), svg.str()})
            for (const char* bad : {"nan", "inf"})
                EXPECT_EQ(view.find(bad), std::string::npos) << bad << " in " << view.substr(0, 60);
    }
}

// The JSON document for tools: its version, the settings as the sessions
// play them with switches as booleans, file names as given (made valid
// UTF-8), a place for every figure, and errors as a document of their own.
TEST_F(PreviewViews, TheJsonDocumentHasItsFields) {
    sim::PreviewOptions options;
    options.sessions = 4;
    options.hours = 2;
    std::vector<sim::PreviewSettings> files{
        {"presets\\Gentle.ini", true, sim::settingsOfIni("[SETTINGS]\nENABLE_PASS_OUT=-3\nENABLE_HEAVY_BLINK=0\n")},
        {std::string("odd\xff\x01name.ini"), false, sim::settingsOfIni("")}};
    sim::PreviewReport report;
    std::string failure;
    ASSERT_TRUE(sim::runPreview(options, files, report, failure)) << failure;
    const nlohmann::json json = nlohmann::json::parse(previewJson(report));  // throws on invalid UTF-8
    EXPECT_EQ(json.at("schemaVersion"), sim::PREVIEW_JSON_SCHEMA);
    EXPECT_EQ(json.at("version"), TORPORLINE_VERSION);
    EXPECT_EQ(json.at("options").at("sessions"), 4);
    EXPECT_TRUE(json.at("options").at("sleepEvery").is_null());
    ASSERT_EQ(json.at("runs").size(), 2u);
    const nlohmann::json& first = json.at("runs").at(0);
    EXPECT_EQ(first.at("settingsFile"), "presets\\Gentle.ini");
    EXPECT_EQ(first.at("settingsFound"), true);
    EXPECT_EQ(json.at("runs").at(1).at("settingsFile"), "odd\\xFF\\x01name.ini");
    EXPECT_EQ(json.at("runs").at(1).at("settingsFound"), false);
    const nlohmann::json& settings = first.at("settings");
    EXPECT_EQ(settings.size(), 16u);
    EXPECT_EQ(settings.at("ENABLE_PASS_OUT"), true);  // -3: on, as a switch
    EXPECT_EQ(settings.at("ENABLE_HEAVY_BLINK"), false);
    EXPECT_EQ(settings.at("ENABLE_PERSISTENCE"), false);  // as played
    EXPECT_TRUE(settings.at("ARTHUR_OR_JOHN").is_boolean());
    EXPECT_EQ(settings.at("MINUTES_UNTIL_TIRED"), 36);
    EXPECT_EQ(first.at("countAfterPassOut"), 38);
    for (const sim::SessionFigure& figure : sim::SESSION_FIGURES) {
        const nlohmann::json& spread = first.at("figures").at(nlohmann::json::json_pointer(figure.key));
        EXPECT_EQ(spread.at("sessions").get<int>() + spread.at("sessionsWithout").get<int>(), 4) << figure.key;
    }
    const nlohmann::json& blinks = first.at("figures").at("heavyBlinksPerHour");
    EXPECT_EQ(blinks.at("sessions"), 4);
    EXPECT_TRUE(blinks.contains("p50"));
    EXPECT_EQ(first.at("figures").at("reached").at("tired").at("minuteSteps").at("mean"), 37.0);
    EXPECT_EQ(first.at("heavyBlinksByHour").size(), 2u);
    EXPECT_EQ(first.at("byMinuteOfPlay").size(), 120u);
    EXPECT_EQ(json.at("speed").at("processes"), 1);

    const nlohmann::json error = nlohmann::json::parse(sim::previewErrorJson("the settings file x\\xFF is a FIFO"));
    EXPECT_EQ(error.at("schemaVersion"), sim::PREVIEW_JSON_SCHEMA);
    EXPECT_EQ(error.at("version"), TORPORLINE_VERSION);
    EXPECT_EQ(error.at("error"), "the settings file x\\xFF is a FIFO");
}

}  // namespace
