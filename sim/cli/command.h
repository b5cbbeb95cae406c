// A subcommand of torporline-sim as main's table lists it, git's commands[]
// in small: main names the command once and gives it its part of the
// command line; the command's file adds its options there and says what
// runs once the line is parsed. Adding a command is a file and a row.
#pragma once

#include <functional>

namespace CLI {
class App;
}

namespace sim {

// Runs the parsed command; gives the exit status.
using CommandRun = std::function<int()>;

struct Command {
    const char* name;
    const char* summary;  // its line in --help
    CommandRun (*define)(CLI::App& command);
};

}  // namespace sim
