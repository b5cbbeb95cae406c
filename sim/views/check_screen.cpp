// The double-click report's parts of the check. Each part comes as lines, so
// that the report can count its rows and fit the window; every line is
// wrapped to 99 columns, the most a 100-column console shows on one row before it is counted.
#include "views/check_screen.h"

#include <algorithm>
#include <cstring>

#include "host/printable.h"
#include "views/check_text.h"
#include "views/game_folder_text.h"
#include "views/wrapped_text.h"

namespace sim {
namespace {

// A line of the console's full width takes two rows there (the cursor wraps
// after its last column, then the line end adds a row): one column less.
constexpr std::size_t SCREEN_COLUMNS = CONSOLE_COLUMNS - 1;

// One setting as the table shows it. Keys are measured by their length and values by the console
// columns they take, and tableRows pads each accordingly.
struct Cell {
    std::string key;
    std::string value;  // with the mark of a built-in default
};

// The three columns: the thresholds, the drains, the switches.
std::vector<std::vector<Cell>> valueColumns(const CheckReport& report) {
    std::vector<std::vector<Cell>> columns(3);
    for (const SettingRow& row : SETTING_ROWS) {
        const IniIntRead& read = report.reads[static_cast<std::size_t>(&row - SETTING_ROWS)];
        const std::string_view section = row.section;
        const std::size_t column = section == "TIMERS" ? 0 : section == "SETTINGS" ? 2 : 1;
        const bool marked = report.settingsFound && read.usedFallback;
        const bool doubtful = readUnderMarkedHeader(report, read);
        columns[column].push_back({row.key, shownValue(row, read.value) + (marked ? "*" : doubtful ? "?" : "")});
    }
    return columns;
}

// Lays the columns side by side, each as wide as its own widest key and value. There are as many
// rows as the longest column has cells.
std::vector<std::string> tableRows(const std::vector<std::vector<Cell>>& columns) {
    std::size_t rows = 0;
    for (const auto& column : columns)
        rows = std::max(rows, column.size());
    std::vector<std::string> lines(rows, "  ");
    for (const auto& column : columns) {
        std::size_t keyWidth = 0, valueWidth = 0;
        for (const Cell& cell : column) {
            keyWidth = std::max(keyWidth, cell.key.size());
            valueWidth = std::max(valueWidth, columnsOf(cell.value));
        }
        for (std::size_t row = 0; row < rows; ++row) {
            // Two spaces follow the key and two the value, hence the 4: a widest key of 12 and a
            // widest value of 4 make a cell 20 wide. A column that has run out of cells keeps this
            // blank one, so the columns to its right stay in line.
            std::string cell = std::string(keyWidth + valueWidth + 4, ' ');
            if (row < column.size())
                cell = column[row].key + std::string(keyWidth + 2 - column[row].key.size(), ' ') + column[row].value +
                       std::string(valueWidth + 2 - columnsOf(column[row].value), ' ');
            lines[row] += cell;
        }
    }
    // The padding at the right end goes, or it would count when the caller measures whether a row
    // fits the console. A row of spaces only becomes empty: npos + 1 is 0, so the whole line is
    // erased.
    for (std::string& line : lines)
        line.erase(line.find_last_not_of(' ') + 1);
    return lines;
}

std::string stateLine(const CheckReport& report) {
    const StateReport& state = report.state;
    const std::string name = printable(report.stateName);
    const std::string level = levelName(state.level);
    if (!state.used)
        return "Saved count: none, ENABLE_PERSISTENCE being off; every game starts rested, at 0 minutes awake.";
    if (!state.found)
        return "Saved count (" + name + "): none yet, so the player starts rested, at 0 minutes awake.";
    // Past the pass-out threshold "very tired" is not all of it.
    const SettingsRecord& settings = report.settings;
    const bool pastPassOut = settings.ENABLE_PASS_OUT && state.count > settings.MINUTES_UNTIL_PASS_OUT;
    return "Saved count (" + name + "): " + counted(state.count, "minute", "minutes") +
           " awake, so the player starts " + level +
           (pastPassOut ? ", past MINUTES_UNTIL_PASS_OUT (" + std::to_string(settings.MINUTES_UNTIL_PASS_OUT) +
                              "): a pass-out may come in the first minute"
                        : "") +
           ".";
}

}  // namespace

// Splits at each line end. One at the very end adds no empty line, but one in the middle does:
// "a\n\nb\n" gives "a", "" and "b". Empty text gives no lines.
std::vector<std::string> screenLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> checkScreenValues(const CheckReport& report) {
    std::vector<std::string> lines;
    bool doubtful = false;
    for (const IniIntRead& read : report.reads)
        doubtful = doubtful || readUnderMarkedHeader(report, read);
    std::string text;
    appendWrapped(text,
                  report.settingsFound ? "Settings the plug-in takes from " + printable(report.settingsName) +
                                             " (* a built-in default: the file does not set it" +
                                             (doubtful ? "; ? see the byte-order mark below" : "") + "):"
                                       : "Settings the plug-in takes: the built-in defaults, as no " +
                                             printable(report.settingsName) + " is here:",
                  2, SCREEN_COLUMNS);
    const std::vector<std::vector<Cell>> columns = valueColumns(report);
    std::vector<std::string> rows = tableRows(columns);
    // Values too wide for three columns side by side (a ten-digit number
    // each) stand in one column instead.
    const bool fits =
        std::all_of(rows.begin(), rows.end(), [](const std::string& row) { return columnsOf(row) <= SCREEN_COLUMNS; });
    if (!fits) {
        std::vector<std::vector<Cell>> one(1);
        for (const auto& column : columns)
            one[0].insert(one[0].end(), column.begin(), column.end());
        rows = tableRows(one);
    }
    for (const std::string& row : rows)
        appendWrapped(text, row, 4, SCREEN_COLUMNS);
    appendWrapped(text, stateLine(report), 2, SCREEN_COLUMNS);
    return screenLines(text);
}

namespace {

// The line that stands for the findings from `first` on, when they do not
// fit: how many of each grade are left, so that a player knows whether what
// is not shown can wait, and how to see it without a command prompt.
std::vector<std::string> moreLines(const std::vector<const Finding*>& ordered, std::size_t first) {
    std::int64_t problems = 0, notes = 0;
    for (std::size_t left = first; left < ordered.size(); ++left)
        (ordered[left]->kind->severity == Severity::Problem ? problems : notes) += 1;
    const std::string more = problems > 0 && notes > 0
                                 ? counted(problems, "problem", "problems") + " and " + counted(notes, "note", "notes")
                             : problems > 0 ? counted(problems, "problem", "problems")
                                            : counted(notes, "harmless note", "harmless notes");
    std::string text;
    appendWrapped(text,
                  "  ... and " + more +
                      " more: " + (problems > 0 ? "fix these and start it again for the rest" : "nothing else to fix") +
                      ", or see README.txt for the full check",
                  4, SCREEN_COLUMNS);
    return screenLines(text);
}

}  // namespace

std::vector<std::string> checkScreenFindings(const CheckReport& report, std::size_t rows) {
    // Those that keep most of the file from the game first: with few rows,
    // a header that turns off six keys is shown before a harmless note.
    const std::vector<const Finding*> ordered = findingsByWeight(report);
    std::vector<std::string> lines;
    if (ordered.empty() || rows < 2)
        return lines;
    lines.push_back("Findings, each with its fix:");
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const Finding& finding = *ordered[i];
        std::vector<std::string> own = screenLines(findingText(finding, true));
        // Room for this one, and for the lines telling of those after it;
        // short of room, the lines it mends are named in its fix alone.
        const std::size_t after = i + 1 < ordered.size() ? moreLines(ordered, i + 1).size() : 0;
        if (lines.size() + own.size() + after > rows)
            own = screenLines(findingText(finding, true, false));
        if (lines.size() + own.size() + after > rows) {
            const std::vector<std::string> more = moreLines(ordered, i);
            // Rows too few even for the first finding: the count alone, as much as fits.
            for (const std::string& line : more)
                if (lines.size() < rows)
                    lines.push_back(line);
            return lines;
        }
        lines.insert(lines.end(), own.begin(), own.end());
    }
    return lines;
}

std::vector<std::string> arrangeScreen(const CheckReport& report, const ScreenParts& parts, std::size_t rows) {
    const std::vector<const Finding*> ordered = findingsByWeight(report);
    // The least the findings take: their empty line, their heading, the
    // weightiest one without the lines it mends, and the count of the rest.
    std::size_t leastFindings = 0;
    if (!ordered.empty())
        leastFindings = 2 + screenLines(findingText(*ordered.front(), true, false)).size() +
                        (ordered.size() > 1 ? moreLines(ordered, 1).size() : 0);
    // The rows of all but the findings, for a choice of the parts kept; a
    // part left out costs an empty line and the line that says so.
    const auto others = [&](bool answer, bool values) {
        const bool out = (!answer && !parts.answer.empty()) || (!values && !parts.values.empty());
        return parts.head.size() + parts.tail.size() + (answer ? parts.answer.size() : 0) +
               (values ? parts.values.size() : 0) + (out ? 2 : 0);
    };
    // The answer before the values: what the settings come to is what a player came for.
    bool answer = false, values = false;
    for (const auto& [withAnswer, withValues] : {std::pair{true, true}, {true, false}, {false, true}}) {
        if (others(withAnswer, withValues) + leastFindings <= rows) {
            answer = withAnswer;
            values = withValues;
            break;
        }
    }
    const std::size_t taken = others(answer, values);
    const std::size_t findingRows = rows > taken + 1 ? rows - taken - 1 : 0;

    std::vector<std::string> lines = parts.head;
    if (values)
        lines.insert(lines.end(), parts.values.begin(), parts.values.end());
    if (const std::vector<std::string> findings = checkScreenFindings(report, findingRows); !findings.empty()) {
        lines.emplace_back("");
        lines.insert(lines.end(), findings.begin(), findings.end());
    }
    if (answer)
        lines.insert(lines.end(), parts.answer.begin(), parts.answer.end());
    const bool answerOut = !answer && !parts.answer.empty();
    const bool valuesOut = !values && !parts.values.empty();
    if (answerOut || valuesOut) {
        // One line, as counted above.
        lines.emplace_back("");
        lines.emplace_back(answerOut && valuesOut
                               ? "Left out for room: the values the game takes, and what they come to (see README.txt)."
                           : answerOut
                               ? "Left out for room: what these settings come to (README.txt tells how to see it)."
                               : "Left out for room: the values the game takes (README.txt tells how to see them).");
    }
    lines.insert(lines.end(), parts.tail.begin(), parts.tail.end());
    return lines;
}

std::vector<std::string> checkScreenVerdict(const CheckReport& report, const GameFolderReport* folder) {
    std::string text;
    const std::string settings = printable(report.settingsName);
    if (!report.errors.empty()) {
        const CheckError& error = report.errors.front();
        appendWrapped(text,
                      error.file == FindingFile::Settings
                          ? error.message + ". Put a plain " + settings +
                                " here, such as the one in the zip, or the game takes the built-in defaults."
                          : error.message +
                                ". Move it away: the plug-in keeps its count in a plain file of "
                                "that name, and cannot while this is in its place.",
                      2, SCREEN_COLUMNS);
    } else {
        const std::size_t lines = problemLines(report).size();
        std::size_t stateProblems = 0, settingsProblems = 0;
        std::vector<std::string> lost;  // look-alikes whose values the game does not take
        for (const Finding& finding : report.findings) {
            if (finding.kind->severity != Severity::Problem)
                continue;
            if (finding.kind->name.starts_with("lookalike-"))
                lost.push_back(lookalikeName(finding));
            else
                (finding.file == FindingFile::State ? stateProblems : settingsProblems) += 1;
        }
        std::string names;
        for (std::size_t i = 0; i < lost.size(); ++i)
            names += (i == 0 ? "" : i + 1 == lost.size() ? " and " : ", ") + lost[i];
        std::string verdict;
        if (!report.settingsFound && !lost.empty())
            verdict = "No " + settings + " here, only " + names +
                      ": the game will take the built-in defaults until you rename it as told above";
        else if (!report.settingsFound)
            verdict = "No " + settings + " here: the game will take the built-in defaults";
        else if (settingsProblems == 0 && !lost.empty())
            verdict = settings + " read: nothing to fix in it, but the game never reads " + names +
                      ", which holds other values: see its fix above";
        else if (settingsProblems == 0)
            verdict = settings + " read: nothing to fix";
        else if (lines == 0)
            verdict = settings + " read: it needs fixing, as told above";
        else
            verdict = settings + " read: " + counted(static_cast<std::int64_t>(lines), "line needs", "lines need") +
                      " fixing, as told above";
        if (stateProblems > 0)
            verdict += "; " + printable(report.stateName) + " needs fixing too";
        const int notes = noteCount(report);
        if (notes > 0 && problemCount(report) == 0)
            verdict += " (" + counted(notes, "note", "notes") + " above, harmless)";
        appendWrapped(text, verdict + ".", 2, SCREEN_COLUMNS);
    }
    // Last, the one verdict every face ends on (views/game_folder_text.h).
    if (folder != nullptr)
        for (const std::string& line : torporlineVerdictLines(*folder, report))
            text += line + '\n';
    return screenLines(text);
}

}  // namespace sim
