// The play command: one session of the real plug-in, its records printed as
// they come, so the player watches a long session go by and nothing of it
// is kept. The lines are made by hand in one buffer kept for the whole
// session and written out a few kilobytes at a time: a step costs no
// allocation, no format parsing and no call into stdio of its own.
//
// The player's Torporline.dat is read but left as it was unless they ask
// (--continue, or --dat naming a file of their own). A stop request (Ctrl-C
// and the like) ends the session at the next frame, after the last step's
// line and with the count saved as asked, and then ends the program as the
// request would have; so does a standard output that refuses the lines.
#include "cli/play_command.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/help_text.h"
#include "cli/option_numbers.h"
#include "host/host.h"
#include "host/input_file.h"
#include "host/platform.h"
#include "host/printable.h"
#include "host/session.h"
#include "views/session_text.h"

namespace sim {
namespace {

constexpr int FAULTY_CALLS = 1;
constexpr int USAGE_ERROR = 2;
constexpr int NOT_SAVED = 3;  // the count or the lines did not reach their file

constexpr int MINUTES_MAX = 10000000;

struct PlayCommand {
    SessionOptions options;
    std::vector<std::string> sleeps;
    std::vector<std::string> busy;
    bool continueCount = false;   // --continue
    bool stateFileNamed = false;  // --dat
    bool details = false;         // --details
};

std::string quoted(const std::string& text) { return "'" + printable(text) + "'"; }

constexpr const char* HANDLE_WORDS =
    "32 bits, written from -2147483648 to 4294967295 (the same bits as a negative handle above 2147483647) or "
    "in 0x hex up to 0xFFFFFFFF";

// The option's whole number, from lowest to highest, or the usage error that
// says what is wrong with the text.
template <typename Number>
Number wholeNumberOption(const std::string& option, const std::string& text, long long lowest, long long highest) {
    long long value = 0;
    const std::string problem = readWholeOption(option, printable(text), lowest, highest, value);
    if (!problem.empty())
        throw CLI::ValidationError(problem);
    return static_cast<Number>(value);
}

// FROM-TO, two whole numbers of minute steps.
StepRange parseRange(const std::string& option, const std::string& text) {
    const auto dash = text.find('-');
    StepRange range{};
    if (dash == std::string::npos || !parseWhole(text.substr(0, dash), range.from) ||
        !parseWhole(text.substr(dash + 1), range.to))
        throw CLI::ValidationError(option, "cannot read " + quoted(text) +
                                               ": a span of minute steps is written FROM-TO, for example 40-55");
    if (range.from < 1 || range.to < range.from)
        throw CLI::ValidationError(option, "cannot read " + quoted(text) +
                                               ": a span runs from minute step 1 or later to the same step or later");
    return range;
}

// The kinds of busy as the player names them, with the names of earlier
// versions still understood.
struct BusyKindName {
    const char* name;
    BusyTest test;
};
constexpr BusyKindName BUSY_ALIASES[] = {
    {"global-a", GLOBAL_BUSY_A}, {"global-b", GLOBAL_BUSY_B}, {"ped-a", PED_BUSY_A}, {"ped-b", PED_BUSY_B}};

std::string busyKindList() {
    std::string list;
    for (int test = 0; test < BUSY_TEST_COUNT; ++test)
        list += std::string(test == 0 ? "" : ", ") + busyTestName(static_cast<BusyTest>(test));
    return list;
}

BusyTest parseBusyKind(const std::string& text, const std::string& name) {
    for (int test = 0; test < BUSY_TEST_COUNT; ++test)
        if (name == busyTestName(static_cast<BusyTest>(test)))
            return static_cast<BusyTest>(test);
    for (const BusyKindName& alias : BUSY_ALIASES)
        if (name == alias.name)
            return alias.test;
    throw CLI::ValidationError("--busy", "cannot read " + quoted(text) + ": unknown activity " + quoted(name) +
                                             "; one of " + busyKindList());
}

// Decimal, or hexadecimal after 0x: the handle's 32 bits.
// A handle's 32 bits, read signed or unsigned; a '+' as every number option takes it.
std::int32_t parseHandle(const std::string& text) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const bool plus = !hex && text.size() > 1 && text[0] == '+' && text[1] >= '0' && text[1] <= '9';
    std::int64_t value = 0;
    if (!parseWhole(hex    ? text.substr(2)
                    : plus ? text.substr(1)
                           : text,
                    value, hex ? 16 : 10) ||
        value < INT32_MIN || value > UINT32_MAX)
        throw CLI::ValidationError("--player-handle", "cannot read " + quoted(text) + ": a handle is " + HANDLE_WORDS);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// The options that need more than CLI11's own reading, read once the line is parsed.
void finishOptions(PlayCommand& command) {
    SessionOptions& options = command.options;
    for (const std::string& text : command.sleeps)
        options.sleeps.push_back(parseRange("--sleep", text));
    for (const std::string& text : command.busy) {
        const auto colon = text.find(':');
        if (colon == std::string::npos)
            throw CLI::ValidationError("--busy", "cannot read " + quoted(text) +
                                                     ": written KIND:FROM-TO, for example combat:100-110");
        options.busy.emplace_back(parseBusyKind(text, text.substr(0, colon)),
                                  parseRange("--busy", text.substr(colon + 1)));
    }
    options.writeStateFile = command.continueCount || command.stateFileNamed;
}

// The lines not yet written out, in a buffer reused from step to step, and
// what became of the writing.
struct Output {
    TextLine line;
    bool failed = false;
    int error = 0;  // errno of the first failed write
};

Output output;
constexpr std::size_t WRITE_AT = 16384;

void writeOut() {
    if (!output.failed && output.line.length != 0 && !writeStandardOutput(output.line.view())) {
        output.failed = true;
        output.error = errno;
    }
    output.line.clear();
}

void lineAdded() {
    if (output.line.length >= WRITE_AT)
        writeOut();
}

// Files the plug-in will read must be plain files it can read: a FIFO would
// hang it, a folder or an unreadable file would pass for a missing one.
bool inputFilesUsable(const SessionOptions& options) {
    bool usable = true;
    for (const std::string* path : {&options.iniFile, &options.stateFile}) {
        const InputFile file = readInputFile(*path);
        if (isInputFileError(file)) {
            std::cerr << "torporline-sim play: " << inputFileProblem(*path, file) << '\n';
            usable = false;
        }
    }
    return usable;
}

int runPlay(const PlayCommand& command) {
    const SessionOptions& options = command.options;
    if (!inputFilesUsable(options))
        return USAGE_ERROR;
    catchStopRequests();

    // The game functions' names and the fiber's times are for whoever reads the trace.
    static bool details;
    details = command.details || options.trace;
    SessionListener listener;
    listener.started = [](const SessionStart& start) {
        addSessionStart(output.line, start, "--continue", details);
        lineAdded();
    };
    listener.step = [](const StepRecord& step) {
        addStep(output.line, step, details);
        lineAdded();
    };
    listener.traced = [](const TraceEntry& entry) {
        addTraceEntry(output.line, entry);
        lineAdded();
    };
    listener.stopWanted = [] { return output.failed || stopRequested(); };
    // The settings file read once, by the plug-in's rules, however long the session.
    SessionOptions played = options;
    SettingsRecord settings{};
    played.settingsFileFound = readSettingsNamed(options.iniFile, settings);
    played.settings = settings;
    const SessionResult result = playSession(played, listener);

    addSummary(output.line, result, details);
    if (result.stoppedEarly && stopRequested()) {
        output.line.add("Stopped by ");
        output.line.add(stopRequestName());
        output.line.add(" after minute step ");
        output.line.addNumber(result.summary.minuteSteps);
        output.line.add(".\n");
    }
    writeOut();
    if (std::fflush(stdout) != 0 && !output.failed) {
        output.failed = true;
        output.error = errno;
    }

    int status = result.summary.errors == 0 ? 0 : FAULTY_CALLS;
    if (result.finalSave.outcome == FinalSave::Failed) {
        std::cerr << "torporline-sim play: the count " << result.finalSave.count << " could not be saved to "
                  << printable(result.start.stateFile) << " (through " << printable(result.start.stateFile)
                  << ".new, which could not be written or moved over it): the file is as it was\n";
        status = NOT_SAVED;
    }
    // A closed pipe is the reader's wish to stop, told by SIGPIPE: no message.
    if (output.failed && !(stopRequested() && output.error == EPIPE)) {
        std::cerr << "torporline-sim play: cannot write the lines to standard output: " << std::strerror(output.error)
                  << "; stopped after minute step " << result.summary.minuteSteps << '\n';
        status = NOT_SAVED;
    }
    // A stop asked for during the session, or a reader that went away after
    // its last step: the program ends by that signal.
    if (result.stoppedEarly || stopRequested())
        endAsStopRequested();
    return status;
}

}  // namespace

CommandRun definePlayCommand(CLI::App& play) {
    const auto command = std::make_shared<PlayCommand>();
    SessionOptions& options = command->options;
    options.iniFile = "Torporline.ini";  // as in the game folder, where the plug-in reads .\Torporline.ini
    play.add_option_function<std::string>(
            "--minutes",
            [&options](const std::string& text) {
                options.minuteSteps = wholeNumberOption<int>("--minutes", text, 1, MINUTES_MAX);
            },
            optionHelp("Minute steps to play (180)"))
        ->type_name("N");
    play.add_option("--sleep", command->sleeps,
                    optionHelp("The player sleeps in a bedroll during minute steps FROM-TO (repeatable)"))
        ->type_name("FROM-TO");
    play.add_option("--busy", command->busy,
                    optionHelp("The player is busy during minute steps FROM-TO, as KIND:FROM-TO with KIND one of " +
                               busyKindList() + " (repeatable)"))
        ->type_name("KIND:FROM-TO");
    play.add_option_function<std::string>(
            "--seed",
            [&options](const std::string& text) {
                options.seed = wholeNumberOption<std::uint32_t>("--seed", text, 0, UINT32_MAX);
            },
            optionHelp("Seed of the game's random draws (1)"))
        ->type_name("S");
    play.add_option_function<std::string>(
            "--player-handle", [&options](const std::string& text) { options.playerHandle = parseHandle(text); },
            optionHelp(std::string("The player character's handle, ") + HANDLE_WORDS))
        ->type_name("H");
    play.add_option_function<std::string>(
            "--frame-ms",
            [&options](const std::string& text) {
                options.frameMs = wholeNumberOption<std::int64_t>("--frame-ms", text, 1, 1000);
            },
            optionHelp("Length of a game frame in ms (33)"))
        ->type_name("MS");
    play.add_option("--ini", options.iniFile,
                    optionHelp("The settings file (default: Torporline.ini, as in the game folder)"))
        ->type_name("FILE");
    play.add_option_function<std::string>(
            "--dat",
            [command](const std::string& file) {
                command->options.stateFile = file;
                command->stateFileNamed = true;
            },
            optionHelp("A state file of your own: the count is read from it and saved to it as the plug-in saves it"))
        ->type_name("FILE");
    play.add_flag("--continue", command->continueCount,
                  optionHelp("Go on with the count in Torporline.dat and save to it, as the game would; without it "
                             "(or --dat), Torporline.dat is read but left as it was"));
    play.add_flag("--details", command->details,
                  optionHelp("For modders: each minute step on one line, however long, with the game functions' "
                             "names, the fade times and how long the plug-in's script was held"));
    play.add_flag("--trace", options.trace,
                  optionHelp("For modders: also print every game call, wait and file access (about 58,000 lines "
                             "per minute step at 33 ms frames), the steps as --details gives them"));
    play.footer(commandHelp(
        "Exit status: 0 the session was played; 1 the plug-in made game calls the game would refuse (the lines "
        "marked error: a fault of this Torporline, not of the settings; please report it); 2 a mistyped command, "
        "or a file that cannot be read; 3 the count could not be saved, or the lines could not be printed. "
        "Stopped by Ctrl-C, it saves the count as asked and ends as Ctrl-C would."));
    return [command] {
        finishOptions(*command);
        return runPlay(*command);
    };
}

}  // namespace sim
