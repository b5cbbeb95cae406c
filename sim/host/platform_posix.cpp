// The simulator's questions to a POSIX system. A terminal always outlives
// the programs started in it, so there is never a window to hold open.
#include <sched.h>
#include <unistd.h>

#include <algorithm>

#include "host/platform.h"

namespace sim {

int availableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return 1;
    return std::max(1, CPU_COUNT(&cores));
}

bool folderIsWritable(const std::string& folder) { return access(folder.c_str(), W_OK) == 0; }

bool consoleIsThisProgramsAlone() { return false; }

}  // namespace sim
