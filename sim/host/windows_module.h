// What a file in the game folder is, read from its own bytes the way Windows
// would before loading it: a Windows module or not, for which processor, a
// program or a library, and the version its version resource gives. The game,
// its script loader and Torporline.asi are all such files, and a player's copy
// may be truncated, a download page saved under the module's name, or a
// 32-bit build: each of those gets its answer here. The reader is portable
// (no Windows call), so the same answers come on Linux for a Proton folder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace sim {

enum class ModuleMachine { Other, Amd64, I386, Arm64 };

struct WindowsModule {
    bool isModule = false;  // a well-formed PE header; every other field is only read if so
    ModuleMachine machine = ModuleMachine::Other;
    bool isDll = false;                      // a library (Torporline.asi, the loaders), not a program (RDR2.exe)
    bool hasVersion = false;                 // a version resource with its fixed part
    std::array<std::uint16_t, 4> version{};  // the file version: 1.0.1491.50
    // From a file only: why its bytes could not be read, as the end of a
    // sentence: the system's reason ("access is denied", "another program
    // holds it open", "permission denied"), what it is instead ("a folder"),
    // or "not found". Empty when they were read; when not, nothing is known
    // of what the file is, and every field above stays at its default.
    std::string unreadable;
};

// Reads `size` bytes at `offset` of the file into `bytes`; fewer (or none)
// at its end or on a failure.
using ReadBytesAt = std::function<void(std::uint64_t offset, std::size_t size, std::string& bytes)>;

// Reads the module through `readAt`, asking for the headers and the resource
// section only (a game's program is tens of megabytes). Whatever the bytes,
// an answer: a field it cannot read with certainty stays at its default.
WindowsModule readWindowsModule(const ReadBytesAt& readAt);
// The same over bytes in memory.
WindowsModule readWindowsModule(const std::string& bytes);
// The same for a regular file; anything else, or a file that cannot be
// opened or read, is told in `unreadable`. Never blocks on a FIFO or a device.
WindowsModule readWindowsModuleFile(const std::string& path);

// Whether the file's first 16 MiB hold ".asi", in 8-bit or UTF-16 text, in
// any letter case: a loader of .asi files names what it looks for, and a
// library of a loader's name without it is some other library.
bool fileNamesAsiFiles(const std::string& path);

// "1.0.1491.50"; the last part is left out when it is 0 ("1.1.0").
std::string moduleVersionText(const std::array<std::uint16_t, 4>& version);

}  // namespace sim
