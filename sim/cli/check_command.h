// The `check` subcommand of torporline-sim: its options and its run, kept
// apart from main so that the tool's entry only registers it.
#pragma once

#include <string>

#include "cli/command.h"

namespace sim {

struct CheckCommand {
    std::string iniFile = "Torporline.ini";  // as in the game folder
    std::string stateFile = "Torporline.dat";
    bool json = false;  // one JSON document instead of text
    // The folder the game folder's check looks at; "" for the default
    // (host/platform.h). Named, it is also where the two files are read,
    // unless --ini or --dat names them.
    std::string gameFolder;
    bool iniGiven = false;
    bool stateGiven = false;
};

// Adds the options to the part of the command line main gives the check,
// to be read into `command`.
void addCheckOptions(CLI::App& check, CheckCommand& command);
// The same, into a command of its own that the returned function runs.
CommandRun defineCheckCommand(CLI::App& check);

// Checks the files and the game folder and prints the chosen view to
// standard output. Exit status: 0 no problem (notes may be told), 1 problems
// in the files or in the game folder (a folder that is no game folder at all
// is only told, unless --game-folder named it), 2 a file is no file, cannot
// be read or is too large.
int runCheckCommand(const CheckCommand& command);

// Whether the arguments ask the check for JSON, for errors found before
// they are parsed; and such an error as a JSON document, exit status 2.
bool checkWantsJson(int argc, char** argv);
int printCheckUsageError(const std::string& message);

}  // namespace sim
