// The settings check: what a Torporline.ini and a Torporline.dat will do in
// the game, told before the game starts. Every mistake in these files is
// silent in the game, by design, so this is where a player can learn of them.
// The check is a function from the files' bytes to a report record; printing
// it is the views' business (views/check_text.h, views/check_json.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/input_file.h"
#include "settings/settings.h"
#include "settings/windows_ini_rules.h"
#include "tiredness/rules.h"

namespace sim {

// A problem: the plug-in will not do what the line seems to say. A note:
// harmless as it stands, told so that nothing surprises the player later.
enum class Severity { Problem, Note };

enum class FindingFile { Settings, State };

// One row of the table of finding kinds (engine/check_kinds.h).
struct FindingKind {
    std::string_view name;  // stable, for scripts: the JSON's `kind`
    Severity severity;
    std::string_view message;  // what is wrong and what the plug-in will do, with {fields}
    std::string_view fix;      // what to write instead, in a player's words, with {fields}
};

struct Finding {
    const FindingKind* kind;
    FindingFile file;
    int line = 0;            // in the settings file, counted from 1; 0 when about no one line
    std::string section;     // the section it concerns, "" for none
    std::string key;         // the key it concerns, as the plug-in names it when it knows it; "" for none
    std::string suggestion;  // the text to write instead (a line, a header, a name); "" for none
    std::vector<std::string> alternatives;  // names as close as the suggestion
    // The values of the patterns' other {fields}, made printable.
    std::vector<std::pair<std::string_view, std::string>> fields;
    // What this one mistake does to other lines, told under it and mended by
    // its fix: the lines below a header without its ']', say. They are no
    // problems of their own, and have no fix of their own.
    std::vector<Finding> consequences;
};

// The patterns of the finding's kind with its values in place.
std::string findingMessage(const Finding& finding);
std::string findingFix(const Finding& finding);
// The commands to type that the fix names, each as it is written in the fix.
std::vector<std::string> findingCommands(const Finding& finding);

// A gate of the first minute step, as the plug-in's own code ran it on a
// fresh simulated world with the player free.
struct GateRun {
    bool draws = false;          // the gate got as far as its random draw
    DrawWindow window{};         // the draw's window, both ends included
    double chance = 0.0;         // of the effect
    std::int64_t longestMs = 0;  // the longest the effect holds the script
};

struct StateReport {
    bool used = false;  // persistence on: the plug-in reads and writes the file
    bool found = false;
    std::string text;         // the file's first bytes, for showing
    bool holdsCount = false;  // more than white space: the reader set the count
    std::int32_t count = 0;   // what the first minute step sees
    DrainLevel level = DrainLevel::NONE;
    GateRun passOut;
    GateRun heavyBlink;
};

// A file the check could not use at all (exit status 2).
struct CheckError {
    FindingFile file;
    std::string path;  // as given
    InputFileKind kind;
    std::string message;  // the shared sentence (host/input_file.h)
};

// A file beside the settings file whose name looks like it (Torporline.ini.txt,
// "Torporline (1).ini"): where a player's edits go when an editor or Explorer
// adds to the name, and which the game never reads.
struct LookalikeFile {
    std::string name;  // its name in the folder, without the folder
    InputFile file;
};

// What the check takes: the files' bytes and what the file system says of
// the state file's place. Names are kept as given, for showing.
struct CheckFiles {
    std::string settingsName = "Torporline.ini";
    InputFile settings;
    std::string stateName = "Torporline.dat";
    InputFile state;
    bool stateReadOnly = false;             // the plug-in never replaces a read-only state file
    bool stateFolderWritable = true;        // each save writes a new file beside the state file
    std::vector<LookalikeFile> lookalikes;  // in the order of their names
};

struct CheckReport {
    std::string settingsName;
    bool settingsFound = false;
    IniDocument document;
    std::vector<IniIntRead> reads;  // one per SETTING_ROWS entry; they point into `document`
    SettingsRecord settings{};      // the same values, as the plug-in keeps them
    std::string stateName;
    StateReport state;
    std::vector<Finding> findings;   // settings file by line, then what concerns no one line, then the state file
    std::vector<CheckError> errors;  // files that could not be used; nothing else is told then

    CheckReport() = default;
    // `reads` point into `document`: a move keeps them valid, a copy would not.
    CheckReport(CheckReport&&) = default;
    CheckReport& operator=(CheckReport&&) = default;
    CheckReport(const CheckReport&) = delete;
    CheckReport& operator=(const CheckReport&) = delete;
};

// Exit statuses of the check.
inline constexpr int CHECK_CLEAN = 0;     // no finding, or notes only
inline constexpr int CHECK_PROBLEMS = 1;  // at least one problem
inline constexpr int CHECK_UNUSABLE = 2;  // a file is there but is no file, cannot be read or is too large

// Asks the file system for both files, and for the look-alikes of the
// settings file beside it, never hanging or throwing.
CheckFiles readCheckFiles(const std::string& settingsName, const std::string& stateName);

// Whether `name` looks like the settings file's name `settingsLeaf` without
// being it: it starts as its stem does and holds its extension after that,
// letter case aside ("Torporline.ini.txt", "Torporline - Copy.ini").
bool looksLikeSettingsName(std::string_view name, std::string_view settingsLeaf);

// Judges the files. The first minute step's gates run on the simulated world
// with the plug-in's own code; the plug-in's records and the world are left
// as a fresh load leaves them.
CheckReport checkFiles(const CheckFiles& files);

int checkStatus(const CheckReport& report);
int problemCount(const CheckReport& report);
int noteCount(const CheckReport& report);
// How much of what the player wrote one finding keeps from the game: the
// keys it leaves unread or lost, at least 1 for a problem; 0 for a note.
std::size_t findingWeight(const Finding& finding);
// The findings as a player should meet them: problems first, those that
// turn off more of the file before the others, each group in file order.
std::vector<const Finding*> findingsByWeight(const CheckReport& report);
// The lines of the settings file with a problem on them, in order, each once.
std::vector<int> problemLines(const CheckReport& report);

// Whether a value read from the file stands under a first header that a
// UTF-8 byte-order mark comes before: taken here, as the plug-in's reader
// and some Windows versions take it, but the default where Windows reads the
// mark as part of the first line.
bool readUnderMarkedHeader(const CheckReport& report, const IniIntRead& read);

// What to write for a setting: "a whole number of minutes, such as 36",
// "1 to switch it on or 0 to switch it off" (for set's own words too).
std::string valueHint(const SettingRow& row);

// Player words: "rested", "tired", "very tired".
const char* levelName(DrainLevel level);
// The value a finding's judge gave one of its fields, or null when it gave none.
const std::string* findingField(const Finding& finding, std::string_view name);
// "1 point", "4 points", "-1 minute": the count and its noun.
std::string counted(std::int64_t count, std::string_view one, std::string_view many);

}  // namespace sim
