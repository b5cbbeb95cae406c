// The player's settings, read once from .\Torporline.ini when the module loads
// and constant afterwards. Values are taken as they come: nothing is clamped,
// compared or validated, and a switch is on for any non-zero value.
#pragma once

#include <cstdint>

struct SettingsRecord {
    // [TIMERS], all in minutes awake except the interval
    std::int32_t MINUTES_UNTIL_TIRED;       // tired drain from here on
    std::int32_t MINUTES_UNTIL_VERY_TIRED;  // very-tired drain and heavy blinks from here on
    std::int32_t MINUTES_UNTIL_PASS_OUT;    // pass-outs tried above this
    std::int32_t CORE_DRAIN_TIMER;          // minute steps between two drains
    // [TIRED_CORE_DRAIN], points per drain
    std::int32_t TIRED_HEALTH_DRAIN;
    std::int32_t TIRED_STAMINA_DRAIN;
    std::int32_t TIRED_DEADEYE_DRAIN;
    // [VERY_TIRED_CORE_DRAIN], points per drain
    std::int32_t VERY_TIRED_HEALTH_DRAIN;
    std::int32_t VERY_TIRED_STAMINA_DRAIN;
    std::int32_t VERY_TIRED_DEADEYE_DRAIN;
    // [SETTINGS]
    bool ENABLE_HEAVY_BLINK;
    std::int32_t CHANCE_TO_BLINK;  // about the blink chance in percent at the very-tired threshold
    bool ENABLE_ANNOYED_SOUND;     // voice line after a pass-out or a heavy blink
    bool ARTHUR_OR_JOHN;           // on: Arthur speaks; off: John
    bool ENABLE_PASS_OUT;
    bool ENABLE_PERSISTENCE;  // minutes awake kept in Torporline.dat
};

// NOLINTNEXTLINE(bugprone-dynamic-static-initializers): a declaration; settings.cpp defines it
extern SettingsRecord Settings;

// One row per key, in the order the keys are read. Exactly one of the two
// member pointers is set.
struct SettingRow {
    const char* section;
    const char* key;
    std::int32_t defaultValue;
    std::int32_t SettingsRecord::*number;
    bool SettingsRecord::*onOff;
};

inline constexpr int SETTING_COUNT = 16;
// NOLINTNEXTLINE(bugprone-dynamic-static-initializers): a declaration; settings.cpp defines it
extern const SettingRow SETTING_ROWS[SETTING_COUNT];

// The settings file, relative to the process's current directory.
inline constexpr const char* SETTINGS_FILE = ".\\Torporline.ini";

// One key's value into its field: a switch is on for any value but 0.
void storeSetting(SettingsRecord& record, const SettingRow& row, std::int32_t value);

// The plug-in's read, of SETTINGS_FILE.
void loadSettings();
// The same read from another file: the simulator's choice of settings file.
void loadSettingsFrom(const char* path);
