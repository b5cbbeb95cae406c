// The settings table and the one-time read of it. Each key is read on its own,
// in table order, with its built-in default for a missing file, section or key.
#include "settings/settings.h"

#include "settings/ini_read.h"

// Static storage starts zeroed, so until loadSettingsFrom has run every field reads 0 or false,
// not its default from the table.
SettingsRecord Settings;

// Built from constants alone, so the table is ready before any run-time initialiser, which the
// call to loadSettings from module_init.cpp's global depends on. A new key needs SETTING_COUNT
// raised too: a count larger than the rows leaves a zeroed row with null names and null member
// pointers.
const SettingRow SETTING_ROWS[SETTING_COUNT] = {
    {"TIMERS", "MINUTES_UNTIL_TIRED", 36, &SettingsRecord::MINUTES_UNTIL_TIRED, nullptr},
    {"TIMERS", "MINUTES_UNTIL_VERY_TIRED", 48, &SettingsRecord::MINUTES_UNTIL_VERY_TIRED, nullptr},
    {"TIMERS", "MINUTES_UNTIL_PASS_OUT", 96, &SettingsRecord::MINUTES_UNTIL_PASS_OUT, nullptr},
    {"TIMERS", "CORE_DRAIN_TIMER", 1, &SettingsRecord::CORE_DRAIN_TIMER, nullptr},
    {"TIRED_CORE_DRAIN", "TIRED_HEALTH_DRAIN", 1, &SettingsRecord::TIRED_HEALTH_DRAIN, nullptr},
    {"TIRED_CORE_DRAIN", "TIRED_STAMINA_DRAIN", 2, &SettingsRecord::TIRED_STAMINA_DRAIN, nullptr},
    {"TIRED_CORE_DRAIN", "TIRED_DEADEYE_DRAIN", 3, &SettingsRecord::TIRED_DEADEYE_DRAIN, nullptr},
    {"VERY_TIRED_CORE_DRAIN", "VERY_TIRED_HEALTH_DRAIN", 3, &SettingsRecord::VERY_TIRED_HEALTH_DRAIN, nullptr},
    {"VERY_TIRED_CORE_DRAIN", "VERY_TIRED_STAMINA_DRAIN", 4, &SettingsRecord::VERY_TIRED_STAMINA_DRAIN, nullptr},
    {"VERY_TIRED_CORE_DRAIN", "VERY_TIRED_DEADEYE_DRAIN", 6, &SettingsRecord::VERY_TIRED_DEADEYE_DRAIN, nullptr},
    {"SETTINGS", "ENABLE_HEAVY_BLINK", 1, nullptr, &SettingsRecord::ENABLE_HEAVY_BLINK},
    {"SETTINGS", "CHANCE_TO_BLINK", 35, &SettingsRecord::CHANCE_TO_BLINK, nullptr},
    {"SETTINGS", "ENABLE_ANNOYED_SOUND", 1, nullptr, &SettingsRecord::ENABLE_ANNOYED_SOUND},
    {"SETTINGS", "ARTHUR_OR_JOHN", 1, nullptr, &SettingsRecord::ARTHUR_OR_JOHN},
    {"SETTINGS", "ENABLE_PASS_OUT", 1, nullptr, &SettingsRecord::ENABLE_PASS_OUT},
    {"SETTINGS", "ENABLE_PERSISTENCE", 1, nullptr, &SettingsRecord::ENABLE_PERSISTENCE},
};

void loadSettings() { loadSettingsFrom(SETTINGS_FILE); }

void storeSetting(SettingsRecord& record, const SettingRow& row, std::int32_t value) {
    // The null test picks the field's type: a value of -1 is stored as -1 in CHANCE_TO_BLINK but
    // turns ENABLE_PASS_OUT on.
    if (row.number != nullptr)
        record.*row.number = value;
    else
        record.*row.onOff = value != 0;
}

// Every row is stored, found or not, so a repeated load keeps nothing from the previous file:
// without a CHANCE_TO_BLINK key the field returns to 35.
void loadSettingsFrom(const char* path) {
    for (const SettingRow& row : SETTING_ROWS)
        storeSetting(Settings, row, readIniInt(row.section, row.key, row.defaultValue, path));
}
