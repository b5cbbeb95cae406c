// torporline-sim set: changes settings in a Torporline.ini the way a player
// would by hand, keeping every comment, blank line, order, line end and the
// encoding, and tells what changed and what the check finds in the file as
// saved. The save (host/settings_save.h) replaces the file in one step, from
// a new file written beside it, so it is the old one or the new one, never
// half written, and never over another program's change.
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

// Exit status: 0 saved (whatever the check finds) or nothing to change; 3
// saved, but what changed could not be written to standard output; 2 bad
// usage, or a file that cannot be read or saved safely (it is then as it was).
int runSetCommand(const SetCommand& command);

}  // namespace sim
