// torporline-sim: plays the real plug-in against the simulated game, so a
// player or modder can see what a Torporline.ini does over a session without
// starting the game. It reads ./Torporline.ini and ./Torporline.dat exactly as
// the plug-in does in the game folder.
#include <CLI/CLI.hpp>

#include <iostream>
#include <stdexcept>
#include <string>

#include "sim/session.h"

namespace {

// Splits at the first dash, so "40-55" gives from 40 and to 55, both included. A part that doesn't
// begin with a number makes std::stoi throw a plain standard exception, not a CLI one, which main
// reports separately with exit status 2.
sim::StepRange parseRange(const std::string& text) {
    const auto dash = text.find('-');
    // Refuses "40", "-55" and "40-" here, so neither substr below is empty.
    if (dash == std::string::npos || dash == 0 || dash + 1 == text.size())
        throw CLI::ValidationError("a span of minutes is written FROM-TO, for example 40-55");
    sim::StepRange range{std::stoi(text.substr(0, dash)), std::stoi(text.substr(dash + 1))};
    // A second dash is read as a minus sign: "5--3" gives to = -3 and is refused here as running
    // backwards. "7-7" passes and covers one minute.
    if (range.from < 1 || range.to < range.from)
        throw CLI::ValidationError("a span of minutes runs from minute 1 or later to the same minute or later");
    return range;
}

// Matches the whole name, case included, against busyTestName, so the accepted spellings are that
// function's; the lists in the message below and in the --busy help are written by hand and must
// be kept in step with it.
sim::BusyTest parseBusyKind(const std::string& name) {
    for (int test = 0; test < sim::BUSY_TEST_COUNT; ++test)
        if (name == sim::busyTestName(static_cast<sim::BusyTest>(test)))
            return static_cast<sim::BusyTest>(test);
    throw CLI::ValidationError("unknown activity '" + name +
                               "'; one of global-a, global-b, mission-fail, ped-a, ped-b, bathing, combat, melee");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Plays the Torporline plug-in against a simulated game."};
    app.require_subcommand(1);

    sim::SessionOptions options;
    // Spans, kinds and the handle are taken as text and converted only after parsing.
    std::vector<std::string> sleeps;
    std::vector<std::string> busy;
    std::string handle;
    CLI::App* play = app.add_subcommand("play", "Play a session and print one line per minute step.");
    play->add_option("--minutes", options.minuteSteps, "Minute steps to play")->default_val(180)->check(CLI::Range(1, 1000000));
    play->add_option("--sleep", sleeps, "The player sleeps in a bedroll during minutes FROM-TO (repeatable)");
    play->add_option("--busy", busy,
                     "The player is busy during minutes FROM-TO, as KIND:FROM-TO with KIND one of global-a, "
                     "global-b, mission-fail, ped-a, ped-b, bathing, combat, melee (repeatable)");
    play->add_option("--seed", options.seed, "Seed of the game's random draws")->default_val(1);
    play->add_option("--player-handle", handle, "The player character's handle, decimal or 0x hex");
    play->add_option("--frame-ms", options.frameMs, "Length of a game frame in ms")->default_val(33)->check(CLI::Range(1, 1000));
    play->add_flag("--trace", options.trace, "Also print every game call and wait");

    try {
        app.parse(argc, argv);
        // Converted inside the try, so a ValidationError thrown here ends like a parse error of
        // the library's own.
        for (const std::string& text : sleeps)
            options.sleeps.push_back(parseRange(text));
        for (const std::string& text : busy) {
            // "combat:100-110" splits into the kind "combat" and the span "100-110".
            const auto colon = text.find(':');
            if (colon == std::string::npos)
                throw CLI::ValidationError("--busy takes KIND:FROM-TO, for example combat:100-110");
            options.busy.emplace_back(parseBusyKind(text.substr(0, colon)), parseRange(text.substr(colon + 1)));
        }
        // Base 0 takes decimal and 0x hex. Reading 64 bits and narrowing through uint32_t keeps
        // the bit pattern of handles above 0x7FFFFFFF: 0xFFFFFFFF becomes -1. Without the option,
        // the default in SessionOptions stands.
        if (!handle.empty())
            options.playerHandle = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::stoll(handle, nullptr, 0)));
    } catch (const CLI::ParseError& error) {
        // Must precede the std::exception handler, which would also catch ParseError. Help
        // requests arrive here too, and exit prints the text and returns the status.
        return app.exit(error);
    } catch (const std::exception&) {
        std::cerr << "torporline-sim: a number in the options could not be read\n";
        return 2;
    }

    const sim::SessionSummary summary = sim::playSession(options, std::cout);
    return summary.errors == 0 ? 0 : 1;
}
