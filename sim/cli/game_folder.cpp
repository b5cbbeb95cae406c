// The report for a player who opens torporline-sim from the game folder
// without knowing its commands: what the check finds in the files the game
// will read, then when these settings make the player tired, very tired and
// pass out, and where to learn more.
#include "cli/game_folder.h"

#include <ostream>

#include "cli/preview_command.h"
#include "engine/check.h"
#include "host/platform.h"
#include "views/preview_text.h"

namespace sim {

int runGameFolderReport(std::ostream& out) {
    const int status = runCheck(CheckOptions{}, out);
    if (status == CHECK_UNREADABLE)
        return status;
    PreviewOptions options;
    options.sessions = BRIEF_PREVIEW_SESSIONS;
    options.hours = BRIEF_PREVIEW_HOURS;
    std::vector<PreviewSettings> settings;
    PreviewReport report;
    std::string failure;
    out << '\n';
    if (readPreviewSettings({"Torporline.ini"}, {false}, settings, failure) &&
        playPreviewOnCores(options, settings, availableCores(), report, failure))
        printPreviewBrief(out, report);
    else
        out << "torporline-sim preview: " << failure << '\n';
    out << "\nMore: torporline-sim check, preview and play; torporline-sim --help tells their options.\n";
    return status;
}

}  // namespace sim
