// The settings check. The settings file is parsed once by the plug-in's own
// reader (windows_ini_rules), and every value shown comes from the very lookup
// the plug-in's read makes, with the line it used. Every other line is then
// judged against the sixteen keys. The state file is read by the plug-in's
// own reader of the count. What a count means at the first minute step comes
// from running the plug-in's own gates on a fresh simulated world.
#include "engine/check.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "persistence/file_ops.h"
#include "persistence/state_file.h"
#include "settings/settings.h"
#include "settings/windows_ini_rules.h"
#include "host/host.h"
#include "host/platform.h"
#include "tiredness/stages.h"
#include "tiredness/wake_state.h"

namespace sim {
namespace {

constexpr std::int64_t CORE_LIMIT = 100;  // the game keeps a core between 0 and 100 points
constexpr std::int64_t MINUTE_MS = 60000;
constexpr const char* KNOWN_SECTIONS[] = {"TIMERS", "TIRED_CORE_DRAIN", "VERY_TIRED_CORE_DRAIN", "SETTINGS"};

struct Finding {
    const char* kind;  // a stable name, for scripts that read the JSON
    int line;          // in the settings file; 0 when it is about no one line
    std::string message;
};

// A gate of the first minute step as the plug-in ran it.
struct GateRun {
    bool draws;               // the gate got as far as its random draw
    std::int32_t lower;       // the draw's window, both ends included
    std::int32_t upper;
    double chance;            // of the effect, the player being free
    std::int64_t longestMs;   // the longest the effect holds the script
};

struct StateReport {
    bool used = false;        // persistence on: the plug-in reads and writes the file
    bool found = false;
    std::string text;         // the file's first bytes, for showing
    bool holdsCount = false;  // more than white space: the reader set the count
    std::int32_t count = 0;   // what the first minute step sees
    const char* level = "";   // rested, tired or very tired
    GateRun passOut{};
    GateRun heavyBlink{};
};

struct Report {
    std::string iniFile;
    bool iniFound = false;
    IniDocument document;
    std::vector<IniIntRead> reads;  // one per SETTING_ROWS entry
    SettingsRecord settings{};      // the same values, as the plug-in keeps them
    std::string stateFile;
    StateReport state;
    std::vector<Finding> findings;
};

// ---- names ----

const SettingRow* knownKey(std::string_view name) {
    for (const SettingRow& row : SETTING_ROWS)
        if (sameIniName(row.key, name))
            return &row;
    return nullptr;
}

bool isKnownSection(std::string_view name) {
    return std::any_of(std::begin(KNOWN_SECTIONS), std::end(KNOWN_SECTIONS),
                       [&](const char* known) { return sameIniName(known, name); });
}

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Edits (insert, delete, replace one character) from one name to the other, ignoring case.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t replace = previous[j - 1] + (upperAscii(a[i - 1]) == upperAscii(b[j - 1]) ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

template <typename Names>
std::string closestOf(std::string_view name, const Names& candidates) {
    std::string best;
    std::size_t bestDistance = std::numeric_limits<std::size_t>::max();
    for (const auto& candidate : candidates) {
        const std::size_t distance = editDistance(name, candidate);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

std::string closestKey(std::string_view name) {
    std::vector<const char*> keys;
    for (const SettingRow& row : SETTING_ROWS)
        keys.push_back(row.key);
    return closestOf(name, keys);
}

// ---- texts ----

// A value or name as it stands in the file, control characters made visible.
std::string shown(std::string_view text) {
    std::string out = "'";
    for (const char c : text.substr(0, 60)) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + (text.size() > 60 ? "...'" : "'");
}

std::string duration(std::int64_t ms) {
    std::ostringstream out;
    out.precision(3);
    if (ms < MINUTE_MS)
        out << static_cast<double>(ms) / 1000.0 << " s";
    else if (ms < 3600000)
        out << static_cast<double>(ms) / 60000.0 << " minutes";
    else if (ms < 86400000)
        out << static_cast<double>(ms) / 3600000.0 << " hours";
    else
        out << static_cast<double>(ms) / 86400000.0 << " days";
    return out.str();
}

std::string percent(double chance) {
    std::ostringstream out;
    out << "about " << static_cast<long>(chance * 100.0 + 0.5) << " in 100";
    return out.str();
}

std::string section(const char* name) { return std::string("[") + name + "]"; }

const char* encodingName(IniEncoding encoding) {
    switch (encoding) {
    case IniEncoding::Ansi: return "ANSI (no byte-order mark)";
    case IniEncoding::Utf8: return "UTF-8 with a byte-order mark";
    case IniEncoding::Utf16Little: return "UTF-16 little-endian with a byte-order mark";
    case IniEncoding::Utf16Big: return "UTF-16 big-endian with a byte-order mark";
    }
    return "";
}

// ---- the settings file ----

std::size_t rowIndex(const SettingRow& row) { return static_cast<std::size_t>(&row - SETTING_ROWS); }

std::string whatApplies(const Report& report, const SettingRow& row) {
    const IniIntRead& read = report.reads[rowIndex(row)];
    if (read.usedFallback)
        return "the default " + std::to_string(row.defaultValue) + " applies";
    return "line " + std::to_string(read.key->line) + " applies";
}

// Decimal digits with at most a sign, read whole: no prefix, no other
// character, nothing lost to the 32 bits or to the 29 characters read.
bool isPlainDecimal(std::string_view text, std::int32_t value) {
    std::size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (start == text.size() || text.size() > 29)
        return false;
    std::int64_t exact = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        exact = exact * 10 + (text[i] - '0');
        if (exact > std::int64_t{1} << 32)
            return false;
    }
    return (text[0] == '-' ? -exact : exact) == value;
}

void judgeUsedLine(Report& report, const SettingRow& row, const IniKeyLine& key) {
    const IniIntRead& read = report.reads[rowIndex(row)];
    const std::string name = row.key;
    const std::string_view text = iniValueText(key);
    if (!key.hasEquals) {
        report.findings.push_back({"no-value", key.line, name + " has no '=': " + whatApplies(report, row)});
    } else if (text.empty()) {
        report.findings.push_back({"empty-value", key.line, name + " is empty: " + whatApplies(report, row)});
    } else if (!isPlainDecimal(text, read.value)) {
        std::string message = name + " = " + shown(key.value) + " is not a plain decimal integer: the plug-in reads " +
                              std::to_string(read.value);
        if (row.onOff != nullptr)
            message += read.value != 0 ? ", so the switch is on" : ", so the switch is off";
        report.findings.push_back({"not-decimal", key.line, message});
    } else if (row.onOff != nullptr && read.value != 0 && read.value != 1) {
        report.findings.push_back({"switch-value", key.line,
                                   name + " = " + std::to_string(read.value) +
                                       ": a switch is on for any value but 0; write 1 for on, 0 for off"});
    }
}

// A line naming a known key that the plug-in does not use.
void judgeUnusedKnownKey(Report& report, const SettingRow& row, const IniSection& in, const IniKeyLine& key) {
    const std::string name = row.key;
    const IniSection* first = findIniSection(report.document, in.name);
    if (!sameIniName(in.name, row.section)) {
        const std::string where = in.line == 0 ? "stands above the first section header"
                                               : "is under [" + in.name + "]";
        report.findings.push_back({"wrong-section", key.line,
                                   name + " " + where + ", where the plug-in does not look for it; it belongs under " +
                                       section(row.section) + ": " + whatApplies(report, row)});
    } else if (first != &in) {
        report.findings.push_back({"repeated-section", key.line,
                                   name + " is not read: it stands under a repeated " + section(row.section) +
                                       " (the first is on line " + std::to_string(first->line) +
                                       ", and only the first is read): " + whatApplies(report, row)});
    } else {
        const IniKeyLine* used = findIniKey(in, name);
        report.findings.push_back({"duplicate-key", key.line,
                                   name + " is given again (first on line " + std::to_string(used->line) +
                                       "): the first wins, so this line is not read"});
    }
}

void judgeUnknownKey(Report& report, const IniSection& in, const IniKeyLine& key) {
    // "#KEY=5" names no key the plug-in knows, which is what a commented-out line means anyway.
    if (!key.name.empty() && key.name[0] == '#')
        return;
    if (!key.name.empty() && key.name[0] == '[') {
        report.findings.push_back({"not-a-header", key.line,
                                   shown(key.name) + " is not a section header (no closing ']'): the lines below "
                                                     "it stay in the section above"});
        return;
    }
    // "KEY: 5" and "KEY 5" name the key "KEY: 5", which has no value.
    const std::string head = key.name.substr(0, key.name.find_first_of(": \t"));
    if (!key.hasEquals && head != key.name) {
        if (const SettingRow* row = knownKey(head)) {
            report.findings.push_back({"no-equals", key.line,
                                       shown(key.name) + " has no '=' (write " + row->key + "=VALUE): " +
                                           whatApplies(report, *row)});
            return;
        }
    }
    const std::string where = in.line == 0 ? "above the first section header" : "under [" + in.name + "]";
    report.findings.push_back({"unknown-key", key.line,
                               "unknown key " + shown(key.name) + " " + where + " (closest known: " +
                                   closestKey(key.name) + "): it is not read"});
}

void judgeLines(Report& report) {
    for (const IniSection& in : report.document.sections) {
        const bool known = in.line == 0 || isKnownSection(in.name);
        const IniSection* first = findIniSection(report.document, in.name);
        if (in.line != 0 && !known)
            report.findings.push_back({"unknown-section", in.line,
                                       "unknown section [" + in.name + "] (closest known: [" +
                                           closestOf(in.name, KNOWN_SECTIONS) + "]): nothing under it is read"});
        else if (in.line != 0 && first != &in)
            report.findings.push_back({"repeated-section", in.line,
                                       "[" + in.name + "] is here a second time (first on line " +
                                           std::to_string(first->line) +
                                           "): only the first is read, so nothing under this header is"});
        for (const IniKeyLine& key : in.keys) {
            if (const SettingRow* row = knownKey(key.name)) {
                if (report.reads[rowIndex(*row)].key == &key)
                    judgeUsedLine(report, *row, key);
                else
                    judgeUnusedKnownKey(report, *row, in, key);
            } else if (known && first == &in) {
                judgeUnknownKey(report, in, key);
            }
        }
    }
}

void judgeEncoding(Report& report) {
    const IniDocument& document = report.document;
    const IniSection* firstHeader = document.sections.size() > 1 ? &document.sections[1] : nullptr;
    if (document.encoding == IniEncoding::Utf8) {
        std::string message = "the file starts with a UTF-8 byte-order mark: Wine skips it, but Windows may read it "
                              "as part of the first line";
        if (firstHeader != nullptr && firstHeader->line == 1)
            message += ", and then [" + firstHeader->name + "] on line 1 is no header and its keys are not read";
        report.findings.push_back({"encoding", 1, message + "; save the file as ANSI or UTF-8 without a mark"});
    } else if (document.encoding != IniEncoding::Ansi) {
        report.findings.push_back({"encoding", 1,
                                   std::string("the file is ") + encodingName(document.encoding) +
                                       ": Windows reads it by its mark, but many editors and tools do not; save it "
                                       "as ANSI or UTF-8 without a mark"});
    } else if (document.containsNul) {
        report.findings.push_back({"encoding", 0,
                                   "the file holds NUL bytes, as UTF-16 without a byte-order mark does: Windows "
                                   "reads it byte by byte, and a name or value ends at the first NUL"});
    }
}

std::string keyValue(const char* key, std::int32_t value) { return std::string(key) + " (" + std::to_string(value) + ")"; }

int lineOf(const Report& report, std::int32_t SettingsRecord::*field) {
    for (const SettingRow& row : SETTING_ROWS)
        if (row.number == field && report.reads[rowIndex(row)].key != nullptr)
            return report.reads[rowIndex(row)].key->line;
    return 0;
}

// Settings that work against each other, or against what they seem to say.
void judgeCombinations(Report& report) {
    const SettingsRecord& s = report.settings;
    const std::int64_t tired = s.MINUTES_UNTIL_TIRED, veryTired = s.MINUTES_UNTIL_VERY_TIRED,
                       passOut = s.MINUTES_UNTIL_PASS_OUT;
    if (tired >= veryTired)
        report.findings.push_back({"tired-not-below-very-tired", lineOf(report, &SettingsRecord::MINUTES_UNTIL_TIRED),
                                   keyValue("MINUTES_UNTIL_TIRED", s.MINUTES_UNTIL_TIRED) + " is not below " +
                                       keyValue("MINUTES_UNTIL_VERY_TIRED", s.MINUTES_UNTIL_VERY_TIRED) +
                                       ": the very-tired drain comes first, so the tired amounts never apply"});
    // A pass-out sets the count to very tired minus 10, and the count rises by
    // one a minute step; the next pass-out needs a count above its threshold.
    // Below the very-tired threshold that comes within ten minute steps, and
    // the pass-outs follow each other (40 against 48 gave 16 in 120 minutes).
    if (s.ENABLE_PASS_OUT && passOut < veryTired) {
        const std::int64_t stepsApart = std::max<std::int64_t>(1, passOut - (veryTired - 10) + 1);
        report.findings.push_back({"pass-out-again-at-once", lineOf(report, &SettingsRecord::MINUTES_UNTIL_PASS_OUT),
                                   keyValue("MINUTES_UNTIL_PASS_OUT", s.MINUTES_UNTIL_PASS_OUT) + " is below " +
                                       keyValue("MINUTES_UNTIL_VERY_TIRED", s.MINUTES_UNTIL_VERY_TIRED) +
                                       ": a pass-out sets the count to " + std::to_string(veryTired - 10) +
                                       ", so the next may come " + std::to_string(stepsApart) +
                                       " minute step(s) after the last, before the player is even very tired again"});
    }
    if (s.CORE_DRAIN_TIMER < 1)
        report.findings.push_back({"drain-timer-below-one", lineOf(report, &SettingsRecord::CORE_DRAIN_TIMER),
                                   keyValue("CORE_DRAIN_TIMER", s.CORE_DRAIN_TIMER) +
                                       " is below 1 and acts as 1: a drain every minute step"});
    for (const SettingRow& row : SETTING_ROWS) {
        if (std::string_view(row.section).find("CORE_DRAIN") == std::string_view::npos)
            continue;
        const std::int32_t amount = s.*row.number;
        const std::string core = std::string_view(row.key).find("HEALTH") != std::string_view::npos ? "health"
                                 : std::string_view(row.key).find("STAMINA") != std::string_view::npos ? "stamina"
                                                                                                        : "Dead Eye";
        if (amount < 0)
            report.findings.push_back({"negative-drain", lineOf(report, row.number),
                                       keyValue(row.key, amount) + " is negative: each drain gives the " + core +
                                           " core " + std::to_string(-std::int64_t{amount}) + " points instead"});
        else if (amount >= CORE_LIMIT)
            report.findings.push_back({"drain-empties-core", lineOf(report, row.number),
                                       keyValue(row.key, amount) + ": one drain empties the " + core +
                                           " core, which holds at most " + std::to_string(CORE_LIMIT) + " points"});
    }
    if (s.ENABLE_HEAVY_BLINK && (s.CHANCE_TO_BLINK < 0 || s.CHANCE_TO_BLINK > 100)) {
        const std::string what =
            s.CHANCE_TO_BLINK > 100
                ? "every very-tired minute step in which the player is free blinks"
                : "no heavy blink comes before " + std::to_string(veryTired - s.CHANCE_TO_BLINK + 1) +
                      " minutes awake, past MINUTES_UNTIL_VERY_TIRED";
        report.findings.push_back({"blink-chance-out-of-range", lineOf(report, &SettingsRecord::CHANCE_TO_BLINK),
                                   keyValue("CHANCE_TO_BLINK", s.CHANCE_TO_BLINK) + " is outside 0 to 100: " + what});
    }
}

bool readSettingsFile(Report& report, std::string& error) {
    report.iniFound = std::filesystem::exists(report.iniFile);
    if (report.iniFound && !readIniFile(report.iniFile.c_str(), report.document)) {
        error = std::filesystem::is_directory(report.iniFile) ? "it is a folder" : std::strerror(errno);
        return false;
    }
    if (!report.iniFound)
        report.document = parseIniText("");
    for (const SettingRow& row : SETTING_ROWS) {
        report.reads.push_back(readIniIntFrom(report.document, row.section, row.key, row.defaultValue));
        storeSetting(report.settings, row, report.reads.back().value);
    }
    return true;
}

// ---- the state file and the first minute step ----

// The plug-in's own reader of the count, on the file it opens as the plug-in does.
bool readSavedCount(const std::string& path, std::int32_t& count) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "r"), std::fclose);
    return in && readMinutesAwake(in.get(), count);
}

// Runs one gate of the minute step with the plug-in's own code on a fresh
// world, the player free, the draw scripted; gives the wait time it caused,
// and the window of its draw, if it drew.
std::int64_t runGate(void (*gate)(), const SettingsRecord& settings, std::int32_t count, std::int32_t draw,
                     GateRun& run) {
    world = World{};
    world.minuteStepOpen = true;
    world.scriptedDraws.push_back(draw);
    Settings = settings;
    WakeState = {};
    WakeState.minutesAwake = count;
    gate();
    static const std::uint64_t DRAW = gameFunctionLabelled("randomIntInRange")->hash;
    std::int64_t heldMs = 0;
    for (const TraceEntry& entry : world.trace) {
        if (entry.kind == TraceKind::Wait)
            heldMs += static_cast<std::int64_t>(entry.result);
        if (entry.kind == TraceKind::Call && entry.hash == DRAW && entry.args.size() == 2) {
            run.draws = true;
            run.lower = asInt(entry.args[0]);
            run.upper = asInt(entry.args[1]);
        }
    }
    return heldMs;
}

// The gate at `count` minutes awake: whether it draws, the chance that the
// effect follows (the effect comes when the count is above the draw), and the
// longest hold, from the largest draw that still lets it come.
GateRun firstStepGate(void (*gate)(), const SettingsRecord& settings, std::int32_t count) {
    GateRun run{};
    runGate(gate, settings, count, std::numeric_limits<std::int32_t>::max(), run);
    if (!run.draws)
        return run;
    const std::int64_t size = std::int64_t{run.upper} - run.lower + 1;
    const std::int64_t below = std::clamp<std::int64_t>(std::int64_t{count} - run.lower, 0, size);
    run.chance = static_cast<double>(below) / static_cast<double>(size);
    if (below > 0) {
        GateRun again{};
        run.longestMs = runGate(gate, settings, count, run.lower + static_cast<std::int32_t>(below - 1), again);
    }
    return run;
}

void judgeStateText(Report& report) {
    // As the count's reader takes it: white space, a sign, digits, and the rest ignored.
    const std::string& text = report.state.text;
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos)
        return;  // empty or white space: the count stays 0, as on a first start
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-')
        ++i;
    std::int64_t exact = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        exact = std::min<std::int64_t>(exact * 10 + (text[i] - '0'), std::int64_t{1} << 40);
    const std::string name = std::filesystem::path(report.stateFile).filename().string();
    if (digits == 0)
        report.findings.push_back({"state-no-number", 0,
                                   name + " holds " + shown(text) + ", no number at its start: the count reads as 0"});
    else if ((negative ? -exact : exact) != report.state.count)
        report.findings.push_back({"state-out-of-range", 0,
                                   name + " holds " + shown(text) + ", out of range: the count is clamped to " +
                                       std::to_string(report.state.count)});
}

bool readStateFile(Report& report, std::string& error) {
    StateReport& state = report.state;
    state.used = report.settings.ENABLE_PERSISTENCE;
    state.found = std::filesystem::exists(report.stateFile);
    if (state.found) {
        std::ifstream in(report.stateFile, std::ios::binary);
        char head[4096];
        in.read(head, sizeof head);
        const bool folder = std::filesystem::is_directory(report.stateFile);
        if (!in.is_open() || in.bad() || folder) {
            error = folder ? "it is a folder" : std::strerror(errno);
            return false;
        }
        state.text.assign(head, static_cast<std::size_t>(in.gcount()));
    }
    // With persistence off the file is never opened, and every game starts at 0.
    if (state.used && state.found) {
        state.holdsCount = readSavedCount(report.stateFile, state.count);
        judgeStateText(report);
        const std::string name = std::filesystem::path(report.stateFile).filename().string();
        if (isReadOnlyFile(report.stateFile.c_str()))
            report.findings.push_back({"state-read-only", 0,
                                       name + " is read-only: the plug-in never updates it, so every game starts "
                                              "again from " + std::to_string(state.count)});
    }
    if (state.used) {
        // Each save writes a new file beside the state file and moves it over.
        const std::filesystem::path folder = std::filesystem::path(report.stateFile).parent_path();
        const std::string folderName = folder.empty() ? "." : folder.string();
        if (!folderIsWritable(folderName))
            report.findings.push_back({"state-folder-read-only", 0,
                                       "the folder " + folderName + " cannot be written: every save fails, so the "
                                                                    "count is not kept from one game to the next"});
    }

    const SettingsRecord& s = report.settings;
    state.level = state.count >= s.MINUTES_UNTIL_VERY_TIRED ? "very tired"
                  : state.count >= s.MINUTES_UNTIL_TIRED    ? "tired"
                                                            : "rested";
    state.passOut = firstStepGate(passOutGate, s, state.count);
    // The pass-out gate runs first, and a pass-out lowers the count below
    // the very-tired level: a certain pass-out leaves no blink.
    if (state.passOut.chance < 1.0)
        state.heavyBlink = firstStepGate(heavyBlinkGate, s, state.count);
    for (const auto& [effect, run] : {std::pair{"a heavy blink", state.heavyBlink}, std::pair{"a pass-out", state.passOut}})
        if (run.longestMs > MINUTE_MS)
            report.findings.push_back({"effect-holds-over-a-minute", 0,
                                       "at " + std::to_string(state.count) + " minutes awake " + effect +
                                           " can hold the script for " + duration(run.longestMs) +
                                           ": no minute counts and nothing else happens until it ends"});
    return true;
}

// ---- printing ----

std::string sourceOf(const IniIntRead& read) {
    if (read.key == nullptr)
        return "built-in default";
    if (read.usedFallback)
        return "built-in default (line " + std::to_string(read.key->line) + " has no value)";
    return "line " + std::to_string(read.key->line);
}

void printText(const Report& report, std::ostream& out) {
    const IniDocument& document = report.document;
    if (!report.iniFound) {
        out << "Settings file " << report.iniFile << ": not found, so every key has its built-in default\n";
    } else {
        std::size_t keyLines = 0;
        for (const IniSection& in : document.sections)
            keyLines += in.keys.size();
        out << "Settings file " << report.iniFile << ": " << document.lineCount << " lines, "
            << document.sections.size() - 1 << " section headers, " << keyLines << " key lines; "
            << encodingName(document.encoding) << "\n";
    }
    const char* lastSection = "";
    for (const SettingRow& row : SETTING_ROWS) {
        const IniIntRead& read = report.reads[rowIndex(row)];
        if (std::strcmp(lastSection, row.section) != 0)
            out << "  [" << (lastSection = row.section) << "]\n";
        std::string value = std::to_string(read.value);
        if (row.onOff != nullptr)
            value += read.value != 0 ? " (on)" : " (off)";
        out << "    " << row.key << std::string(26 - std::strlen(row.key), ' ') << value
            << std::string(value.size() < 10 ? 10 - value.size() : 1, ' ') << sourceOf(read);
        if (!read.usedFallback && read.key->value != std::to_string(read.value))
            out << ", written " << shown(read.key->value);
        out << "\n";
    }

    const StateReport& state = report.state;
    out << "State file " << report.stateFile << ": ";
    if (!state.used)
        out << "not read or written, ENABLE_PERSISTENCE being off: every game starts at 0 minutes awake\n";
    else if (!state.found)
        out << "not found: the count starts at 0, and the first minute step creates the file\n";
    else if (!state.holdsCount)
        out << "empty or white space only: the count starts at 0\n";
    else
        out << "holds " << shown(state.text) << ", read as " << state.count << " minutes awake\n";
    out << "  First minute step, at " << state.count << " minutes awake: " << state.level;
    const SettingsRecord& s = report.settings;
    out << "; pass-out "
        << (!s.ENABLE_PASS_OUT ? "off" : state.passOut.draws ? percent(state.passOut.chance) : "not yet possible");
    out << "; heavy blink "
        << (!s.ENABLE_HEAVY_BLINK          ? "off"
            : state.heavyBlink.draws        ? percent(state.heavyBlink.chance)
            : state.passOut.chance >= 1.0   ? "none (the pass-out comes first)"
                                            : "not yet possible")
        << " (the player being free)\n";

    if (report.findings.empty()) {
        out << "No findings.\n";
        return;
    }
    out << "Findings (" << report.findings.size() << "):\n";
    for (const Finding& finding : report.findings) {
        out << "  ";
        if (finding.line > 0)
            out << "line " << finding.line << ": ";
        out << finding.message << "\n";
    }
}

nlohmann::ordered_json gateJson(const GateRun& run) {
    nlohmann::ordered_json gate;
    gate["possible"] = run.draws && run.chance > 0.0;
    gate["chance"] = run.chance;
    if (run.draws)
        gate["drawWindow"] = {run.lower, run.upper};
    gate["longestHoldMs"] = run.longestMs;
    return gate;
}

void printJson(const Report& report, std::ostream& out) {
    nlohmann::ordered_json json;
    nlohmann::ordered_json& ini = json["settingsFile"];
    ini["path"] = report.iniFile;
    ini["found"] = report.iniFound;
    ini["encoding"] = encodingName(report.document.encoding);
    ini["lines"] = report.document.lineCount;
    ini["sections"] = nlohmann::ordered_json::array();
    for (const IniSection& in : report.document.sections)
        if (in.line != 0)
            ini["sections"].push_back({{"name", in.name}, {"line", in.line}, {"keyLines", in.keys.size()}});
    json["settings"] = nlohmann::ordered_json::array();
    for (const SettingRow& row : SETTING_ROWS) {
        const IniIntRead& read = report.reads[rowIndex(row)];
        nlohmann::ordered_json entry{{"section", row.section}, {"key", row.key}, {"value", read.value},
                                     {"default", row.defaultValue}, {"fromFile", !read.usedFallback}};
        entry["line"] = read.key != nullptr ? nlohmann::ordered_json(read.key->line) : nlohmann::ordered_json();
        entry["written"] = read.key != nullptr ? nlohmann::ordered_json(read.key->value) : nlohmann::ordered_json();
        json["settings"].push_back(entry);
    }
    nlohmann::ordered_json& state = json["stateFile"];
    state["path"] = report.stateFile;
    state["used"] = report.state.used;
    state["found"] = report.state.found;
    state["text"] = report.state.text;
    state["count"] = report.state.count;
    state["firstMinuteStep"] = {{"level", report.state.level},
                                {"passOut", gateJson(report.state.passOut)},
                                {"heavyBlink", gateJson(report.state.heavyBlink)}};
    json["findings"] = nlohmann::ordered_json::array();
    for (const Finding& finding : report.findings) {
        nlohmann::ordered_json entry{{"kind", finding.kind}};
        entry["line"] = finding.line > 0 ? nlohmann::ordered_json(finding.line) : nlohmann::ordered_json();
        entry["message"] = finding.message;
        json["findings"].push_back(entry);
    }
    // Names and values are shown as the file has them, which may not be valid UTF-8.
    out << json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

void printUnreadable(const CheckOptions& options, const std::string& file, const std::string& error,
                     std::ostream& out) {
    if (options.json)
        out << nlohmann::ordered_json{{"error", "cannot read " + file + ": " + error}}.dump(2) << "\n";
    else
        out << "torporline-sim check: cannot read " << file << ": " << error << "\n";
}

}  // namespace

int runCheck(const CheckOptions& options, std::ostream& out) {
    Report report;
    report.iniFile = options.iniFile;
    report.stateFile = options.stateFile;
    std::string error;
    if (!readSettingsFile(report, error)) {
        printUnreadable(options, report.iniFile, error, out);
        return CHECK_UNREADABLE;
    }
    judgeEncoding(report);
    judgeLines(report);
    judgeCombinations(report);
    // The gates ran on the simulated world and changed the plug-in's records;
    // the state file's part comes last, and leaves them as a fresh load would.
    const bool stateRead = readStateFile(report, error);
    world = World{};
    WakeState = {};
    Settings = report.settings;
    if (!stateRead) {
        printUnreadable(options, report.stateFile, error, out);
        return CHECK_UNREADABLE;
    }
    // In file order; what concerns no one line comes last.
    std::stable_sort(report.findings.begin(), report.findings.end(), [](const Finding& a, const Finding& b) {
        return (a.line == 0 ? INT32_MAX : a.line) < (b.line == 0 ? INT32_MAX : b.line);
    });
    if (options.json)
        printJson(report, out);
    else
        printText(report, out);
    return report.findings.empty() ? CHECK_CLEAN : CHECK_FINDINGS;
}

}  // namespace sim
