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
        return failed(InputFileKind::Unreadable, "Windows error " + std::to_string(error));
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
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return fromError(GetLastError());
    InputFile file = readOpened(handle);
    CloseHandle(handle);
    return file;
}

}  // namespace sim
