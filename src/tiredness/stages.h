// The stages of the minute step and the frame step, each a routine over
// Settings and WakeState, run by onTick in a fixed order.
#pragma once

#include <cstdint>

// True while the player is somewhere no effect may start (combat, bathing, a
// mission-failure screen, ...). Asked afresh every time: never cached.
bool isPlayerBusy();

// Counts the minute step toward the next drain and drains at the interval,
// with the very-tired amounts once very tired.
void decideCoreDrain();
// Lowers health, stamina and Dead Eye by the given amounts; a core never goes below 0.
void drainCores(const std::int32_t& health, const std::int32_t& stamina, const std::int32_t& deadEye);

// Past the pass-out threshold and free: a random draw may start a pass-out.
void passOutGate();
void tryPassOut();

// Very tired and free: a random draw may start a heavy blink.
void heavyBlinkGate();
void tryHeavyBlink();

// Sets minutesAwake to 0 while the player sleeps in a bedroll, bed or tent.
void checkSleep();

// The character speaks `line` in `voice`, as both effects end.
void sayLine(const char* line, const char* voice);
