// The file system's part of saving a settings file (host/settings_save.h),
// answered by POSIX and by Windows in files of their own; the order of the
// steps and what they mean stay in settings_save.cpp. Each returns false
// with the whole sentence in `failure`, the system's reason at its end.
#pragma once

#include <string>

#include "host/input_file.h"
#include "host/settings_save.h"

namespace sim::save_files {

struct FolderLock {
    int descriptor = -1;     // POSIX: the folder, open and locked
    void* handle = nullptr;  // Windows: the lock file, open without sharing
};

// The file a save writes for `path`: itself, or the file a symbolic link
// names (through every link), so that the link stays a link. A link to
// nothing is refused: the reader finds no file there, and a new file in the
// link's place would end the link.
bool targetOf(const std::string& path, std::string& target, std::string& failure);

// One save at a time in the folder of `target`: waits a few seconds at most.
bool lockFolder(const std::string& target, FolderLock& lock, std::string& failure);
void unlockFolder(FolderLock& lock);

// Refuses a file that may not or cannot be replaced safely: one that is
// read-only, one of several names.
bool mayReplace(const std::string& target, std::string& failure);

// Writes `bytes` to `temporary` (made afresh), with `target`'s mode and
// owner where it exists, and to the disk.
bool writeTemporary(const std::string& temporary, const std::string& target, bool targetExists,
                    const std::string& bytes, std::string& failure);

// Moves `temporary` over `target` in one step; where `target` did not exist,
// never over a file made there since.
bool moveOver(const std::string& temporary, const std::string& target, bool targetExists, std::string& failure);

void removeFile(const std::string& path);

// Whether the step is to fail for a test, and with which error; calls the
// test's hook first.
bool injectedFailure(SaveStep step, int& error);

}  // namespace sim::save_files
