// The report for a player who opens torporline-sim from the game folder
// without knowing its commands: the values the game will take, what in the
// files needs fixing, when these settings make the player tired, very tired
// and pass out, and last, where the eye lands above the prompt, the verdict.
// Parts are made as lines first, so that the findings get the rows the
// window has left and the verdict is never scrolled away.
#include "cli/game_folder.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "cli/preview_command.h"
#include "engine/check.h"
#include "host/platform.h"
#include "views/check_screen.h"
#include "views/preview_text.h"
#include "views/wrapped_text.h"

namespace sim {
namespace {

constexpr const char* SETTINGS_NAME = "Torporline.ini";

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), lowerAscii);
    return text;
}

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
        playPreviewOnCores(options, settings, availableCores(), report, failure))
        printPreviewBrief(brief, report);
    else
        brief << "torporline-sim preview: " << failure << '\n';
    std::string text;
    for (const std::string& line : screenLines(brief.str()))
        appendWrapped(text, line, 4);
    return screenLines(text);
}

void append(std::vector<std::string>& lines, const std::vector<std::string>& part) {
    lines.insert(lines.end(), part.begin(), part.end());
}

}  // namespace

std::vector<std::string> settingsLookalikes(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::string lower = lowered(name);
#ifdef _WIN32
        // Names differ in letter case only on POSIX: on Windows this is the file itself.
        const bool itself = lower == lowered(SETTINGS_NAME);
#else
        const bool itself = name == SETTINGS_NAME;
#endif
        if (!itself && lower.starts_with("torporline") && lower.find(".ini", 10) != std::string::npos)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

int runGameFolderReport(std::ostream& out) {
    const CheckReport report = checkFiles(readCheckFiles(SETTINGS_NAME, "Torporline.dat"));
    const int status = checkStatus(report);

    std::vector<std::string> head = {
        "Torporline " TORPORLINE_VERSION ": the settings in this folder as the game takes them "
        "(README.txt tells more)",
        ""};
    std::vector<std::string> tail;
    if (status != CHECK_UNUSABLE) {
        append(head, checkScreenValues(report));
        tail.emplace_back("");
        append(tail, previewLines());
        tail.emplace_back("");
    }
    append(tail, checkScreenVerdict(report, settingsLookalikes(".")));

    // The findings take what rows are left, after an empty line of their own.
    const std::size_t used = head.size() + tail.size() + 1;
    const std::vector<std::string> findings =
        checkScreenFindings(report, REPORT_ROWS > used ? REPORT_ROWS - used : 0);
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
