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

namespace sim {

enum class FolderMark { Fine, Problem, Note };

struct FolderItem {
    std::string_view kind;  // stable, for scripts: "game", "script-loader", "asi-loader", "plugin", ...
    FolderMark mark;
    std::string text;  // the thing and what it is, made printable: one sentence
    std::string fix;   // what to do, for a problem or a note; "" when fine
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
};

// Looks at `folder`, and when RDR2.exe is not there, at the folders above it.
// `meant` says the player named the folder as the game's (--game-folder):
// then a folder without RDR2.exe is a problem, not only a note. Names are
// matched without regard to letter case, as Windows does. Never throws.
GameFolderReport checkGameFolder(const std::string& folder, bool meant);

int folderProblemCount(const GameFolderReport& report);

// The version the tool was built as, "1.1.0", in the module's four parts.
std::array<std::uint16_t, 4> toolModuleVersion();

}  // namespace sim
