// The page's questions answered by the engine's own functions: the check and
// the preview read a settings file by name, so the bytes are written to a
// file in the tuner's folder first and named to them, as a player names a
// file to torporline-sim.
#include "tuner/tuner_api.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "engine/check.h"
#include "engine/preview.h"
#include "engine/settings_edit.h"
#include "host/host.h"
#include "settings/settings.h"
#include "engine/settings_file.h"
#include "views/check_json.h"
#include "views/preview_json.h"
#include "views/preview_text.h"

namespace sim {
namespace {

bool writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

std::string errorJson(const std::string& message) { return nlohmann::json{{"error", message}}.dump(); }

// The settings the plug-in reads from the file at `path`.
SettingsRecord readBack(const std::string& path) {
    const SettingsRecord kept = Settings;
    loadSettingsNamed(path);
    const SettingsRecord read = Settings;
    Settings = kept;
    return read;
}

// The three moments as torporline-sim's short preview words them ("after 37
// minutes of play, 18.5 in-game hours awake"): its own view's lines, less
// their labels, so the page says what the tool says.
nlohmann::json briefJson(const PreviewReport& report) {
    std::ostringstream printed;
    printPreviewBrief(printed, report);
    std::istringstream text(printed.str());
    nlohmann::json lines = nlohmann::json::array();
    std::string line;
    std::getline(text, line);  // the heading
    while (std::getline(text, line)) {
        const std::size_t label = line.find_first_not_of(' ');
        const std::size_t gap = line.find("  ", label == std::string::npos ? 0 : label);
        const std::size_t words = gap == std::string::npos ? std::string::npos : line.find_first_not_of(' ', gap);
        if (words != std::string::npos)
            lines.push_back(line.substr(words));
    }
    return lines;
}

nlohmann::json checkJson(const std::string& folder, const std::string& iniPath) {
    // No state file: the page is about the settings, and the count starts at 0.
    const CheckReport report = checkFiles(readCheckFiles(iniPath, folder + "/no-state-file.dat"));
    nlohmann::json parsed = nlohmann::json::parse(sim::checkJson(report), nullptr, false);
    return parsed.is_discarded() ? nlohmann::json{{"error", "the check gave no JSON"}} : parsed;
}

// The page's values over the defaults; false with a reason for anything else.
bool valuesFrom(std::string_view text, SettingsRecord& values, std::string& failure) {
    const nlohmann::json given = nlohmann::json::parse(text, nullptr, false);
    if (given.is_discarded() || !given.is_object()) {
        failure = "the values are not a JSON object";
        return false;
    }
    values = defaultSettings();
    for (const SettingRow& row : SETTING_ROWS) {
        const auto found = given.find(row.key);
        if (found == given.end())
            continue;
        std::int64_t value = 0;
        if (found->is_boolean())
            value = found->get<bool>() ? 1 : 0;
        else if (found->is_number_integer())
            value = found->get<std::int64_t>();
        else if (found->is_number_unsigned() && found->get<std::uint64_t>() <= std::uint64_t{INT32_MAX})
            value = static_cast<std::int64_t>(found->get<std::uint64_t>());
        else {
            failure = std::string(row.key) + " is not a whole number";
            return false;
        }
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
            failure = std::string(row.key) + " is outside the 32-bit range the plug-in reads";
            return false;
        }
        storeSetting(values, row, static_cast<std::int32_t>(value));
    }
    return true;
}

// What the page's two sets have played so far.
struct TunerSet {
    std::string file;  // the settings file the sessions were played with
    TunerPreviewOptions options;
    SettingsRecord read{};  // the values the plug-in reads from that file
    PreviewReport report;   // its one run holds the totals of sessions 0..played-1
    int played = 0;
};
std::map<std::string, TunerSet> tunerSets;

}  // namespace

std::string openedFileJson(const std::string& folder, std::string_view bytes) {
    const std::string path = folder + "/Torporline.ini";
    if (!writeFile(path, bytes))
        return errorJson("cannot write " + path);
    nlohmann::json out;
    out["settings"] = settingsJson(readBack(path));
    out["check"] = checkJson(folder, path);
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string savedFileJson(bool opened, std::string_view original, std::string_view valuesText) {
    SettingsRecord values{};
    std::string failure;
    if (!valuesFrom(valuesText, values, failure))
        return errorJson(failure);
    const SettingsEdit edit = opened ? editSettingsFile(original, values) : settingsFileFromNothing(values);
    if (!edit.done)
        return errorJson("the file cannot be changed so that the plug-in reads these values back");
    // Each byte as the character of that code, which JSON carries whatever the bytes are.
    std::string file;
    for (const char byte : edit.bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            file += byte;
        } else {
            file += static_cast<char>(0xC0 | (code >> 6));
            file += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    nlohmann::json changes = nlohmann::json::array();
    for (const SettingChange& change : edit.changes)
        changes.push_back({{"key", change.row->key}, {"before", change.before}, {"after", change.after},
                           {"line", change.line}, {"added", change.added}});
    nlohmann::json out;
    out["file"] = std::move(file);
    out["settings"] = settingsJson(settingsOfIni(edit.bytes));
    out["changes"] = std::move(changes);
    return out.dump();
}

std::string evaluationJson(const std::string& folder, const std::string& set, std::string_view valuesText,
                           const TunerPreviewOptions& options) {
    if (set != "A" && set != "B")
        return errorJson("there is no set " + set + ": the page has A and B");
    if (options.sessions < 1 || options.hours < 1)
        return errorJson("a preview needs one session of one hour or more");
    SettingsRecord values{};
    std::string failure;
    if (!valuesFrom(valuesText, values, failure))
        return errorJson(failure);
    const std::string file = settingsFileText(values);

    // Each set's own file, read by the plug-in's reader at every session as the preview reads it.
    TunerSet& kept = tunerSets[set];
    const bool more = kept.file == file && kept.options.hours == options.hours && kept.options.seed == options.seed &&
                      kept.played > 0 && kept.played <= options.sessions;
    const std::string path = folder + "/" + set + ".ini";
    if (!more) {
        kept = TunerSet{};
        if (!writeFile(path, file))
            return errorJson("cannot write " + path);
        kept.file = file;
        kept.options = options;
        kept.report.options.hours = options.hours;
        kept.report.options.seed = options.seed;
        PreviewRun run;
        run.file = "Torporline.ini";
        run.found = true;
        kept.read = readBack(path);
        // As every session plays them: persistence off.
        run.settings = settingsAsPlayed(kept.read);
        prepareTotals(run.totals, options.hours);
        kept.report.runs.push_back(std::move(run));
    }
    PreviewRun& run = kept.report.runs[0];
    if (kept.played < options.sessions) {
        const auto started = std::chrono::steady_clock::now();
        PreviewTotals later;
        kept.report.options.sessions = options.sessions;
        prepareTotals(later, options.hours);
        playSessions(kept.report.options, run.settings, kept.played, options.sessions, later);
        addLaterSessions(run.totals, std::move(later));
        run.summary = summarizeRun(run.totals, run.settings);
        kept.played = options.sessions;
        kept.report.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    const std::string checked = folder + "/Torporline.ini";
    if (!writeFile(checked, file))
        return errorJson("cannot write " + checked);
    nlohmann::json out;
    out["file"] = file;
    out["settings"] = settingsJson(kept.read);
    out["check"] = checkJson(folder, checked);
    out["brief"] = briefJson(kept.report);  // tired, very tired, first pass-out
    // The preview's own JSON goes in as its view wrote it, not parsed again.
    std::string text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text.pop_back();
    return text + ",\"preview\":" + previewJson(kept.report) + "}";
}

}  // namespace sim
