// Judging the files beside the settings file whose names look like it. An
// editor that saves "Torporline.ini" as Torporline.ini.txt, or Explorer's
// "Torporline - Copy.ini", leaves the player's edits where the game never
// looks; the game takes Torporline.ini or, without one, the built-in
// defaults. Each look-alike is read by the plug-in's own reader and its
// values set beside those the game takes, so the finding can name what is
// lost, and a copy that changes nothing stays a note.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/check_judges.h"
#include "engine/check_kinds.h"
#include "host/platform.h"
#include "host/printable.h"

namespace sim {
namespace {

// Named one by one up to here, the rest as a count: a finding stays a few
// rows on the double-click screen however many values differ.
constexpr std::size_t NAMED_DIFFERENCES = 4;

struct Difference {
    const SettingRow* row;
    std::int32_t there;  // in the look-alike
    std::int32_t taken;  // what the game takes
};

std::vector<Difference> differencesOf(const CheckReport& report, const InputFile& file) {
    const IniDocument document = parseIniText(file.bytes);
    std::vector<Difference> differences;
    for (const SettingRow& row : SETTING_ROWS) {
        const std::int32_t there = readIniIntFrom(document, row.section, row.key, row.defaultValue).value;
        const std::int32_t taken = report.reads[rowIndex(row)].value;
        if (there != taken)
            differences.push_back({&row, there, taken});
    }
    return differences;
}

// "MINUTES_UNTIL_TIRED=20 where Torporline.ini has 36, and ENABLE_PASS_OUT=0
// where it has 1"; against the defaults, "where the default is 36".
std::string differenceWords(const std::vector<Difference>& differences, const std::string& settings, bool found) {
    std::string text;
    const std::size_t named = std::min(differences.size(), NAMED_DIFFERENCES);
    for (std::size_t i = 0; i < named; ++i) {
        const Difference& difference = differences[i];
        const bool last = i + 1 == named && named == differences.size();
        text += i == 0 ? "" : last ? ", and " : ", ";
        text += std::string(difference.row->key) + "=" + std::to_string(difference.there) + " where ";
        text += !found ? (i == 0 ? "the default is " : "it is ") : i == 0 ? settings + " has " : "it has ";
        text += std::to_string(difference.taken);
    }
    if (named < differences.size())
        text += ", and " + counted(static_cast<std::int64_t>(differences.size() - named), "value more", "values more");
    return text;
}

}  // namespace

bool looksLikeSettingsName(std::string_view name, std::string_view settingsLeaf) {
    const std::size_t dot = settingsLeaf.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || sameIniName(name, settingsLeaf))
        return false;
    const std::string_view stem = settingsLeaf.substr(0, dot);
    const std::string_view extension = settingsLeaf.substr(dot);
    if (name.size() < stem.size() + extension.size() || !sameIniName(name.substr(0, stem.size()), stem))
        return false;
    for (std::size_t at = stem.size(); at + extension.size() <= name.size(); ++at)
        if (sameIniName(name.substr(at, extension.size()), extension))
            return true;
    return false;
}

void judgeLookalikes(CheckReport& report, const CheckFiles& files) {
    const std::string settings = printable(nameOf(pathOf(report.settingsName).filename()));
    for (const LookalikeFile& lookalike : files.lookalikes) {
        if (lookalike.file.kind != InputFileKind::Regular)
            continue;
        const std::vector<Difference> differences = differencesOf(report, lookalike.file);
        const FindingKind& kind = !report.settingsFound ? findingKind("lookalike-alone")
                                  : differences.empty() ? findingKind("lookalike-same")
                                                        : findingKind("lookalike-differs");
        Finding finding = settingsFinding(kind, 0, "", "");
        const std::string words = differenceWords(differences, settings, report.settingsFound);
        finding.fields = {{"name", printable(lookalike.name)},
                          {"settings", settings},
                          {"differences", words},
                          {"lost",
                           differences.empty() ? "" : ", not what " + printable(lookalike.name) + " sets: " + words},
                          {"differing", std::to_string(differences.size())}};
        report.findings.push_back(std::move(finding));
    }
}

}  // namespace sim
