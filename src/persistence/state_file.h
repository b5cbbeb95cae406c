// The awake-minutes file, Torporline.dat in the current directory: the count
// of minutes awake as decimal text and nothing else, no line end. Read once
// at the first step, rewritten after every minute step.
#pragma once

#include <cstdint>
#include <cstdio>

// The two names the state file goes by, relative to the current directory,
// which in the game is its folder. The plug-in never changes them; the
// simulator may point them elsewhere before the first step.
struct StateFileNameRecord {
    const char* file;       // "Torporline.dat"
    const char* temporary;  // "Torporline.dat.new": the new count goes here first, then moves over `file`
};

extern StateFileNameRecord StateFileName;

// The load and the save stay out of line even where the frame step takes its
// stages in whole: they run once per session and once per minute, and inlined
// they would make every frame save and restore the registers they use.

// Reads the count into minutesAwake, if the file can be opened and holds more
// than white space, and marks the state as loaded in every case.
[[gnu::noinline]] void loadMinutesAwake();
// Writes minutesAwake. The file always holds the old count or the new one,
// never a part; a failed save changes nothing and the next minute tries again.
// A read-only file is never changed.
[[gnu::noinline]] void saveMinutesAwake();

// The reader on its own: white space, an optional sign, decimal digits up to
// the first other character. No digits read as 0, a number out of range as
// the nearer limit. Gives false, leaving `minutes` alone, when the text is
// empty or white space only. Reads `in` up to the first character after the
// number.
bool readMinutesAwake(std::FILE* in, std::int32_t& minutes);
