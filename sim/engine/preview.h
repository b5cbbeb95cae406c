// The tuning preview: many sessions of the real plug-in on the simulated game,
// summed up as a player would feel them: when tiredness sets in, how often
// blinks and pass-outs come, how much of the play time they take and what the
// drains cost. A function from settings and options to records: it prints
// nothing, parses no option and starts no process, so the command line and
// the page call it alike. Session i always plays with the same seeds, so a
// share of the sessions played elsewhere adds up to the same totals.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/preview_figures.h"
#include "engine/preview_summary.h"
#include "settings/settings.h"

namespace sim {

struct PreviewOptions {
    int sessions = 1000;
    int hours = 8;  // hours of play per session, effects' holds included
    std::uint32_t seed = 1;
    std::int32_t startCount = 0;  // minutes awake at the start of every session
    // Awake for sleepEveryHours x 60 minute steps, then sleepMinutes minute
    // steps in a bedroll, over and over; 0 hours: never sleeps.
    int sleepEveryHours = 0;
    int sleepMinutes = 0;
    double busyFraction = 0;  // the share of minute steps, drawn at random, in which the player is in combat
};

// The bounds the options must keep, so that no count of minute steps or
// game time overflows: a session is at most MOST_HOURS x 60 + 1 minute steps.
inline constexpr int MOST_SESSIONS = 1000000;
inline constexpr int MOST_HOURS = 1000;

// One settings file to preview: its name as the player gave it, whether it
// was there, and the values the plug-in reads from it.
struct PreviewSettings {
    std::string file;
    bool found = false;
    SettingsRecord settings{};
};

struct PreviewRun {
    std::string file;
    bool found = false;
    SettingsRecord settings{};  // as the sessions play them: persistence off
    PreviewTotals totals;
    RunSummary summary;
};

struct PreviewReport {
    PreviewOptions options;
    std::vector<PreviewRun> runs;  // the settings file, then the one compared with it
    double seconds = 0;            // wall time of the sessions, when the caller measured it
    int processes = 1;             // processes that played them
};

// The values the plug-in reads from a settings file of these bytes, by the
// reader of Windows' INI rules that the check uses too.
SettingsRecord settingsOfIni(std::string_view bytes);

// The settings as every session plays them: the player's Torporline.dat is
// never read or written, so persistence is off.
SettingsRecord settingsAsPlayed(SettingsRecord settings);

// Told after each session how many of the call's sessions have played; false
// stops the sessions there (a stop asked for, a parent gone), and what they
// added so far stays in the totals. Between sessions the totals may be taken
// from: a worker sends its sessions' records on as they come.
using AfterSession = std::function<bool(int played)>;

// Sessions first..end-1 of one settings record, added up in `totals` (sized
// for the options first): the number played, end - first unless
// `afterSession` stopped them. Needs the process's plug-in and simulated game
// to itself while it plays.
int playSessions(const PreviewOptions& options, const SettingsRecord& settings, int first, int end,
                 PreviewTotals& totals, const AfterSession& afterSession = nullptr);

// Plays all the sessions of one settings record into `totals`: false, with a
// reason, when it could not. The default plays them here, one after another;
// the command line passes one that shares them out to worker processes.
using SessionsPlayer = std::function<bool(const PreviewOptions& options, const SettingsRecord& settings,
                                          PreviewTotals& totals, std::string& failure)>;
bool playInThisProcess(const PreviewOptions& options, const SettingsRecord& settings, PreviewTotals& totals,
                       std::string& failure);

// The whole preview: each settings file's sessions, then its summary.
bool runPreview(const PreviewOptions& options, const std::vector<PreviewSettings>& files, PreviewReport& report,
                std::string& failure, const SessionsPlayer& play = playInThisProcess);

// True when the simulated game saw a faulty game call in any session.
bool sawGameErrors(const PreviewReport& report);

}  // namespace sim
