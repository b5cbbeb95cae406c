// torporline-sim check: the files read once, judged by the engine, shown by
// one view. A missing file is no error: the plug-in starts on the built-in
// defaults, or from a count of 0, and the report says so.
#include "cli/check_command.h"

#include <CLI/CLI.hpp>

#include <cstring>
#include <iostream>
#include <memory>

#include "cli/help_text.h"
#include "engine/check.h"
#include "views/check_json.h"
#include "views/check_text.h"

namespace sim {

void addCheckOptions(CLI::App& checkLine, CheckCommand& command) {
    CLI::App* check = &checkLine;
    check->add_option("--ini", command.iniFile, optionHelp("The settings file (default: ./Torporline.ini)"))
        ->type_name("FILE");
    check->add_option("--dat", command.stateFile, optionHelp("The state file (default: ./Torporline.dat)"))
        ->type_name("FILE");
    check->add_flag("--json", command.json, optionHelp("One JSON document instead of text (described in README.md)"));
}

CommandRun defineCheckCommand(CLI::App& check) {
    const auto command = std::make_shared<CheckCommand>();
    addCheckOptions(check, *command);
    return [command] { return runCheckCommand(*command); };
}

int runCheckCommand(const CheckCommand& command) {
    const CheckReport report = checkFiles(readCheckFiles(command.iniFile, command.stateFile));
    const int status = checkStatus(report);
    // An error goes to standard error in text; in JSON the document is the answer.
    if (!command.json && status == CHECK_UNUSABLE)
        std::cerr << checkText(report);
    else
        std::cout << (command.json ? checkJson(report) : checkText(report));
    return status;
}

bool checkWantsJson(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "check") != 0)
        return false;
    for (int i = 2; i < argc; ++i)
        if (std::strcmp(argv[i], "--json") == 0)
            return true;
    return false;
}

int printCheckUsageError(const std::string& message) {
    std::cout << checkUsageErrorJson(message);
    return CHECK_UNUSABLE;
}

}  // namespace sim
