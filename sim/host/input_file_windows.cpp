// The input-file question on Windows. A name can stand for a device ("CON",
// "NUL", "COM1" in any folder), a pipe or a folder; the file is opened with
// every sharing flag, as a player's editor may hold it open, and asked what
// it is before a byte is read, so the console is never read as a settings file.
// The name goes to CreateFileA as it is: the program's ANSI code page is
// UTF-8 (platform_windows.cpp), so any name the player gave reaches the file.
#include <windows.h>

#include <algorithm>
#include <string>

#include "host/input_file.h"
#include "host/platform.h"

namespace sim {
namespace {

InputFile failed(InputFileKind kind, std::string what) { return {kind, {}, std::move(what)}; }

InputFile fromError(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return failed(InputFileKind::Missing, "");
    case ERROR_ACCESS_DENIED:
        return failed(InputFileKind::Unreadable, "access is denied");
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return failed(InputFileKind::Unreadable, "another program holds it open");
    case ERROR_CANT_RESOLVE_FILENAME:
        return failed(InputFileKind::NotRegular, "a loop of symbolic links");
    default:
        return failed(InputFileKind::Unreadable, windowsErrorReason(error));
    }
}

// Whether the handle is a file on disk, and its size: Regular, or the kind
// and words of what it is instead.
InputFile askOpened(HANDLE handle, unsigned long long& size) {
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
        break;
    case FILE_TYPE_CHAR:
        return failed(InputFileKind::NotRegular, "a device");
    case FILE_TYPE_PIPE:
        return failed(InputFileKind::NotRegular, "a pipe");
    default:
        return failed(InputFileKind::NotRegular, "not a regular file");
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information))
        return fromError(GetLastError());
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return failed(InputFileKind::NotRegular, "a folder");
    size = (static_cast<unsigned long long>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    return {InputFileKind::Regular, {}, {}};
}

InputFile readOpened(HANDLE handle) {
    unsigned long long size = 0;
    InputFile file = askOpened(handle, size);
    if (file.kind != InputFileKind::Regular)
        return file;
    if (size > INPUT_FILE_LIMIT)
        return failed(InputFileKind::TooLarge, "");
    char buffer[65536];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(handle, buffer, sizeof buffer, &count, nullptr))
            return fromError(GetLastError());
        if (count == 0)
            return file;
        file.bytes.append(buffer, count);
        if (file.bytes.size() > INPUT_FILE_LIMIT)
            return failed(InputFileKind::TooLarge, "");
    }
}

// Backup semantics let a folder be opened too, so that it is named as one
// rather than refused as "access is denied".
HANDLE openForReading(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

InputFile readInputFile(const std::string& path) {
    const HANDLE handle = openForReading(path);
    if (handle == INVALID_HANDLE_VALUE)
        return fromError(GetLastError());
    InputFile file = readOpened(handle);
    CloseHandle(handle);
    return file;
}

OpenedInputFile::OpenedInputFile(const std::string& path) {
    const HANDLE handle = openForReading(path);
    if (handle == INVALID_HANDLE_VALUE) {
        InputFile why = fromError(GetLastError());
        kind_ = why.kind;
        what_ = std::move(why.what);
        return;
    }
    unsigned long long size = 0;
    InputFile file = askOpened(handle, size);
    kind_ = file.kind;
    what_ = std::move(file.what);
    if (kind_ == InputFileKind::Regular)
        handle_ = handle;
    else
        CloseHandle(handle);
}

OpenedInputFile::~OpenedInputFile() {
    if (handle_ != nullptr)
        CloseHandle(handle_);
}

void OpenedInputFile::readAt(std::uint64_t offset, std::size_t size, std::string& bytes) {
    bytes.clear();
    if (kind_ != InputFileKind::Regular)
        return;
    bytes.resize(size);
    std::size_t got = 0;
    while (got < size) {
        // A read at an offset of its own: the handle is synchronous, so it
        // waits, and nothing depends on where the last read left the file.
        OVERLAPPED at{};
        const std::uint64_t from = offset + got;
        at.Offset = static_cast<DWORD>(from);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size - got, 1u << 30));
        DWORD count = 0;
        if (!ReadFile(handle_, bytes.data() + got, wanted, &count, &at)) {
            // Past the end, a read at an offset fails with this code.
            const DWORD error = GetLastError();
            if (error == ERROR_HANDLE_EOF)
                break;
            const InputFile why = fromError(error);
            kind_ = InputFileKind::Unreadable;
            what_ = why.what.empty() ? windowsErrorReason(error) : why.what;
            bytes.clear();
            return;
        }
        if (count == 0)
            break;
        got += count;
    }
    bytes.resize(got);
}

}  // namespace sim
