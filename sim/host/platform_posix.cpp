// The simulator's questions to a POSIX system. A terminal always outlives
// the programs started in it, so there is never a window to hold open. A
// stop request is a signal, noted by a handler that does nothing else.
#ifndef __EMSCRIPTEN__
#include <link.h>
#endif
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdint>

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

std::string gameWine() { return "Proton"; }
// A name is bytes, and so is a path's name: nothing to convert.
std::filesystem::path pathOf(const std::string& name) { return name; }

std::string nameOf(const std::filesystem::path& path) { return path.string(); }

// A terminal shows the bytes in its own encoding, which is the player's to choose.
void writeUtf8ToConsole() {}

bool writeStandardOutput(std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

std::string defaultGameFolder() { return "."; }

#ifdef __EMSCRIPTEN__
// WebAssembly's one memory is writable throughout: only the constant data
// between the page's two markers (constant_data_wasm.cpp) proves a text. A
// program linked without them proves none.
extern "C" {
[[gnu::weak]] extern const unsigned char torporlineConstantDataBegin[1];
[[gnu::weak]] extern const unsigned char torporlineConstantDataEnd[1];
}
bool isReadOnlyModuleMemory(const void* address, std::size_t size) {
    const auto from = reinterpret_cast<std::uintptr_t>(address);
    const auto begin = reinterpret_cast<std::uintptr_t>(torporlineConstantDataBegin);
    const auto end = reinterpret_cast<std::uintptr_t>(torporlineConstantDataEnd);
    if (begin == 0 || end <= begin || size == 0)
        return false;
    return from >= begin && from < end && size <= end - from;
}
#else
bool isReadOnlyModuleMemory(const void* address, std::size_t size) {
    struct Range {
        std::uintptr_t from, to;
        bool found;
    } range{reinterpret_cast<std::uintptr_t>(address), reinterpret_cast<std::uintptr_t>(address) + size, false};
    if (size == 0 || range.to < range.from)
        return false;
    // Each loaded object's segments as its program headers map them; a
    // segment without the write flag stays read-only while the object is loaded.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            Range& wanted = *static_cast<Range*>(data);
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0)
                    continue;
                const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
                if (wanted.from >= start && wanted.to <= start + segment.p_memsz) {
                    wanted.found = true;
                    return 1;
                }
            }
            return 0;
        },
        &range);
    return range.found;
}
#endif

std::string posixErrorReason(int error) {
    std::string reason = std::strerror(error);
    if (reason.size() > 1 && reason[0] >= 'A' && reason[0] <= 'Z' && reason[1] >= 'a' && reason[1] <= 'z')
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

bool writeAll(int descriptor, const char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = write(descriptor, bytes + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            if (count == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

bool standardErrorIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

long processId() { return static_cast<long>(getpid()); }

namespace {

constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

volatile std::sig_atomic_t stopSignal = 0;  // the first one noted; 0 while none

extern "C" void noteStopSignal(int signal) {
    if (stopSignal == 0)
        stopSignal = signal;
}

}  // namespace

void catchStopRequests() {
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted writes go on where they were: the program stops at its own pace.
    action.sa_flags = SA_RESTART;
    for (const int signal : STOP_SIGNALS) {
        // A hang-up ignored when the program began (nohup) stays ignored: it
        // is no stop. (SIGINT is caught even where a shell ignores it for a
        // job in the background, so that `kill -INT` stops such a job too.)
        struct sigaction before {};
        if (signal == SIGHUP && sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

bool stopRequested() { return stopSignal != 0; }

const char* stopRequestName() {
    switch (stopSignal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    case SIGPIPE:
        return "SIGPIPE";
    default:
        return "";
    }
}

void endAsStopRequested() {
    const int signal = stopSignal;
    if (signal == 0)
        return;
    // The signal's own default action, so the parent sees what it sent (a
    // shell: status 128 + the signal's number).
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

}  // namespace sim
