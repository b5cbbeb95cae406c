// Edit distance (insert, delete or replace one character, ASCII letter case
// ignored, as the INI reader ignores it) between a written name and the
// plug-in's. A name longer than any real one is never close to one, and is not
// measured: a line of a megabyte must cost no more than reading it.
#include "engine/check_names.h"

#include <algorithm>
#include <array>

namespace sim {
namespace {

constexpr std::size_t LONGEST_MEASURED = 64;

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Two rows of the table, on the stack: both names are at most
// LONGEST_MEASURED long here. Only a distance of at most `most` matters: a
// row whose every cell is above it ends the measuring, since no way through
// the table gets cheaper further down (the answer is then most + 1).
std::size_t editDistance(std::string_view a, std::string_view b, std::size_t most) {
    std::array<char, LONGEST_MEASURED> upperB;
    std::transform(b.begin(), b.end(), upperB.begin(), upperAscii);
    std::array<std::size_t, LONGEST_MEASURED + 1> rows[2];
    std::size_t* previous = rows[0].data();
    std::size_t* current = rows[1].data();
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        const char letter = upperAscii(a[i - 1]);
        current[0] = i;
        std::size_t least = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = previous[j - 1] + (letter == upperB[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
            least = std::min(least, current[j]);
        }
        if (least > most)
            return most + 1;
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// Letters counted in 64 bins (letter case ignored, digits and '_' apart).
// One edit changes the counts by at most 2 in all, so half the counts'
// difference is a floor under the distance, found in time that grows only
// with the names' length: most names far from a key are passed over
// without the table.
using LetterCounts = std::array<int, 64>;

LetterCounts countLetters(std::string_view name) {
    LetterCounts counts{};
    for (const char c : name)
        ++counts[static_cast<unsigned char>(upperAscii(c)) & 63];
    return counts;
}

std::size_t distanceFloor(LetterCounts counts, std::string_view other) {
    for (const char c : other)
        --counts[static_cast<unsigned char>(upperAscii(c)) & 63];
    std::size_t differ = 0;
    for (const int count : counts)
        differ += static_cast<std::size_t>(count < 0 ? -count : count);
    return (differ + 1) / 2;
}

}  // namespace

std::vector<std::string> closestNames(std::string_view name, const std::vector<std::string_view>& candidates) {
    std::vector<std::string> closest;
    if (name.size() > LONGEST_MEASURED)
        return closest;
    std::size_t best = 0;
    const LetterCounts letters = countLetters(name);
    for (const std::string_view candidate : candidates) {
        const std::size_t longer = std::max(name.size(), candidate.size());
        // The difference in length is the least the distance can be.
        const std::size_t leastDistance = longer - std::min(name.size(), candidate.size());
        if (candidate.size() > LONGEST_MEASURED || leastDistance * 3 > longer ||
            distanceFloor(letters, candidate) * 3 > longer)
            continue;
        const std::size_t distance = editDistance(name, candidate, longer / 3);
        if (distance * 3 > longer)
            continue;
        if (closest.empty() || distance < best) {
            closest.assign(1, std::string(candidate));
            best = distance;
        } else if (distance == best) {
            closest.emplace_back(candidate);
        }
    }
    return closest;
}

}  // namespace sim
