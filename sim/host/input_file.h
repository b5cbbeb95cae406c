// The question every command asks of a settings or state file before it reads
// it: is it a plain file that can be read, and small enough? A FIFO would
// hang the read, a folder reads as nothing, a device may never end, and a
// file we may not read is not the same as one that is not there; each gets an
// answer of its own here, so that play, check and preview tell the player the
// same thing in the same words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {

enum class InputFileKind {
    Regular,     // read whole, into `bytes`
    Missing,     // nothing of that name (or a folder on its way is missing)
    NotRegular,  // there, but a folder, a FIFO, a device, a socket or a loop of links: `what` says which
    Unreadable,  // there, but opening or reading it failed: `what` gives the system's reason
    TooLarge,    // a file larger than the limit asked for: not read
};

struct InputFile {
    InputFileKind kind = InputFileKind::Missing;
    std::string bytes;  // the whole file, when Regular
    std::string what;   // for NotRegular and Unreadable, as the sentence's end: "a folder", "permission denied"
};

// Every real Torporline.ini is a few kilobytes and a Torporline.dat eleven
// bytes at most; a file above this is neither, and reading it whole would
// only cost memory and time.
inline constexpr std::size_t INPUT_FILE_LIMIT = std::size_t{1024} * 1024;

// Looks at `path` without opening anything but a regular file, and reads
// that whole when it holds at most INPUT_FILE_LIMIT bytes. Never blocks on a
// FIFO or a device, never throws.
InputFile readInputFile(const std::string& path);

// A regular file opened for reading in parts, asked about as readInputFile
// asks (never a FIFO or a device opened, every sharing flag on Windows) but of
// any size: a game's program is tens of megabytes, of which only the headers
// are read. Open when `kind` is Regular; otherwise `kind` and `what` say why,
// in readInputFile's words. Closed when it goes.
class OpenedInputFile {
  public:
    explicit OpenedInputFile(const std::string& path);
    ~OpenedInputFile();
    OpenedInputFile(const OpenedInputFile&) = delete;
    OpenedInputFile& operator=(const OpenedInputFile&) = delete;

    InputFileKind kind() const { return kind_; }
    const std::string& what() const { return what_; }
    // Up to `size` bytes from `offset` into `bytes`: fewer at the file's
    // end, none past it. A read that fails gives none, and from then on the
    // file is Unreadable with the system's reason.
    void readAt(std::uint64_t offset, std::size_t size, std::string& bytes);

  private:
    InputFileKind kind_ = InputFileKind::Missing;
    std::string what_;
    // Each system keeps its own: on Windows the HANDLE, elsewhere the file descriptor, while open.
    [[maybe_unused]] void* handle_ = nullptr;
    [[maybe_unused]] int descriptor_ = -1;
};

// The sentence for a file that could not be used, naming it as given (made
// printable) and saying why: "Torporline.ini is a FIFO (named pipe), not a
// file", "Torporline.ini cannot be read: permission denied", "Torporline.ini
// is larger than 1 MiB, far more than any settings file: it is not read".
// Empty for Regular and Missing, which are no error.
std::string inputFileProblem(const std::string& path, const InputFile& file);

// Whether the file is one of the three that stop a command (exit status 2).
inline bool isInputFileError(const InputFile& file) {
    return file.kind == InputFileKind::NotRegular || file.kind == InputFileKind::Unreadable ||
           file.kind == InputFileKind::TooLarge;
}

}  // namespace sim
