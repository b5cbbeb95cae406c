// torporline-sim preview: the options as the player types them, each number
// read whole and held to its range before any arithmetic, the settings files
// asked about before they are read (a FIFO, a folder or a file too large is
// an error, never a hang) and read once for all sessions, then the choice of
// view. Files the player names must be there: a mistyped --ini would
// otherwise preview the built-in defaults without a word.
#include "cli/preview_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>

#include "cli/help_text.h"
#include "cli/option_numbers.h"
#include "cli/preview_workers.h"
#include "host/input_file.h"
#include "host/platform.h"
#include "host/printable.h"
#include "views/preview_json.h"
#include "views/preview_picture.h"
#include "views/preview_text.h"

namespace sim {
namespace {

constexpr int FILE_ERROR = 2;

// An option read by `read`, whose message, if any, is the usage error.
template <typename Read>
CLI::Option* numberOption(CLI::App& app, const std::string& name, Read read, const std::string& help,
                          const std::string& typeName) {
    return app
        .add_option_function<std::string>(
            name,
            [name, read](const std::string& text) {
                const std::string problem = read(text);
                if (!problem.empty())
                    throw CLI::ValidationError(problem);
            },
            optionHelp(help))
        ->type_name(typeName);
}

// A whole-number option into `value`, from `lowest` to `highest`.
template <typename Number>
CLI::Option* wholeOption(CLI::App& app, const std::string& name, Number& value, long long lowest, long long highest,
                         const std::string& help, const std::string& typeName) {
    return numberOption(
        app, name,
        [name, &value, lowest, highest](const std::string& text) {
            long long read = 0;
            std::string problem = readWholeOption(name, text, lowest, highest, read);
            if (problem.empty())
                value = static_cast<Number>(read);
            return problem;
        },
        help, typeName);
}

// "H:M" for --sleep-every: whole hours and whole minutes, each 1 or more.
std::string readSleepEvery(const std::string& text, PreviewOptions& options) {
    const auto colon = text.find(':');
    std::string form = "--sleep-every: '" + text +
                       "' is not H:M, whole hours and minutes of 1 or more, "
                       "such as 4:10";
    if (colon == std::string::npos)
        return form;
    long long hours = 0, minutes = 0;
    if (!readWholeOption("--sleep-every", text.substr(0, colon), 1, INT32_MAX, hours).empty() ||
        !readWholeOption("--sleep-every", text.substr(colon + 1), 1, INT32_MAX, minutes).empty())
        return form;
    options.sleepEveryHours = static_cast<int>(hours);
    options.sleepMinutes = static_cast<int>(minutes);
    return "";
}

std::string readBusy(const std::string& text, double& fraction) {
    const std::optional<double> value = parseFinite(text);
    if (!value || *value < 0 || *value > 1)
        return "--busy: '" + text + "' is not a number from 0 to 1, such as 0.25";
    fraction = *value;
    return "";
}

int fail(const PreviewCommand& command, int status, const std::string& message) {
    if (command.json)
        std::cout << previewErrorJson(message);
    else
        std::cerr << "torporline-sim preview: " << message << '\n';
    return status;
}

}  // namespace

void addPreviewOptions(CLI::App& previewLine, PreviewCommand& command) {
    CLI::App* preview = &previewLine;
    PreviewOptions& options = command.options;
    command.jobs = availableCores();
    preview
        ->add_option_function<std::string>(
            "--ini",
            [&command](const std::string& file) {
                command.iniFile = file;
                command.iniNamed = true;
            },
            optionHelp("The settings file (default: Torporline.ini in this folder, as in the game folder; the "
                       "built-in defaults without it)"))
        ->type_name("FILE");
    preview
        ->add_option("--compare", command.compareFile,
                     optionHelp("A second settings file, shown beside the first in every table and plot"))
        ->type_name("FILE");
    wholeOption(*preview, "--sessions", options.sessions, 1, MOST_SESSIONS, "Sessions to play (1000)", "N");
    wholeOption(*preview, "--hours", options.hours, 1, MOST_HOURS,
                "Hours of play in each session, the time effects hold the script included (8)", "HOURS");
    wholeOption(*preview, "--seed", options.seed, 0, UINT32_MAX,
                "Session i plays with the game's random draws seeded SEED + i (1)", "SEED");
    wholeOption(*preview, "--start", options.startCount, INT32_MIN, INT32_MAX,
                "Minutes awake at the start of every session (0)", "MINUTES");
    numberOption(
        *preview, "--sleep-every", [&options](const std::string& text) { return readSleepEvery(text, options); },
        "After every H x 60 minute steps awake, the player sleeps in a bedroll for M minute steps, and so on "
        "(a minute step is a minute of the script's timer; play takes a little longer while effects hold it)",
        "H:M");
    numberOption(
        *preview, "--busy", [&options](const std::string& text) { return readBusy(text, options.busyFraction); },
        "From 0 to 1: each minute step, drawn on its own, finds the player in combat with this chance, so "
        "neither a pass-out nor a heavy blink may start in it (the drain goes on) (0)",
        "FRACTION");
    preview->add_flag("--json", command.json, optionHelp("Print one JSON document instead of the tables, errors too"));
    preview
        ->add_option("--svg", command.svgFile,
                     optionHelp("Also write a picture (one self-contained SVG): the count in a few sessions, the "
                                "chance of a blink and of a pass-out per minute step, the cores, and when the "
                                "first pass-out came"))
        ->type_name("FILE");
    wholeOption(*preview, "--jobs", command.jobs, 1, 1024,
                WORKER_PROCESSES ? "Worker processes (default: the cores this process may use)"
                                 : "Worker processes: on Windows every session plays in this one process",
                "N");
}

CommandRun definePreviewCommand(CLI::App& preview) {
    const auto command = std::make_shared<PreviewCommand>();
    addPreviewOptions(preview, *command);
    return [command] { return runPreviewCommand(*command); };
}

bool readPreviewSettings(const std::vector<std::string>& files, const std::vector<bool>& named,
                         std::vector<PreviewSettings>& settings, std::string& problem) {
    settings.clear();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const InputFile input = readInputFile(files[i]);
        if (isInputFileError(input)) {
            problem = inputFileProblem(files[i], input);
            return false;
        }
        const bool found = input.kind == InputFileKind::Regular;
        if (!found && i < named.size() && named[i]) {
            problem = "the settings file " + printable(files[i]) + " is not there";
            return false;
        }
        // A file not there reads as empty: every value its default, as the plug-in has it.
        settings.push_back({files[i], found, settingsOfIni(found ? input.bytes : std::string())});
    }
    return true;
}

bool playPreviewOnCores(const PreviewOptions& options, const std::vector<PreviewSettings>& settings, int jobs,
                        PreviewReport& report, std::string& failure) {
    const int processes = WORKER_PROCESSES ? std::clamp(jobs, 1, std::max(options.sessions, 1)) : 1;
    SessionsPlayer play = playInThisProcess;
    if constexpr (WORKER_PROCESSES)
        if (processes > 1)
            play = [processes](const PreviewOptions& o, const SettingsRecord& s, PreviewTotals& totals,
                               std::string& why) { return playInWorkers(o, s, processes, totals, why); };
    const auto started = std::chrono::steady_clock::now();
    if (!runPreview(options, settings, report, failure, play))
        return false;
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    report.processes = processes;
    return true;
}

int runPreviewCommand(const PreviewCommand& command) {
    std::vector<std::string> files{command.iniFile};
    std::vector<bool> named{command.iniNamed};
    if (!command.compareFile.empty()) {
        files.push_back(command.compareFile);
        named.push_back(true);
    }
    std::vector<PreviewSettings> settings;
    std::string problem;
    if (!readPreviewSettings(files, named, settings, problem))
        return fail(command, FILE_ERROR, problem);
    // Opened before the sessions, so a bad path fails at once, not after them.
    std::ofstream svg;
    if (!command.svgFile.empty()) {
        svg.open(command.svgFile, std::ios::binary | std::ios::trunc);
        if (!svg.is_open())
            return fail(command, FILE_ERROR, "cannot write " + printable(command.svgFile));
    }

    PreviewReport report;
    std::string failure;
    if (!playPreviewOnCores(command.options, settings, command.jobs, report, failure))
        return fail(command, 1, failure);
    if (command.json)
        std::cout << previewJson(report);
    else
        printPreview(std::cout, report);
    if (svg.is_open()) {
        svg::writeSvg(svg, previewFigure(report));
        svg.close();
        if (!svg)
            return fail(command, FILE_ERROR, "cannot write " + printable(command.svgFile));
    }
    return sawGameErrors(report) ? 1 : 0;
}

}  // namespace sim
