// The preview's way of playing a session (playPreviewSession in
// host/session.h), its frame loop inline, so that the one who adds up the
// steps has each step handed on without a call through a pointer. A step is
// handed on as it stands in the world just after its frame (PreviewStep):
// the figures read from there what they need and nothing else, and a full
// record is made of it by the same rules where one is asked for.
#pragma once

#include <cstdint>
#include <utility>

#include "host/host.h"
#include "host/preview_loader.h"
#include "host/session.h"
#include "tiredness/tick.h"
#include "tiredness/wake_state.h"

namespace sim {

// The effects a player sees, each by its one rule, for the records and the
// preview's figures alike.
inline bool sawDrain(const SeenEffects& seen) { return seen.coreSets != 0; }
inline bool sawPassOut(const SeenEffects& seen) { return seen.ragdolls != 0; }
// The blink's one fade-in; a pass-out has two of its own, after its ragdoll.
inline bool sawHeavyBlink(const SeenEffects& seen) { return seen.fadeInsBeforeRagdoll != 0; }
inline std::int64_t clockBeforeSeen(const SeenEffects& seen) { return seen.clockSet ? seen.clockBefore : 0; }
inline std::int64_t clockAfterSeen(const SeenEffects& seen) { return seen.clockSet ? seen.clockAfter : 0; }
inline std::int64_t darkMsSeen(const SeenEffects& seen) {
    const bool dark = seen.firstFadeOutAtMs >= 0 && seen.darkUntilMs > seen.firstFadeOutAtMs;
    return dark ? seen.darkUntilMs - seen.firstFadeOutAtMs : 0;
}

// The effects a player sees, as a step's record has them: every one but the
// voice's texts.
inline void readSeenEffectsButTexts(StepRecord& record, const SeenEffects& seen) {
    record.drained = sawDrain(seen);
    for (int core = 0; core < 3; ++core)
        record.drain[core] = seen.coreLoss[core];
    record.passOut = sawPassOut(seen);
    record.heavyBlink = sawHeavyBlink(seen);
    record.blinkFadeInMs = seen.lastFadeInBeforeRagdollMs;
    record.clockBefore = clockBeforeSeen(seen);
    record.clockAfter = clockAfterSeen(seen);
    record.darkMs = darkMsSeen(seen);
}

// A minute step just played, as the preview's frame loop hands it on: its
// own reckoning of the step, and the effects the world saw, read where the
// world keeps them until the next step begins.
struct PreviewStep {
    int step;                  // 1 for the first minute step
    std::int32_t awakeBefore;  // minutes awake as the step's stages saw them
    std::int64_t heldMs;       // how long the effects held the script
    bool busy;                 // any busy answer in the conditions the step played under

    std::int64_t gameMs() const { return world.nowMs; }
    std::int32_t awakeAfter() const { return WakeState.minutesAwake; }
    std::int32_t core(int which) const { return world.cores[which]; }
    bool drained() const { return sawDrain(world.seen); }
    bool passOut() const { return sawPassOut(world.seen); }
    bool heavyBlink() const { return sawHeavyBlink(world.seen); }
    std::int64_t clockBefore() const { return clockBeforeSeen(world.seen); }
    std::int64_t clockAfter() const { return clockAfterSeen(world.seen); }
    std::int64_t darkMs() const { return darkMsSeen(world.seen); }
};

// Whether the world answers any busy question now: the conditions the next
// step plays under, until they change.
inline bool anyBusyAnswer() {
    std::uint64_t answers = 0;
    for (const std::uint64_t answer : world.busyAnswer)
        answers |= answer;
    return answers != 0;
}

// The step's record, every field but the voice's texts, the in-game time of
// day and the pass-out's count, which the preview does not keep.
inline void readStepRecord(StepRecord& record, const PreviewStep& step) {
    record.step = step.step;
    record.gameMs = step.gameMs();
    record.awakeBefore = step.awakeBefore;
    record.awakeAfter = step.awakeAfter();
    for (int core = 0; core < 3; ++core)
        record.cores[core] = step.core(core);
    // The conditions stand in the world until the step after this one.
    record.asleep = !world.scenariosInUse.empty();
    for (int test = 0; test < BUSY_TEST_COUNT; ++test)
        record.busy[test] = world.busyAnswer[test] != 0;
    readSeenEffectsButTexts(record, world.seen);
    record.heldMs = step.heldMs;
}

// What a preview session keeps from its start to its end, shared with the
// functions that begin and end it.
struct PreviewSessionState {
    const SessionOptions& options;
    SessionResult result{};
    bool conditionsChange = false;  // the options sleep or turn busy somewhere
};

// What the frame loop keeps from one frame to the next. No function but the
// loop's own sees it, so it stays in registers across the plug-in's frame
// instead of being read back from memory after it.
struct PreviewFrames {
    std::uint64_t resetsSeen = 0;
    std::int32_t awakeBefore = 0;
    bool idleFrameSeen = false;
    bool conditionsChanged = false;  // after the step just played: the next step's differ
    // The last jump's reckoning: the frames until a minute, for the timer's
    // reading then. After every step the timer reads the one frame since its
    // restart, so the next step is the same way off, without a division.
    std::int64_t jumpElapsedMs = -1;
    std::int64_t jumpMs = 0;    // the game time of those frames
    std::int64_t stopAtMs = 0;  // host.stopAtMs, which no preview session moves
};

// The fresh world and host, the module loaded: false when it registered no script.
bool beginPreviewSession(PreviewSessionState& state);
// After step `step`: the next step's conditions; true when they changed.
bool nextPreviewConditions(PreviewSessionState& state, int step);
// The module unloaded, and the result's end and faulty calls.
void endPreviewSession(PreviewSessionState& state);

// jumpIdleFrames as the preview has it, the same jump: its calls are not
// counted (the preview build keeps no count), and the frame just played is
// known to be a step's or an idle one.
inline void jumpIdleFramesOfPreview(PreviewFrames& state, bool stepEnded) {
    if (!stepEnded) {
        state.idleFrameSeen = true;
    } else if (state.conditionsChanged || !state.idleFrameSeen) [[unlikely]] {
        state.conditionsChanged = false;
        return;
    }
    const std::int64_t elapsed = world.nowMs - world.timerAZeroMs;
    if (elapsed != state.jumpElapsedMs) [[unlikely]] {
        state.jumpElapsedMs = elapsed;
        state.jumpMs = framesUntilMinute() * world.frameMs;
    }
    // No frames to jump, when the frame just played already reads a minute.
    if (state.jumpMs <= 0)
        return;
    const std::int64_t jumpTo = world.nowMs + state.jumpMs;
    // Never past a frame whose yield would have ended the session.
    if (jumpTo < state.stopAtMs) [[likely]] {
        world.nowMs = jumpTo;
        return;
    }
    const std::int64_t untilStop = (state.stopAtMs - world.nowMs - 1) / world.frameMs;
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

// Plays a session, handing each minute step to takeStep(const PreviewStep&)
// while the world still holds what it saw. Of the summary only the steps
// and the faulty calls are counted: the effects are the taker's to count,
// where it needs them.
template <class StepTaker>
SessionResult playPreviewSteps(const SessionOptions& options, StepTaker&& takeStep) {
    PreviewSessionState state{options};
    PreviewFrames frames;
    int steps = 0;
    // The registered script is scriptMain: onTick and a yield, for ever. Its
    // frames are played here, and the yield is the frame yield of scriptWait(0).
    if (beginPreviewSession(state)) {
        bool busy = anyBusyAnswer();
        frames.stopAtMs = host.stopAtMs;
        const int mostSteps = options.minuteSteps;
        const bool conditionsChange = state.conditionsChange;
        try {
            for (;;) {
                previewFrameStep();
                // The frame's yield, scriptWait(0): one frame on (the preview keeps no trace of waits).
                world.nowMs += world.frameMs;
                // A minute step left open: the yield is one of its waits.
                if (world.minuteStepOpen) [[unlikely]]
                    continue;
                const bool stepEnded = world.timerAResets != frames.resetsSeen;
                if (stepEnded) {
                    frames.resetsSeen = world.timerAResets;
                    // The step's frame takes one frame; the effects' waits the rest.
                    const PreviewStep step{++steps, frames.awakeBefore, world.nowMs - host.frameStartMs - world.frameMs,
                                           busy};
                    takeStep(step);
                    world.seen.clear();
                    if (steps >= mostSteps)
                        break;
                    if (conditionsChange && nextPreviewConditions(state, steps)) {
                        frames.conditionsChanged = true;
                        busy = anyBusyAnswer();
                    }
                }
                frames.awakeBefore = WakeState.minutesAwake;
                if (world.nowMs >= frames.stopAtMs)
                    break;
                jumpIdleFramesOfPreview(frames, stepEnded);
                host.frameStartMs = world.nowMs;
            }
        } catch (const SessionEnd&) {
            // A frame yield of the plug-in's own (scriptWait(0) outside a
            // minute step) at the end: where playSession would end it too.
        }
    }
    state.result.summary.minuteSteps = steps;
    endPreviewSession(state);
    return std::move(state.result);
}

// The same, each step handed to takeStep(const StepRecord&) as its record.
template <class StepTaker>
SessionResult playPreviewSession(const SessionOptions& options, StepTaker&& takeStep) {
    StepRecord record{};
    SessionSummary counted{};
    SessionResult result = playPreviewSteps(options, [&record, &counted, &takeStep](const PreviewStep& step) {
        readStepRecord(record, step);
        // As countStep counts, with no voice to count.
        counted.drains += record.drained;
        counted.heavyBlinks += record.heavyBlink;
        counted.passOuts += record.passOut;
        takeStep(std::as_const(record));
    });
    result.summary.drains = counted.drains;
    result.summary.heavyBlinks = counted.heavyBlinks;
    result.summary.passOuts = counted.passOuts;
    return result;
}

}  // namespace sim
