// A seam for tests of the state file: it makes the N-th file step of a save
// (open, write, flush, close, replace) fail as a full disk or a killed process
// would. Off (failAt 0) unless a test arms it; tests disarm it in SetUp.
#pragma once

struct FileFaultsRecord {
    int failAt;       // 1-based number of the step to fail; 0: none
    int steps;        // steps counted since armed
    bool fromThenOn;  // every step from failAt on fails, not just that one
};

extern FileFaultsRecord FileFaults;

// Counts one file step; true when that step is to fail.
inline bool injectedFault() {
    if (FileFaults.failAt == 0)
        return false;
    ++FileFaults.steps;
    return FileFaults.fromThenOn ? FileFaults.steps >= FileFaults.failAt : FileFaults.steps == FileFaults.failAt;
}
