// The game folder's check as text: it only arranges the engine's records
// (engine/game_folder_check.h), each wrapped under its mark.
#include "views/game_folder_text.h"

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
    }
    return "";
}

std::string heading(const GameFolderReport& report) {
    const int problems = folderProblemCount(report);
    const std::string question = "Will the game load Torporline from this folder? ";
    if (problems == 0)
        return question + "Yes, as far as its files tell:";
    return question +
           "Not as it stands: " + (problems == 1 ? std::string("1 thing") : std::to_string(problems) + " things") +
           " to fix, marked [x]:";
}

}  // namespace

std::vector<std::string> gameFolderLines(const GameFolderReport& report) {
    std::string text;
    std::size_t first = 0;
    if (!report.isGameFolder && !report.items.empty()) {
        // No game here: that is the heading, and its fix the line under it;
        // what else is told (look-alike names) follows as items.
        appendWrapped(text, report.items.front().text + ".", 2, FOLDER_COLUMNS);
        appendWrapped(text, "  " + report.items.front().fix + ".", 4, FOLDER_COLUMNS);
        first = 1;
    } else {
        appendWrapped(text, heading(report), 2, FOLDER_COLUMNS);
    }
    for (const FolderItem& item :
         std::vector<FolderItem>(report.items.begin() + static_cast<std::ptrdiff_t>(first), report.items.end())) {
        appendWrapped(text, markOf(item.mark) + item.text, MARK_WIDTH, FOLDER_COLUMNS);
        if (!item.fix.empty())
            appendWrapped(text, std::string(MARK_WIDTH, ' ') + "fix: " + item.fix, MARK_WIDTH + 5, FOLDER_COLUMNS);
    }
    return screenLines(text);
}

std::string gameFolderText(const GameFolderReport& report) {
    std::string text;
    for (const std::string& line : gameFolderLines(report))
        text += line + '\n';
    return text;
}

std::string gameFolderVerdict(const GameFolderReport& report) {
    const int problems = folderProblemCount(report);
    if (problems == 0)
        return "";
    std::string text;
    appendWrapped(text,
                  std::string("The game will not load Torporline from here as it stands: fix ") +
                      (problems == 1 ? "what is" : "the " + std::to_string(problems) + " things") +
                      " marked [x] above.",
                  2, FOLDER_COLUMNS);
    return text.substr(0, text.size() - 1);
}

}  // namespace sim
