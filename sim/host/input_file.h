// The question every command asks of a settings or state file before it reads
// it: is it a plain file that can be read, and small enough? A FIFO would
// hang the read, a folder reads as nothing, a device may never end, and a
// file we may not read is not the same as one that is not there; each gets an
// answer of its own here, so that play, check and preview tell the player the
// same thing in the same words.
#pragma once

#include <cstddef>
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
