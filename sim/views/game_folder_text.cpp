// The game folder's check as text: it only arranges the engine's records
// (engine/game_folder_check.h), each wrapped under its mark, and words the
// verdict from the worst grade of the folder's problems and the files' count.
#include "views/game_folder_text.h"

#include <filesystem>

#include "host/platform.h"
#include "host/printable.h"
#include "views/check_screen.h"
#include "views/wrapped_text.h"

namespace sim {
namespace {

constexpr std::size_t MARK_WIDTH = 7;  // "  [ok] ": the column where every item's words start

const char* markOf(FolderMark mark) {
    switch (mark) {
    case FolderMark::Fine:
        return "  [ok] ";
    case FolderMark::Problem:
        return "  [x]  ";
    case FolderMark::Note:
        return "  [!]  ";
    case FolderMark::Unconfirmed:
        return "  [?]  ";
    }
    return "";
}

// No RDR2.exe here nor above: then there is nothing else to look at.
bool noGame(const GameFolderReport& report) { return !report.game.found && !report.gameAbove; }

std::string heading(const GameFolderReport& report) {
    const int problems = folderProblemCount(report);
    const int unconfirmed = folderUnconfirmedCount(report);
    const std::string question = "Will the game load Torporline from this folder, " + report.shownFolder + "? ";
    if (!report.listFailure.empty())
        return question + "That could not be told:";
    const std::string toFix = counted(problems, "thing", "things") + " to fix, marked [x]:";
    switch (folderGrade(report)) {
    case FolderGrade::WillNotLoad:
        return question + (noGame(report) ? "No:" : "Not as it stands: " + toFix);
    case FolderGrade::LikelyNotLoad:
        return question + "Likely not: " + toFix;
    case FolderGrade::LoadsWrongly:
        return question + "Yes, but not as it should: " + toFix;
    case FolderGrade::Loads:
        break;
    }
    if (unconfirmed > 0)
        return question + "Yes, as far as its files tell (confirm what is marked [?]):";
    return question + "Yes, as far as its files tell:";
}

}  // namespace

std::vector<std::string> gameFolderLines(const GameFolderReport& report) {
    std::string text;
    std::size_t first = 0;
    if (noGame(report) && report.listFailure.empty() && !report.items.empty() &&
        report.items.front().mark == FolderMark::Note) {
        // Not a game folder, and not meant for one: that is the heading, and
        // its hint the line under it.
        appendWrapped(text, report.items.front().text + ".", 2, FOLDER_COLUMNS);
        appendWrapped(text, "  " + report.items.front().fix + ".", 4, FOLDER_COLUMNS);
        first = 1;
    } else {
        appendWrapped(text, heading(report), 2, FOLDER_COLUMNS);
    }
    bool typed = false;
    for (std::size_t i = first; i < report.items.size(); ++i) {
        const FolderItem& item = report.items[i];
        appendWrapped(text, markOf(item.mark) + item.text, MARK_WIDTH, FOLDER_COLUMNS);
        if (!item.fix.empty())
            appendWrapped(text,
                          std::string(MARK_WIDTH, ' ') +
                              (item.mark == FolderMark::Unconfirmed ? "confirm: " : "fix: ") + item.fix,
                          MARK_WIDTH + 5, FOLDER_COLUMNS);
        for (const std::string& command : item.commands)
            appendWrapped(text, std::string(MARK_WIDTH + 5, ' ') + command, MARK_WIDTH + 5, FOLDER_COLUMNS);
        typed = typed || !item.commands.empty();
    }
    // Said once: a player who double-clicked has no prompt open yet.
    if (typed)
        appendWrapped(text, "  A prompt in a folder: type cmd in Explorer's address bar there and press Enter.", 4,
                      FOLDER_COLUMNS);
    return screenLines(text);
}

std::string gameFolderText(const GameFolderReport& report) {
    std::string text;
    for (const std::string& line : gameFolderLines(report))
        text += line + '\n';
    return text;
}

namespace {

// Whether the settings check found a look-alike whose values the game will
// not take: one beside Torporline.ini with other values, or one alone.
bool lostEdits(const CheckReport& files) {
    for (const Finding& finding : files.findings)
        if (finding.kind->name == "lookalike-differs" || finding.kind->name == "lookalike-alone")
            return true;
    return false;
}

}  // namespace

const char* folderVerdictToken(const GameFolderReport& folder) {
    if (!folder.listFailure.empty())
        return "not-known";
    if (noGame(folder) && folderProblemCount(folder) == 0)
        return "not-a-game-folder";
    return folderGradeToken(folderGrade(folder));
}

const char* folderGradeToken(FolderGrade grade) {
    switch (grade) {
    case FolderGrade::WillNotLoad:
        return "will-not-load";
    case FolderGrade::LikelyNotLoad:
        return "likely-not-load";
    case FolderGrade::LoadsWrongly:
        return "loads-wrongly";
    case FolderGrade::Loads:
        break;
    }
    return "loads";
}

const char* folderVerdictToken(const GameFolderReport& folder, const CheckReport& files) {
    const char* token = folderVerdictToken(folder);
    // A look-alike that holds the player's edits, or stands alone, is the
    // settings check's finding; the game loads the plug-in all the same, but
    // on values the player did not mean.
    if (std::string(token) == "loads" && lostEdits(files))
        return "loads-wrongly";
    return token;
}

std::vector<std::string> torporlineVerdictLines(const GameFolderReport& folder, const CheckReport& files) {
    const std::string settings = printable(nameOf(pathOf(files.settingsName).filename()));
    const int problems = folderProblemCount(folder);
    const int fileProblems = files.errors.empty() ? problemCount(files) : 0;
    const std::string toFix = ": fix the " + counted(problems, "thing", "things") + " marked [x] above";
    const std::string token = folderVerdictToken(folder, files);
    // Short enough for one row in most cases: it is the last thing a player reads.
    std::string verdict;
    if (token == "not-known")
        verdict = "Whether Torporline loads from this folder could not be told";
    else if (token == "not-a-game-folder")
        verdict = "Not the game folder: only the settings were checked" + (problems > 0 ? toFix : "");
    else if (token == "will-not-load")
        verdict = "Torporline will not load from here" + toFix;
    else if (token == "likely-not-load")
        verdict = "Torporline will likely not load from here" + toFix;
    else if (token == "loads-wrongly")
        verdict = "Torporline loads from here, but not as it should" + (problems > 0 ? toFix : "");
    else if (folderUnconfirmedCount(folder) > 0)
        verdict = "Torporline should load from here, if what is marked [?] holds";
    else
        verdict = "Torporline loads from here, as far as its files tell";
    // Then the files, in as few words: their findings are told above.
    if (!files.errors.empty())
        verdict +=
            "; " + printable(nameOf(pathOf(files.errors.front().path).filename())) + " cannot be used, as told above";
    else if (fileProblems > 0)
        verdict += "; " + counted(fileProblems, "problem", "problems") + " in the files, as told above";
    else if (!files.settingsFound)
        verdict += "; no " + settings + ", so the built-in defaults";
    else if (problems == 0)
        verdict += ", and nothing to fix in " + settings;
    std::string text;
    appendWrapped(text, verdict + ".", 2, FOLDER_COLUMNS);
    return screenLines(text);
}

}  // namespace sim
