// The simulator's questions to Windows. A folder's read-only attribute says
// nothing about whether files may be created in it (the game folder under
// Program Files has it clear and still refuses a player without
// administrator rights), so the check creates a file and lets it vanish.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>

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

long processId() { return static_cast<long>(GetCurrentProcessId()); }

namespace {

// The console event noted; -1 while none. The handler runs on a thread of
// its own, which Windows starts for it.
std::atomic<long> stopEvent{-1};
// That thread, for Ctrl-C and Ctrl-Break, whose handler returns at once.
std::atomic<HANDLE> stopThread{nullptr};

BOOL WINAPI noteStopEvent(DWORD event) {
    const bool returns = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
    if (returns && stopThread.load() == nullptr) {
        HANDLE self = nullptr;
        if (DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &self, SYNCHRONIZE, FALSE, 0))
            stopThread.store(self);
    }
    long none = -1;
    stopEvent.compare_exchange_strong(none, static_cast<long>(event));
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        return TRUE;
    default:
        // A closed window, a logoff or a shutdown ends the process as soon as
        // this returns: it waits instead, while the program saves and ends
        // itself (Windows allows a few seconds).
        Sleep(INFINITE);
        return TRUE;
    }
}

}  // namespace

void catchStopRequests() { SetConsoleCtrlHandler(noteStopEvent, TRUE); }

bool stopRequested() { return stopEvent.load() != -1; }

const char* stopRequestName() {
    switch (stopEvent.load()) {
    case CTRL_C_EVENT:
        return "Ctrl-C";
    case CTRL_BREAK_EVENT:
        return "Ctrl-Break";
    case CTRL_CLOSE_EVENT:
        return "the console window closed";
    case CTRL_LOGOFF_EVENT:
        return "logoff";
    case CTRL_SHUTDOWN_EVENT:
        return "shutdown";
    default:
        return "";
    }
}

void endAsStopRequested() {
    if (!stopRequested())
        return;
    // What a console program ended by Ctrl-C reports: STATUS_CONTROL_C_EXIT.
    std::fflush(nullptr);
    // The session can end before the handler's thread has: Wine's
    // ExitProcess, ending a thread that is on its way out itself, now and
    // then kills the process outright (status 137 for 58 in about one run in
    // a hundred). That thread ends as soon as the handler returns.
    if (HANDLE thread = stopThread.load())
        WaitForSingleObject(thread, 5000);
    ExitProcess(0xC000013Au);
}

std::string defaultGameFolder() {
    char path[MAX_PATH * 4];
    const DWORD size = GetModuleFileNameA(nullptr, path, static_cast<DWORD>(sizeof path));
    if (size == 0 || size >= sizeof path)
        return ".";
    std::string folder(path, size);
    const std::size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? "." : folder.substr(0, slash == 2 && folder[1] == ':' ? 3 : slash);
}

std::string gameWine() {
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    const FARPROC found = ntdll != nullptr ? GetProcAddress(ntdll, "wine_get_version") : nullptr;
    if (found == nullptr)
        return "";
    // NOLINTNEXTLINE(bugprone-casting-through-void): a function's address as GetProcAddress gives it, of its known type
    const auto version = reinterpret_cast<const char* (*)()>(reinterpret_cast<void*>(found));
    const char* text = version();
    return text != nullptr ? std::string("Wine ") + text : "Wine";
}

bool consoleIsThisProgramsAlone() {
    // A console opened by Explorer holds this one process; one in a command
    // prompt also holds the shell. No console at all (output to a pipe) gives 0.
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

}  // namespace sim
