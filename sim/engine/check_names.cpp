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
// LONGEST_MEASURED long here.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::array<std::size_t, LONGEST_MEASURED + 1> rows[2];
    std::size_t* previous = rows[0].data();
    std::size_t* current = rows[1].data();
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = previous[j - 1] + (upperAscii(a[i - 1]) == upperAscii(b[j - 1]) ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

}  // namespace

std::vector<std::string> closestNames(std::string_view name, const std::vector<std::string_view>& candidates) {
    std::vector<std::string> closest;
    if (name.size() > LONGEST_MEASURED)
        return closest;
    std::size_t best = 0;
    for (const std::string_view candidate : candidates) {
        const std::size_t longer = std::max(name.size(), candidate.size());
        // The difference in length is the least the distance can be.
        const std::size_t leastDistance = longer - std::min(name.size(), candidate.size());
        if (candidate.size() > LONGEST_MEASURED || leastDistance * 3 > longer)
            continue;
        const std::size_t distance = editDistance(name, candidate);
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
