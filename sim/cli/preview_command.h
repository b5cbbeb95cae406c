// The `preview` subcommand of torporline-sim: its options as the player
// types them, the settings files read once, the sessions shared out to the
// cores, and the chosen view. Kept apart from main so the tool's entry only
// registers it.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"
#include "engine/preview.h"

namespace sim {

struct PreviewCommand {
    PreviewOptions options;
    std::string iniFile = "Torporline.ini";  // in the current folder, as the plug-in reads it in the game folder
    bool iniNamed = false;                   // --ini given: a file that is not there is then an error
    std::string compareFile;                 // "": no second settings file
    bool json = false;
    std::string svgFile;
    int jobs = 1;  // worker processes
};

// Adds the options to the part of the command line main gives the preview,
// to be read into `command`.
void addPreviewOptions(CLI::App& preview, PreviewCommand& command);
// The same, into a command of its own that the returned function runs.
CommandRun definePreviewCommand(CLI::App& preview);

// Runs the sessions and prints the chosen view, errors as JSON with --json.
// Exit status: 0 success, 1 the simulated game saw faulty game calls or a
// worker failed, 2 a file cannot be read or written.
int runPreviewCommand(const PreviewCommand& command);

// The settings files read as the plug-in reads them: false, with the reason,
// for one that is not a file that can be read, or that was named (`named`)
// and is not there.
bool readPreviewSettings(const std::vector<std::string>& files, const std::vector<bool>& named,
                         std::vector<PreviewSettings>& settings, std::string& problem);

// Whether a long preview shows how far it has come: never, or on a terminal
// (standard error) only, as a line it erases before the answer.
enum class PreviewProgress { NONE, ON_TERMINAL };

// The preview of read settings, shared out to `jobs` worker processes where
// the system has them; the wall time and the processes go into the report.
// A stop requested (catchStopRequests) ends every session at once: false,
// and the failure says how many were left unplayed.
bool playPreviewOnCores(const PreviewOptions& options, const std::vector<PreviewSettings>& settings, int jobs,
                        PreviewReport& report, std::string& failure, PreviewProgress progress = PreviewProgress::NONE);

}  // namespace sim
