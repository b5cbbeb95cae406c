// torporline-sim play: one session of the real plug-in, printed a line per
// minute step while it plays.
#pragma once

#include "host/session.h"

namespace sim {

// Plays the session and prints it to standard output. Exit status: 0, or 1
// when the session showed faulty game calls.
int runPlayCommand(const SessionOptions& options);

}  // namespace sim
