// A finding's words, made from its kind's patterns and its own values, and
// the figures the views and the exit status take from a report: how many
// problems and notes, and on which lines.
#include <algorithm>

#include "engine/check.h"

namespace sim {
namespace {

std::string joinedSuggestion(const Finding& finding) {
    std::string text = finding.suggestion;
    // With suggestion "A" and alternatives "B" and "C" the text is "A or B or C".
    for (const std::string& other : finding.alternatives)
        text += " or " + other;
    return text;
}

std::string fieldValue(const Finding& finding, std::string_view name) {
    if (name == "key")
        return finding.key;
    if (name == "section")
        return finding.section;
    if (name == "suggestion")
        return joinedSuggestion(finding);
    if (const std::string* value = findingField(finding, name))
        return *value;
    // A judge that forgot a field leaves it showing, which the tests catch.
    return "{" + std::string(name) + "}";
}

// Where a command to type starts and ends in an expanded pattern: a control
// character, which no value made printable holds, so a backquote in a
// player's file name never passes for one.
constexpr char COMMAND_MARK = '\x01';

void appendPattern(std::string& text, std::string_view piece) {
    for (const char c : piece)
        text += c == '`' ? COMMAND_MARK : c;
}

std::string expanded(const Finding& finding, std::string_view pattern) {
    std::string text;
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
        if (close == std::string_view::npos) {
            appendPattern(text, pattern.substr(at));
            break;
        }
        appendPattern(text, pattern.substr(at, open - at));
        text += fieldValue(finding, pattern.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return text;
}

}  // namespace

std::string findingMessage(const Finding& finding) { return expanded(finding, finding.kind->message); }
std::string findingFix(const Finding& finding) {
    std::string fix = expanded(finding, finding.kind->fix);
    fix.erase(std::remove(fix.begin(), fix.end(), COMMAND_MARK), fix.end());
    return fix;
}

std::vector<std::string> findingCommands(const Finding& finding) {
    const std::string fix = expanded(finding, finding.kind->fix);
    std::vector<std::string> commands;
    for (std::size_t open = fix.find(COMMAND_MARK); open != std::string::npos; open = fix.find(COMMAND_MARK, open)) {
        const std::size_t close = fix.find(COMMAND_MARK, open + 1);
        if (close == std::string::npos)
            break;
        commands.push_back(fix.substr(open + 1, close - open - 1));
        open = close + 1;
    }
    return commands;
}

int problemCount(const CheckReport& report) {
    return static_cast<int>(std::count_if(report.findings.begin(), report.findings.end(),
                                          [](const Finding& f) { return f.kind->severity == Severity::Problem; }));
}

// Holds only while Severity has just its two values.
int noteCount(const CheckReport& report) { return static_cast<int>(report.findings.size()) - problemCount(report); }

std::vector<int> problemLines(const CheckReport& report) {
    std::vector<int> lines;
    for (const Finding& finding : report.findings)
        if (finding.kind->severity == Severity::Problem && finding.file == FindingFile::Settings && finding.line > 0)
            lines.push_back(finding.line);
    // std::unique drops only neighbouring duplicates, so the sort must come first.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

std::size_t findingWeight(const Finding& finding) {
    if (finding.kind->severity == Severity::Note)
        return 0;
    // A look-alike loses every value it holds that the game does not take.
    if (const std::string* differing = findingField(finding, "differing"))
        return std::max<std::size_t>(1, std::stoul(*differing));
    return 1 + finding.consequences.size();
}

std::vector<const Finding*> findingsByWeight(const CheckReport& report) {
    std::vector<const Finding*> ordered;
    for (const Finding& finding : report.findings)
        ordered.push_back(&finding);
    // Stable: equal weights keep the report's order, which is the file's.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Finding* a, const Finding* b) {
        const bool aProblem = a->kind->severity == Severity::Problem;
        const bool bProblem = b->kind->severity == Severity::Problem;
        if (aProblem != bProblem)
            return aProblem;
        return findingWeight(*a) > findingWeight(*b);
    });
    return ordered;
}

int checkStatus(const CheckReport& report) {
    // Errors come first: checkFiles returns without findings then, which would otherwise count as
    // clean.
    if (!report.errors.empty())
        return CHECK_UNUSABLE;
    return problemCount(report) > 0 ? CHECK_PROBLEMS : CHECK_CLEAN;
}

const std::string* findingField(const Finding& finding, std::string_view name) {
    for (const auto& [field, value] : finding.fields)
        if (field == name)
            return &value;
    return nullptr;
}

std::string counted(std::int64_t count, std::string_view one, std::string_view many) {
    // Zero takes the plural: "0 points".
    return std::to_string(count) + " " + std::string(count == 1 || count == -1 ? one : many);
}

const char* levelName(DrainLevel level) {
    switch (level) {
    case DrainLevel::NONE:
        return "rested";
    case DrainLevel::TIRED:
        return "tired";
    case DrainLevel::VERY_TIRED:
        return "very tired";
    }
    return "";
}

}  // namespace sim
