// Saving new values into a player's own Torporline.ini the way a careful hand
// would: only the number of each key whose value changes is rewritten, on the
// very line the plug-in's reader takes that key from (where a number cannot
// grow in place and still be read whole, that key's word or value, never
// another key's), and every other byte
// (comments, blank lines, the order, text after a number, line ends, the
// encoding) stays as it was. A key the reader finds nowhere gets a line at the
// end of its section, and a section it finds nowhere is added at the end of
// the file, both in the file's own line end and encoding. The edited file is
// read back by the plug-in's reader before it is handed out: an edit that
// would not read back as asked is never given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace sim {

// One key the edit changed.
struct SettingChange {
    const SettingRow* row;
    std::int32_t before;  // as the plug-in read it: the file's value, or the default
    std::int32_t after;
    bool fromDefault;   // `before` was the default: the file gave the key no value
    bool added;         // the file gave the key no line the reader takes: one was added
    bool sectionAdded;  // and its section with it
    int line;           // the key's line in the edited file, counted from 1
};

// One run of bytes replaced: `removed` bytes at `at` in the original gave way
// to `inserted`, already in the file's encoding.
struct SettingsSpan {
    std::size_t at;
    std::size_t removed;
    std::string inserted;
};

struct SettingsEdit {
    bool done = false;                   // false: no edit reads back as asked; `bytes` is then empty
    std::string bytes;                   // the whole edited file
    std::vector<SettingChange> changes;  // in the order of the settings table
    std::vector<SettingsSpan> spans;     // in file order; the original with these is `bytes`
};

// The file `original` with `values` in it. A key changes only when the
// plug-in would read another value from it: a switch's 2 stays 2 while it
// is to be on. With nothing to change the file comes back byte for byte.
SettingsEdit editSettingsFile(std::string_view original, const SettingsRecord& values);

// The file for `values` where the player has none: the shipped layout
// (engine/settings_file.h), its changes told against the defaults.
SettingsEdit settingsFileFromNothing(const SettingsRecord& values);

// The value of the row as the plug-in keeps it, a switch as 1 or 0.
std::int32_t settingValue(const SettingsRecord& values, const SettingRow& row);

}  // namespace sim
