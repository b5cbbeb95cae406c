// What torporline-sim asks of the operating system beyond the standard
// library, in one place: the simulator and the plug-in's code are the same on
// Linux and Windows, and these few questions are answered differently.
#pragma once

#include <cstddef>
#include <string>

namespace sim {

// The cores this process may run on: the preview's default number of workers.
int availableCores();

// Whether a new file may be created in the folder: each save of the state file
// writes one beside it.
bool folderIsWritable(const std::string& folder);

// True when the console window was opened for this program alone, as for a
// double-click in Explorer: it closes as the program ends, so the program
// should wait before it does.
bool consoleIsThisProgramsAlone();

// Whether the bytes lie wholly in the read-only data of the program or of a
// library loaded into it, which nothing in the process can write: there a
// text's address proves the text for as long as the module stays loaded.
bool isReadOnlyModuleMemory(const void* address, std::size_t size);

}  // namespace sim
