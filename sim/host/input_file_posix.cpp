// The input-file question on POSIX. stat() names what is there without
// opening it, so a FIFO or a device is never opened at all; the one open, of
// what stat() found to be a regular file, does not block even if that file
// was swapped for a FIFO in between, and what was opened is asked again.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include "host/input_file.h"
#include "host/platform.h"

namespace sim {
namespace {

InputFile failed(InputFileKind kind, std::string what) { return {kind, {}, std::move(what)}; }

InputFile fromError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:  // a file where a folder of the path should be: nothing of that name
        return failed(InputFileKind::Missing, "");
    case ELOOP:
        return failed(InputFileKind::NotRegular, "a loop of symbolic links");
    default:
        return failed(InputFileKind::Unreadable, posixErrorReason(error));
    }
}

const char* kindOfNode(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO (named pipe)";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

InputFile readOpened(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0)
        return failed(InputFileKind::Unreadable, posixErrorReason(errno));
    if (!S_ISREG(status.st_mode))
        return failed(InputFileKind::NotRegular, kindOfNode(status.st_mode));
    InputFile file{InputFileKind::Regular, {}, {}};
    // Files whose size says nothing (those under /proc say 0) are read up to
    // one byte past the limit, which is enough to know they are too large.
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return failed(InputFileKind::Unreadable, posixErrorReason(errno));
        if (count == 0)
            return file;
        file.bytes.append(buffer, static_cast<std::size_t>(count));
        if (file.bytes.size() > INPUT_FILE_LIMIT)
            return failed(InputFileKind::TooLarge, "");
    }
}

// The one open, of what stat() found to be a regular file (and, when
// `limited`, of at most INPUT_FILE_LIMIT bytes): -1 with the answer in `file`
// when it is not one, is not there or cannot be opened.
int openRegular(const std::string& path, bool limited, InputFile& file) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        file = fromError(errno);
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        file = failed(InputFileKind::NotRegular, kindOfNode(status.st_mode));
        return -1;
    }
    if (limited && (status.st_size < 0 || static_cast<std::uintmax_t>(status.st_size) > INPUT_FILE_LIMIT)) {
        file = failed(InputFileKind::TooLarge, "");
        return -1;
    }
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        file = fromError(errno);
    return descriptor;
}

}  // namespace

InputFile readInputFile(const std::string& path) {
    InputFile file;
    const int descriptor = openRegular(path, true, file);
    if (descriptor < 0)
        return file;
    file = readOpened(descriptor);
    close(descriptor);
    return file;
}

OpenedInputFile::OpenedInputFile(const std::string& path) {
    InputFile file;
    const int descriptor = openRegular(path, false, file);
    struct stat status {};
    if (descriptor >= 0 && (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
        // Swapped for something else between the look and the open.
        file = failed(InputFileKind::NotRegular, kindOfNode(status.st_mode));
        close(descriptor);
    } else if (descriptor >= 0) {
        descriptor_ = descriptor;
        file.kind = InputFileKind::Regular;
    }
    kind_ = file.kind;
    what_ = std::move(file.what);
}

OpenedInputFile::~OpenedInputFile() {
    if (descriptor_ != -1)
        close(descriptor_);
}

void OpenedInputFile::readAt(std::uint64_t offset, std::size_t size, std::string& bytes) {
    bytes.clear();
    // An offset no file reaches, as a spoilt header may give, reads nothing.
    const auto largest = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    if (kind_ != InputFileKind::Regular || offset > largest || size > largest - offset)
        return;
    bytes.resize(size);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t count = pread(descriptor_, bytes.data() + got, size - got, static_cast<off_t>(offset + got));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            kind_ = InputFileKind::Unreadable;
            what_ = posixErrorReason(errno);
            bytes.clear();
            return;
        }
        if (count == 0)
            break;
        got += static_cast<std::size_t>(count);
    }
    bytes.resize(got);
}

}  // namespace sim
