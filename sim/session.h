// A played session of the real plug-in on the simulated game, as the
// torporline-sim tool shows it: one line per minute step, then a summary.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "sim/world.h"

namespace sim {

// Minute steps from..to, both included.
struct StepRange {
    int from;
    int to;
    bool covers(int step) const { return step >= from && step <= to; }
};

struct SessionOptions {
    int minuteSteps = 180;
    std::vector<StepRange> sleeps;  // the player lies in a bedroll
    std::vector<std::pair<BusyTest, StepRange>> busy;
    std::uint32_t seed = 1;
    std::int32_t playerHandle = 0x00012A0B;
    std::int64_t frameMs = 33;
    bool trace = false;  // also print every game call and wait
};

struct SessionSummary {
    int minuteSteps = 0;
    int drains = 0;
    int heavyBlinks = 0;
    int passOuts = 0;
    int voiceLines = 0;
    std::size_t errors = 0;
};

// Loads the plug-in module (reading ./Torporline.ini and, with persistence on,
// ./Torporline.dat as the plug-in does), plays the session and unloads it.
SessionSummary playSession(const SessionOptions& options, std::ostream& out);

}  // namespace sim
