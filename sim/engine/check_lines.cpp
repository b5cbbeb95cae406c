// Judging the lines of the settings file that the plug-in does not read, the
// section headers, and the file's encoding. A line is not read when it stands
// under a section the plug-in does not look in, repeats a key or a section
// (only the first of each is read, as on Windows), or names no key at all;
// each such line is told with the reason and the likeliest fix.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/check_judges.h"
#include "engine/check_kinds.h"
#include "engine/check_names.h"

namespace sim {
namespace {

constexpr std::string_view KNOWN_SECTIONS[] = {"TIMERS", "TIRED_CORE_DRAIN", "VERY_TIRED_CORE_DRAIN", "SETTINGS"};

bool isKnownSection(std::string_view name) {
    for (const std::string_view known : KNOWN_SECTIONS)
        if (sameIniName(known, name))
            return true;
    return false;
}

const std::vector<std::string_view>& sectionNames() {
    static const std::vector<std::string_view> names(std::begin(KNOWN_SECTIONS), std::end(KNOWN_SECTIONS));
    return names;
}

const std::vector<std::string_view>& keyNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> keys;
        for (const SettingRow& row : SETTING_ROWS)
            keys.emplace_back(row.key);
        return keys;
    }();
    return names;
}

// Where a line stands, as the findings say it.
std::string placeOf(const IniSection& section) {
    return section.line == 0 ? "above every section header" : "under [" + shown(section.name) + "]";
}

void judgeHeader(CheckReport& report, const IniSection& section) {
    if (section.line == 0)
        return;
    if (!isKnownSection(section.name)) {
        const std::vector<std::string> closest = closestNames(section.name, sectionNames());
        Finding finding = settingsFinding(closest.empty() ? findingKind("unknown-section-unlike-any")
                                                          : findingKind("unknown-section"),
                                          section.line, shown(section.name), "");
        if (!closest.empty()) {
            finding.suggestion = closest[0];
            finding.alternatives.assign(closest.begin() + 1, closest.end());
        }
        report.findings.push_back(std::move(finding));
        return;
    }
    const IniSection* first = findIniSection(report.document, section.name);
    if (first != &section) {
        Finding finding = settingsFinding(findingKind("repeated-section"), section.line, shown(section.name), "");
        // Moved under the first header as they stand, a key both give would
        // be there twice, and only its first line read: the fix says so.
        std::string twice;
        for (const IniKeyLine& line : section.keys) {
            const SettingRow* row = knownKey(line.name);
            const IniKeyLine* there = row != nullptr ? findIniKey(*first, row->key) : nullptr;
            if (there != nullptr && findIniKey(section, row->key) == &line)
                twice += std::string(twice.empty() ? "" : ", ") + row->key + " (lines " + std::to_string(there->line) +
                         " and " + std::to_string(line.line) + ")";
        }
        finding.fields = {{"first", std::to_string(first->line)},
                          {"twice",
                           twice.empty() ? "" : "; of a key both give, keep only the line you want: " + twice}};
        report.findings.push_back(std::move(finding));
    }
}

// A line naming one of the sixteen keys, which the plug-in does not read.
void judgeUnusedKnownKey(CheckReport& report, const SettingRow& row, const IniSection& section,
                         const IniKeyLine& line) {
    const IniSection* first = findIniSection(report.document, section.name);
    if (!sameIniName(section.name, row.section)) {
        Finding finding = settingsFinding(findingKind("wrong-section"), line.line, shown(section.name), row.key);
        finding.fields = {{"where", section.line == 0 ? "stands above every section header"
                                                      : "is under [" + shown(section.name) + "]"},
                          {"applies", whatApplies(report, row)},
                          {"home", row.section},
                          // A header the file lacks is one more line to write, above the key.
                          {"homeNote",
                           findIniSection(report.document, row.section) == nullptr
                               ? ", a header the file has not yet: write it on a line of its own above the key"
                               : ""}};
        report.findings.push_back(std::move(finding));
    } else if (first == &section) {
        const IniKeyLine* used = findIniKey(section, row.key);
        Finding finding = settingsFinding(findingKind("duplicate-key"), line.line, row.section, row.key);
        finding.fields = {{"first", std::to_string(used->line)}};
        report.findings.push_back(std::move(finding));
    }
}

// The one section, other than its own and not in the file, that every
// unread known key under a header belongs to; null when there is none.
const SettingRow* onlyOtherHome(const CheckReport& report, const IniSection& section) {
    const SettingRow* home = nullptr;
    for (const IniKeyLine& line : section.keys) {
        const SettingRow* row = knownKey(line.name);
        if (row == nullptr || report.reads[rowIndex(*row)].key == &line)
            continue;
        if (sameIniName(row->section, section.name) || (home != nullptr && !sameIniName(home->section, row->section)))
            return nullptr;
        home = row;
    }
    return home != nullptr && findIniSection(report.document, home->section) == nullptr ? home : nullptr;
}

// A line that one mistake elsewhere keeps from being read, told under that mistake.
void addConsequence(CheckReport& report, std::size_t cause, const FindingKind& kind, const SettingRow& row,
                    const IniKeyLine& line) {
    Finding consequence = settingsFinding(kind, line.line, row.section, row.key);
    consequence.fields = {{"applies", whatApplies(report, row)}};
    report.findings[cause].consequences.push_back(std::move(consequence));
}

// "KEY: 5" and "KEY 5" name the key "KEY: 5", which has no value: the
// player's value is what follows the key's name.
bool judgeMissingEquals(CheckReport& report, const IniSection& section, const IniKeyLine& line) {
    if (line.hasEquals)
        return false;
    const std::size_t end = line.name.find_first_of(": \t");
    if (end == std::string::npos)
        return false;
    const SettingRow* row = knownKey(std::string_view(line.name).substr(0, end));
    if (row == nullptr)
        return false;
    std::size_t value = end;
    while (value < line.name.size() && (line.name[value] == ':' || line.name[value] == ' ' || line.name[value] == '\t'))
        ++value;
    Finding finding = settingsFinding(findingKind("no-equals"), line.line, shown(section.name), row->key);
    finding.fields = {{"text", shown(line.name)}, {"default", std::to_string(row->defaultValue)}};
    finding.suggestion = std::string(row->key) + "=" + shown(std::string_view(line.name).substr(value));
    report.findings.push_back(std::move(finding));
    return true;
}

// "[TIMERS" is a key line, and the lines below stay in the section above.
bool judgeUnclosedHeader(CheckReport& report, const IniSection& section, const IniKeyLine& line) {
    if (line.name.empty() || line.name[0] != '[' || line.hasEquals)
        return false;
    Finding finding = settingsFinding(findingKind("not-a-header"), line.line, shown(section.name), "");
    finding.fields = {{"text", shown(line.name)}, {"stay", placeOf(section)}};
    finding.suggestion = shown(line.name) + "]";
    report.findings.push_back(std::move(finding));
    return true;
}

void judgeUnknownKey(CheckReport& report, const IniSection& section, const IniKeyLine& line) {
    // "#KEY=5" names no key the plug-in knows, which is what a commented-out line means anyway.
    if (!line.name.empty() && line.name[0] == '#')
        return;
    if (judgeUnclosedHeader(report, section, line) || judgeMissingEquals(report, section, line))
        return;
    const std::vector<std::string> closest = closestNames(line.name, keyNames());
    Finding finding =
        settingsFinding(closest.empty() ? findingKind("unknown-key-unlike-any") : findingKind("unknown-key"), line.line,
                        shown(section.name), shown(line.name));
    finding.fields = {{"text", shown(line.name)}, {"where", placeOf(section)}};
    if (!closest.empty()) {
        finding.suggestion = closest[0];
        finding.alternatives.assign(closest.begin() + 1, closest.end());
    }
    report.findings.push_back(std::move(finding));
}

void judgeEncoding(CheckReport& report) {
    const IniDocument& document = report.document;
    const IniSection* firstHeader = document.sections.size() > 1 ? &document.sections[1] : nullptr;
    if (document.encoding == IniEncoding::Utf8) {
        const bool header = firstHeader != nullptr && firstHeader->line == 1;
        Finding finding =
            settingsFinding(header ? findingKind("byte-order-mark-before-header") : findingKind("byte-order-mark"), 1,
                            header ? shown(firstHeader->name) : "", "");
        // The values under that header are shown and played as read; each is
        // told with what applies where Windows does not read them.
        for (const SettingRow& row : SETTING_ROWS) {
            const IniIntRead& read = report.reads[rowIndex(row)];
            if (!readUnderMarkedHeader(report, read))
                continue;
            Finding consequence =
                settingsFinding(findingKind("under-marked-header"), read.key->line, row.section, row.key);
            consequence.fields = {{"value", std::to_string(read.value)}, {"default", std::to_string(row.defaultValue)}};
            finding.consequences.push_back(std::move(consequence));
        }
        std::sort(finding.consequences.begin(), finding.consequences.end(),
                  [](const Finding& a, const Finding& b) { return a.line < b.line; });
        report.findings.push_back(std::move(finding));
    } else if (document.encoding == IniEncoding::Utf16Little || document.encoding == IniEncoding::Utf16Big) {
        Finding finding = settingsFinding(findingKind("utf-16"), 0, "", "");
        finding.fields = {{"order", document.encoding == IniEncoding::Utf16Little ? "little-endian" : "big-endian"}};
        report.findings.push_back(std::move(finding));
    } else if (document.containsNul) {
        report.findings.push_back(settingsFinding(findingKind("nul-bytes"), 0, "", ""));
    }
}

}  // namespace

bool readUnderMarkedHeader(const CheckReport& report, const IniIntRead& read) {
    const IniDocument& document = report.document;
    return document.encoding == IniEncoding::Utf8 && document.sections.size() > 1 && document.sections[1].line == 1 &&
           read.section == &document.sections[1] && read.key != nullptr && !read.usedFallback;
}

void judgeLines(CheckReport& report) {
    judgeEncoding(report);
    // Read byte by byte, a file with NUL bytes has no line worth telling of:
    // the one finding about them says it all.
    if (report.document.containsNul && report.document.encoding == IniEncoding::Ansi)
        return;
    for (const IniSection& section : report.document.sections) {
        const std::size_t header = report.findings.size();
        judgeHeader(report, section);
        const bool told = report.findings.size() > header;
        // A second header whose keys all belong under one other section, not in
        // the file: a misnamed header, mended by naming it so.
        const SettingRow* other = told && report.findings[header].kind == &findingKind("repeated-section")
                                      ? onlyOtherHome(report, section)
                                      : nullptr;
        if (other != nullptr) {
            Finding& finding = report.findings[header];
            finding.kind = &findingKind("repeated-section-of-other-keys");
            finding.fields.pop_back();  // no key of its own is given twice: they belong elsewhere
            finding.fields.emplace_back("home", other->section);
        }
        const bool repeated =
            told && (report.findings[header].kind == &findingKind("repeated-section") || other != nullptr);
        const std::string_view homeOfRepeated = other != nullptr ? std::string_view(other->section) : section.name;
        // A misspelt header: the keys its likeliest name would hold are told under it.
        const bool unknown = told && report.findings[header].kind == &findingKind("unknown-section");
        const std::string meant = unknown ? report.findings[header].suggestion : "";
        // Lines under an unknown or a repeated section are told by its header,
        // except the known keys, whose place matters.
        const bool read = (section.line == 0 || isKnownSection(section.name)) &&
                          findIniSection(report.document, section.name) == &section;
        // A header without its ']' leaves the lines below it where they were:
        // the keys it was meant to hold are told under it, as its fix mends them.
        std::size_t unclosed = SIZE_MAX;
        std::string unclosedName;
        for (const IniKeyLine& line : section.keys) {
            if (const SettingRow* row = knownKey(line.name)) {
                if (report.reads[rowIndex(*row)].key == &line)
                    continue;
                if (repeated && sameIniName(homeOfRepeated, row->section))
                    addConsequence(report, header, findingKind("under-repeated-section"), *row, line);
                else if (unknown && sameIniName(meant, row->section))
                    addConsequence(report, header, findingKind("under-unknown-section"), *row, line);
                else if (unclosed != SIZE_MAX && sameIniName(unclosedName, row->section))
                    addConsequence(report, unclosed, findingKind("under-unclosed-header"), *row, line);
                else
                    judgeUnusedKnownKey(report, *row, section, line);
            } else if (read) {
                const std::size_t at = report.findings.size();
                judgeUnknownKey(report, section, line);
                if (report.findings.size() > at && report.findings[at].kind == &findingKind("not-a-header")) {
                    unclosed = at;
                    unclosedName = line.name.substr(1);
                }
            }
        }
    }
}

}  // namespace sim
