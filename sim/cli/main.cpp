// torporline-sim: plays the real plug-in against the simulated game, so a
// player or modder can see what a Torporline.ini does over a session without
// starting the game. It reads ./Torporline.ini and ./Torporline.dat exactly as
// the plug-in does in the game folder, unless told other files. With no
// arguments it checks and previews the files of the folder it runs in.
//
// Each subcommand is a file of its own and a row of COMMANDS; every exit
// status is the command's, and bad usage is 2 for all of them.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/check_command.h"
#include "cli/command.h"
#include "cli/game_folder.h"
#include "cli/help_text.h"
#include "cli/play_command.h"
#include "cli/preview_command.h"
#include "cli/set_command.h"
#include "host/platform.h"
#include "host/printable.h"
#include "host/version.h"

namespace {

constexpr int USAGE_ERROR = 2;
constexpr int NOT_WRITTEN = 3;  // standard output took not all of what was written to it

// Whatever a command wrote must have reached standard output: a full disk, a
// closed standard output or, on Windows, a closed pipe fail a write without a
// word, and a report that was never seen is no success. (On POSIX a closed
// pipe ends the program by SIGPIPE, as the reader asked.)
int written(int status) {
    errno = 0;
    std::cout.flush();
    const bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || !std::cout;
    // play tells its own failed writes, with the minute step it stopped at.
    if (!failed || status == NOT_WRITTEN)
        return status;
    const int error = errno;
    std::cerr << "torporline-sim: cannot write to standard output"
              << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
    return status == USAGE_ERROR ? USAGE_ERROR : NOT_WRITTEN;
}

// Each command's line in the tool's help, in a player's words: what it does
// for them and what each exit status means to them, not how it is made.
const sim::Command COMMANDS[] = {
    {"play",
     "Play one session of the plug-in in a simulated game and show each minute of it: minutes awake, the cores, "
     "and the blinks, pass-outs and sounds the player gets.",
     sim::definePlayCommand},
    {"check",
     "Tell what a Torporline.ini and a Torporline.dat will do in the game, and what to write instead where a line "
     "will not do what it seems to. Exit status: 0 nothing to fix (notes may be told), 1 problems to fix, 2 a file "
     "that cannot be read (a folder, or larger than 1 MiB) or a mistyped command, 3 the report could not be "
     "printed.",
     sim::defineCheckCommand},
    {"preview",
     "Play many sessions with the settings and sum up what they do: when tiredness sets in, how often heavy blinks "
     "and pass-outs come, the play time they take and what the drains cost. Torporline.dat is never read or "
     "written. Exit status: 0 done; 1 no answer to trust: the plug-in made a game call the game would refuse (a "
     "fault of this Torporline, not of the settings: please report it) or a process playing the sessions stopped "
     "before the end; 2 a mistyped command or a file that cannot be read or written; 3 the report could not be "
     "printed.",
     sim::definePreviewCommand},
    {"set",
     "Change settings in a Torporline.ini, keeping its comments, order, line ends and encoding, and tell what "
     "changed; without the file, make it from the shipped one. Exit status: 0 saved or nothing to change; 3 "
     "saved, but what changed could not be printed; 2 a mistyped command, or a file that cannot be read or "
     "replaced (it is then as it was).",
     sim::defineSetCommand},
};

std::string commandNames() {
    std::string names;
    for (const sim::Command& command : COMMANDS)
        names += std::string(names.empty() ? "" : ", ") + command.name;
    return names;
}

int runGameFolder() {
    const int status = written(sim::runGameFolderReport(std::cout));
    // A window opened for this program alone closes with it, report and all.
    if (sim::consoleIsThisProgramsAlone()) {
        std::cout << "\nPress Enter to close this window." << std::endl;
        std::string line;
        std::getline(std::cin, line);
    }
    return status;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): past the options' handler only a fault throws; terminate reports it
int main(int argc, char** argv) {
    sim::writeUtf8ToConsole();
    if (argc <= 1)
        return runGameFolder();
    CLI::App app{
        sim::commandHelp("Tries Torporline's settings without starting the game: it plays the real Torporline "
                         "plug-in in a simulated Red Dead Redemption 2. With no arguments (as a double-click "
                         "starts it), it checks the Torporline.ini and Torporline.dat of the folder it runs in "
                         "and tells what the settings do.")};
    app.set_version_flag("--version", std::string("torporline-sim ") + sim::TOOL_VERSION);
    app.require_subcommand(1);
    std::vector<std::pair<CLI::App*, sim::CommandRun>> defined;
    for (const sim::Command& command : COMMANDS) {
        // The summary stands in the tool's list of commands, in the options' column.
        CLI::App* line = app.add_subcommand(command.name, sim::optionHelp(command.summary));
        line->set_version_flag("--version", std::string("torporline-sim ") + sim::TOOL_VERSION);
        defined.emplace_back(line, command.define(*line));
    }

    // The tool's own help names every command's options, and where each is told.
    std::string options =
        "Each command's options (torporline-sim COMMAND --help tells what each does; README.txt "
        "tells how to open a command prompt in the game folder):";
    for (const auto& [line, run] : defined) {
        std::string names;
        for (const CLI::Option* option : line->get_options())
            if (option->get_name() != "--help" && option->get_name() != "--version")
                names += (names.empty() ? "" : ", ") + option->get_name();
        options +=
            "\n" +
            sim::wrappedHelpLine("  " + line->get_name() + std::string(10 - line->get_name().size(), ' ') + names, 12);
    }
    app.footer(sim::commandHelp(options.substr(0, options.find('\n'))) + options.substr(options.find('\n')));

    if (argv[1][0] != '-') {
        bool known = false;
        for (const sim::Command& command : COMMANDS)
            known = known || std::strcmp(argv[1], command.name) == 0;
        if (!known) {
            std::cerr << "torporline-sim: unknown subcommand '" << sim::printable(argv[1])
                      << "'; one of: " << commandNames() << '\n';
            return USAGE_ERROR;
        }
    }
    try {
        app.parse(argc, argv);
        for (const auto& [line, run] : defined)
            if (line->parsed())
                return written(run());
    } catch (const CLI::ParseError& error) {
        // A tool that asked the check for JSON reads its usage error as JSON too.
        if (error.get_exit_code() != 0 && sim::checkWantsJson(argc, argv))
            return written(sim::printCheckUsageError(error.what()));
        // Help and the version are a success, and CLI11 prints them.
        if (error.get_exit_code() == 0)
            return written(app.exit(error));
        // Every other parse error is bad usage, whatever CLI11's own code for
        // it, and is told as CLI11 tells it but with the arguments in it
        // escaped, as every name read from a file or folder is: an argument
        // may hold escape sequences or line ends ("$'\e[31mx\n[ok] fine'")
        // that would move the cursor or print a line of its own.
        std::cerr << sim::printable(error.what()) << "\nRun with --help for more information.\n";
        return written(USAGE_ERROR);
    }
    return USAGE_ERROR;
}
