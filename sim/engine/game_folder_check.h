// Will the game load Torporline from this folder? The things a player gets
// wrong when installing, each looked at once: the game's own program, the
// script loader and an ASI loader beside it, Torporline.asi itself (a 64-bit
// module of this tool's version), and names that look like the plug-in's
// files but are not what the game reads. The answer is a list of records, one
// per thing looked at, each fine or a problem with its fix; the views print
// them (views/game_folder_text.h, views/check_json.h).
//
// What the plug-in really does decides the answers: it reads .\Torporline.ini
// and keeps Torporline.dat in the game's working folder, which is the folder
// of RDR2.exe, whatever folder the .asi itself was loaded from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/check.h"

namespace sim {

// Fine: looked at and as it should be. Problem and Note: looked at, and
// wrong or harmless. Unconfirmed: what the files cannot tell (a version
// without a number to compare, a setting of Wine's the folder does not hold,
// a file the check could not read): never told as fine.
enum class FolderMark { Fine, Problem, Note, Unconfirmed };

// What a problem does to the plug-in in the game, mildest first: the folder's
// verdict is the worst of its problems'.
enum class FolderGrade {
    Loads,          // it loads as it should (fine, a note, or unconfirmed)
    LoadsWrongly,   // it loads, but not as meant: old code, twice, without its settings
    LikelyNotLoad,  // the likely cause of its not loading: a loader made for another game build
    WillNotLoad,    // nothing loads it from here: no game, no loader, no module it can load
};

struct FolderItem {
    std::string_view kind;  // stable, for scripts: "game", "script-loader", "asi-loader", "plugin", ...
    FolderMark mark;
    std::string text;  // the thing and what it is, made printable: one sentence
    std::string fix;   // what to do, for a problem or a note, how to confirm when unconfirmed; "" when fine
    FolderGrade grade = FolderGrade::Loads;  // what it does to the load (a problem's; Loads for the rest)
    // Commands that do the fix, to type at the prompt the fix names, one a
    // line so that each can be copied whole; the fix ends on a colon before them.
    std::vector<std::string> commands = {};
};

// One of the modules looked at, for the JSON's fields.
struct FolderModule {
    std::string name;  // as found in the folder ("" when not found)
    bool found = false;
    bool isModule = false;  // a Windows module
    bool is64Bit = false;   // for x64 (AMD64)
    bool isDll = false;
    bool hasVersion = false;
    std::array<std::uint16_t, 4> version{};
};

struct GameFolderReport {
    std::string folder;         // as given
    bool isGameFolder = false;  // RDR2.exe stands here, or the files of an install do
    bool gameAbove = false;     // RDR2.exe stands in a folder above this one instead
    std::string gameFolder;     // where RDR2.exe stands ("" when nowhere)
    FolderModule game, scriptLoader, asiLoader, plugin;
    std::vector<FolderItem> items;  // in the order looked at
    std::string shownFolder;        // the folder looked at, absolute, made printable
    // Why the folder itself could not be listed, in the system's words; then
    // nothing in it was looked at, and the one item says so.
    std::string listFailure;
};

// Where the game is played, which the folder cannot tell: under Wine or
// Proton an ASI loader beside RDR2.exe is loaded only when Wine is told to
// prefer it to its own library of that name.
struct GameFolderLook {
    // The player named the folder as the game's (--game-folder), or it holds
    // an install's files: then a folder without RDR2.exe is a problem.
    bool meant = false;
    // "" on Windows itself; under Wine its version ("8.0"), or a word for it
    // ("Proton") where the game can only run through it.
    std::string wine;
};

// Looks at `folder`, and when RDR2.exe is not there, at the folders above it.
// Names are matched without regard to letter case, as Windows does. Never throws.
GameFolderReport checkGameFolder(const std::string& folder, const GameFolderLook& look);

int folderProblemCount(const GameFolderReport& report);
// The exit status of the files' check and the folder's together: a folder the
// game will not load Torporline from is something to fix, as a bad line is,
// and a folder that cannot be listed is a folder that cannot be read.
int checkStatus(const CheckReport& files, const GameFolderReport& folder);
int folderUnconfirmedCount(const GameFolderReport& report);
// The worst grade of the folder's problems: Loads when it has none.
FolderGrade folderGrade(const GameFolderReport& report);

// The game build a version names, its first three parts: ScriptHookRDR2.dll
// 1.0.1491.18 is made for RDR2.exe 1.0.1491.x.
std::array<std::uint16_t, 3> gameBuildOf(const std::array<std::uint16_t, 4>& version);

// The version the tool was built as, "1.1.0", in the module's four parts.
std::array<std::uint16_t, 4> toolModuleVersion();

}  // namespace sim
