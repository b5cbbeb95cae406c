// The simulator's questions to Windows. A folder's read-only attribute says
// nothing about whether files may be created in it (the game folder under
// Program Files has it clear and still refuses a player without
// administrator rights), so the check creates a file and lets it vanish.
// Names go to the narrow API as they are: the program's manifest makes its
// ANSI code page UTF-8 (sim/cli/windows/utf8.manifest), and the conversions
// to and from UTF-16 below use that same code page, so that on a Windows too
// old for the manifest the names still agree with what the narrow API takes.
#include <windows.h>

#include <io.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <streambuf>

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

std::string windowsErrorReason(unsigned long error) {
    char text[256] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        text, sizeof text, nullptr);
    std::string reason(text, length);
    while (!reason.empty() &&
           (reason.back() == '\r' || reason.back() == '\n' || reason.back() == '.' || reason.back() == ' '))
        reason.pop_back();
    if (reason.size() > 1 && reason[0] >= 'A' && reason[0] <= 'Z' && reason[1] >= 'a' && reason[1] <= 'z')
        reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return (reason.empty() ? "error" : reason) + " (Windows error " + std::to_string(error) + ")";
}

bool standardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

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
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // The session can end before the handler's thread has: Wine's
    // ExitProcess, ending a thread that is on its way out itself, now and
    // then kills the process outright (status 137 for 58 in about one run in
    // a hundred). That thread ends as soon as the handler returns.
    if (HANDLE thread = stopThread.load())
        WaitForSingleObject(thread, 5000);
    ExitProcess(0xC000013Au);
}

std::filesystem::path pathOf(const std::string& name) {
    if (name.empty())
        return {};
    // A byte that is no character of the code page becomes U+FFFD: such a
    // name cannot be one Windows gave, so it names nothing there.
    const int size = static_cast<int>(std::min<std::size_t>(name.size(), INT_MAX));
    const int wide = MultiByteToWideChar(CP_ACP, 0, name.data(), size, nullptr, 0);
    if (wide <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.data(), size, text.data(), wide);
    return text;
}

std::string nameOf(const std::filesystem::path& path) {
    const std::wstring& text = path.native();
    if (text.empty())
        return {};
    const int size = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
    const int narrow = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (narrow <= 0)
        return {};
    std::string name(static_cast<std::size_t>(narrow), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, name.data(), narrow, nullptr, nullptr);
    return name;
}

namespace {

// Text for a console, written through WriteConsoleW: the C runtime's own
// console output under Wine writes a byte at a time and reads each as a
// character of the code page ("ZoÃ«" for "Zoë"), whatever the console's
// code page, and a console shows UTF-16 as it is everywhere. The bytes of a
// character cut in two by a write wait for the rest.
class ConsoleText : public std::streambuf {
  public:
    explicit ConsoleText(HANDLE console) : console_(console) { setp(buffer_, buffer_ + sizeof buffer_); }

  protected:
    int_type overflow(int_type c) override {
        if (!writeOut(false))
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    // A flush writes all, so that nothing is held back when the program ends.
    int sync() override { return writeOut(true) ? 0 : -1; }

  private:
    // Writes what is held, but for the start of a character cut short when
    // not `all`: the buffer is full, and the rest of it comes next.
    bool writeOut(bool all) {
        const std::size_t held = static_cast<std::size_t>(pptr() - pbase());
        const std::size_t whole = all ? held : held - cutShort(buffer_, held);
        bool written = true;
        if (whole > 0) {
            const int wide = MultiByteToWideChar(CP_UTF8, 0, buffer_, static_cast<int>(whole), text_, TEXT_SIZE);
            DWORD count = 0;
            written = wide > 0 && WriteConsoleW(console_, text_, static_cast<DWORD>(wide), &count, nullptr) &&
                      count == static_cast<DWORD>(wide);
        }
        std::memmove(buffer_, buffer_ + whole, held - whole);
        setp(buffer_, buffer_ + sizeof buffer_);
        pbump(static_cast<int>(held - whole));
        if (!written)
            errno = EIO;
        return written;
    }

    // The bytes at the end that begin a UTF-8 sequence without its last
    // bytes: 0 to 3.
    static std::size_t cutShort(const char* bytes, std::size_t size) {
        for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
            const auto byte = static_cast<unsigned char>(bytes[size - back]);
            if ((byte & 0xC0u) == 0x80u)
                continue;  // a continuation byte: its lead is further back
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return length > back ? back : 0;
        }
        return 0;
    }

    static constexpr int TEXT_SIZE = 4096;
    HANDLE console_;
    char buffer_[TEXT_SIZE];
    wchar_t text_[TEXT_SIZE];  // a byte gives at most one UTF-16 unit
};

ConsoleText* consoleOutput = nullptr;  // standard output's, while that is a console

// The console behind a standard handle, or null for a pipe or a file.
HANDLE consoleOf(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

void writeUtf8ToConsole() {
    // Never destroyed: std::cout is flushed after every static object has gone.
    if (const HANDLE console = consoleOf(STD_OUTPUT_HANDLE)) {
        consoleOutput = new ConsoleText(console);
        std::cout.rdbuf(consoleOutput);
    }
    if (const HANDLE console = consoleOf(STD_ERROR_HANDLE)) {
        auto* text = new ConsoleText(console);
        std::cerr.rdbuf(text);
        std::clog.rdbuf(text);
    }
}

bool writeStandardOutput(std::string_view text) {
    if (consoleOutput == nullptr)
        return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return consoleOutput->sputn(text.data(), static_cast<std::streamsize>(text.size())) ==
               static_cast<std::streamsize>(text.size()) &&
           consoleOutput->pubsync() == 0;
}

std::string defaultGameFolder() {
    // A path can be far longer than MAX_PATH, and the buffer is cut short
    // without an error: it grows until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (size == 0)
            return ".";
        if (size < path.size()) {
            path.resize(size);
            break;
        }
        if (path.size() >= 32768)
            return ".";
        path.resize(path.size() * 2);
    }
    const std::string folder = nameOf(std::filesystem::path(path));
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
