// Which known name a misspelt one most likely means, for the check's
// suggestions: the fewest single-character edits, letter case aside.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The candidates at the smallest distance from `name`, in the candidates'
// order (more than one on a tie), or none when even the closest is so far
// that it would be a guess: more edits than a third of the longer name.
std::vector<std::string> closestNames(std::string_view name, const std::vector<std::string_view>& candidates);

}  // namespace sim
