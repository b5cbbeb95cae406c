// Saving a player's settings file so that nothing of it is lost: the new
// text goes to a file of its own beside the old one and is moved over it in
// one step, so the file is the old one or the new one, never half written;
// through a symbolic link the file it names is saved and the link stays; the
// file's mode and owner stay; a file of several names (hard links) is
// refused, since a replace would leave the other names with the old text;
// one save at a time in a folder, and a file another program changed after
// it was read is read again and edited again rather than overwritten. Every
// failure is told with the system's reason.
#pragma once

#include <functional>
#include <string>

#include "host/input_file.h"

namespace sim {

enum class SaveOutcome {
    Saved,      // the file holds the new text
    Unchanged,  // the edit had nothing to change: nothing was written
    Failed,     // `failure` says why; the file is as it was
};

struct SettingsSave {
    SaveOutcome outcome = SaveOutcome::Failed;
    std::string failure;  // for Failed: the sentence, with the system's reason
    int reads = 0;        // how often the file was read: more than 1 where another program changed it meanwhile
};

// What the edit makes of the file as it stands (kind Missing: there is none):
// true with the new text in `bytes`; false with `failure` empty when there is
// nothing to change, or with the reason it cannot be edited. Called again
// with the new text when the file changed after it was read.
using SettingsRewrite = std::function<bool(const InputFile& file, std::string& bytes, std::string& failure)>;

// Saves the file `path` names (made printable in every message). Never
// throws; waits at most a few seconds for another save in the same folder.
SettingsSave saveSettingsFile(const std::string& path, const SettingsRewrite& rewrite);

// The new file's name beside `target`: hidden where a dot hides a file, and
// no look-alike of Torporline.ini to the game folder's check (the name does
// not start with "Torporline"). A save that was killed leaves it; the next
// save in that folder removes it.
std::string temporarySettingsName(const std::string& target);

// The steps of a save, for tests: one may fail with an error of the
// system's own, and a test may act before any (change the file before it is
// compared, say). Reset them after use.
enum class SaveStep { None, Lock, Open, Write, Mode, Owner, Sync, Close, Compare, Replace };
struct SaveSeams {
    SaveStep failAt = SaveStep::None;
    int error = 0;  // errno on POSIX, a GetLastError code on Windows
    std::function<void(SaveStep)> before;
};
extern SaveSeams saveSeams;

}  // namespace sim
