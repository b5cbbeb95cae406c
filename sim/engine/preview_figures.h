// What the preview adds up as its sessions play: one fixed-size record per
// session, and totals over all sessions by minute of play, by hour and by
// count. Everything is added step by step as the session reports its minute
// steps, so no session keeps its steps; every record is trivially copyable,
// so that a worker process can send its part as it is.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "host/preview_session.h"
#include "host/session.h"
#include "settings/settings.h"

namespace sim {

// The three levels of tiredness a session may reach.
enum TiredLevel { TIRED, VERY_TIRED, MAY_PASS_OUT, TIRED_LEVEL_COUNT };

// When a session first reached a level: the first minute step whose stages
// saw the count at that level, on three scales. step 0: never reached.
struct LevelMoment {
    std::int32_t step;
    std::int64_t playMs;         // game time when that step ran
    std::int64_t inGameSeconds;  // in-game time passed on the game clock by then

    bool operator==(const LevelMoment&) const = default;
};

// What one session comes to.
struct SessionFigures {
    LevelMoment reached[TIRED_LEVEL_COUNT];
    std::int32_t steps;
    std::int32_t heavyBlinks;
    std::int32_t passOuts;
    std::int64_t playMs;          // game time the session lasted
    std::int64_t firstPassOutMs;  // when the first pass-out began; -1: none
    std::int64_t heldMs;          // the minute clock stopped while effects waited
    std::int64_t darkMs;          // the screen fading or black
    std::int64_t levelMs[2];      // play time spent at the tired and very-tired drain levels
    std::int32_t levelDrains[2];  // drains at those levels
    std::int32_t gameErrors;      // faulty game calls the simulated game saw

    bool operator==(const SessionFigures&) const = default;
};

// One minute of play time across all sessions, by the time its steps began.
struct MinuteBin {
    std::int64_t steps;
    std::int64_t heavyBlinks;
    std::int64_t passOuts;
    std::int64_t coreSum[3];  // cores after the steps, summed
};

// Minute steps whose gate tried an effect at one count, and how many brought it.
struct ChanceCounts {
    std::int64_t blinkTries;
    std::int64_t blinks;
    std::int64_t passOutTries;
    std::int64_t passOuts;
};

struct CountPoint {
    std::int64_t playMs;
    std::int32_t count;
};

// A minute step takes a full minute of the script's timer, so an hour of play
// holds at most 60 of them, and at most 60 heavy blinks.
inline constexpr int MOST_BLINKS_IN_AN_HOUR = 60;
using BlinksInHour = std::array<std::int32_t, MOST_BLINKS_IN_AN_HOUR + 1>;  // sessions by their blinks

// The first sessions whose counts the picture draws.
inline constexpr int SAMPLE_SESSIONS = 4;

// The sessions of one settings record, added up; parts played apart merge into it.
struct PreviewTotals {
    std::vector<SessionFigures> sessions;               // in session order
    std::vector<MinuteBin> minutes;                     // one per minute of play
    std::vector<BlinksInHour> blinksInHour;             // one per hour of play
    std::map<std::int32_t, ChanceCounts> byCount;       // by minutes awake
    std::vector<std::vector<CountPoint>> sampleCounts;  // the first few sessions' counts, step by step
    std::int64_t clockScale = 0;                        // in-game seconds per second of play
};

// The totals sized for sessions of this many hours, before any is added.
void prepareTotals(PreviewTotals& totals, int hours);

// The totals of later sessions added to those of the sessions before them:
// a worker's part after an earlier one's, or the tuner page's next sessions.
void addLaterSessions(PreviewTotals& into, PreviewTotals&& later);

// Adds one session to the totals as it plays: `start` before its first step,
// `step` for each minute step the session reports, `finish` with its result.
// The chances by count are kept in a flat array while the sessions play, and
// go into totals.byCount when the adder goes (or at flushCounts).
struct SessionAdder {
    PreviewTotals& totals;
    const SettingsRecord settings;  // as the sessions play them, a copy of its own that the steps read at once
    std::vector<std::int32_t> blinksThisHour;  // sized once, reused from session to session
    SessionFigures figures{};
    bool sampled = false;  // the session's counts go to the picture
    std::int64_t previousEndMs = 0;
    std::int64_t passOutSeconds = 0;  // in-game time the pass-outs moved the clock on
    unsigned levelsToReach = 0;       // a bit per TiredLevel the session has not reached yet
    // The count from which each level is reached (INT64_MAX: never), and the
    // lowest of those the session has not reached: below it no step reaches one.
    std::int64_t levelFrom[TIRED_LEVEL_COUNT] = {};
    std::int64_t nextLevelFrom = 0;
    std::size_t lastMinute = 0;       // the last minute of play the totals keep
    MinuteBin* minuteBins = nullptr;  // totals.minutes', which keep their size while the sessions play
    // The counts from which each gate tries its effect (INT64_MAX: it never
    // does), and the lower of the two.
    std::int64_t passOutGateFrom = 0;
    std::int64_t blinkGateFrom = 0;
    std::int64_t gatesFrom = 0;
    // The counts from countsBase on, one entry each; a count too far from the
    // rest for one array goes to totals.byCount at once.
    std::vector<ChanceCounts> flatCounts;
    std::int64_t countsBase = 0;

    SessionAdder(PreviewTotals& totals, const SettingsRecord& settings);
    SessionAdder(const SessionAdder&) = delete;
    SessionAdder& operator=(const SessionAdder&) = delete;
    ~SessionAdder();
    void start(int session, std::int32_t startCount);
    void step(const PreviewStep& step);
    void finish(const SessionResult& result);
    ChanceCounts& countsAt(std::int32_t count);
    void flushCounts();

  private:
    ChanceCounts& countsOutsideTheArray(std::int32_t count);
};

}  // namespace sim
