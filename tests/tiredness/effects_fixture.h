// Expected traces for the effects, written the way the simulated host
// describes calls: "fadeOutScreen(500) -> 0", "wait 300".
#pragma once

#include <string>
#include <vector>

#include "support/sim_fixture.h"

inline std::string speechLine(const std::string& ped, const std::string& line, const std::string& voice) {
    return "playAmbientSpeech(" + ped + ", {\"" + line + "\", \"" + voice + "\", -1, 1744022339, -1, 1, -1, -1}) -> 0";
}

// The trace from the n-th entry on.
inline std::vector<std::string> from(std::vector<std::string> lines, std::size_t first) {
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(first, lines.size())));
    return lines;
}
