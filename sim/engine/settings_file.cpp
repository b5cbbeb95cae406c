// Writes a Torporline.ini from the shipped one: every line stays as
// the shipped file has it except each key's value, and the opening comment,
// which says that every value is the default, gives way to one that does not
// once a value differs. The shipped text is compiled in from dist/ at build
// time (shipped_settings_text.cpp, made by CMake).
#include "engine/settings_file.h"

#include <string>

namespace sim {

extern const char SHIPPED_SETTINGS_TEXT[];
extern const unsigned SHIPPED_SETTINGS_TEXT_SIZE;

namespace {

constexpr std::string_view LINE_END = "\r\n";

// The shipped file's opening comment, up to its first empty line, gives way to this.
constexpr std::string_view CHANGED_HEADER =
    "; Torporline settings, made with the Torporline Tuner. Delete a line, or the\r\n"
    "; whole file, and the plug-in takes the built-in default for it. Changes take\r\n"
    "; effect the next time the game starts. All times count minutes awake.\r\n";

std::int32_t valueOf(const SettingsRecord& values, const SettingRow& row) {
    return row.number != nullptr ? values.*row.number : (values.*row.onOff ? 1 : 0);
}

// The row a "KEY=value" line sets, or null for a comment, a header or an empty line.
const SettingRow* rowOfLine(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || line.empty() || line[0] == ';' || line[0] == '[')
        return nullptr;
    for (const SettingRow& row : SETTING_ROWS)
        if (line.substr(0, equals) == row.key)
            return &row;
    return nullptr;
}

}  // namespace

std::string_view shippedSettingsFile() { return {SHIPPED_SETTINGS_TEXT, SHIPPED_SETTINGS_TEXT_SIZE}; }

SettingsRecord defaultSettings() {
    SettingsRecord values{};
    for (const SettingRow& row : SETTING_ROWS)
        storeSetting(values, row, row.defaultValue);
    return values;
}

bool sameSettings(const SettingsRecord& a, const SettingsRecord& b) {
    for (const SettingRow& row : SETTING_ROWS)
        if (valueOf(a, row) != valueOf(b, row))
            return false;
    return true;
}

std::string settingsFileText(const SettingsRecord& values) {
    const std::string_view shipped = shippedSettingsFile();
    std::string text;
    std::size_t at = 0;
    if (!sameSettings(values, defaultSettings())) {
        const std::size_t headerEnd = shipped.find("\r\n\r\n");
        text = CHANGED_HEADER;
        at = headerEnd == std::string_view::npos ? 0 : headerEnd + LINE_END.size();
    }
    while (at < shipped.size()) {
        std::size_t end = shipped.find(LINE_END, at);
        end = end == std::string_view::npos ? shipped.size() : end + LINE_END.size();
        const std::string_view line = shipped.substr(at, end - at);
        if (const SettingRow* row = rowOfLine(line))
            text.append(row->key).append("=").append(std::to_string(valueOf(values, *row))).append(LINE_END);
        else
            text.append(line);
        at = end;
    }
    return text;
}

}  // namespace sim
