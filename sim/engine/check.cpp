// The settings check's entry. The settings file is parsed once by the
// plug-in's own reader (windows_ini_rules), and every value shown comes from
// the very lookup the plug-in's read makes, with the line it used; the judges
// then tell what does not do what it seems to. A file that is no file, cannot
// be read or is too large stops the check with that one error.
#include <algorithm>
#include <filesystem>

#include "engine/check.h"
#include "engine/check_judges.h"
#include "host/host.h"
#include "host/platform.h"
#include "host/printable.h"
#include "persistence/file_ops.h"
#include "tiredness/wake_state.h"

namespace sim {

Finding settingsFinding(const FindingKind& kind, int line, std::string section, std::string key) {
    return Finding{&kind, FindingFile::Settings, line, std::move(section), std::move(key), "", {}, {}, {}};
}

std::size_t rowIndex(const SettingRow& row) { return static_cast<std::size_t>(&row - SETTING_ROWS); }

const SettingRow* knownKey(std::string_view name) {
    for (const SettingRow& row : SETTING_ROWS)
        if (sameIniName(row.key, name))
            return &row;
    return nullptr;
}

const SettingRow& rowOf(std::int32_t SettingsRecord::*field) {
    for (const SettingRow& row : SETTING_ROWS)
        if (row.number == field)
            return row;
    return SETTING_ROWS[0];  // every integer field has its row
}

int lineOf(const CheckReport& report, const SettingRow& row) {
    const IniIntRead& read = report.reads[rowIndex(row)];
    return read.key != nullptr && !read.usedFallback ? read.key->line : 0;
}

std::string whatApplies(const CheckReport& report, const SettingRow& row) {
    const IniIntRead& read = report.reads[rowIndex(row)];
    if (read.usedFallback)
        return "the default, " + std::to_string(row.defaultValue) + ", applies";
    return "line " + std::to_string(read.key->line) + " applies";
}

namespace {

// The regular files beside the settings file whose names look like its own.
// A folder that cannot be listed has none to tell of.
std::vector<LookalikeFile> readLookalikes(const std::string& settingsName) {
    namespace fs = std::filesystem;
    std::vector<LookalikeFile> lookalikes;
    const fs::path settings = pathOf(settingsName);
    const std::string leaf = nameOf(settings.filename());
    const fs::path folder = settings.parent_path();
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        // A name that cannot be told as text (a lone surrogate) is passed
        // over, never the end of the check.
        try {
            const std::string name = nameOf(entries->path().filename());
            std::error_code kindError;
            if (looksLikeSettingsName(name, leaf) && entries->is_regular_file(kindError))
                lookalikes.push_back(
                    {name, readInputFile(nameOf(folder.empty() ? pathOf(name) : folder / pathOf(name)))});
        } catch (const std::exception&) {
            continue;
        }
    }
    std::sort(lookalikes.begin(), lookalikes.end(),
              [](const LookalikeFile& a, const LookalikeFile& b) { return a.name < b.name; });
    return lookalikes;
}

}  // namespace

CheckFiles readCheckFiles(const std::string& settingsName, const std::string& stateName) {
    CheckFiles files;
    files.settingsName = settingsName;
    files.settings = readInputFile(settingsName);
    files.stateName = stateName;
    files.state = readInputFile(stateName);
    files.stateReadOnly = files.state.kind == InputFileKind::Regular && isReadOnlyFile(stateName.c_str());
    // Each save writes a new file beside the state file and moves it over.
    const std::string folder = nameOf(pathOf(stateName).parent_path());
    files.stateFolderWritable = folderIsWritable(folder.empty() ? "." : folder);
    files.lookalikes = readLookalikes(settingsName);
    return files;
}

namespace {

CheckError errorOf(FindingFile file, const std::string& path, const InputFile& input) {
    return {file, path, input.kind, inputFileProblem(path, input)};
}

void readSettings(CheckReport& report, const CheckFiles& files) {
    report.settingsFound = files.settings.kind == InputFileKind::Regular;
    report.document = parseIniText(report.settingsFound ? files.settings.bytes : "");
    for (const SettingRow& row : SETTING_ROWS) {
        report.reads.push_back(readIniIntFrom(report.document, row.section, row.key, row.defaultValue));
        storeSetting(report.settings, row, report.reads.back().value);
    }
}

// In file order, what concerns no one line after the lines, the state file last.
void sortFindings(CheckReport& report) {
    auto place = [](const Finding& finding) {
        return std::pair{finding.file == FindingFile::State ? 1 : 0, finding.line == 0 ? INT32_MAX : finding.line};
    };
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [&](const Finding& a, const Finding& b) { return place(a) < place(b); });
}

}  // namespace

CheckReport checkFiles(const CheckFiles& files) {
    CheckReport report;
    report.settingsName = files.settingsName;
    report.stateName = files.stateName;
    if (isInputFileError(files.settings)) {
        report.errors.push_back(errorOf(FindingFile::Settings, files.settingsName, files.settings));
        return report;
    }
    readSettings(report, files);
    // The plug-in opens the state file only with persistence on.
    if (report.settings.ENABLE_PERSISTENCE && isInputFileError(files.state)) {
        report.errors.push_back(errorOf(FindingFile::State, files.stateName, files.state));
        return report;
    }
    judgeValues(report);
    judgeLines(report);
    judgeCombinations(report);
    judgeLookalikes(report, files);
    // The gates run on the simulated world and change the plug-in's records;
    // the state file's part comes last, and leaves them as a fresh load would.
    judgeState(report, files);
    world = World{};
    WakeState = {};
    Settings = report.settings;
    sortFindings(report);
    return report;
}

}  // namespace sim
