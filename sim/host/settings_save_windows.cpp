// A settings file's save on Windows, through the wide API so that any name
// works, whatever the code page. The lock is a hidden file beside the
// settings file, open without sharing and deleted by the system when it is
// closed, also when a save is killed. ReplaceFileW keeps what Windows keeps
// of a file's identity (its security, owner and attributes); MoveFileExW
// without its replace flag makes a new file, never over one made meanwhile.
#include <windows.h>

#include <string>

#include "host/platform.h"
#include "host/printable.h"
#include "host/settings_save_files.h"

namespace sim::save_files {
namespace {

constexpr int LOCK_TRIES = 200;
constexpr DWORD LOCK_PAUSE_MS = 50;

// Names come as UTF-8 where the program runs with that code page (or its
// arguments were made UTF-8), else in the ANSI code page: a name that is no
// UTF-8 is taken as ANSI, and a name made here goes back the same way.
UINT codePageOf(const std::string& text) {
    return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0
               ? CP_UTF8
               : CP_ACP;
}

std::wstring wide(const std::string& text) {
    const UINT page = codePageOf(text);
    const int size = MultiByteToWideChar(page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(page, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

std::string narrow(const std::wstring& text, UINT page) {
    const int size =
        WideCharToMultiByte(page, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(page, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

// Why a link to nothing is not saved through.
std::string danglingLink(const std::string& path) {
    return printable(path) +
           " is a link to a file that is not there: the game would read no settings through it. Point "
           "the link at the settings file, or delete the link to have a new file made in its place";
}

// Wine's ReplaceFile fails on relative names: every name made whole first.
std::wstring whole(const std::wstring& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring out(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, out.data(), nullptr);
    out.resize(length < size ? length : 0);
    return out.empty() ? path : out;
}

std::string folderOf(const std::string& target) {
    const std::size_t slash = target.find_last_of("\\/");
    return slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
}

std::string leafOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return printable(slash == std::string::npos ? path : path.substr(slash + 1));
}

// The step's call (just made, its error still standing) failed, or the test's failure in its place.
bool stepFails(SaveStep step, bool callFailed, DWORD& error) {
    const DWORD callError = GetLastError();
    int injected = 0;
    if (injectedFailure(step, injected)) {
        error = static_cast<DWORD>(injected);
        return true;
    }
    error = callError;
    return callFailed;
}

bool isMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

}  // namespace

bool targetOf(const std::string& path, std::string& target, std::string& failure) {
    target = path;
    const std::wstring name = wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Nothing Windows can ask for, and still no new file can be made
        // under the name: a link to nothing (Wine shows a POSIX link so,
        // listing it nowhere). The probe is deleted as it is closed.
        const HANDLE probe = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        const DWORD error = probe == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        if (probe != INVALID_HANDLE_VALUE)
            CloseHandle(probe);
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return true;
        failure = danglingLink(path);
        return false;
    }
    // Through every link, as the reader opens it; the name Windows gives the
    // file it reaches is the one saved, so that the link stays a link.
    const HANDLE file = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && isMissing(error)) {
            failure = danglingLink(path);
            return false;
        }
        return true;  // the read tells what this is
    }
    wchar_t reached[MAX_PATH * 4] = {};
    const DWORD length = GetFinalPathNameByHandleW(file, reached, MAX_PATH * 4, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(file);
    if (length == 0 || length >= MAX_PATH * 4)
        return true;
    std::wstring resolved(reached, length);
    if (resolved.rfind(L"\\\\?\\UNC\\", 0) == 0)
        resolved = L"\\\\" + resolved.substr(8);
    else if (resolved.rfind(L"\\\\?\\", 0) == 0)
        resolved = resolved.substr(4);
    // Only a link needs the name it reaches: a plain file keeps the name the player gave.
    if (_wcsicmp(whole(name).c_str(), resolved.c_str()) != 0)
        target = narrow(resolved, codePageOf(path));
    return true;
}

bool lockFolder(const std::string& target, FolderLock& lock, std::string& failure) {
    const std::string folder = folderOf(target);
    const std::wstring name = wide(folder + "\\.settings-save.lock");
    DWORD error = 0;
    for (int tries = 0; tries < LOCK_TRIES; ++tries) {
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (!stepFails(SaveStep::Lock, file == INVALID_HANDLE_VALUE, error)) {
            lock.handle = file;
            return true;
        }
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        // Held by another save, or still being deleted after one: wait.
        // Access denied to a lock no one holds is a folder that may not be written.
        const bool held = error == ERROR_SHARING_VIOLATION ||
                          (error == ERROR_ACCESS_DENIED && GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES);
        if (!held)
            break;
        Sleep(LOCK_PAUSE_MS);
    }
    if (isMissing(error))
        failure =
            "the folder " + printable(folder) + " is not there: make it first, or name a file in a folder that is";
    else if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED)
        failure = error == ERROR_SHARING_VIOLATION || GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES
                      ? "another save in " + printable(folder) +
                            " has not finished in 10 seconds (another torporline-sim set is stuck there?): end it, "
                            "then try again"
                      : "cannot save in the folder " + printable(folder) + ": " + windowsErrorReason(error);
    else
        failure = "cannot save in the folder " + printable(folder) + ": " + windowsErrorReason(error);
    return false;
}

void unlockFolder(FolderLock& lock) {
    if (lock.handle != nullptr)
        CloseHandle(lock.handle);  // the system deletes the lock file
    lock.handle = nullptr;
}

bool mayReplace(const std::string& target, std::string& failure) {
    const std::wstring name = wide(target);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;  // gone since it was read: the compare before the move finds that
    const std::string shown = printable(target);
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        failure = shown + " is read-only: in Explorer right-click it, Properties, clear Read-only (or attrib -r " +
                  shown + ") if it is to change";
        return false;
    }
    const HANDLE file = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return true;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    if (known && information.nNumberOfLinks > 1) {
        failure = shown + " has " + std::to_string(information.nNumberOfLinks) +
                  " names (hard links, as a mod manager may make): a save replaces the file, and the other names "
                  "would keep the old settings. Edit it by hand, or make it a file of its own first (copy " +
                  shown + " copy.ini, then move /y copy.ini " + shown + ")";
        return false;
    }
    return true;
}

bool writeTemporary(const std::string& temporary, const std::string& target, bool, const std::string& bytes,
                    std::string& failure) {
    const HANDLE file =
        CreateFileW(wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD error = 0;
    const std::string beside = " beside " + leafOf(target) + ": ";
    if (stepFails(SaveStep::Open, file == INVALID_HANDLE_VALUE, error)) {
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        failure = "cannot make the new file " + printable(temporary) + beside + windowsErrorReason(error);
        return false;
    }
    const auto fail = [&](const std::string& sentence) {
        CloseHandle(file);
        failure = sentence;
        return false;
    };
    std::size_t done = 0;
    bool written = true;
    while (written && done < bytes.size()) {
        DWORD count = 0;
        const DWORD ask = static_cast<DWORD>(bytes.size() - done > 1u << 20 ? 1u << 20 : bytes.size() - done);
        written = WriteFile(file, bytes.data() + done, ask, &count, nullptr) != 0 && count > 0;
        done += count;
    }
    if (stepFails(SaveStep::Write, !written, error))
        return fail("cannot write the new file " + printable(temporary) + beside + windowsErrorReason(error));
    if (stepFails(SaveStep::Sync, FlushFileBuffers(file) == 0, error))
        return fail("cannot write the new file " + printable(temporary) + " to the disk: " + windowsErrorReason(error));
    const bool closed = CloseHandle(file) != 0;
    if (stepFails(SaveStep::Close, !closed, error)) {
        failure = "cannot finish the new file " + printable(temporary) + beside + windowsErrorReason(error);
        return false;
    }
    return true;
}

bool moveOver(const std::string& temporary, const std::string& target, bool targetExists, std::string& failure) {
    const std::wstring from = whole(wide(temporary));
    const std::wstring to = whole(wide(target));
    int injected = 0;
    bool moved = false;
    DWORD error = 0;
    if (injectedFailure(SaveStep::Replace, injected)) {
        error = static_cast<DWORD>(injected);
    } else if (targetExists) {
        moved = ReplaceFileW(to.c_str(), from.c_str(), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr) != 0;
        // Where the file system cannot replace (some network shares), the move alone.
        if (!moved)
            moved = MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        error = moved ? 0 : GetLastError();
    } else {
        moved = MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        error = moved ? 0 : GetLastError();
    }
    if (moved)
        return true;
    failure = "cannot move the new file " + printable(temporary) + " over " + leafOf(target) + ": " +
              (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? "a file of that name was made meanwhile"
               : error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED
                   ? "another program holds it open (" + windowsErrorReason(error) + "): close it and try again"
                   : windowsErrorReason(error));
    return false;
}

void removeFile(const std::string& path) { DeleteFileW(wide(path).c_str()); }

}  // namespace sim::save_files
