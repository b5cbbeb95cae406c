// The hand-made number formats against printf's own, which the play
// command's lines were printed with before and must still match: the edges
// of every width, both signs, both 32- and 64-bit limits, and each rounding
// of a tenth of a second.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "views/text_line.h"

namespace {

std::string printed(const char* format, auto... values) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

template <typename Add>
std::string made(Add add) {
    sim::TextLine line;
    line.add('[');  // whatever came before stays as it was
    add(line);
    return line.text().substr(1);
}

const std::vector<std::int64_t>& edgeValues() {
    static const std::vector<std::int64_t> values = [] {
        std::vector<std::int64_t> list = {0,
                                          std::numeric_limits<std::int32_t>::max(),
                                          std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int64_t>::max(),
                                          std::numeric_limits<std::int64_t>::min(),
                                          std::numeric_limits<std::int64_t>::min() + 1};
        // Each power of ten and its neighbours, both signs: where a width is reached.
        for (std::int64_t power = 1; power <= std::numeric_limits<std::int64_t>::max() / 10; power *= 10)
            for (const std::int64_t near : {power - 1, power, power + 1, power * 10 - 1})
                for (const std::int64_t sign : {1, -1})
                    list.push_back(sign * near);
        for (std::int64_t value = -130; value <= 130; ++value)
            list.push_back(value);
        return list;
    }();
    return values;
}

TEST(TextLine, NumbersComeOutAsPrintfWritesThem) {
    for (const std::int64_t value : edgeValues()) {
        SCOPED_TRACE(value);
        const long long v = value;
        EXPECT_EQ(made([&](sim::TextLine& line) { line.addNumber(value); }), printed("%lld", v));
        for (const std::size_t width : {0u, 1u, 5u, 6u, 7u, 8u, 9u, 10u, 25u}) {
            SCOPED_TRACE(width);
            const int w = static_cast<int>(width);
            EXPECT_EQ(made([&](sim::TextLine& line) { line.addNumberRight(value, width); }), printed("%*lld", w, v));
            EXPECT_EQ(made([&](sim::TextLine& line) { line.addNumberLeft(value, width); }), printed("%-*lld", w, v));
        }
    }
}

TEST(TextLine, ClocksComeOutAsPrintfWritesThem) {
    std::vector<std::int64_t> seconds = edgeValues();
    // Every second of the usual range's edges and the turn to three-digit hours.
    for (const std::int64_t around : {0LL, 59LL, 3599LL, 86399LL, 99LL * 3600 + 3599, 1000LL * 3600})
        for (std::int64_t delta = -70; delta <= 70; ++delta)
            seconds.push_back(around + delta);
    for (const std::int64_t value : seconds) {
        SCOPED_TRACE(value);
        const std::string expected =
            printed("%02lld:%02lld:%02lld", static_cast<long long>(value / 3600),
                    static_cast<long long>(value / 60 % 60), static_cast<long long>(value % 60));
        EXPECT_EQ(made([&](sim::TextLine& line) { line.addClock(value); }), expected);
        EXPECT_EQ(made([&](sim::TextLine& line) { line.addClockRight(value, 9); }), printed("%9s", expected.c_str()));
    }
}

TEST(TextLine, TenthsOfASecondRoundAsPrintfRoundsTheDouble) {
    std::vector<std::int64_t> ms;
    // Every millisecond of the first 200 seconds, each half a tenth among them.
    for (std::int64_t value = -2000; value <= 200000; ++value)
        ms.push_back(value);
    // Halves of a tenth further out, where the double's side of them varies.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i)
        ms.push_back(static_cast<std::int64_t>(random() % (std::uint64_t{1} << 52)) / 100 * 100 + 50);
    for (const std::int64_t value : edgeValues())
        ms.push_back(value);
    int failures = 0;
    for (const std::int64_t value : ms) {
        const std::string expected = printed("%.1f", static_cast<double>(value) / 1000.0);
        const std::string actual = made([&](sim::TextLine& line) { line.addSeconds(value); });
        if (actual != expected && ++failures <= 10)
            ADD_FAILURE() << value << " ms: " << actual << ", printf " << expected;
    }
    EXPECT_EQ(failures, 0);
}

TEST(TextLine, ALongLineGrowsAndKeepsWhatItHolds) {
    sim::TextLine line;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        line.addNumberRight(i, 7);
        line.add(" step;");
        expected += printed("%7d", i) + " step;";
    }
    EXPECT_EQ(line.text(), expected);
    line.clear();
    line.add("again");
    EXPECT_EQ(line.text(), "again");
}

}  // namespace
