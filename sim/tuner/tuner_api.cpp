// The page's questions answered by the engine's own functions, over bytes:
// the check takes the file's bytes as a CheckFiles record, and the values
// come from the same reader of Windows' INI rules that torporline-sim's check
// and preview use, so nothing is written to a file system first.
#include "tuner/tuner_api.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <limits>
#include <unordered_map>

#include "engine/check.h"
#include "engine/preview.h"
#include "engine/settings_edit.h"
#include "engine/settings_file.h"
#include "host/input_file.h"
#include "settings/settings.h"
#include "tiredness/rules.h"
#include "views/check_json.h"
#include "views/preview_json.h"
#include "views/preview_text.h"
#include "views/preview_words.h"

namespace sim {
namespace {

std::string errorJson(const std::string& message) { return nlohmann::json{{"error", message}}.dump(); }

// The check of a settings file of these bytes, named as in `folder`, with no
// state file beside it: the page is about the settings, and the count starts at 0.
CheckReport checkOfBytes(const std::string& folder, std::string_view bytes) {
    CheckFiles files;
    files.settingsName = folder + "/Torporline.ini";
    files.stateName = folder + "/no-state-file.dat";
    if (bytes.size() > INPUT_FILE_LIMIT) {
        files.settings.kind = InputFileKind::TooLarge;
    } else {
        files.settings.kind = InputFileKind::Regular;
        files.settings.bytes = std::string(bytes);
    }
    return checkFiles(files);
}

// The check's JSON document of those bytes, as torporline-sim check --json writes it.
std::string checkText(const std::string& folder, std::string_view bytes) {
    return sim::checkJson(checkOfBytes(folder, bytes));
}

// The three moments as torporline-sim's short preview words them ("after 37
// minutes of play, 18.5 in-game hours awake"), each one text: the words the
// brief's view makes of the run, its lines joined as the page wraps them
// itself, so the page says what the tool says.
std::vector<std::string> briefWords(const PreviewReport& report) {
    std::vector<std::string> moments;
    for (const std::vector<std::string>& lines : briefMomentWords(report, report.runs.at(0))) {
        std::string words;
        for (const std::string& line : lines)
            words += (words.empty() ? "" : " ") + line;
        moments.push_back(std::move(words));
    }
    return moments;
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

// The name the preview's run gives each set's file.
const char* const RUN_FILE = "Torporline.ini";
// Where the page's files are named to be, in the check's report.
const char* const PAGE_FOLDER = "/tuner";

// What each set has played so far.
struct TunerSet {
    std::string file;  // the settings file the sessions were played with
    TunerPreviewOptions options;
    SettingsRecord read{};  // the values the plug-in reads from that file
    PreviewReport report;   // its one run holds the totals of sessions 0..played-1
    int played = 0;
    std::string answeredFile;  // the file of the last answer as records, whose check the worker keeps
};
TunerSet tunerSets[TUNER_SETS];

// The set's figures for these values: its sessions played up to
// options.sessions, starting again when the file or the options changed.
TunerSet& playedSet(int set, const SettingsRecord& values, const TunerPreviewOptions& options) {
    const std::string file = settingsFileText(values);
    TunerSet& kept = tunerSets[set];
    const bool more = kept.file == file && kept.options.hours == options.hours && kept.options.seed == options.seed &&
                      kept.played > 0 && kept.played <= options.sessions;
    if (!more) {
        std::string answered = std::move(kept.answeredFile);
        kept = TunerSet{};
        kept.answeredFile = std::move(answered);
        kept.file = file;
        kept.options = options;
        kept.report.options.hours = options.hours;
        kept.report.options.seed = options.seed;
        PreviewRun run;
        run.file = RUN_FILE;
        run.found = true;
        kept.read = settingsOfIni(file);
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
    return kept;
}

// The values an opened file gives: the check reads them as the preview
// does; a file the check could not use gives the defaults.
SettingsRecord openedValues(const CheckReport& report) {
    return report.errors.empty() ? report.settings : settingsOfIni("");
}

// A text as the JSON documents carry it: bytes that are no UTF-8 replaced
// as the documents replace them, so the page shows what the tool writes.
std::string asInDocuments(std::string_view text) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(text);
    // The documents' writer makes the replacements; its quoting is undone
    // here by hand, which the module does not need a JSON reader for. It
    // writes only \" \\ \b \f \n \r \t and \u00XX (for the other control
    // characters), the rest as it stands.
    const std::string written =
        nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out;
    for (std::size_t at = 1; at + 1 < written.size(); ++at) {
        if (written[at] != '\\') {
            out += written[at];
            continue;
        }
        const char escaped = written[++at];
        switch (escaped) {
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u':
            out += static_cast<char>(std::stoi(written.substr(at + 1, 4), nullptr, 16));
            at += 4;
            break;
        default:
            out += escaped;  // a quote or a backslash
        }
    }
    return out;
}

// A valid UTF-8 text's length in UTF-16 units, as JavaScript counts a
// string: the worker reads the whole table as one string and cuts it there.
std::size_t utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

// Distinct texts, each numbered once.
struct TextTable {
    std::unordered_map<std::string, int> numbers;
    std::vector<const std::string*> texts;

    int number(std::string_view text) {
        const auto [place, added] = numbers.emplace(asInDocuments(text), static_cast<int>(texts.size()));
        if (added)
            texts.push_back(&place->first);
        return place->second;
    }
};

// The records' fields, each with its name and where its number comes from:
// the engine pushes the numbers in these tables' order, and the worker finds
// each by its name in the layout (tunerLayoutJson's "records"), so the two
// sides cannot disagree on a place.

// What an evaluation's answer holds besides its lists.
struct Answer {
    const PreviewReport& report;
    const PreviewRun& run;
    std::size_t fileLength;
    std::size_t checkLength;  // 0: the check is that of the set's previous answer, its file unchanged
    std::size_t briefCount;
};
struct AnswerField {
    const char* name;
    double (*of)(const Answer&);
};
const AnswerField ANSWER_FIELDS[] = {
    {"sessions", [](const Answer& a) { return double(a.report.options.sessions); }},
    {"hours", [](const Answer& a) { return double(a.report.options.hours); }},
    {"seed", [](const Answer& a) { return double(a.report.options.seed); }},
    {"startMinutesAwake", [](const Answer& a) { return double(a.report.options.startCount); }},
    {"sleepEveryHours", [](const Answer& a) { return double(a.report.options.sleepEveryHours); }},  // 0: none
    {"sleepMinutes", [](const Answer& a) { return double(a.report.options.sleepMinutes); }},
    {"busyFraction", [](const Answer& a) { return a.report.options.busyFraction; }},
    {"seconds", [](const Answer& a) { return a.report.seconds; }},
    {"processes", [](const Answer& a) { return double(a.report.processes); }},
    {"countAfterPassOut", [](const Answer& a) { return double(countAfterPassOut(a.run.settings)); }},
    {"minuteSteps", [](const Answer& a) { return double(a.run.summary.minuteSteps); }},
    {"gameErrors", [](const Answer& a) { return double(a.run.summary.gameErrors); }},
    {"fileLength", [](const Answer& a) { return double(a.fileLength); }},
    {"checkLength", [](const Answer& a) { return double(a.checkLength); }},
    {"briefCount", [](const Answer& a) { return double(a.briefCount); }},
};

// A figure's spread over the sessions.
struct SpreadField {
    const char* name;
    double (*of)(const Spread&);
};
const SpreadField SPREAD_FIELDS[] = {
    {"sessions", [](const Spread& s) { return double(s.of); }},
    {"mean", [](const Spread& s) { return s.mean; }},
    {"p10", [](const Spread& s) { return s.p10; }},
    {"p50", [](const Spread& s) { return s.p50; }},
    {"p90", [](const Spread& s) { return s.p90; }},
};

// The tries of both effects at one count of minutes awake, and their chances there.
struct Chance {
    const SettingsRecord& settings;
    std::int32_t count;
    const ChanceCounts& tries;
};
struct ChanceField {
    const char* name;
    double (*of)(const Chance&);
};
const ChanceField CHANCE_FIELDS[] = {
    {"minutesAwake", [](const Chance& c) { return double(c.count); }},
    {"blinkTries", [](const Chance& c) { return double(c.tries.blinkTries); }},
    {"blinks", [](const Chance& c) { return double(c.tries.blinks); }},
    {"blinkChance", [](const Chance& c) { return blinkChance(c.settings, c.count); }},
    {"passOutTries", [](const Chance& c) { return double(c.tries.passOutTries); }},
    {"passOuts", [](const Chance& c) { return double(c.tries.passOuts); }},
    {"passOutChance", [](const Chance& c) { return passOutChance(c.settings, c.count); }},
};

// One minute of play over the sessions.
struct MinuteField {
    const char* name;
    double (*of)(const MinuteBin&);
};
const MinuteField MINUTE_FIELDS[] = {
    {"steps", [](const MinuteBin& m) { return double(m.steps); }},
    {"heavyBlinks", [](const MinuteBin& m) { return double(m.heavyBlinks); }},
    {"passOuts", [](const MinuteBin& m) { return double(m.passOuts); }},
    {"healthCoreSum", [](const MinuteBin& m) { return double(m.coreSum[0]); }},
    {"staminaCoreSum", [](const MinuteBin& m) { return double(m.coreSum[1]); }},
    {"deadEyeCoreSum", [](const MinuteBin& m) { return double(m.coreSum[2]); }},
};

// One finding of an opened file's check; a text is its number in the
// answer's table of texts, -1 for none.
struct FindingField {
    const char* name;
    double (*of)(const Finding&, TextTable&);
};
const FindingField FINDING_FIELDS[] = {
    {"kind", [](const Finding& f, TextTable& t) { return double(t.number(f.kind->name)); }},
    {"note", [](const Finding& f, TextTable&) { return f.kind->severity == Severity::Problem ? 0.0 : 1.0; }},
    {"stateFile", [](const Finding& f, TextTable&) { return f.file == FindingFile::Settings ? 0.0 : 1.0; }},
    {"section", [](const Finding& f, TextTable& t) { return f.section.empty() ? -1.0 : t.number(f.section); }},
    {"key", [](const Finding& f, TextTable& t) { return f.key.empty() ? -1.0 : t.number(f.key); }},
    {"message", [](const Finding& f, TextTable& t) { return double(t.number(findingMessage(f))); }},
    {"fix", [](const Finding& f, TextTable& t) { return double(t.number(findingFix(f))); }},
    {"line", [](const Finding& f, TextTable&) { return double(f.line); }},  // 0: none
    {"suggestion", [](const Finding& f, TextTable& t) { return f.suggestion.empty() ? -1.0 : t.number(f.suggestion); }},
    {"alternatives", [](const Finding& f, TextTable&) { return double(f.alternatives.size()); }},  // texts follow
};

// A table's names, in its order, for the layout.
template <typename Field, std::size_t count>
nlohmann::ordered_json namesOf(const Field (&fields)[count]) {
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    for (const Field& field : fields)
        names.push_back(field.name);
    return names;
}

template <typename Field, std::size_t count, typename... From>
void pushFields(std::vector<double>& numbers, const Field (&fields)[count], const From&... from) {
    for (const Field& field : fields)
        numbers.push_back(field.of(from...));
}

void pushSettings(std::vector<double>& numbers, const SettingsRecord& settings) {
    for (const SettingRow& row : SETTING_ROWS)
        numbers.push_back(row.number != nullptr ? settings.*row.number : (settings.*row.onOff ? 1 : 0));
}

void pushSpread(std::vector<double>& numbers, const Spread& spread) { pushFields(numbers, SPREAD_FIELDS, spread); }

}  // namespace

std::string openedFileJson(const std::string& folder, std::string_view bytes) {
    const CheckReport report = checkOfBytes(folder, bytes);
    nlohmann::json out;
    out["settings"] = settingsJson(openedValues(report));
    // The check's document goes in as its view wrote it, not parsed again.
    std::string text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text.pop_back();
    return text + ",\"check\":" + sim::checkJson(report) + "}";
}

void openedFileRecords(std::string_view bytes, TunerRecords& out) {
    out.numbers.clear();
    out.text.clear();
    CheckReport report = checkOfBytes(PAGE_FOLDER, bytes);
    std::vector<double>& n = out.numbers;
    n.push_back(problemCount(report));
    n.push_back(noteCount(report));
    pushSettings(n, openedValues(report));
    const std::vector<Finding> findings = std::move(report.findings);
    report.findings.clear();
    out.text = sim::checkJson(report);

    TextTable table;
    n.push_back(double(findings.size()));
    for (const Finding& finding : findings) {
        for (const FindingField& field : FINDING_FIELDS)
            n.push_back(field.of(finding, table));
        for (const std::string& alternative : finding.alternatives)
            n.push_back(table.number(alternative));
    }
    for (const std::string* text : table.texts) {
        n.push_back(double(utf16Length(*text)));
        out.text += *text;
    }
    n.push_back(double(table.texts.size()));
}

std::string savedFileJson(bool opened, std::string_view original, const SettingsRecord& values) {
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
        changes.push_back({{"key", change.row->key},
                           {"before", change.before},
                           {"after", change.after},
                           {"line", change.line},
                           {"added", change.added}});
    nlohmann::json out;
    out["file"] = std::move(file);
    out["settings"] = settingsJson(settingsOfIni(edit.bytes));
    out["changes"] = std::move(changes);
    // The check of the file as saved, which the page's file box then speaks of,
    // goes in as its view wrote it.
    std::string text = out.dump();
    text.pop_back();
    return text + ",\"check\":" + checkText(PAGE_FOLDER, edit.bytes) + "}";
}

std::string savedFileJson(bool opened, std::string_view original, std::string_view valuesText) {
    SettingsRecord values{};
    std::string failure;
    if (!valuesFrom(valuesText, values, failure))
        return errorJson(failure);
    return savedFileJson(opened, original, values);
}

std::string savedFileJson(bool opened, std::string_view original, const std::int32_t* values) {
    SettingsRecord given = defaultSettings();
    for (const SettingRow& row : SETTING_ROWS)
        storeSetting(given, row, values[&row - SETTING_ROWS]);
    return savedFileJson(opened, original, given);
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
    const TunerSet& kept = playedSet(set == "A" ? TUNER_SET_A : TUNER_SET_B, values, options);
    nlohmann::json out;
    out["file"] = kept.file;
    out["settings"] = settingsJson(kept.read);
    out["check"] = nlohmann::json::parse(checkText(folder, kept.file), nullptr, false);
    out["brief"] = briefWords(kept.report);  // tired, very tired, first pass-out
    // The preview's own JSON goes in as its view wrote it, not parsed again.
    std::string text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    text.pop_back();
    return text + ",\"preview\":" + previewJson(kept.report) + "}";
}

std::string tunerLayoutJson() {
    nlohmann::ordered_json layout;
    layout["settings"] = nlohmann::ordered_json::array();
    for (const SettingRow& row : SETTING_ROWS)
        layout["settings"].push_back(
            {{"key", row.key}, {"switch", row.onOff != nullptr}, {"default", row.defaultValue}});
    layout["figures"] = nlohmann::ordered_json::array();
    for (const SessionFigure& figure : SESSION_FIGURES)
        layout["figures"].push_back(figure.key);
    layout["schemaVersion"] = PREVIEW_JSON_SCHEMA;
    layout["version"] = TORPORLINE_VERSION;
    layout["notModelled"] = NOT_MODELLED;
    layout["settingsFile"] = RUN_FILE;
    layout["records"] = {{"answer", namesOf(ANSWER_FIELDS)},
                         {"spread", namesOf(SPREAD_FIELDS)},
                         {"chance", namesOf(CHANCE_FIELDS)},
                         {"minute", namesOf(MINUTE_FIELDS)},
                         {"finding", namesOf(FINDING_FIELDS)}};
    return layout.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void evaluationRecords(int set, const std::int32_t* values, const TunerPreviewOptions& options, TunerRecords& out) {
    out.numbers.clear();
    out.text.clear();
    if (set < 0 || set >= TUNER_SETS) {
        out.numbers.push_back(1);
        out.text = "there is no such set: the engine keeps sets 0 to " + std::to_string(TUNER_SETS - 1);
        return;
    }
    if (options.sessions < 1 || options.hours < 1) {
        out.numbers.push_back(1);
        out.text = "a preview needs one session of one hour or more";
        return;
    }
    SettingsRecord given = defaultSettings();
    for (const SettingRow& row : SETTING_ROWS)
        storeSetting(given, row, values[&row - SETTING_ROWS]);
    TunerSet& kept = playedSet(set, given, options);
    const PreviewReport& report = kept.report;
    const PreviewRun& run = report.runs[0];
    const PreviewOptions& played = report.options;

    out.text = kept.file;
    const bool newCheck = kept.answeredFile != kept.file;
    if (newCheck) {
        out.text += checkText(PAGE_FOLDER, kept.file);
        kept.answeredFile = kept.file;
    }
    const std::size_t checkLength = out.text.size() - kept.file.size();
    const std::vector<std::string> brief = briefWords(report);
    for (const std::string& words : brief)
        out.text += words + "\n";

    std::vector<double>& n = out.numbers;
    n.push_back(0);
    pushFields(n, ANSWER_FIELDS, Answer{report, run, kept.file.size(), checkLength, brief.size()});
    pushSettings(n, kept.read);
    pushSettings(n, run.settings);
    for (std::size_t index = 0; index < SESSION_FIGURES.size(); ++index) {
        pushSpread(n, run.summary.figures.at(index));
        n.push_back(run.summary.without.at(index));
    }
    n.push_back(double(run.summary.blinksInHour.size()));
    for (const Spread& spread : run.summary.blinksInHour)
        pushSpread(n, spread);
    n.push_back(double(run.totals.byCount.size()));
    for (const auto& [count, tries] : run.totals.byCount)
        pushFields(n, CHANCE_FIELDS, Chance{run.settings, count, tries});
    n.push_back(double(run.totals.minutes.size()));
    for (const MinuteBin& bin : run.totals.minutes)
        pushFields(n, MINUTE_FIELDS, bin);
    const std::vector<int> histogram = firstPassOutHistogram(run.totals, played.hours);
    n.push_back(histogramBinMinutes(played.hours));
    n.push_back(double(histogram.size()));
    n.insert(n.end(), histogram.begin(), histogram.end());
}

}  // namespace sim
