// The frames measured on the trivial host: the idle frame and three kinds of
// minute step, each with the state that makes it that kind and its
// hand-written baseline. The frame benchmarks, the callgrind count and the
// allocation test all play these same frames.
#pragma once

#include <cstdint>

struct FrameCase {
    const char* name;
    std::int32_t minutesAwake;  // the count each frame starts from
    std::int32_t timerA;        // what timer A reads: below a minute, or a full one
    // The same game calls as the plug-in's frame makes from this state, written
    // out by hand; named baseline<name> so that callgrind can find it.
    void (*baseline)();
};

inline constexpr int FRAME_CASE_COUNT = 5;
extern const FrameCase FRAME_CASES[FRAME_CASE_COUNT];

// The built-in settings with persistence off, WakeState as at load with the
// case's count, and the trivial host answering for the case with its log off.
void prepareFrames(const FrameCase& frame);

// Before every frame: a minute step counts the minute, so the count goes back
// to where the case starts and every frame is of the same kind.
void restoreCount(const FrameCase& frame);

// The hand-written frames.
void baselineIdleFrame();
void baselineQuietMinute();
void baselineDrainMinute();
void baselineBlinkMissMinute();
void baselineGatesMissMinute();
