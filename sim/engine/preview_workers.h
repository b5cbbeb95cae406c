// The preview's sessions split over worker processes, and what the workers
// and the one-process run share. On POSIX the workers are forked copies of
// this process, each playing a contiguous share of the sessions and sending
// its totals, fixed-size records in a few arrays, back through a pipe. Windows
// has no fork, and there every session plays in the one process.
#pragma once

#include <string>

#include "engine/preview.h"

namespace sim {

#ifdef _WIN32
inline constexpr bool WORKER_PROCESSES = false;
#else
inline constexpr bool WORKER_PROCESSES = true;
#endif

// The first sessions whose counts the picture draws.
inline constexpr int SAMPLE_SESSIONS = 4;

// The totals sized for the options, before any session is added.
void prepareTotals(PreviewTotals& totals, const PreviewOptions& options);
// Sessions first..end-1 of one settings file, added up in `totals`.
void playSessions(const PreviewOptions& options, const std::string& iniFile, const SettingsRecord& settings,
                  int first, int end, PreviewTotals& totals);
// The totals of later sessions added to those of the sessions before them:
// a worker's part after an earlier one's, or the tuner page's next sessions.
void addLaterSessions(PreviewTotals& into, PreviewTotals&& later);

// Starts `jobs` workers, each with its share of the sessions, and adds up what
// they send in session order. False, with a reason, when a worker failed.
bool playInWorkers(const PreviewOptions& options, const std::string& iniFile, const SettingsRecord& settings,
                   int jobs, PreviewTotals& totals, std::string& failure);

}  // namespace sim
