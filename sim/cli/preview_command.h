// The `preview` subcommand of torporline-sim: its options and its run, kept
// apart from main so the tool's entry only registers it.
#pragma once

#include <string>

#include "engine/preview.h"

namespace CLI {
class App;
}

namespace sim {

struct PreviewCommand {
    PreviewOptions options;
    bool iniNamed = false;  // --ini given: a file that cannot be read is then an error
    bool json = false;
    std::string svgFile;
};

CLI::App* addPreviewCommand(CLI::App& app, PreviewCommand& command);

// Runs the sessions and prints the chosen view. Exit status: 0 success, 1
// the simulated game saw faulty game calls, 2 a named file cannot be read or
// written.
int runPreviewCommand(const PreviewCommand& command);

}  // namespace sim
