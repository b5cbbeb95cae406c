// torporline-sim check: what a Torporline.ini and a Torporline.dat will do in
// the game, told before the game starts. Every mistake in these files is silent
// in the game, by design, so this is where a player can learn of them. The
// settings are read by the plug-in's own reader, so each value shown is the one
// the plug-in will take, and each finding names a line that does not do what it
// seems to.
#pragma once

#include <iosfwd>
#include <string>

namespace sim {

struct CheckOptions {
    std::string iniFile = "Torporline.ini";    // as in the game folder
    std::string stateFile = "Torporline.dat";
    bool json = false;                          // one JSON document instead of text
};

// Exit statuses of the check.
inline constexpr int CHECK_CLEAN = 0;
inline constexpr int CHECK_FINDINGS = 1;
inline constexpr int CHECK_UNREADABLE = 2;  // a file is there but cannot be read

// Reads both files, prints the report to `out` and returns the exit status.
// A missing file is no error: the plug-in starts on the built-in defaults, or
// from a count of 0, and the report says so.
int runCheck(const CheckOptions& options, std::ostream& out);

}  // namespace sim
