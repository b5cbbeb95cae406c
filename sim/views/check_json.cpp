// The check's JSON view. Text from the files (names, values, the state file's
// bytes) is made printable first, which also makes it valid UTF-8; file names
// are given as the player gave them.
#include "views/check_json.h"

#include <nlohmann/json.hpp>

#include "host/printable.h"
#include "host/windows_module.h"
#include "views/game_folder_text.h"

namespace sim {
namespace {

using Json = nlohmann::ordered_json;

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// here when an encoding is added. Until it has a case, a new one would come out as the empty
// string.
const char* encodingToken(IniEncoding encoding) {
    switch (encoding) {
    case IniEncoding::Ansi:
        return "ansi";
    case IniEncoding::Utf8:
        return "utf-8-bom";
    case IniEncoding::Utf16Little:
        return "utf-16le";
    case IniEncoding::Utf16Big:
        return "utf-16be";
    }
    return "";
}

const char* fileToken(FindingFile file) { return file == FindingFile::Settings ? "settings" : "state"; }

// Regular and Missing are no errors here and give an empty token. A missing settings file is told
// through "found": false instead.
const char* errorToken(InputFileKind kind) {
    switch (kind) {
    case InputFileKind::NotRegular:
        return "not-a-file";
    case InputFileKind::Unreadable:
        return "cannot-be-read";
    case InputFileKind::TooLarge:
        return "too-large";
    case InputFileKind::Regular:
    case InputFileKind::Missing:
        break;
    }
    return "";
}

// Shared by the check document and the usage error, so both begin with the same three keys.
// ordered_json keeps keys in the order they are inserted, which makes the order of assignments
// throughout these functions the order in the output.
Json header() {
    return Json{{"schemaVersion", CHECK_SCHEMA_VERSION},
                {"version", TORPORLINE_VERSION},
                {"tool", "torporline-sim check"}};
}

// A switch as a boolean, a number as a number.
Json valueJson(const SettingRow& row, std::int32_t value) {
    // A row with onOff set is a switch, and any nonzero value counts as on: 2 gives true for a
    // switch but stays 2 for a number.
    return row.onOff != nullptr ? Json(value != 0) : Json(value);
}

Json gateJson(const GateRun& run) {
    // A gate that draws with a chance of 0 is still not possible. In that case "drawWindow" is
    // written all the same, since it depends on draws alone.
    Json gate{{"possible", run.draws && run.chance > 0.0}, {"chance", run.chance}};
    if (run.draws)
        gate["drawWindow"] = {run.window.lower, run.window.upper};
    gate["longestHoldMs"] = run.longestMs;
    return gate;
}

Json settingsFileJson(const CheckReport& report) {
    Json file{{"path", printable(report.settingsName)}, {"found", report.settingsFound}};
    // Without a file, the encoding, line count and sections are left out rather than given as
    // empty values, so a reader has to look at "found" first.
    if (!report.settingsFound)
        return file;
    file["encoding"] = encodingToken(report.document.encoding);
    file["lines"] = report.document.lineCount;
    file["sections"] = Json::array();
    for (const IniSection& section : report.document.sections)
        if (section.line != 0)
            file["sections"].push_back(
                {{"name", printable(section.name)}, {"line", section.line}, {"keyLines", section.keys.size()}});
    return file;
}

Json settingsJson(const CheckReport& report) {
    Json settings = Json::array();
    for (const SettingRow& row : SETTING_ROWS) {
        // The row's index comes from its address within SETTING_ROWS, so the loop must bind by
        // reference; a copy would make the subtraction meaningless. It also requires report.reads
        // to hold one entry per row in the same order.
        const IniIntRead& read = report.reads[static_cast<std::size_t>(&row - SETTING_ROWS)];
        Json entry{{"section", row.section},
                   {"key", row.key},
                   {"value", valueJson(row, read.value)},
                   {"default", valueJson(row, row.defaultValue)},
                   {"fromFile", !read.usedFallback}};
        // Tested apart from usedFallback: "fromFile" tells whether the value came from the file,
        // while "line" and "written" tell where the key stands and what its text is. An entry can
        // thus show a written text beside a value that is the fallback.
        if (read.key != nullptr) {
            entry["line"] = read.key->line;
            entry["written"] = printable(read.key->value);
        }
        settings.push_back(entry);
    }
    return settings;
}

Json stateFileJson(const CheckReport& report) {
    const StateReport& state = report.state;
    Json file{{"path", printable(report.stateName)}, {"used", state.used}, {"found", state.found}};
    if (state.found)
        file["text"] = printable(state.text);
    // The count and the first step are given whether or not the file was found; only "text"
    // depends on that.
    file["count"] = state.count;
    file["firstMinuteStep"] = {{"level", levelName(state.level)},
                               {"passOut", gateJson(state.passOut)},
                               {"heavyBlink", gateJson(state.heavyBlink)}};
    return file;
}

Json findingJson(const Finding& finding) {
    // The kind pointer is followed without a test, here and for each consequence, so a finding
    // must have its kind set before it gets here.
    Json entry{{"kind", finding.kind->name},
               {"severity", finding.kind->severity == Severity::Problem ? "problem" : "note"},
               {"file", fileToken(finding.file)}};
    if (!finding.section.empty())
        entry["section"] = finding.section;
    if (!finding.key.empty())
        entry["key"] = finding.key;
    // Lines count from 1; a finding with no line of its own has no "line" key instead of a 0.
    if (finding.line > 0)
        entry["line"] = finding.line;
    entry["message"] = findingMessage(finding);
    entry["fix"] = findingFix(finding);
    // The commands the fix names, to be offered for copying as they stand.
    if (const std::vector<std::string> commands = findingCommands(finding); !commands.empty())
        entry["commands"] = commands;
    if (!finding.suggestion.empty())
        entry["suggestion"] = finding.suggestion;
    if (!finding.alternatives.empty())
        entry["alternatives"] = finding.alternatives;
    // The file beside the settings file that a look-alike's finding is about.
    if (finding.kind->name.starts_with("lookalike-"))
        if (const std::string* name = findingField(finding, "name"))
            entry["lookalike"] = *name;
    // Lines this one mistake keeps from being read; its fix mends them.
    if (!finding.consequences.empty()) {
        // Consequences are written one level deep, with neither fix nor severity. Their section,
        // key and line are given even when empty or 0, unlike those of the finding itself.
        entry["consequences"] = Json::array();
        for (const Finding& consequence : finding.consequences)
            entry["consequences"].push_back({{"kind", consequence.kind->name},
                                             {"section", consequence.section},
                                             {"key", consequence.key},
                                             {"line", consequence.line},
                                             {"message", findingMessage(consequence)}});
    }
    return entry;
}

// Indents by two spaces and leaves characters beyond ASCII as UTF-8 instead of escaping them. With
// the library's default error handler, dump would throw on invalid UTF-8.
std::string dumped(const Json& json) {
    // Everything from the files is printable already; replacing is the net
    // under it, so that a byte missed there never costs a document.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

Json moduleJson(const FolderModule& module) {
    Json entry{{"name", printable(module.name)}, {"found", module.found}};
    if (!module.found)
        return entry;
    entry["windowsModule"] = module.isModule;
    entry["x64"] = module.is64Bit;
    entry["library"] = module.isDll;
    // A module that was found but carries no version gets null, which keeps it apart from a
    // missing module, where the key is absent.
    entry["version"] = module.hasVersion ? Json(moduleVersionText(module.version)) : Json(nullptr);
    return entry;
}

const char* markToken(FolderMark mark) {
    switch (mark) {
    case FolderMark::Fine:
        return "fine";
    case FolderMark::Problem:
        return "problem";
    case FolderMark::Note:
        return "note";
    case FolderMark::Unconfirmed:
        return "unconfirmed";
    }
    return "";
}

Json gameFolderJson(const GameFolderReport& folder) {
    Json json{{"path", printable(folder.folder)},
              {"isGameFolder", folder.isGameFolder},
              {"gameAbove", folder.gameAbove},
              {"gameFolder", printable(folder.gameFolder)},
              {"problems", folderProblemCount(folder)},
              {"game", moduleJson(folder.game)},
              {"scriptLoader", moduleJson(folder.scriptLoader)},
              {"asiLoader", moduleJson(folder.asiLoader)},
              {"plugin", moduleJson(folder.plugin)},
              {"items", Json::array()}};
    for (const FolderItem& item : folder.items) {
        Json entry{{"kind", item.kind},
                   {"mark", markToken(item.mark)},
                   {"text", item.text},
                   {"grade", folderGradeToken(item.grade)}};
        if (!item.fix.empty()) {
            // The commands as one line cmd runs, after the words that name its prompt.
            std::string fix = item.fix;
            // For the fix "In cmd:" with commands "a" and "b" this gives "In cmd: a & b". In cmd,
            // & runs the second command even if the first fails.
            for (std::size_t i = 0; i < item.commands.size(); ++i)
                fix += (i == 0 ? " " : " & ") + item.commands[i];
            entry["fix"] = fix;
        }
        // Independent of the fix: an item with commands but no fix text still lists them.
        if (!item.commands.empty())
            entry["commands"] = item.commands;
        json["items"].push_back(entry);
    }
    return json;
}

Json checkDocument(const CheckReport& report) {
    Json json = header();
    // An error replaces the whole result: the document then holds the header and the first error,
    // with no settings, counts or findings. Further errors are not written.
    if (!report.errors.empty()) {
        const CheckError& error = report.errors.front();
        json["error"] = {{"file", fileToken(error.file)},
                         {"path", printable(error.path)},
                         {"kind", errorToken(error.kind)},
                         {"message", error.message}};
        return json;
    }
    json["settingsFile"] = settingsFileJson(report);
    json["settings"] = settingsJson(report);
    json["stateFile"] = stateFileJson(report);
    json["problems"] = problemCount(report);
    json["notes"] = noteCount(report);
    json["findings"] = Json::array();
    for (const Finding& finding : report.findings)
        json["findings"].push_back(findingJson(finding));
    return json;
}

}  // namespace

std::string checkJson(const CheckReport& report) { return dumped(checkDocument(report)); }

// The folder's report and the verdict are added even when the check ended in an error, so "error"
// and "gameFolder" can stand in one document.
std::string checkJson(const CheckReport& report, const GameFolderReport& folder) {
    Json json = checkDocument(report);
    json["gameFolder"] = gameFolderJson(folder);
    // The verdict the text ends on, as a grade and as its words.
    std::string words;
    // Joins the verdict's lines into one sentence run, dropping each line's indent: "  One." and "
    // Two." become "One. Two."
    for (const std::string& line : torporlineVerdictLines(folder, report))
        words += (words.empty() ? "" : " ") + line.substr(line.find_first_not_of(' '));
    json["verdict"] = {{"load", folderVerdictToken(folder, report)}, {"text", words}};
    return dumped(json);
}

// This error has no "file" or "path", unlike one from checkDocument; the kind "usage" tells them
// apart.
std::string checkUsageErrorJson(const std::string& message) {
    Json json = header();
    json["error"] = {{"kind", "usage"}, {"message", printable(message)}};
    return dumped(json);
}

}  // namespace sim
