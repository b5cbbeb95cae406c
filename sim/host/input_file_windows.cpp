// The input-file question on Windows. A name can stand for a device ("CON",
// "NUL", "COM1" in any folder), a pipe or a folder; the file is opened with
// every sharing flag, as a player's editor may hold it open, and asked what
// it is before a byte is read, so the console is never read as a settings file.
#include <windows.h>

#include <string>

#include "host/input_file.h"

namespace sim {
namespace {

InputFile failed(InputFileKind kind, std::string what) { return {kind, {}, std::move(what)}; }

// The system's own words for an error, as the end of a sentence ("invalid
// handle"), with its number for a search.
std::string reasonOf(DWORD error) {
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
        return failed(InputFileKind::Unreadable, reasonOf(error));
    }
}

InputFile readOpened(HANDLE handle) {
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
    const unsigned long long size =
        (static_cast<unsigned long long>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    if (size > INPUT_FILE_LIMIT)
        return failed(InputFileKind::TooLarge, "");
    InputFile file{InputFileKind::Regular, {}, {}};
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

}  // namespace

InputFile readInputFile(const std::string& path) {
    // Backup semantics let a folder be opened too, so that it is named as one
    // rather than refused as "access is denied".
    const HANDLE handle =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return fromError(GetLastError());
    InputFile file = readOpened(handle);
    CloseHandle(handle);
    return file;
}

}  // namespace sim
