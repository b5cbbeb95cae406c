// The report for a player who opens torporline-sim from the game folder
// without knowing its commands: the values the game will take, what in the
// files needs fixing, when these settings make the player tired, very tired
// and pass out, and last, where the eye lands above the prompt, the verdict.
// Parts are made as lines first, so that the findings get the rows the
// window has left and the verdict is never scrolled away.
#include "cli/game_folder.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "cli/preview_command.h"
#include "engine/check.h"
#include "engine/game_folder_check.h"
#include "host/platform.h"
#include "views/check_screen.h"
#include "views/game_folder_text.h"
#include "views/preview_text.h"
#include "views/wrapped_text.h"

namespace sim {
namespace {

constexpr const char* SETTINGS_NAME = "Torporline.ini";

// The short preview, wrapped to the window.
std::vector<std::string> previewLines() {
    PreviewOptions options;
    options.sessions = BRIEF_PREVIEW_SESSIONS;
    options.hours = BRIEF_PREVIEW_HOURS;
    std::vector<PreviewSettings> settings;
    PreviewReport report;
    std::string failure;
    std::ostringstream brief;
    if (readPreviewSettings({SETTINGS_NAME}, {false}, settings, failure) &&
        playPreviewOnCores(options, settings, availableCores(), report, failure, PreviewProgress::ON_TERMINAL))
        printPreviewBrief(brief, report);
    else
        brief << "torporline-sim preview: " << failure << '\n';
    std::string text;
    for (const std::string& line : screenLines(brief.str()))
        appendWrapped(text, line, 4, FOLDER_COLUMNS);
    return screenLines(text);
}

void append(std::vector<std::string>& lines, const std::vector<std::string>& part) {
    lines.insert(lines.end(), part.begin(), part.end());
}

}  // namespace

int runGameFolderReport(std::ostream& out) {
    const CheckReport report = checkFiles(readCheckFiles(SETTINGS_NAME, "Torporline.dat"));
    const GameFolderReport folder = checkGameFolder(defaultGameFolder(), false);
    int status = checkStatus(report);
    if (status == CHECK_CLEAN && folderProblemCount(folder) > 0)
        status = CHECK_PROBLEMS;

    std::vector<std::string> head = {"Torporline " TORPORLINE_VERSION
                                     ": the settings in this folder as the game takes them "
                                     "(README.txt tells more)",
                                     ""};
    // First whether the game loads the plug-in at all; its look-alike names
    // are told there, so the verdict below leaves them out.
    append(head, gameFolderLines(folder));
    std::vector<std::string> tail;
    std::vector<std::string> preview;
    // In a folder below the game's, the values here are not what the game
    // takes: it reads the Torporline.ini beside RDR2.exe.
    std::vector<std::string> values;
    if (status != CHECK_UNUSABLE && !folder.gameAbove) {
        values.emplace_back("");
        append(values, checkScreenValues(report));
        preview.emplace_back("");
        append(preview, previewLines());
    }
    tail.emplace_back("");
    append(tail, checkScreenVerdict(report, {}));
    if (const std::string verdict = gameFolderVerdict(folder); !verdict.empty())
        append(tail, screenLines(verdict));
    // Many things to fix in the folder leave no room for the values: the
    // folder's lines and the verdict come first.
    if (head.size() + values.size() + tail.size() <= REPORT_ROWS)
        append(head, values);
    // The preview gives way when the window is too small for it beside the
    // answers: the first findings, with their empty line above them.
    const std::size_t wanted = checkScreenFindings(report, REPORT_ROWS).size();
    const std::size_t findingRows = wanted == 0 ? 0 : 1 + std::min<std::size_t>(wanted, 5);
    if (head.size() + preview.size() + tail.size() + findingRows <= REPORT_ROWS)
        tail.insert(tail.begin(), preview.begin(), preview.end());

    // The findings take what rows are left, after an empty line of their own.
    const std::size_t used = head.size() + tail.size() + 1;
    const std::vector<std::string> findings = checkScreenFindings(report, REPORT_ROWS > used ? REPORT_ROWS - used : 0);
    std::vector<std::string> lines = head;
    if (!findings.empty()) {
        lines.emplace_back("");
        append(lines, findings);
    }
    append(lines, tail);
    for (const std::string& line : lines)
        out << line << '\n';
    return status;
}

}  // namespace sim
