// torporline-sim: plays the real plug-in against the simulated game, so a
// player or modder can see what a Torporline.ini does over a session without
// starting the game. It reads ./Torporline.ini and ./Torporline.dat exactly as
// the plug-in does in the game folder, unless told other files. With no
// arguments it checks and previews the files of the folder it runs in.
//
// Exit status: 0 success, 1 the session showed faulty game calls, 2 bad usage.
#include <CLI/CLI.hpp>

#include <cstring>
#include <iostream>
#include <string>

#include "cli/check_command.h"
#include "cli/game_folder.h"
#include "cli/option_numbers.h"
#include "host/platform.h"
#include "cli/play_command.h"
#include "cli/preview_command.h"
#include "host/session.h"

namespace {

using sim::parseWhole;

constexpr int USAGE_ERROR = 2;

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// FROM-TO, two whole numbers of minute steps.
sim::StepRange parseRange(const std::string& option, const std::string& text) {
    const auto dash = text.find('-');
    sim::StepRange range{};
    if (dash == std::string::npos || !parseWhole(text.substr(0, dash), range.from) ||
        !parseWhole(text.substr(dash + 1), range.to))
        throw CLI::ValidationError(option, "cannot read " + quoted(text) + ": a span of minute steps is written FROM-TO, for example 40-55");
    if (range.from < 1 || range.to < range.from)
        throw CLI::ValidationError(option, "cannot read " + quoted(text) + ": a span runs from minute step 1 or later to the same step or later");
    return range;
}

sim::BusyTest parseBusyKind(const std::string& text, const std::string& name) {
    for (int test = 0; test < sim::BUSY_TEST_COUNT; ++test)
        if (name == sim::busyTestName(static_cast<sim::BusyTest>(test)))
            return static_cast<sim::BusyTest>(test);
    throw CLI::ValidationError("--busy", "cannot read " + quoted(text) + ": unknown activity " + quoted(name) +
                                             "; one of global-a, global-b, mission-fail, ped-a, ped-b, bathing, combat, melee");
}

// Decimal, or hexadecimal after 0x: the handle's 32 bits.
std::int32_t parseHandle(const std::string& text) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    std::int64_t value = 0;
    if (!parseWhole(hex ? text.substr(2) : text, value, hex ? 16 : 10) || value < INT32_MIN || value > UINT32_MAX)
        throw CLI::ValidationError("--player-handle", "cannot read " + quoted(text) + ": a handle is a 32-bit number, decimal or 0x hex");
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

constexpr const char* SUBCOMMANDS[] = {"play", "check", "preview"};

}  // namespace

int main(int argc, char** argv) {
    if (argc <= 1) {
        const int status = sim::runGameFolderReport(std::cout);
        // A window opened for this program alone closes with it, report and all.
        if (sim::consoleIsThisProgramsAlone()) {
            std::cout << "\nPress Enter to close this window." << std::endl;
            std::string line;
            std::getline(std::cin, line);
        }
        return status;
    }
    CLI::App app{"Plays the Torporline plug-in against a simulated game."};
    app.require_subcommand(1);

    sim::SessionOptions options;
    std::vector<std::string> sleeps;
    std::vector<std::string> busy;
    std::string handle;
    CLI::App* play = app.add_subcommand("play", "Play a session and print one line per minute step.");
    play->add_option("--minutes", options.minuteSteps, "Minute steps to play")->default_val(180)->check(CLI::Range(1, 10000000));
    play->add_option("--sleep", sleeps, "The player sleeps in a bedroll during minute steps FROM-TO (repeatable)");
    play->add_option("--busy", busy,
                     "The player is busy during minute steps FROM-TO, as KIND:FROM-TO with KIND one of global-a, "
                     "global-b, mission-fail, ped-a, ped-b, bathing, combat, melee (repeatable)");
    play->add_option("--seed", options.seed, "Seed of the game's random draws")->default_val(1);
    play->add_option("--player-handle", handle, "The player character's handle, decimal or 0x hex");
    play->add_option("--frame-ms", options.frameMs, "Length of a game frame in ms")->default_val(33)->check(CLI::Range(1, 1000));
    play->add_option("--ini", options.iniFile, "The settings file (default: ./Torporline.ini, as in the game folder)");
    play->add_option("--dat", options.stateFile,
                     "The state file, read at the start and, with persistence on, holding the count at the end "
                     "(default: ./Torporline.dat)");
    play->add_flag("--trace", options.trace,
                   "Also print every game call, wait and file access: about 58,000 lines per minute step at 33 ms frames");
    sim::PreviewCommand previewCommand;
    CLI::App* preview = sim::addPreviewCommand(app, previewCommand);

    sim::CheckCommand checkCommand;
    CLI::App* check = sim::addCheckCommand(app, checkCommand);

    if (argc > 1 && argv[1][0] != '-') {
        bool known = false;
        for (const char* name : SUBCOMMANDS)
            known = known || std::strcmp(argv[1], name) == 0;
        if (!known) {
            std::cerr << "torporline-sim: unknown subcommand '" << argv[1] << "'; one of: play, check, preview\n";
            return USAGE_ERROR;
        }
    }
    try {
        app.parse(argc, argv);
        for (const std::string& text : sleeps)
            options.sleeps.push_back(parseRange("--sleep", text));
        for (const std::string& text : busy) {
            const auto colon = text.find(':');
            if (colon == std::string::npos)
                throw CLI::ValidationError("--busy", "cannot read " + quoted(text) + ": written KIND:FROM-TO, for example combat:100-110");
            options.busy.emplace_back(parseBusyKind(text, text.substr(0, colon)), parseRange("--busy", text.substr(colon + 1)));
        }
        if (!handle.empty())
            options.playerHandle = parseHandle(handle);
    } catch (const CLI::ParseError& error) {
        // A tool that asked the check for JSON reads its usage error as JSON too.
        if (error.get_exit_code() != 0 && sim::checkWantsJson(argc, argv))
            return sim::printCheckUsageError(error.what());
        // Help is a success; every other parse error is bad usage, whatever CLI11's own code for it.
        const int status = app.exit(error);
        return status == 0 ? 0 : USAGE_ERROR;
    }

    if (check->parsed())
        return sim::runCheckCommand(checkCommand);
    if (preview->parsed())
        return sim::runPreviewCommand(previewCommand);
    return sim::runPlayCommand(options);
}
