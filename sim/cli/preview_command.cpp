// torporline-sim preview: the options as the player types them, each number
// read whole and held to its range before any arithmetic, the settings files
// asked about before they are read (a FIFO, a folder or a file too large is
// an error, never a hang) and read once for all sessions, then the choice of
// view. Files the player names must be there: a mistyped --ini would
// otherwise preview the built-in defaults without a word. Long work says how
// far it has come on a terminal, and Ctrl-C stops it at once, saying what it
// left unplayed.
#include "cli/preview_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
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
#include "views/preview_words.h"

namespace sim {
namespace {

// The same number as bad usage, as the command's summary in main.cpp promises; it covers settings
// files that cannot be used and a picture that cannot be opened or written.
constexpr int FILE_ERROR = 2;

// An option read by `read`, whose message, if any, is the usage error.
template <typename Read>
CLI::Option* numberOption(CLI::App& app, const std::string& name, Read read, const std::string& help,
                          const std::string& typeName) {
    // CLI11 calls the inner function during the parse, after this function has returned, so it
    // keeps its own copies of `name` and `read`.
    return app
        .add_option_function<std::string>(
            name,
            [name, read](const std::string& text) {
                const std::string problem = read(text);
                // An empty message means the reader took the value; any other text leaves the
                // parse as a ValidationError, which main catches as a ParseError.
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
    // Both ends are allowed: 0 and 1 pass, 1.01 does not. NaN needs no test of its own, because
    // parseFinite has already turned it away.
    if (!value || *value < 0 || *value > 1)
        return "--busy: '" + text + "' is not a number from 0 to 1, such as 0.25";
    fraction = *value;
    return "";
}

// "about 12 s left", "about 3 min 20 s left": the time left, as exact as it is worth.
std::string timeLeft(double seconds) {
    const long long whole = std::llround(std::max(seconds, 0.0));
    if (whole < 1)
        return "under a second left";
    if (whole < 60)
        return "about " + std::to_string(whole) + " s left";
    if (whole < 3600)
        return "about " + std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s left";
    return "about " + std::to_string(whole / 3600) + " h " + std::to_string(whole / 60 % 60) + " min left";
}

using Clock = std::chrono::steady_clock;

// How far the preview has come, told after each session or a few times a
// second by the workers' parent: the line on a terminal, once the work
// looks to take more than about a second, and the stop asked for.
struct ProgressLine {
    bool onTerminal = false;
    std::int64_t whole = 0;   // sessions of every settings file
    std::int64_t before = 0;  // those of the files already played
    std::int64_t played = 0;  // of the whole, as last told
    Clock::time_point started = Clock::now();
    Clock::time_point drawnAt{};
    std::size_t drawnWidth = 0;  // 0: no line on the screen

    // False when a stop was asked for: the sessions end there.
    bool tell(int playedOfFile) {
        played = before + playedOfFile;
        if (stopRequested())
            return false;
        if (!onTerminal)
            return true;
        const Clock::time_point now = Clock::now();
        // A few times a second is enough to see it move, and costs nothing.
        if (now - drawnAt < std::chrono::milliseconds(250))
            return true;
        const double elapsed = std::chrono::duration<double>(now - started).count();
        if (elapsed < 0.3 || played <= 0)
            return true;
        const double left = elapsed * static_cast<double>(whole - played) / static_cast<double>(played);
        // Work that ends within about a second is not worth a line.
        if (drawnWidth == 0 && elapsed + left < 1.0)
            return true;
        draw("torporline-sim preview: " + thousands(played) + " of " + thousands(whole) + " sessions played (" +
             std::to_string(played * 100 / std::max<std::int64_t>(whole, 1)) + " %), " + timeLeft(left));
        drawnAt = now;
        return true;
    }

    void draw(const std::string& line) {
        // Written over the last one; spaces cover what a longer one left.
        std::string text = "\r" + line;
        if (line.size() < drawnWidth)
            text += std::string(drawnWidth - line.size(), ' ');
        std::cerr << text << std::flush;
        drawnWidth = line.size();
    }

    void erase() {
        if (drawnWidth == 0)
            return;
        std::cerr << '\r' << std::string(drawnWidth, ' ') << '\r' << std::flush;
        drawnWidth = 0;
    }
};

// Reports a failure in the form the caller of the tool asked for, JSON on standard output or a
// line on standard error, and hands `status` back so that a caller can return the call itself.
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
                WORKER_PROCESSES
                    ? "How many processes play the sessions side by side (default: the cores this process may use)"
                    : "How many processes play the sessions: on Windows every session plays in this one",
                "N");
}

CommandRun definePreviewCommand(CLI::App& preview) {
    // Shared with the returned function, which keeps the command alive; the option callbacks hold
    // bare references into it. main keeps that function in `defined` through the parse, so those
    // references stay good.
    const auto command = std::make_shared<PreviewCommand>();
    addPreviewOptions(preview, *command);
    return [command] { return runPreviewCommand(*command); };
}

// Reads each file once, in order, and stops at the first one that cannot be used, with the reason
// in `problem`. `named[i]` belongs to `files[i]`; a file beyond the end of `named` counts as not
// named. After false, `settings` may hold the files read before the failure.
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
        // Being absent is not an input file error, so it passes the test above and is judged here,
        // by whether the player named the file.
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
                        PreviewReport& report, std::string& failure, PreviewProgress progress) {
    const int processes = WORKER_PROCESSES ? std::clamp(jobs, 1, std::max(options.sessions, 1)) : 1;
    ProgressLine line;
    line.onTerminal = progress == PreviewProgress::ON_TERMINAL && standardErrorIsTerminal();
    line.whole = std::int64_t{options.sessions} * static_cast<std::int64_t>(settings.size());
    const AfterSession tell = [&line](int played) { return line.tell(played); };
    SessionsPlayer play = [&tell](const PreviewOptions& o, const SettingsRecord& s, PreviewTotals& totals,
                                  std::string& why) {
        if (playSessions(o, s, 0, o.sessions, totals, tell) == o.sessions)
            return true;
        why = "stopped";
        return false;
    };
    if constexpr (WORKER_PROCESSES)
        if (processes > 1)
            play = [processes, &tell](const PreviewOptions& o, const SettingsRecord& s, PreviewTotals& totals,
                                      std::string& why) { return playInWorkers(o, s, processes, totals, why, tell); };
    const SessionsPlayer eachFile = [&play, &line](const PreviewOptions& o, const SettingsRecord& s,
                                                   PreviewTotals& totals, std::string& why) {
        const bool played = play(o, s, totals, why);
        line.before += o.sessions;
        return played;
    };
    const auto started = Clock::now();
    const bool played = runPreview(options, settings, report, failure, eachFile);
    line.erase();
    if (!played) {
        if (stopRequested())
            failure = std::string("stopped by ") + stopRequestName() + ": " + thousands(line.whole - line.played) +
                      " of " + thousands(line.whole) + " sessions left unplayed (" + thousands(line.played) +
                      " played)";
        return false;
    }
    report.seconds = std::chrono::duration<double>(Clock::now() - started).count();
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
    // Ctrl-C and the like are noted, so that the workers are stopped and the
    // player told what was left, and then end the program as they would.
    catchStopRequests();
    if (!playPreviewOnCores(command.options, settings, command.jobs, report, failure,
                            command.json ? PreviewProgress::NONE : PreviewProgress::ON_TERMINAL)) {
        const int status = fail(command, 1, failure);
        std::cout.flush();
        endAsStopRequested();
        return status;
    }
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
    std::cout.flush();
    endAsStopRequested();
    return sawGameErrors(report) ? 1 : 0;
}

}  // namespace sim
