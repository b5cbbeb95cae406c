// The preview's sessions shared out to worker processes, one per core. The
// plug-in keeps process-wide records, so two sessions cannot play in one
// process at once; on POSIX each worker is a forked copy of this process
// that plays a contiguous share of the sessions and sends its totals back
// through a pipe. Windows has no fork, and there every session plays in the
// one process.
#pragma once

#include <string>

#include "engine/preview.h"

namespace sim {

#ifdef _WIN32
inline constexpr bool WORKER_PROCESSES = false;
#else
inline constexpr bool WORKER_PROCESSES = true;
#endif

// Starts `jobs` workers, each with its share of the sessions, and adds up what
// they send in session order into `totals` (prepared for the options). False,
// with a reason, when a worker failed. `progress`, if given, is told a few
// times a second how many sessions the workers have played; when it returns
// false every worker is stopped at once, and so is the preview (false, with
// "stopped"). Every worker started is waited for, and a worker whose parent
// ends ends too.
bool playInWorkers(const PreviewOptions& options, const SettingsRecord& settings, int jobs, PreviewTotals& totals,
                   std::string& failure, const AfterSession& progress = nullptr);

}  // namespace sim
