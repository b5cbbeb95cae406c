// What torporline-sim asks of the operating system beyond the standard
// library, in one place: the simulator and the plug-in's code are the same on
// Linux and Windows, and these few questions are answered differently.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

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

// Names are UTF-8 text throughout the simulator: Linux's bytes as they are,
// and on Windows what the program's manifest makes its ANSI code page, so that
// its command line, its own path and the narrow API all carry any name. A path
// is made from such a name, and a path's name read back, only through these
// two: on Windows std::filesystem::path reads a narrow string byte by byte
// ("Zoë" would become "ZoÃ«" and name no folder there is), and its string()
// throws on a name Windows holds that is not well-formed UTF-16 (that gets
// U+FFFD here instead). Neither ever throws.
std::filesystem::path pathOf(const std::string& name);
std::string nameOf(const std::filesystem::path& path);

// Text goes out as UTF-8, the program's own and the names in it alike: to a
// pipe or a file as those bytes, and to a console (on Windows) as the
// characters they are, through std::cout, std::cerr and
// writeStandardOutput from the moment this is called, first in main.
void writeUtf8ToConsole();
// Writes the bytes to standard output, as std::fwrite to stdout does; false,
// with errno set, when not all of them could be written.
bool writeStandardOutput(std::string_view text);

// The folder the game folder's check looks at unless told: on Windows the
// folder of this program itself (a player starts it from the game folder, or
// from wherever they unzipped it), elsewhere the current folder.
std::string defaultGameFolder();

// The Wine the game runs under where this program can tell, for what an ASI
// loader needs there: on Windows "Wine " and its version when this program
// runs under Wine or Proton (ntdll exports wine_get_version there alone), ""
// on Windows itself; elsewhere "Proton", the one way the game runs there.
std::string gameWine();

// Whether the bytes lie wholly in the read-only data of the program or of a
// library loaded into it, which nothing in the process can write: there a
// text's address proves the text for as long as the module stays loaded.
bool isReadOnlyModuleMemory(const void* address, std::size_t size);

#ifndef _WIN32
// The system's reason for an errno as the end of a sentence: "permission denied".
std::string posixErrorReason(int error);
// All `size` bytes written to the descriptor, again where a signal cut a
// write short; false with errno set when one failed.
bool writeAll(int descriptor, const char* bytes, std::size_t size);
#endif

#ifdef _WIN32
// Windows' own words for an error code, as the end of a sentence ("access is
// denied (Windows error 5)"), with its number for a search.
std::string windowsErrorReason(unsigned long error);
#endif

// Whether standard error is a terminal (a console on Windows), where a line
// of progress may be drawn and erased.
bool standardErrorIsTerminal();

// This process's number, for names of its own in shared folders.
long processId();

// From now on a request to stop (Ctrl-C, SIGINT, SIGTERM, SIGHUP and SIGPIPE
// on POSIX; Ctrl-C, Ctrl-Break and a closed console window on Windows) does
// not end the program: it is noted, for the program to finish its work and
// then end as the request would have ended it.
void catchStopRequests();
// Whether a stop was requested since catchStopRequests, and its name ("SIGINT", "Ctrl-C").
bool stopRequested();
const char* stopRequestName();
// Ends the process as the noted request would have ended it: SIGINT's
// default action after Ctrl-C, and so on. Returns only if none was noted.
void endAsStopRequested();

}  // namespace sim
