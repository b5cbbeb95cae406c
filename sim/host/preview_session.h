// The preview's way of playing a session (playPreviewSession in
// host/session.h), its frame loop inline, so that the one who adds up the
// steps has each record handed on without a call through a pointer.
#pragma once

#include <cstdint>
#include <utility>

#include "host/host.h"
#include "host/preview_loader.h"
#include "host/session.h"
#include "tiredness/tick.h"
#include "tiredness/wake_state.h"

namespace sim {

// The effects a player sees, as a step's record has them: every one but the
// voice's texts.
inline void readSeenEffectsButTexts(StepRecord& record, const SeenEffects& seen) {
    record.drained = seen.coreSets != 0;
    for (int core = 0; core < 3; ++core)
        record.drain[core] = seen.coreLoss[core];
    record.passOut = seen.ragdolls != 0;
    // The blink's one fade-in; a pass-out has two of its own, after its ragdoll.
    record.heavyBlink = seen.fadeInsBeforeRagdoll != 0;
    record.blinkFadeInMs = seen.lastFadeInBeforeRagdollMs;
    record.clockBefore = seen.clockSet ? seen.clockBefore : 0;
    record.clockAfter = seen.clockSet ? seen.clockAfter : 0;
    const bool dark = seen.firstFadeOutAtMs >= 0 && seen.darkUntilMs > seen.firstFadeOutAtMs;
    record.darkMs = dark ? seen.darkUntilMs - seen.firstFadeOutAtMs : 0;
}

// What a preview session keeps from one frame to the next.
struct PreviewSessionState {
    const SessionOptions& options;
    SessionResult result{};
    StepRecord record{};  // each step's, made over the last one's
    std::uint64_t resetsSeen = 0;
    std::int32_t awakeBefore = 0;
    bool conditionsChange = false;  // the options sleep or turn busy somewhere
    bool idleFrameSeen = false;
    // The last jump's reckoning: the frames until a minute, for the timer's
    // reading then. After every step the timer reads the one frame since its
    // restart, so the next step is the same way off, without a division.
    std::int64_t jumpElapsedMs = -1;
    std::int64_t jumpFrames = 0;

    // The conditions as the next step plays under them, kept in the record
    // until they change.
    void recordConditions() {
        record.asleep = !world.scenariosInUse.empty();
        for (int test = 0; test < BUSY_TEST_COUNT; ++test)
            record.busy[test] = world.busyAnswer[test] != 0;
    }
};

// The fresh world and host, the module loaded: false when it registered no script.
bool beginPreviewSession(PreviewSessionState& state);
// After a step: the next step's conditions.
void nextPreviewConditions(PreviewSessionState& state);
// The module unloaded, and the result's end and faulty calls.
void endPreviewSession(PreviewSessionState& state);

// jumpIdleFrames as the preview has it, the same jump: its calls are not
// counted (the preview build keeps no count), and the frame just played is
// known to be a step's or an idle one.
inline void jumpIdleFramesOfPreview(PreviewSessionState& state, bool stepEnded) {
    state.idleFrameSeen = state.idleFrameSeen || !stepEnded;
    const bool alike = !stepEnded || (!host.conditionsChanged && state.idleFrameSeen);
    host.conditionsChanged = false;
    if (!alike)
        return;
    const std::int64_t elapsed = world.nowMs - world.timerAZeroMs;
    if (elapsed != state.jumpElapsedMs) [[unlikely]] {
        state.jumpElapsedMs = elapsed;
        state.jumpFrames = framesUntilMinute();
    }
    const std::int64_t frames = state.jumpFrames;
    if (frames <= 0)
        return;
    const std::int64_t jumpTo = world.nowMs + frames * world.frameMs;
    // Never past a frame whose yield would have ended the session.
    if (jumpTo < host.stopAtMs) [[likely]] {
        world.nowMs = jumpTo;
        return;
    }
    const std::int64_t untilStop = (host.stopAtMs - world.nowMs - 1) / world.frameMs;
    if (untilStop > 0)
        world.nowMs += untilStop * world.frameMs;
}

// The frame step of the plug-in the preview plays: its own build where there is one.
inline void previewFrameStep() {
#if defined(TORPORLINE_PREVIEW_BUILD)
    preview_onTick();
#else
    onTick();
#endif
}

template <class StepTaker>
SessionResult playPreviewSession(const SessionOptions& options, StepTaker&& takeStep) {
    PreviewSessionState state{options};
    // The registered script is scriptMain: onTick and a yield, for ever. Its
    // frames are played here, and the yield is the frame yield of scriptWait(0).
    if (beginPreviewSession(state)) {
        StepRecord& record = state.record;
        try {
            for (;;) {
                previewFrameStep();
                world.nowMs = world.waitEnd(0);
                // A minute step left open: the yield is one of its waits.
                if (world.minuteStepOpen) [[unlikely]]
                    continue;
                const bool stepEnded = world.timerAResets != state.resetsSeen;
                if (stepEnded) {
                    state.resetsSeen = world.timerAResets;
                    record.step = state.result.summary.minuteSteps + 1;
                    record.gameMs = world.nowMs;
                    record.awakeBefore = state.awakeBefore;
                    record.awakeAfter = WakeState.minutesAwake;
                    for (int core = 0; core < 3; ++core)
                        record.cores[core] = world.cores[core];
                    readSeenEffectsButTexts(record, world.seen);
                    // The step's frame takes one frame; the effects' waits the rest.
                    record.heldMs = world.nowMs - host.frameStartMs - world.frameMs;
                    world.seen.clear();
                    // As countStep counts, with no voice to count.
                    SessionSummary& summary = state.result.summary;
                    ++summary.minuteSteps;
                    summary.drains += record.drained;
                    summary.heavyBlinks += record.heavyBlink;
                    summary.passOuts += record.passOut;
                    takeStep(std::as_const(record));
                    if (record.step >= options.minuteSteps)
                        break;
                    if (state.conditionsChange)
                        nextPreviewConditions(state);
                }
                state.awakeBefore = WakeState.minutesAwake;
                if (world.nowMs >= host.stopAtMs)
                    break;
                jumpIdleFramesOfPreview(state, stepEnded);
                host.frameStartMs = world.nowMs;
            }
        } catch (const SessionEnd&) {
            // A frame yield of the plug-in's own (scriptWait(0) outside a
            // minute step) at the end: where playSession would end it too.
        }
    }
    endPreviewSession(state);
    return std::move(state.result);
}

}  // namespace sim
