// torporline-sim check: the files read once, judged by the engine, shown by
// one view. A missing file is no error: the plug-in starts on the built-in
// defaults, or from a count of 0, and the report says so.
#include "cli/check_command.h"

#include <CLI/CLI.hpp>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/help_text.h"
#include "engine/check.h"
#include "engine/game_folder_check.h"
#include "host/platform.h"
#include "host/printable.h"
#include "views/check_json.h"
#include "views/check_text.h"
#include "views/game_folder_text.h"

namespace sim {

namespace {

// CLI11's own check of a folder makes its path from the name byte by byte on
// Windows, where no folder outside ASCII would be found (host/platform.h):
// this one asks through the host's path, in CLI11's words.
// The system's own reason: a link loop or a folder that may not be searched
// is not a folder that does not exist.
std::string existingFolder(std::string& folder) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(pathOf(folder), error);
    if (status.type() == std::filesystem::file_type::not_found)
        return "Directory does not exist: " + printable(folder);
    if (error)
        return "Directory cannot be opened: " + printable(folder) + ": " + printable(error.message());
    if (!std::filesystem::is_directory(status))
        return "Directory is actually a file: " + printable(folder);
    return "";
}

}  // namespace

void addCheckOptions(CLI::App& checkLine, CheckCommand& command) {
    CLI::App* check = &checkLine;
    check->add_option("--ini", command.iniFile, optionHelp("The settings file (default: ./Torporline.ini)"))
        ->type_name("FILE")
        ->each([&command](const std::string&) { command.iniGiven = true; });
    check->add_option("--dat", command.stateFile, optionHelp("The state file (default: ./Torporline.dat)"))
        ->type_name("FILE")
        ->each([&command](const std::string&) { command.stateGiven = true; });
    check
        ->add_option("--game-folder", command.gameFolder,
                     optionHelp("The game folder to look at: will the game load Torporline from it? Its "
                                "Torporline.ini and Torporline.dat are then the files checked (default: the "
                                "folder of torporline-sim.exe on Windows, the current folder elsewhere)"))
        ->type_name("DIR")
        // No description of its own: CLI11 would add it to the type name, "DIR:DIR".
        ->check(CLI::Validator(existingFolder, ""));
    check->add_flag("--json", command.json, optionHelp("One JSON document instead of text (described in README.md)"));
}

CommandRun defineCheckCommand(CLI::App& check) {
    const auto command = std::make_shared<CheckCommand>();
    addCheckOptions(check, *command);
    return [command] { return runCheckCommand(*command); };
}

int runCheckCommand(const CheckCommand& command) {
    const bool named = !command.gameFolder.empty();
    const std::string folder = named ? command.gameFolder : defaultGameFolder();
    // One folder: the files not named are those of the folder looked at, and
    // they are named by their plain name where that is the current folder.
    std::error_code differs;
    const bool here = std::filesystem::equivalent(pathOf(folder), ".", differs) && !differs;
    const auto inFolder = [&](const std::string& file, bool given, const char* name) {
        return !given && !here ? nameOf(pathOf(folder) / name) : file;
    };
    const CheckReport report =
        checkFiles(readCheckFiles(inFolder(command.iniFile, command.iniGiven, "Torporline.ini"),
                                  inFolder(command.stateFile, command.stateGiven, "Torporline.dat")));
    GameFolderLook look;
    look.meant = named;
    look.wine = gameWine();
    const GameFolderReport folderReport = checkGameFolder(folder, look);
    const int status = checkStatus(report, folderReport);
    // An error goes to standard error in text; in JSON the document is the answer.
    if (command.json)
        std::cout << checkJson(report, folderReport);
    else
        (status == CHECK_UNUSABLE ? std::cerr : std::cout) << gameFolderText(folderReport) << '\n'
                                                           << checkText(report, &folderReport);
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
