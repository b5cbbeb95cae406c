// torporline-sim set: changes settings in a Torporline.ini the way a player
// would by hand, keeping every comment, blank line, order, line end and the
// encoding, and tells what changed. The file is replaced in one step, from a
// new file written beside it, so it is the old one or the new one, never half
// written.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace sim {

struct SetCommand {
    std::vector<std::string> assignments;  // KEY=VALUE, as typed
    std::string iniFile = "Torporline.ini";
};

CommandRun defineSetCommand(CLI::App& set);

// Exit status: 0 saved or nothing to change; 1 saved, but what changed could
// not be written to standard output; 2 bad usage, or a file that cannot be
// read or replaced (it is then as it was).
int runSetCommand(const SetCommand& command);

}  // namespace sim
