// The plug-in's runtime state. Zero at module load; touched only on the script
// fiber, so it needs no lock.
#pragma once

#include <cstdint>

struct WakeStateRecord {
    std::int32_t minutesAwake;       // minutes awake; the one field kept in Torporline.dat
    std::int32_t minutesSinceDrain;  // minute steps since the last core drain, up to CORE_DRAIN_TIMER
    bool stateLoaded;                // Torporline.dat has been read, or tried, once
};

extern WakeStateRecord WakeState;
