// The report for a player who opens torporline-sim from the game folder
// without knowing its commands: the values the game will take, what in the
// files needs fixing, when these settings make the player tired, very tired
// and pass out, and last, where the eye lands above the prompt, the verdict.
// Parts are made as lines first, so that the findings get the rows the
// window has left and the verdict is never scrolled away.
//
// One folder: the report looks at the folder this program stands in and
// reads the Torporline.ini and Torporline.dat there, whatever folder it was
// started from (a shortcut's "Start in", a prompt elsewhere), as the game
// reads them from its own folder.
#include "cli/game_folder.h"

#include <filesystem>
#include <ostream>
#include <sstream>

#include "cli/preview_command.h"
#include "engine/check.h"
#include "engine/game_folder_check.h"
#include "host/platform.h"
#include "host/printable.h"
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
    const std::string place = defaultGameFolder();
    // Every file of the report, the preview's too, is then read from here by
    // its plain name, as the plug-in reads it from the game's folder.
    std::error_code moved;
    std::filesystem::current_path(pathOf(place), moved);
    GameFolderLook look;
    look.wine = gameWine();
    const CheckReport report = checkFiles(readCheckFiles(SETTINGS_NAME, "Torporline.dat"));
    const GameFolderReport folder = checkGameFolder(place, look);
    const int status = checkStatus(report, folder);

    std::vector<std::string> head = {"Torporline " TORPORLINE_VERSION
                                     ": the settings in this folder as the game takes them "
                                     "(README.txt tells more)",
                                     ""};
    if (moved) {
        std::string text;
        appendWrapped(text,
                      "Could not go into " + printable(place) + " (" + printable(moved.message()) +
                          "): the files below are those of the folder it was started from",
                      2, FOLDER_COLUMNS);
        append(head, screenLines(text));
    }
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
    append(tail, checkScreenVerdict(report, &folder));
    // The folder's lines and the verdict first, then what fits of the
    // findings, the answer and the values (views/check_screen.h).
    const std::vector<std::string> lines = arrangeScreen(report, {head, values, preview, tail}, REPORT_ROWS);
    for (const std::string& line : lines)
        out << line << '\n';
    return status;
}

}  // namespace sim
