// The game folder's check: the folder listed once, each thing looked up by
// name without regard to letter case, the modules read by the portable PE
// reader (host/windows_module.h), and one record per thing, in the order a
// player would mend them: the game, its script loader, the ASI loader, the
// plug-in, then copies and look-alike names.
#include "engine/game_folder_check.h"

#include <algorithm>
#include <filesystem>

#include "host/platform.h"
#include "host/printable.h"
#include "host/version.h"
#include "host/windows_module.h"

namespace sim {
namespace {

namespace fs = std::filesystem;

constexpr const char* GAME = "RDR2.exe";
constexpr const char* SCRIPT_LOADER = "ScriptHookRDR2.dll";
constexpr const char* PLUGIN = "Torporline.asi";
constexpr const char* SETTINGS = "Torporline.ini";
// The names under which ASI loaders are known to load .asi files, the one
// ScriptHookRDR2's package ships first: Windows loads a library of the
// game's imports from the game folder before its own, which is how they get in.
constexpr const char* ASI_LOADERS[] = {"dinput8.dll",   "version.dll",   "winmm.dll",  "dsound.dll",
                                       "xinput1_3.dll", "xinput1_4.dll", "winhttp.dll"};
// How far up a folder RDR2.exe is looked for: scripts\ and plugins\ and one more.
constexpr int LEVELS_UP = 3;

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

struct Entry {
    std::string name;
    bool folder = false;
};

std::vector<Entry> listed(const fs::path& folder) {
    std::vector<Entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        entries.push_back({nameOf(it->path().filename()), it->is_directory(kind)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

// The entry's name as it stands in the folder, or "".
std::string found(const std::vector<Entry>& entries, std::string_view name, bool folder = false) {
    const std::string wanted = lowered(std::string(name));
    for (const Entry& entry : entries)
        if (entry.folder == folder && lowered(entry.name) == wanted)
            return entry.name;
    return "";
}

FolderModule moduleAt(const fs::path& folder, const std::string& name) {
    FolderModule module;
    module.name = name;
    module.found = !name.empty();
    if (!module.found)
        return module;
    const WindowsModule read = readWindowsModuleFile(nameOf(folder / pathOf(name)));
    module.isModule = read.isModule;
    module.is64Bit = read.isModule && read.machine == ModuleMachine::Amd64;
    module.isDll = read.isDll;
    module.hasVersion = read.hasVersion;
    module.version = read.version;
    return module;
}

std::string versionWords(const FolderModule& module) {
    return module.hasVersion ? moduleVersionText(module.version) : "(no version given)";
}

// "a 32-bit module", "not a Windows module", "a program, not a library": what
// keeps a module from loading into the 64-bit game, or "" when nothing does.
std::string unloadable(const FolderModule& module, bool dll) {
    if (!module.isModule)
        return "is not a Windows module (a damaged download, or another file under its name)";
    if (!module.is64Bit)
        return "is not made for 64-bit Windows, which the game is";
    if (module.isDll != dll)
        return dll ? "is a program, not a library" : "is a library, not a program";
    return "";
}

// "Torporline.asi, Torporline.ini and torporline-sim.exe".
std::string listedNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + printable(names[i]);
    return text;
}

bool looksLike(const std::string& name, std::string_view extension) {
    const std::string lower = lowered(name);
    return lower.starts_with("torporline") && lower.find(extension, 10) != std::string::npos;
}

int compareVersions(const std::array<std::uint16_t, 4>& a, const std::array<std::uint16_t, 4>& b) {
    return a < b ? -1 : a > b ? 1 : 0;
}

struct Folders {
    fs::path given;              // as the player named it, made absolute
    fs::path game;               // where RDR2.exe stands, or the given folder
    std::vector<Entry> entries;  // of the game folder
    std::vector<Entry> givenEntries;
};

std::string shown(const fs::path& path) { return printable(path.string()); }

std::string leaf(const fs::path& path) {
    const std::string name = path.filename().string();
    return printable(name.empty() ? path.string() : name);
}

void checkGame(GameFolderReport& report, Folders& folders, bool meant) {
    const std::string here = found(folders.givenEntries, GAME);
    if (!here.empty()) {
        report.isGameFolder = true;
        report.game = moduleAt(folders.given, here);
        const std::string problem = unloadable(report.game, false);
        report.items.push_back({"game", FolderMark::Fine,
                                printable(here) + " " + versionWords(report.game) + ": this is the game folder", ""});
        if (!problem.empty())
            report.items.back() = {"game", FolderMark::Note, printable(here) + " " + problem,
                                   "if the game starts, this does not matter here"};
        return;
    }
    fs::path above = folders.given;
    for (int level = 1; level <= LEVELS_UP && above.has_parent_path() && above.parent_path() != above; ++level) {
        above = above.parent_path();
        const std::vector<Entry> entries = listed(above);
        const std::string name = found(entries, GAME);
        if (name.empty())
            continue;
        report.isGameFolder = true;
        report.gameAbove = true;
        folders.game = above;
        folders.entries = entries;
        report.game = moduleAt(above, name);
        std::vector<std::string> toMove;
        for (const char* file : {PLUGIN, SETTINGS, "Torporline.dat", "torporline-sim.exe"})
            if (const std::string mine = found(folders.givenEntries, file); !mine.empty())
                toMove.push_back(mine);
        const std::string up = level == 1 ? "the folder above" : std::to_string(level) + " folders up";
        report.items.push_back({"game", FolderMark::Problem,
                                printable(name) + " is not in this folder (" + leaf(folders.given) + ") but in " + up +
                                    ", " + shown(above) + ": Torporline's files belong beside it",
                                toMove.empty() ? "run this in " + shown(above)
                                               : "move " + listedNames(toMove) + " from " + leaf(folders.given) +
                                                     " up into " + shown(above)});
        return;
    }
    // Files of an install without the game say the player meant this for the game folder.
    for (const Entry& entry : folders.givenEntries)
        if (!entry.folder && (looksLike(entry.name, ".asi") || lowered(entry.name) == lowered(SCRIPT_LOADER)))
            meant = true;
    report.isGameFolder = meant;
    report.items.push_back(
        {"game", meant ? FolderMark::Problem : FolderMark::Note,
         meant ? "RDR2.exe is not in this folder, so the game never loads what is here"
               : "No RDR2.exe here or above: this is not the game folder, so only the settings are looked at",
         "Torporline.asi and Torporline.ini go beside RDR2.exe (in Steam: Manage > Browse local files)"});
}

void checkScriptLoader(GameFolderReport& report, const Folders& folders) {
    report.scriptLoader = moduleAt(folders.game, found(folders.entries, SCRIPT_LOADER));
    const FolderModule& loader = report.scriptLoader;
    if (!loader.found) {
        report.items.push_back({"script-loader", FolderMark::Problem,
                                "ScriptHookRDR2.dll is not beside RDR2.exe: without it nothing loads Torporline",
                                "get ScriptHookRDR2 and put its ScriptHookRDR2.dll and dinput8.dll beside RDR2.exe"});
        return;
    }
    if (const std::string problem = unloadable(loader, true); !problem.empty()) {
        report.items.push_back({"script-loader", FolderMark::Problem, printable(loader.name) + " " + problem,
                                "get ScriptHookRDR2 again and put its ScriptHookRDR2.dll beside RDR2.exe"});
        return;
    }
    const std::string game =
        report.game.hasVersion ? "this RDR2.exe, " + moduleVersionText(report.game.version) : "this RDR2.exe";
    report.items.push_back({"script-loader", FolderMark::Fine,
                            printable(loader.name) + " " + versionWords(loader) + ", which must be made for " + game,
                            ""});
}

void checkAsiLoader(GameFolderReport& report, const Folders& folders) {
    std::vector<FolderModule> candidates;
    for (const char* name : ASI_LOADERS)
        if (const std::string there = found(folders.entries, name); !there.empty())
            candidates.push_back(moduleAt(folders.game, there));
    if (candidates.empty()) {
        report.items.push_back({"asi-loader", FolderMark::Problem,
                                "No ASI loader beside RDR2.exe (dinput8.dll): nothing loads .asi files",
                                "put the dinput8.dll of ScriptHookRDR2's package beside RDR2.exe"});
        return;
    }
    // The first that loads and names .asi files; else the first of all.
    const FolderModule* chosen = &candidates.front();
    for (const FolderModule& module : candidates)
        if (unloadable(module, true).empty() && fileNamesAsiFiles(nameOf(folders.game / pathOf(module.name)))) {
            chosen = &module;
            break;
        }
    report.asiLoader = *chosen;
    const std::string name = printable(chosen->name);
    if (const std::string problem = unloadable(*chosen, true); !problem.empty())
        report.items.push_back({"asi-loader", FolderMark::Problem, name + ", the ASI loader, " + problem,
                                "put the dinput8.dll of ScriptHookRDR2's package in its place"});
    else if (!fileNamesAsiFiles(nameOf(folders.game / pathOf(chosen->name))))
        report.items.push_back({"asi-loader", FolderMark::Note,
                                name + " is here, but it names no .asi files, so it may be no ASI loader",
                                "if Torporline does not load, put the dinput8.dll of ScriptHookRDR2's package "
                                "beside RDR2.exe"});
    else
        report.items.push_back(
            {"asi-loader", FolderMark::Fine, name + ": an ASI loader, which loads the .asi files beside RDR2.exe", ""});
}

// Torporline files in the game folder's subfolders (scripts\, plugins\, ...),
// and in the folder given when that is one of them further down.
struct SubfolderFile {
    fs::path folder;
    std::string name;
};

std::vector<SubfolderFile> subfolderFiles(const Folders& folders, std::string_view name) {
    std::vector<SubfolderFile> files;
    std::vector<fs::path> places;
    for (const Entry& entry : folders.entries)
        if (entry.folder)
            places.push_back(folders.game / pathOf(entry.name));
    if (folders.given != folders.game && std::find(places.begin(), places.end(), folders.given) == places.end())
        places.push_back(folders.given);
    for (const fs::path& place : places)
        if (const std::string there = found(listed(place), name); !there.empty())
            files.push_back({place, there});
    return files;
}

std::string subfolderName(const Folders& folders, const fs::path& place) {
    return printable(place.lexically_relative(folders.game).make_preferred().string());
}

void checkPlugin(GameFolderReport& report, const Folders& folders, std::vector<std::string>& handled) {
    const std::string tool = TOOL_VERSION;
    report.plugin = moduleAt(folders.game, found(folders.entries, PLUGIN));
    const FolderModule& plugin = report.plugin;
    const std::vector<SubfolderFile> copies = subfolderFiles(folders, PLUGIN);
    if (!plugin.found) {
        if (!copies.empty()) {
            const SubfolderFile& copy = copies.front();
            const std::string where = subfolderName(folders, copy.folder);
            const bool settingsBeside = !found(listed(copy.folder), SETTINGS).empty();
            report.items.push_back({"plugin", FolderMark::Problem,
                                    printable(copy.name) + " is in " + where +
                                        ", not beside RDR2.exe: a loader may load it from there, but the plug-in reads "
                                        ".\\Torporline.ini and keeps Torporline.dat in the game folder" +
                                        (settingsBeside ? ", so the Torporline.ini in " + where + " is not read" : ""),
                                    report.gameAbove && copy.folder == folders.given
                                        ? "move it up into the game folder, as above"
                                        : "move " + printable(copy.name) +
                                              (settingsBeside ? " and Torporline.ini" : "") + " from " + where +
                                              " up into the game folder, beside RDR2.exe"});
            handled.push_back(copy.folder.string());
            return;
        }
        // A look-alike beside RDR2.exe is most likely the plug-in under a mangled name.
        for (const Entry& entry : folders.entries)
            if (!entry.folder && looksLike(entry.name, ".asi")) {
                report.items.push_back({"plugin", FolderMark::Problem,
                                        "Torporline.asi is not beside RDR2.exe; " + printable(entry.name) + " is",
                                        "rename " + printable(entry.name) +
                                            " to Torporline.asi (in Explorer, View > Show > File name extensions "
                                            "shows the whole name)"});
                handled.push_back(entry.name);
                return;
            }
        report.items.push_back({"plugin", FolderMark::Problem, "Torporline.asi is not beside RDR2.exe",
                                "copy Torporline.asi from the Torporline " + tool + " zip into the game folder"});
        return;
    }
    const std::string name = printable(plugin.name);
    if (const std::string problem = unloadable(plugin, true); !problem.empty()) {
        report.items.push_back({"plugin", FolderMark::Problem, name + " " + problem,
                                "copy Torporline.asi from the Torporline " + tool + " zip over it"});
        return;
    }
    const int order = plugin.hasVersion ? compareVersions(plugin.version, toolModuleVersion()) : -1;
    if (!plugin.hasVersion)
        report.items.push_back({"plugin", FolderMark::Problem,
                                name + " gives no version: it is older than this tool, " + tool,
                                "copy Torporline.asi from the Torporline " + tool + " zip over it"});
    else if (order < 0)
        report.items.push_back({"plugin", FolderMark::Problem,
                                name + " " + moduleVersionText(plugin.version) + " is older than this tool, " + tool +
                                    ", whose figures are for " + tool,
                                "copy Torporline.asi from the Torporline " + tool + " zip over it"});
    else if (order > 0)
        report.items.push_back({"plugin", FolderMark::Note,
                                name + " " + moduleVersionText(plugin.version) + " is newer than this tool, " + tool +
                                    ", whose figures may differ from it",
                                "use the torporline-sim.exe of the zip that Torporline.asi came in"});
    else
        report.items.push_back(
            {"plugin", FolderMark::Fine,
             name + " " + moduleVersionText(plugin.version) + ", a 64-bit Windows module of this tool's version", ""});
}

// Copies in subfolders: a second .asi a loader may load too, a settings file never read.
void checkCopies(GameFolderReport& report, const Folders& folders, const std::vector<std::string>& handled) {
    const bool pluginHere = report.plugin.found;
    const bool settingsHere = !found(folders.entries, SETTINGS).empty();
    if (pluginHere)
        for (const SubfolderFile& copy : subfolderFiles(folders, PLUGIN)) {
            const std::string where = subfolderName(folders, copy.folder);
            std::string what = where + "\\" + printable(copy.name);
            what += " is a second copy: a loader that looks in " + where;
            what += " loads the plug-in twice, and every minute counts twice";
            report.items.push_back(
                {"copy", FolderMark::Problem, what, "delete " + where + "\\" + printable(copy.name)});
        }
    for (const SubfolderFile& copy : subfolderFiles(folders, SETTINGS)) {
        if (std::find(handled.begin(), handled.end(), copy.folder.string()) != handled.end() ||
            (report.gameAbove && copy.folder == folders.given))
            continue;
        const std::string where = subfolderName(folders, copy.folder);
        report.items.push_back(
            {"copy", FolderMark::Problem,
             where + "\\" + printable(copy.name) +
                 " is never read: the plug-in reads the Torporline.ini beside RDR2.exe, wherever it is loaded from",
             settingsHere ? "put your settings in the game folder's Torporline.ini, then delete this one"
                          : "move it up into the game folder, beside RDR2.exe"});
    }
}

// Names like the plug-in's files that are not them: Torporline.ini.txt,
// Torporline (1).asi, Torporline.asi.txt.
void checkLookalikes(GameFolderReport& report, const std::vector<Entry>& entries,
                     const std::vector<std::string>& handled) {
    const bool pluginHere = !found(entries, PLUGIN).empty();
    const bool settingsHere = !found(entries, SETTINGS).empty();
    const std::string showNames = " (in Explorer, View > Show > File name extensions shows the whole name)";
    for (const Entry& entry : entries) {
        const std::string lower = lowered(entry.name);
        if (entry.folder || lower == lowered(PLUGIN) || lower == lowered(SETTINGS) ||
            std::find(handled.begin(), handled.end(), entry.name) != handled.end())
            continue;
        const std::string name = printable(entry.name);
        if (looksLike(entry.name, ".ini"))
            report.items.push_back(
                settingsHere
                    // The game loads the plug-in and its Torporline.ini all the same: a
                    // note, so a backup beside the real file never reads as a failed install.
                    ? FolderItem{"lookalike", FolderMark::Note, name + " is here too, which the game never reads",
                                 "put your settings in Torporline.ini, then delete " + name}
                    : FolderItem{"lookalike", FolderMark::Problem,
                                 name + " is here, which the game does not read: it reads only Torporline.ini",
                                 "rename it to Torporline.ini" + showNames});
        else if (looksLike(entry.name, ".asi") && lower.ends_with(".asi"))
            report.items.push_back({"lookalike", FolderMark::Problem,
                                    name + " is a second copy of the plug-in, which the loader loads too: it would "
                                           "run twice, and every minute count twice",
                                    "delete " + name + (pluginHere ? "" : ", or rename it to Torporline.asi")});
        else if (looksLike(entry.name, ".asi"))
            report.items.push_back({"lookalike", FolderMark::Note, name + " is here too, which no loader loads",
                                    "delete it; Torporline.asi is the plug-in"});
    }
}

GameFolderReport checkGameFolderNames(const std::string& folder, bool meant);

}  // namespace

std::array<std::uint16_t, 4> toolModuleVersion() {
    std::array<std::uint16_t, 4> parts{};
    std::size_t part = 0;
    for (const char* c = TOOL_VERSION; *c != '\0' && part < parts.size(); ++c) {
        if (*c == '.')
            ++part;
        else if (*c >= '0' && *c <= '9')
            parts[part] = static_cast<std::uint16_t>(parts[part] * 10 + (*c - '0'));
    }
    return parts;
}

GameFolderReport checkGameFolder(const std::string& folder, bool meant) {
    // A name the file system's conversions refuse (a code page that cannot
    // hold it) ends the look with a note, never with the program.
    try {
        return checkGameFolderNames(folder, meant);
    } catch (const std::exception&) {
        GameFolderReport report;
        report.folder = folder;
        report.items.push_back({"game", FolderMark::Note,
                                "The names in this folder could not be read, so it is not looked at",
                                "make sure RDR2.exe, ScriptHookRDR2.dll, dinput8.dll and Torporline.asi stand "
                                "together in the game folder"});
        return report;
    }
}

namespace {

GameFolderReport checkGameFolderNames(const std::string& folder, bool meant) {
    GameFolderReport report;
    report.folder = folder;
    Folders folders;
    std::error_code error;
    folders.given = fs::absolute(pathOf(folder.empty() ? "." : folder), error).lexically_normal();
    if (error)
        folders.given = pathOf(folder);
    // "D:\Games\RDR2\" and "D:/Games/RDR2/." name the folder, not an empty name in it.
    if (!folders.given.has_filename() && folders.given.has_parent_path() && folders.given.has_relative_path())
        folders.given = folders.given.parent_path();
    folders.game = folders.given;
    folders.givenEntries = listed(folders.given);
    folders.entries = folders.givenEntries;

    checkGame(report, folders, meant);
    std::vector<std::string> handled;
    if (report.isGameFolder) {
        report.gameFolder = folders.game.string();
        checkScriptLoader(report, folders);
        checkAsiLoader(report, folders);
        checkPlugin(report, folders, handled);
        checkCopies(report, folders, handled);
    }
    checkLookalikes(report, folders.entries, handled);
    return report;
}

}  // namespace

int folderProblemCount(const GameFolderReport& report) {
    return static_cast<int>(std::count_if(report.items.begin(), report.items.end(),
                                          [](const FolderItem& item) { return item.mark == FolderMark::Problem; }));
}

}  // namespace sim
