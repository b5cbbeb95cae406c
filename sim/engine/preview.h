// The tuning preview: many sessions of the real plug-in on the simulated game,
// summed up as a player would feel them: when tiredness sets in, how often
// blinks and pass-outs come, how much of the play time they take and what the
// drains cost. The plug-in keeps process-wide records, so parallel sessions
// run in forked worker processes, each sending back compact summaries.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace sim {

struct PreviewOptions {
    std::string iniFile = ".\\Torporline.ini";  // as the plug-in names it in the game folder
    std::string compareIniFile;                 // "": no second settings file
    int sessions = 1000;
    int hours = 8;  // hours of play per session, effects' holds included
    std::uint32_t seed = 1;
    std::int32_t startCount = 0;  // minutes awake at the start of every session
    // Awake for sleepEveryHours x 60 minute steps, then sleepMinutes minute
    // steps in a bedroll, over and over; 0 hours: never sleeps.
    int sleepEveryHours = 0;
    int sleepMinutes = 0;
    double busyFraction = 0;  // the share of minute steps, drawn at random, in which the player is in combat
    int jobs = 1;             // worker processes; 1 plays in this process
};

// "H:M" for --sleep-every: whole hours of 1 or more, whole minutes of 1 or
// more. False for anything else.
bool parseSleepEvery(const std::string& text, int& hours, int& minutes);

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

// What one session comes to; fixed-size, so that a worker sends it as it is.
struct SessionFigures {
    LevelMoment reached[TIRED_LEVEL_COUNT];
    std::int32_t steps;
    std::int32_t heavyBlinks;
    std::int32_t passOuts;
    std::int64_t playMs;          // game time the session lasted
    std::int64_t firstPassOutMs;  // when the first pass-out began; -1: none
    std::int64_t heldMs;          // the script held by effects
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

// Heavy blinks in one hour of one session: 0 to 60 (a step takes a minute or more).
inline constexpr int MAX_BLINKS_PER_HOUR = 61;

// The sessions of one settings file, added up; workers' parts merge into it.
struct PreviewTotals {
    std::vector<SessionFigures> sessions;  // in session order
    std::vector<MinuteBin> minutes;        // one per minute of play
    std::vector<std::array<std::int32_t, MAX_BLINKS_PER_HOUR + 1>> blinksInHour;  // per hour: sessions by blinks
    std::map<std::int32_t, ChanceCounts> byCount;                                // by minutes awake
    std::vector<std::vector<CountPoint>> sampleCounts;                           // the first few sessions' counts
    std::int64_t clockScale = 0;  // in-game seconds per second of play
};

struct PreviewRun {
    std::string iniFile;
    bool iniFound = false;
    SettingsRecord settings{};
    PreviewTotals totals;
};

struct PreviewReport {
    PreviewOptions options;
    std::vector<PreviewRun> runs;  // the settings file, then the one compared with it
    double seconds = 0;            // wall time of the sessions
    int jobs = 1;                  // worker processes used
};

// The sessions of each settings file. False, with a reason, when a worker
// process failed; the sessions themselves cannot fail.
bool runPreview(const PreviewOptions& options, PreviewReport& report, std::string& failure);

// Mean and percentiles over the sessions that have the figure.
struct Spread {
    double mean = 0, p10 = 0, p50 = 0, p90 = 0;
    int of = 0;  // sessions counted
};
Spread spreadOf(std::vector<double> values);

// The chance that a minute step at `count` minutes awake brings the effect,
// as the plug-in's draw gives it: uniform over [lower, upper], both included,
// and an effect when the count is above the draw.
double blinkChance(const SettingsRecord& settings, std::int32_t count);
double passOutChance(const SettingsRecord& settings, std::int32_t count);

// The figures the tables, the JSON and the picture show, for one run.
struct RunSummary {
    struct Reached {
        Spread steps, playHours, inGameHours;
        int never = 0;
    } reached[TIRED_LEVEL_COUNT];
    std::vector<Spread> blinksInHour;  // hour by hour
    Spread blinksPerHour;              // over the whole session
    Spread firstPassOutHours;          // over sessions with one
    int noPassOut = 0;
    Spread passOuts;
    Spread heldShare, darkShare;      // of the play time
    Spread corePointsPerHour[2][3];   // tired, very tired: health, stamina, Dead Eye
    std::int64_t minuteSteps = 0;
    std::int64_t gameErrors = 0;
};
RunSummary summarizeRun(const PreviewRun& run);

}  // namespace sim
