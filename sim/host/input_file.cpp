// The sentences for the input files that stop a command, shared by every
// command so that a player reads the same words whichever one they ran.
#include "host/input_file.h"

#include "host/printable.h"

namespace sim {

std::string inputFileProblem(const std::string& path, const InputFile& file) {
    const std::string name = printable(path);
    switch (file.kind) {
    case InputFileKind::Regular:
    case InputFileKind::Missing:
        return "";
    case InputFileKind::NotRegular:
        return name + " is " + file.what + ", not a file";
    case InputFileKind::Unreadable:
        return name + " cannot be read: " + file.what;
    case InputFileKind::TooLarge:
        return name + " is larger than 1 MiB, far more than any settings or state file: it is not read";
    }
    return "";
}

}  // namespace sim
