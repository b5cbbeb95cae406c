// A settings file's save on POSIX. The lock is flock() on the folder itself,
// which leaves no file behind and is let go by the kernel when a save is
// killed. The new file gets the old one's mode and, where the two differ,
// its owner (which only root may give); a failure of either is told, and the
// old file stays.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "host/platform.h"
#include "host/printable.h"
#include "host/settings_save_files.h"

namespace sim::save_files {
namespace {

// How long a save waits for another in the same folder, which takes a few milliseconds.
constexpr int LOCK_TRIES = 200;
constexpr auto LOCK_PAUSE = std::chrono::milliseconds(50);

std::string folderOf(const std::string& target) {
    const std::string folder = std::filesystem::path(target).parent_path().string();
    return folder.empty() ? "." : folder;
}

std::string leaf(const std::string& path) { return printable(std::filesystem::path(path).filename().string()); }

// Whether the step's system call (just made, its errno still standing)
// failed, or the test's failure in its place; `error` says why.
bool stepFails(SaveStep step, bool callFailed, int& error) {
    const int callError = errno;
    if (injectedFailure(step, error))
        return true;
    error = callError;
    return callFailed;
}

std::string permissionsText(mode_t mode) {
    std::string text;
    for (int shift = 6; shift >= 0; shift -= 3) {
        text += (mode >> shift) & 4 ? 'r' : '-';
        text += (mode >> shift) & 2 ? 'w' : '-';
        text += (mode >> shift) & 1 ? 'x' : '-';
    }
    return text;
}

}  // namespace

bool targetOf(const std::string& path, std::string& target, std::string& failure) {
    struct stat link {};
    target = path;
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        return true;  // no link: the file itself, or nothing, which the read then tells
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved != nullptr) {
        target = resolved;
        std::free(resolved);
        return true;
    }
    const int error = errno;
    if (error == ELOOP)
        return true;  // the read tells a loop of links as every command does
    std::string names(PATH_MAX, '\0');
    const ssize_t length = readlink(path.c_str(), names.data(), names.size());
    names.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    failure = printable(path) + " is a symbolic link to " + printable(names) + ", which " +
              (error == ENOENT || error == ENOTDIR ? std::string("is not there")
                                                   : "cannot be reached: " + posixErrorReason(error)) +
              ": the game would read no settings through it. Point the link at the settings file, or delete "
              "the link to have a new file made in its place";
    return false;
}

bool lockFolder(const std::string& target, FolderLock& lock, std::string& failure) {
    const std::string folder = folderOf(target);
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = 0;
    if (stepFails(SaveStep::Lock, descriptor < 0, error)) {
        if (descriptor >= 0)
            close(descriptor);
        failure = error == ENOENT || error == ENOTDIR ? "the folder " + printable(folder) +
                                                            " is not there: make it first, or name a file in a folder "
                                                            "that is"
                                                      : "cannot open the folder " + printable(folder) +
                                                            " to save in it alone: " + posixErrorReason(error);
        return false;
    }
    for (int tries = 0; tries < LOCK_TRIES; ++tries) {
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            lock.descriptor = descriptor;
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = errno;
            close(descriptor);
            failure =
                "cannot lock the folder " + printable(folder) + " to save in it alone: " + posixErrorReason(error);
            return false;
        }
        std::this_thread::sleep_for(LOCK_PAUSE);
    }
    close(descriptor);
    failure = "another save in " + printable(folder) + " has not finished in 10 seconds (another torporline-sim set " +
              "is stuck there?): end it, then try again";
    return false;
}

void unlockFolder(FolderLock& lock) {
    if (lock.descriptor >= 0)
        close(lock.descriptor);  // lets go of the lock
    lock.descriptor = -1;
}

bool mayReplace(const std::string& target, std::string& failure) {
    struct stat status {};
    if (stat(target.c_str(), &status) != 0)
        return true;  // gone since it was read: the compare before the move finds that
    const std::string name = printable(target);
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        failure = name + " is read-only: make it writable (chmod u+w " + name + ") if it is to change";
        return false;
    }
    if (status.st_nlink > 1) {
        failure = name + " has " + std::to_string(status.st_nlink) +
                  " names (hard links, as a mod manager may make): a save replaces the file, and the other names "
                  "would keep the old settings. Edit it by hand, or make it a file of its own first (cp " +
                  name + " copy.ini, then mv copy.ini " + name + ")";
        return false;
    }
    return true;
}

bool writeTemporary(const std::string& temporary, const std::string& target, bool targetExists,
                    const std::string& bytes, std::string& failure) {
    struct stat old {};
    const bool known = targetExists && stat(target.c_str(), &old) == 0;
    // A new file takes the mode the folder's umask gives; a replaced one takes the old one's below.
    const int descriptor =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, known ? 0600 : 0666);
    int error = 0;
    const std::string beside = " beside " + leaf(target) + ": ";
    if (stepFails(SaveStep::Open, descriptor < 0, error)) {
        if (descriptor >= 0)
            close(descriptor);
        failure = "cannot make the new file " + printable(temporary) + beside + posixErrorReason(error);
        return false;
    }
    const auto fail = [&](const std::string& sentence) {
        close(descriptor);
        failure = sentence;
        return false;
    };
    if (stepFails(SaveStep::Write, !writeAll(descriptor, bytes.data(), bytes.size()), error))
        return fail("cannot write the new file " + printable(temporary) + beside + posixErrorReason(error));
    if (known) {
        const mode_t mode = old.st_mode & 07777;
        if (stepFails(SaveStep::Mode, fchmod(descriptor, mode) != 0, error))
            return fail("cannot give the new file " + printable(temporary) + " the permissions of " + leaf(target) +
                        " (" + permissionsText(mode) + "): " + posixErrorReason(error));
        struct stat made {};
        const bool otherOwner =
            fstat(descriptor, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid);
        if (stepFails(SaveStep::Owner, otherOwner && fchown(descriptor, old.st_uid, old.st_gid) != 0, error))
            return fail("cannot give the new file the owner of " + leaf(target) + " (user " +
                        std::to_string(old.st_uid) + ", group " + std::to_string(old.st_gid) +
                        "), so saving would take the file from them: " + posixErrorReason(error) +
                        ". Save it as that user, or as root");
    }
    if (stepFails(SaveStep::Sync, fsync(descriptor) != 0, error))
        return fail("cannot write the new file " + printable(temporary) + " to the disk: " + posixErrorReason(error));
    const int closed = close(descriptor);
    if (stepFails(SaveStep::Close, closed != 0, error)) {
        failure = "cannot finish the new file " + printable(temporary) + beside + posixErrorReason(error);
        return false;
    }
    return true;
}

bool moveOver(const std::string& temporary, const std::string& target, bool targetExists, std::string& failure) {
    int error = 0;
    bool moved = false;
    // The test's failure before the move, which cannot be taken back after it.
    if (injectedFailure(SaveStep::Replace, error)) {
        errno = error;
    } else if (targetExists) {
        moved = rename(temporary.c_str(), target.c_str()) == 0;
    } else {
        // link() never replaces: a file made there since the read stays. A
        // file system without hard links (FAT) takes the rename.
        moved = link(temporary.c_str(), target.c_str()) == 0;
        if (moved)
            unlink(temporary.c_str());
        else if (errno == EPERM || errno == ENOTSUP)
            moved = rename(temporary.c_str(), target.c_str()) == 0;
    }
    if (!moved) {
        error = errno;
        failure = "cannot move the new file " + printable(temporary) + " over " + leaf(target) + ": " +
                  (error == EEXIST ? "a file of that name was made meanwhile" : posixErrorReason(error));
        return false;
    }
    // The move itself to the disk, where the folder allows it; the file is saved either way.
    const int folder = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

void removeFile(const std::string& path) { unlink(path.c_str()); }

}  // namespace sim::save_files
