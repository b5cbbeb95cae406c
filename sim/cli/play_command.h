// torporline-sim play: one session of the real plug-in, printed a line per
// minute step while it plays; its options, on the part of the command line
// main gives it.
#pragma once

#include "cli/command.h"

namespace sim {

CommandRun definePlayCommand(CLI::App& play);

}  // namespace sim
