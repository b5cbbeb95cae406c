// The awake-minutes file, Torporline.dat in the current directory: the count
// of minutes awake as decimal text and nothing else, no line end. Read once
// at the first step, rewritten after every minute step.
#pragma once

#include <cstdint>
#include <iosfwd>

inline constexpr const char* STATE_FILE = "Torporline.dat";
// The new count is written here first, beside the state file, then moved over it.
inline constexpr const char* STATE_FILE_TEMPORARY = "Torporline.dat.new";

// Reads the count into minutesAwake, if the file can be opened and holds more
// than white space, and marks the state as loaded in every case.
void loadMinutesAwake();
// Writes minutesAwake. The file always holds the old count or the new one,
// never a part; a failed save changes nothing and the next minute tries again.
// A read-only file is never changed.
void saveMinutesAwake();

// The reader on its own: white space, an optional sign, decimal digits up to
// the first other character. No digits read as 0, a number out of range as
// the nearer limit. Gives false, leaving `minutes` alone, when the text is
// empty or white space only.
bool readMinutesAwake(std::istream& in, std::int32_t& minutes);
