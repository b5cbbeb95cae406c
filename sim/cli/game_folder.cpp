// The report for a player who opens torporline-sim from the game folder
// without knowing its commands: what the check finds in the files the game
// will read, then when these settings make the player tired, very tired and
// pass out, and where to learn more.
#include "cli/game_folder.h"

#include <ostream>

#include "engine/check.h"
#include "host/platform.h"
#include "engine/preview.h"
#include "views/preview_report.h"

namespace sim {

int runGameFolderReport(std::ostream& out) {
    const int status = runCheck(CheckOptions{}, out);
    if (status == CHECK_UNREADABLE)
        return status;
    PreviewOptions options;
    options.sessions = BRIEF_PREVIEW_SESSIONS;
    options.hours = BRIEF_PREVIEW_HOURS;
    options.jobs = availableCores();
    PreviewReport report;
    std::string failure;
    out << '\n';
    if (runPreview(options, report, failure))
        printPreviewBrief(out, report);
    else
        out << "torporline-sim preview: " << failure << '\n';
    out << "\nMore: torporline-sim check, preview and play; torporline-sim --help tells their options.\n";
    return status;
}

}  // namespace sim
