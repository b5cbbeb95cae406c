// torporline-sim set KEY=VALUE... [--ini FILE]: the values read as the plug-in
// reads them, the engine's edit of the player's file (or the shipped layout
// where there is no file), the host's safe save (host/settings_save.h), and
// then the check of the file as saved, so that a value that fights another
// or a key a broken header still hides is told, not left for the game.
#include "cli/set_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <memory>

#include "cli/help_text.h"
#include "engine/check_names.h"
#include "engine/preview.h"
#include "engine/settings_edit.h"
#include "engine/check.h"
#include "engine/settings_file.h"
#include "host/input_file.h"
#include "host/printable.h"
#include "host/settings_save.h"
#include "settings/windows_ini_rules.h"
#include "views/check_text.h"
#include "views/wrapped_text.h"

namespace sim {
namespace {

constexpr int SAVED = 0;
constexpr int NOT_TOLD = 3;  // as every command whose report cannot be written
// A file that cannot be used and a bad command line share status 2, so only the message on
// standard error tells them apart.
constexpr int FILE_ERROR = 2;
constexpr int USAGE_ERROR = 2;
// One column short of the console width, so that a full line never reaches the last column.
constexpr std::size_t WIDTH = CONSOLE_COLUMNS - 1;

// Gives the status back so that a caller can report and leave in one statement, `return
// fail(...)`. The message goes to standard error, apart from the report that runSetCommand writes
// to standard output.
int fail(int status, const std::string& message) {
    std::string text;
    appendWrapped(text, "torporline-sim set: " + message, 4, WIDTH);
    std::cerr << text;
    return status;
}

// The pointer returned is into SETTING_ROWS itself, so two spellings of one key that sameIniName
// takes as equal give the same address. runSetCommand relies on that to find a setting given
// twice.
const SettingRow* rowNamed(std::string_view key) {
    for (const SettingRow& row : SETTING_ROWS)
        if (sameIniName(row.key, key))
            return &row;
    return nullptr;
}

// "CHANCE_TO_BLINK=50" into its row and value; false with the reason.
bool parseAssignment(const std::string& text, const SettingRow*& row, std::int32_t& value, std::string& failure) {
    // The first equals sign splits the text, and any later one stays in the value: A=1=2 has the
    // value "1=2", which is then refused as no whole number.
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
        failure = "'" + printable(text) + "' is not KEY=VALUE, such as CHANCE_TO_BLINK=50";
        return false;
    }
    const std::string key = text.substr(0, equals);
    row = rowNamed(key);
    if (row == nullptr) {
        std::vector<std::string_view> keys;
        for (const SettingRow& known : SETTING_ROWS)
            keys.emplace_back(known.key);
        // The suggestions are drawn from the table's own keys, and only the first is shown. With
        // none close enough, the message points to the help instead.
        const std::vector<std::string> closest = closestNames(key, keys);
        failure = "there is no setting '" + printable(key) + "'" +
                  (closest.empty() ? std::string("; torporline-sim set --help lists them")
                                   : "; did you mean " + closest[0] + "?");
        return false;
    }
    // The sign is taken off by hand because from_chars accepts no leading plus. For "-5" the
    // digits are "5", the magnitude is 5 and the number -5.
    std::string_view digits = std::string_view(text).substr(equals + 1);
    const bool negative = digits.starts_with('-');
    if (digits.starts_with('+') || negative)
        digits.remove_prefix(1);
    std::int64_t magnitude = 0;
    // The magnitude is read in 64 bits so that a value just outside 32 bits, such as 3000000000,
    // is still read whole and gets the message about the range. One too long even for 64 bits sets
    // the error and is told as no whole number.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const std::int64_t number = negative ? -magnitude : magnitude;
    const std::string given = "'" + printable(text.substr(equals + 1)) + "'";
    // The first character must be a digit because from_chars takes a minus itself, and "--5" would
    // otherwise pass. The end must be the end of the text, so "50x" and "5 0" are refused too.
    const bool whole = !digits.empty() && digits[0] >= '0' && digits[0] <= '9' && error == std::errc() &&
                       end == digits.data() + digits.size();
    // A switch takes 1 or 0 alone: the plug-in takes any other number as
    // on, and a word ("off", "true") as 0, which is what a player least expects.
    if (row->onOff != nullptr && (!whole || (number != 0 && number != 1))) {
        failure = std::string(row->key) + " is a switch: write " + valueHint(*row) + ", not " + given;
        return false;
    }
    if (!whole) {
        failure = std::string(row->key) + " takes " + valueHint(*row) + ", not " + given;
        return false;
    }
    // This must come before the cast below, which would otherwise turn a larger number into a
    // different one without a word.
    if (number < INT32_MIN || number > INT32_MAX) {
        failure = std::string(row->key) + " takes " + valueHint(*row) +
                  ", from -2147483648 to 2147483647 at most, not " + given;
        return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
}

std::string valueWords(const SettingRow& row, std::int32_t value) {
    if (row.onOff == nullptr)
        return std::to_string(value);
    // This switch chooses between two names rather than on and off, so it is picked out by its
    // member pointer before the general case.
    if (row.onOff == &SettingsRecord::ARTHUR_OR_JOHN)
        return value != 0 ? "Arthur" : "John";
    return value != 0 ? "on" : "off";
}

std::string changeLine(const SettingChange& change, bool newFile) {
    std::string line = std::string("  ") + change.row->key + ": " + valueWords(*change.row, change.before) +
                       (change.fromDefault && !newFile ? " (the default)" : "") + " -> " +
                       valueWords(*change.row, change.after);
    const std::string at = "line " + std::to_string(change.line);
    // Tested before the plain addition, so that a change with both flags set is told with its new
    // section.
    if (change.sectionAdded)
        return line + ", " + at + ", added with its section [" + change.row->section + "] at the end";
    if (change.added)
        return line + ", " + at + ", added at the end of [" + change.row->section + "]";
    return line + ", " + at;
}

// Findings of the settings file only, problems alone: what the game will do
// otherwise than the file seems to say.
std::vector<const Finding*> problemsOf(const CheckReport& report) {
    // These point into the report's own findings, so the report must outlive the list. Pass a
    // named report, never a temporary.
    std::vector<const Finding*> problems;
    for (const Finding& finding : report.findings)
        if (finding.file == FindingFile::Settings && finding.kind->severity == Severity::Problem)
            problems.push_back(&finding);
    return problems;
}

// Runs the whole check on text in memory, with the state file given as missing so that the
// player's own is not read. checkFiles also resets the global world and WakeState and leaves
// Settings holding the values of these bytes, so the report is what to use afterwards, not those
// globals.
CheckReport checkOfBytes(const std::string& name, const std::string& bytes) {
    CheckFiles files;
    files.settingsName = name;
    files.settings = {InputFileKind::Regular, bytes, {}};
    files.state = {InputFileKind::Missing, {}, {}};
    return checkFiles(files);
}

// The same mistake in both files, wherever lines moved.
bool sameMistake(const Finding& a, const Finding& b) {
    return a.kind == b.kind && a.key == b.key && a.section == b.section && a.suggestion == b.suggestion;
}

// What the check finds in the file as saved: problems the new values made
// first, then those the file already had, and a last line that says which.
void appendCheckOfSaved(std::string& text, const std::string& name, const std::string& before, bool newFile,
                        const std::string& after) {
    const CheckReport saved = checkOfBytes(name, after);
    const std::vector<const Finding*> problems = problemsOf(saved);
    if (problems.empty()) {
        appendWrapped(text, "The check of the saved file finds no problem.", 0, WIDTH);
        return;
    }
    // A new file has no earlier text, so it is compared with the check of an empty one. Both
    // reports stay alive to the end of the function, because the lists below hold pointers into
    // them.
    const CheckReport old = checkOfBytes(name, newFile ? std::string() : before);
    const std::vector<const Finding*> oldProblems = problemsOf(old);
    std::vector<const Finding*> made, kept;
    for (const Finding* problem : problems) {
        const bool was = std::any_of(oldProblems.begin(), oldProblems.end(),
                                     [&](const Finding* earlier) { return sameMistake(*earlier, *problem); });
        (was ? kept : made).push_back(problem);
    }
    const auto list = [&](const std::vector<const Finding*>& findings, const std::string& heading) {
        if (findings.empty())
            return;
        appendWrapped(text, heading, 0, WIDTH);
        for (const Finding* finding : findings)
            text += findingText(*finding);
    };
    list(made, made.size() == 1 ? "A problem these values make:" : "Problems these values make:");
    list(kept, kept.size() == 1 ? "A problem the file already had, still there:"
                                : "Problems the file already had, still there:");
    const std::string count = std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems");
    appendWrapped(text, "Saved, but the game will not do all the file says: " + count + " to fix, above.", 4, WIDTH);
}

}  // namespace

CommandRun defineSetCommand(CLI::App& set) {
    // The options below write straight into this object's fields when the command line is parsed,
    // and the returned function shares its ownership. That function must therefore be kept until
    // parsing is over.
    const auto command = std::make_shared<SetCommand>();
    // Built from the table, so a row added there appears in the help with no change here.
    std::string keys;
    for (const SettingRow& row : SETTING_ROWS)
        keys += std::string(keys.empty() ? "" : ", ") + row.key;
    set.add_option("KEY=VALUE", command->assignments,
                   optionHelp("Each setting to change, and its new value: a whole number, for a switch 1 "
                              "(on) or 0 (off). The settings: " +
                              keys))
        ->type_name("")
        ->required();
    set.add_option("--ini", command->iniFile,
                   optionHelp("The file to change (default: ./Torporline.ini), made from the "
                              "shipped one where there is none"))
        ->type_name("FILE");
    return [command] { return runSetCommand(*command); };
}

int runSetCommand(const SetCommand& command) {
    // Every assignment is parsed before the file is touched, so one bad value among several leaves
    // the file alone.
    std::vector<std::pair<const SettingRow*, std::int32_t>> asked;
    for (const std::string& assignment : command.assignments) {
        const SettingRow* row = nullptr;
        std::int32_t value = 0;
        std::string failure;
        if (!parseAssignment(assignment, row, value, failure))
            return fail(USAGE_ERROR, failure);
        for (const auto& [earlier, earlierValue] : asked)
            if (earlier == row)
                return fail(USAGE_ERROR, std::string(row->key) + " is given twice");
        asked.emplace_back(row, value);
    }

    // For messages only; the file itself is opened and saved by the path as typed.
    const std::string name = printable(command.iniFile);
    // The edit, made again from the file's new text where another program
    // saved it after it was read: that program's change is kept.
    SettingsEdit edit;
    bool newFile = false;
    std::string original;
    // The function given here can run more than once, so each run sets newFile, original and edit
    // afresh. After the save they describe the last text read, which the report below depends on.
    const SettingsSave save =
        saveSettingsFile(command.iniFile, [&](const InputFile& file, std::string& bytes, std::string& failure) {
            newFile = file.kind == InputFileKind::Missing;
            original = file.bytes;
            // Starting from the values the file already gives keeps every setting that was not
            // asked for; the asked ones are then laid over them.
            SettingsRecord values = newFile ? defaultSettings() : settingsOfIni(file.bytes);
            for (const auto& [row, value] : asked)
                storeSetting(values, *row, value);
            edit = newFile ? settingsFileFromNothing(values) : editSettingsFile(file.bytes, values);
            if (!edit.done) {
                failure = "cannot change " + name + " so that the plug-in reads these values back";
                return false;
            }
            // False with no reason given means there is nothing to write, unlike the refusal
            // above, which fills in the failure. A missing file is still made when all the values
            // asked for are the defaults.
            if (edit.changes.empty() && !newFile)
                return false;
            bytes = edit.bytes;
            return true;
        });
    // The file is looked at again only to word the message, since "is as it was" makes no sense
    // where there is no file.
    if (save.outcome == SaveOutcome::Failed)
        return fail(FILE_ERROR, save.failure + "; " +
                                    (readInputFile(command.iniFile).kind == InputFileKind::Missing
                                         ? std::string("nothing was written")
                                         : name + " is as it was"));

    std::string text;
    if (save.outcome == SaveOutcome::Unchanged) {
        appendWrapped(text, "Nothing to change: " + name + " already gives these values, and is as it was.", 4, WIDTH);
    } else {
        const std::size_t count = edit.changes.size();
        const std::string changed = std::to_string(count) + (count == 1 ? " setting" : " settings");
        appendWrapped(text,
                      newFile ? "Made " + name + " from the shipped file, with " + changed +
                                    " other than the default. The game reads it the next time it starts."
                              : "Saved " + name + ": " + changed +
                                    " changed, the rest of the file as it was. The game reads "
                                    "them the next time it starts.",
                      0, WIDTH);
        for (const SettingChange& change : edit.changes)
            appendWrapped(text, changeLine(change, newFile), 4, WIDTH);
        if (save.reads > 1)
            appendWrapped(text,
                          "  Another program saved " + name +
                              " while set was at work: its change is kept, these values set into it.",
                          4, WIDTH);
        appendCheckOfSaved(text, name, original, newFile, edit.bytes);
    }
    // The report goes out in one piece and is flushed before the stream is tested, because a full
    // disk or a closed pipe may show only when the buffer is written.
    std::cout << text << std::flush;
    if (!std::cout)
        return fail(NOT_TOLD, save.outcome == SaveOutcome::Unchanged
                                  ? "nothing to change, but that cannot be written to standard output"
                                  : "the file is saved, but what changed cannot be written to standard output");
    return SAVED;
}

}  // namespace sim
