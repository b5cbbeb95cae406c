// The simulator's questions to Windows. A folder's read-only attribute says
// nothing about whether files may be created in it (the game folder under
// Program Files has it clear and still refuses a player without
// administrator rights), so the check creates a file and lets it vanish.
#include <windows.h>

#include <cstdint>

#include "host/platform.h"

namespace sim {

int availableCores() {
    // The preview plays in one process on Windows (preview_workers.h).
    return 1;
}

bool folderIsWritable(const std::string& folder) {
    const std::string probe = folder + "\\Torporline-check-" + std::to_string(GetCurrentProcessId()) + ".tmp";
    const HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS;
    CloseHandle(file);
    return true;
}

bool isReadOnlyModuleMemory(const void* address, std::size_t size) {
    MEMORY_BASIC_INFORMATION region;
    if (size == 0 || VirtualQuery(address, &region, sizeof region) != sizeof region)
        return false;
    // Part of a loaded image, committed, and readable without being writable;
    // the region holds every byte of the range.
    const DWORD readOnly = PAGE_READONLY | PAGE_EXECUTE_READ;
    const auto from = reinterpret_cast<std::uintptr_t>(address);
    const auto regionEnd = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
    return region.Type == MEM_IMAGE && region.State == MEM_COMMIT && (region.Protect & readOnly) != 0 &&
           (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) == 0 && from + size >= from && from + size <= regionEnd;
}

bool consoleIsThisProgramsAlone() {
    // A console opened by Explorer holds this one process; one in a command
    // prompt also holds the shell. No console at all (output to a pipe) gives 0.
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

}  // namespace sim
