// torporline-sim set KEY=VALUE... [--ini FILE]: the values read as the plug-in
// reads them, the engine's edit of the player's file (or the shipped layout
// where there is no file), and a safe replace: the new text goes to a file
// of its own beside the old one and is moved over it, as the plug-in saves
// its count. The file is asked the same question as in every command first.
#include "cli/set_command.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/help_text.h"
#include "engine/check_names.h"
#include "engine/preview.h"
#include "engine/settings_edit.h"
#include "engine/settings_file.h"
#include "host/input_file.h"
#include "host/platform.h"
#include "host/printable.h"
#include "persistence/file_ops.h"
#include "settings/windows_ini_rules.h"
#include "views/wrapped_text.h"

namespace sim {
namespace {

constexpr int SAVED = 0;
constexpr int NOT_TOLD = 3;  // as every command whose report cannot be written
constexpr int FILE_ERROR = 2;
constexpr int USAGE_ERROR = 2;
constexpr std::size_t WIDTH = CONSOLE_COLUMNS - 1;

int fail(int status, const std::string& message) {
    std::string text;
    appendWrapped(text, "torporline-sim set: " + message, 4, WIDTH);
    std::cerr << text;
    return status;
}

const SettingRow* rowNamed(std::string_view key) {
    for (const SettingRow& row : SETTING_ROWS)
        if (sameIniName(row.key, key))
            return &row;
    return nullptr;
}

// "CHANCE_TO_BLINK=50" into its row and value; false with the reason.
bool parseAssignment(const std::string& text, const SettingRow*& row, std::int32_t& value, std::string& failure) {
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
        const std::vector<std::string> closest = closestNames(key, keys);
        failure = "there is no setting '" + printable(key) + "'" +
                  (closest.empty() ? std::string("; torporline-sim set --help lists them")
                                   : "; did you mean " + closest[0] + "?");
        return false;
    }
    std::string_view digits = std::string_view(text).substr(equals + 1);
    const bool negative = digits.starts_with('-');
    if (digits.starts_with('+') || negative)
        digits.remove_prefix(1);
    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const std::int64_t number = negative ? -magnitude : magnitude;
    if (digits.empty() || !(digits[0] >= '0' && digits[0] <= '9') || error != std::errc() ||
        end != digits.data() + digits.size() || number < INT32_MIN || number > INT32_MAX) {
        failure = std::string(row->key) + " takes a whole number from -2147483648 to 2147483647, not '" +
                  printable(text.substr(equals + 1)) + "'";
        return false;
    }
    value = static_cast<std::int32_t>(number);
    return true;
}

std::string valueWords(const SettingRow& row, std::int32_t value) {
    if (row.onOff == nullptr)
        return std::to_string(value);
    if (row.onOff == &SettingsRecord::ARTHUR_OR_JOHN)
        return value != 0 ? "Arthur" : "John";
    return value != 0 ? "on" : "off";
}

std::string changeLine(const SettingChange& change, bool newFile) {
    std::string line = std::string("  ") + change.row->key + ": " + valueWords(*change.row, change.before) +
                       (change.fromDefault && !newFile ? " (the default)" : "") + " -> " +
                       valueWords(*change.row, change.after);
    const std::string at = "line " + std::to_string(change.line);
    if (change.sectionAdded)
        return line + ", " + at + ", added with its section [" + change.row->section + "] at the end";
    if (change.added)
        return line + ", " + at + ", added at the end of [" + change.row->section + "]";
    return line + ", " + at;
}

// Writes `bytes` to a new file beside `path` and moves it over `path`.
bool replaceSettingsFile(const std::string& path, const std::string& bytes, std::string& failure) {
    std::error_code error;
    // Through a link to the file it names, which stays a link.
    std::string target = path;
    if (std::filesystem::is_symlink(path, error)) {
        const std::filesystem::path resolved = std::filesystem::canonical(path, error);
        if (!error)
            target = resolved.string();
    }
    if (isReadOnlyFile(target.c_str())) {
        failure = printable(path) + " is read-only, so it is left as it was: untick Read-only in its Properties " +
                  "(right-click it in Explorer), or type attrib -r \"" + printable(path) +
                  "\" at a command prompt, then set it again";
        return false;
    }
    const std::string temporary = target + "." + std::to_string(processId()) + ".new";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) {
        failure = "cannot write " + printable(temporary) + " beside it: " + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    const int writeError = errno;
    written = std::fclose(out) == 0 && written;
    if (written && std::filesystem::exists(target, error))
        std::filesystem::permissions(temporary, std::filesystem::status(target, error).permissions(), error);
    const ReplaceResult replaced = written ? replaceFile(temporary.c_str(), target.c_str()) : ReplaceResult::Failed;
    if (replaced == ReplaceResult::Replaced)
        return true;
    std::remove(temporary.c_str());
    if (!written)
        failure = "cannot write " + printable(temporary) + " beside it: " + std::strerror(writeError);
    else if (replaced == ReplaceResult::InUse)
        failure = "another program holds " + printable(path) + " open: close it and try again";
    else
        failure = "cannot move " + printable(temporary) + " over it";
    return false;
}

}  // namespace

CommandRun defineSetCommand(CLI::App& set) {
    const auto command = std::make_shared<SetCommand>();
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

    const InputFile input = readInputFile(command.iniFile);
    if (isInputFileError(input))
        return fail(FILE_ERROR, inputFileProblem(command.iniFile, input));
    const bool newFile = input.kind == InputFileKind::Missing;
    SettingsRecord values = newFile ? defaultSettings() : settingsOfIni(input.bytes);
    for (const auto& [row, value] : asked)
        storeSetting(values, *row, value);
    const SettingsEdit edit = newFile ? settingsFileFromNothing(values) : editSettingsFile(input.bytes, values);
    if (!edit.done)
        return fail(FILE_ERROR, "cannot change " + printable(command.iniFile) +
                                    " so that the plug-in reads these values back: it is as it was");

    const std::string name = printable(command.iniFile);
    std::string text;
    if (edit.changes.empty() && !newFile) {
        appendWrapped(text, "Nothing to change: " + name + " already gives these values, and is as it was.", 4, WIDTH);
    } else {
        std::string failure;
        if (!replaceSettingsFile(command.iniFile, edit.bytes, failure))
            return fail(FILE_ERROR, failure + "; " + name + " is as it was");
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
    }
    std::cout << text << std::flush;
    if (!std::cout)
        return fail(NOT_TOLD, edit.changes.empty() && !newFile
                                  ? "nothing to change, but that cannot be written to standard output"
                                  : "the file is saved, but what changed cannot be written to standard output");
    return SAVED;
}

}  // namespace sim
