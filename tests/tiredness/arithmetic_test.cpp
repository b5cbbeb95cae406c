// The clamped sums and differences against the same sums worked out in 64
// bits and clamped: every pair of values around zero and both limits, where
// the overflow flag and the sign of a wrapped result decide.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "tiredness/arithmetic.h"

namespace {

constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();

std::vector<std::int32_t> edgeValues() {
    std::vector<std::int32_t> values;
    for (std::int32_t delta = 0; delta <= 100; ++delta) {
        values.push_back(MIN + delta);
        values.push_back(MAX - delta);
        values.push_back(delta);
        values.push_back(-delta);
    }
    return values;
}

std::int32_t clampedWide(std::int64_t value) {
    return static_cast<std::int32_t>(value < MIN ? MIN : value > MAX ? MAX : value);
}

TEST(Arithmetic, SumsAndDifferencesStopAtTheNearerLimit) {
    const std::vector<std::int32_t> values = edgeValues();
    int failures = 0;
    for (const std::int32_t a : values)
        for (const std::int32_t b : values) {
            const std::int32_t sum = saturatingSum(a, b);
            const std::int32_t difference = saturatingDifference(a, b);
            if (sum != clampedWide(std::int64_t{a} + b) && ++failures <= 10)
                ADD_FAILURE() << a << " + " << b << " gave " << sum;
            if (difference != clampedWide(std::int64_t{a} - b) && ++failures <= 10)
                ADD_FAILURE() << a << " - " << b << " gave " << difference;
        }
    EXPECT_EQ(failures, 0);
}

TEST(Arithmetic, TheIncrementStopsAtTheTop) {
    EXPECT_EQ(saturatingIncrement(MAX), MAX);
    EXPECT_EQ(saturatingIncrement(MAX - 1), MAX);
    EXPECT_EQ(saturatingIncrement(-1), 0);
    EXPECT_EQ(saturatingIncrement(MIN), MIN + 1);
}

}  // namespace
