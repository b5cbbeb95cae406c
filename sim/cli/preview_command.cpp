// torporline-sim preview: the options as the player types them, the checks
// that make every bad value a usage error, and the choice of view. Files the
// player names must be readable: a mistyped --ini would otherwise preview
// the built-in defaults without a word.
#include "cli/preview_command.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "host/host.h"
#include "host/platform.h"
#include "engine/preview_workers.h"
#include "views/preview_report.h"

namespace sim {
namespace {


}  // namespace

CLI::App* addPreviewCommand(CLI::App& app, PreviewCommand& command) {
    PreviewOptions& options = command.options;
    options.jobs = availableCores();
    CLI::App* preview = app.add_subcommand(
        "preview",
        "Play many sessions with the real plug-in and sum up what a Torporline.ini does: when tiredness sets in, "
        "blinks and pass-outs, the play time they take and what the drains cost. Torporline.dat is never read "
        "or written.");
    preview
        ->add_option_function<std::string>(
            "--ini",
            [&command](const std::string& file) {
                command.options.iniFile = file;
                command.iniNamed = true;
            },
            "The settings file (default: ./Torporline.ini, as in the game folder; the built-in defaults without it)")
        ->type_name("FILE");
    preview->add_option("--compare", options.compareIniFile,
                        "A second settings file, shown beside the first in every table and plot")
        ->type_name("FILE");
    preview->add_option("--sessions", options.sessions, "Sessions to play")->default_val(1000)->check(CLI::Range(1, 1000000))->type_name("N");
    preview->add_option("--hours", options.hours, "Hours of play in each session, the time effects hold the script included")
        ->default_val(8)
        ->check(CLI::Range(1, 1000))
        ->type_name("H");
    preview->add_option("--seed", options.seed, "Session i plays with the game's random draws seeded S + i")->default_val(1)->type_name("S");
    preview->add_option("--start", options.startCount, "Minutes awake at the start of every session")->default_val(0)->type_name("MINUTES");
    preview->add_option_function<std::string>(
        "--sleep-every",
        [&options](const std::string& text) {
            if (!parseSleepEvery(text, options.sleepEveryHours, options.sleepMinutes))
                throw CLI::ValidationError("--sleep-every", "cannot read '" + text +
                                                                "': written H:M, whole hours and minutes of 1 or more, for example 4:10");
        },
        "After every H x 60 minute steps awake, the player sleeps in a bedroll for M minute steps, and so on "
        "(a minute step is a minute of the script's timer; play takes a little longer while effects hold it)")
        ->type_name("H:M");
    preview
        ->add_option("--busy", options.busyFraction,
                     "From 0 to 1: each minute step, drawn on its own, finds the player in combat with this "
                     "chance, so neither a pass-out nor a heavy blink may start in it (the drain goes on)")
        ->default_val(0)
        ->check(CLI::Range(0.0, 1.0))
        ->type_name("FRACTION");
    preview->add_flag("--json", command.json, "Print one JSON document instead of the tables");
    preview->add_option("--svg", command.svgFile,
                        "Also write a picture (one self-contained SVG): the count in a few sessions, the chance of a "
                        "blink and of a pass-out per minute step, the cores, and when the first pass-out came")
        ->type_name("FILE");
    preview->add_option("--jobs", options.jobs,
                        WORKER_PROCESSES ? "Worker processes (default: the cores this process may use)"
                                         : "Worker processes: on Windows every session plays in this one process")
        ->check(CLI::Range(1, 1024))
        ->type_name("N");
    return preview;
}

int runPreviewCommand(const PreviewCommand& command) {
    constexpr int FILE_ERROR = 2;
    const PreviewOptions& options = command.options;
    if (command.iniNamed && !fileFound(options.iniFile)) {
        std::cerr << "torporline-sim preview: cannot read the settings file '" << options.iniFile << "'\n";
        return FILE_ERROR;
    }
    if (!options.compareIniFile.empty() && !fileFound(options.compareIniFile)) {
        std::cerr << "torporline-sim preview: cannot read the settings file '" << options.compareIniFile << "'\n";
        return FILE_ERROR;
    }
    // Opened before the sessions, so a bad path fails at once, not after them.
    std::ofstream svg;
    if (!command.svgFile.empty()) {
        svg.open(command.svgFile, std::ios::binary | std::ios::trunc);
        if (!svg.is_open()) {
            std::cerr << "torporline-sim preview: cannot write '" << command.svgFile << "'\n";
            return FILE_ERROR;
        }
    }

    PreviewReport report;
    std::string failure;
    if (!runPreview(options, report, failure)) {
        std::cerr << "torporline-sim preview: " << failure << '\n';
        return 1;
    }
    if (command.json)
        std::cout << previewJson(report);
    else
        printPreview(std::cout, report);
    if (svg.is_open()) {
        writeSvg(svg, previewFigure(report));
        svg.close();
        if (!svg) {
            std::cerr << "torporline-sim preview: cannot write '" << command.svgFile << "'\n";
            return FILE_ERROR;
        }
    }
    std::int64_t errors = 0;
    for (const PreviewRun& run : report.runs)
        for (const SessionFigures& session : run.totals.sessions)
            errors += session.gameErrors;
    return errors == 0 ? 0 : 1;
}

}  // namespace sim
