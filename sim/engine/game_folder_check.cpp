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
#include "settings/windows_ini_rules.h"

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
// Where a player gets the script loader: its author's own page.
constexpr const char* LOADER_PAGE = "its author's page, dev-c.com/rdr2/scripthookrdr2";
// Where each launcher shows the folder the game is installed in.
constexpr const char* FINDING_THE_GAME =
    "to find it: in Steam, the game's Manage > Browse local files; in the Epic Games Launcher, the game's "
    "Manage > Installation; in the Rockstar Games Launcher, Settings > My installed games > Red Dead Redemption "
    "2 > Open folder";
constexpr const char* SHOW_EXTENSIONS = "in Explorer, View > Show > File name extensions shows the whole name";

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

struct Entry {
    std::string name;
    bool folder = false;
};

struct Listing {
    std::vector<Entry> entries;
    std::string failure;  // why the folder could not be listed, in the system's words
};

Listing listing(const fs::path& folder) {
    Listing list;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
        std::error_code kind;
        list.entries.push_back({nameOf(it->path().filename()), it->is_directory(kind)});
    }
    if (error)
        list.failure = error.message();
    std::sort(list.entries.begin(), list.entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return list;
}

std::vector<Entry> listed(const fs::path& folder) { return listing(folder).entries; }

// The entry's name as it stands in the folder, or "".
std::string found(const std::vector<Entry>& entries, std::string_view name, bool folder = false) {
    const std::string wanted = lowered(std::string(name));
    for (const Entry& entry : entries)
        if (entry.folder == folder && lowered(entry.name) == wanted)
            return entry.name;
    return "";
}

struct Module {
    FolderModule facts;
    std::string readFailure;  // why its bytes could not be read: then nothing is known of it
};

Module moduleAt(const fs::path& folder, const std::string& name) {
    Module module;
    module.facts.name = name;
    module.facts.found = !name.empty();
    if (!module.facts.found)
        return module;
    const WindowsModule read = readWindowsModuleFile(nameOf(folder / pathOf(name)));
    // A name the listing gave that is gone by now is as missing as one it never gave.
    module.readFailure = read.unreadable == "not found" ? "" : read.unreadable;
    module.facts.isModule = read.isModule;
    module.facts.is64Bit = read.isModule && read.machine == ModuleMachine::Amd64;
    module.facts.isDll = read.isDll;
    module.facts.hasVersion = read.hasVersion;
    module.facts.version = read.version;
    return module;
}

std::string versionWords(const FolderModule& module) {
    return module.hasVersion ? moduleVersionText(module.version) : "(no version given)";
}

std::string buildText(const std::array<std::uint16_t, 4>& version) {
    const std::array<std::uint16_t, 3> build = gameBuildOf(version);
    return std::to_string(build[0]) + "." + std::to_string(build[1]) + "." + std::to_string(build[2]);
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

// The check's own failure to read a file that is there, never the file's fault.
FolderItem unreadItem(std::string_view kind, const Module& module, const std::string& unknown) {
    return {kind, FolderMark::Unconfirmed,
            printable(module.facts.name) + " is here but could not be read (" + printable(module.readFailure) +
                "), so " + unknown + " could not be confirmed",
            "let this program read it (its Properties > Security), or check it by hand", FolderGrade::Loads};
}

// A name as typed at a command prompt: quoted when cmd would split it or read
// a character of it as its own.
std::string typed(const std::string& name) {
    const std::string shown = printable(name);
    const bool plain = !shown.empty() && std::all_of(shown.begin(), shown.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-' || c == '\\';
    });
    return plain ? shown : "\"" + shown + "\"";
}

// "Torporline.asi, Torporline.ini and torporline-sim.exe".
std::string listedNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + printable(names[i]);
    return text;
}

// Torporline's own file of that extension, or a name the settings check
// takes for a look-alike of it ("Torporline.ini.txt", "torporline (1).asi").
bool looksLike(const std::string& name, std::string_view extension) {
    const std::string leaf = "Torporline" + std::string(extension);
    return sameIniName(name, leaf) || looksLikeSettingsName(name, leaf);
}

// A look-alike that a loader of *.asi files loads as it loads the plug-in.
bool loadedLookalike(const std::string& name) { return looksLike(name, ".asi") && lowered(name).ends_with(".asi"); }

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

// True when the look may go on to the loaders and the plug-in: RDR2.exe was
// found here or above.
bool checkGame(GameFolderReport& report, Folders& folders, bool meant) {
    const std::string here = found(folders.givenEntries, GAME);
    if (!here.empty()) {
        report.isGameFolder = true;
        const Module game = moduleAt(folders.given, here);
        report.game = game.facts;
        if (!game.readFailure.empty()) {
            report.items.push_back(unreadItem("game", game, "its version"));
            return true;
        }
        const std::string problem = unloadable(report.game, false);
        report.items.push_back({"game", FolderMark::Fine,
                                printable(here) + " " + versionWords(report.game) + ": this is the game folder", ""});
        if (!problem.empty())
            report.items.back() = {"game", FolderMark::Note, printable(here) + " " + problem,
                                   "if the game starts, this does not matter here"};
        return true;
    }
    fs::path above = folders.given;
    std::string unlisted;  // a folder above that could not be looked in, and why
    for (int level = 1; level <= LEVELS_UP && above.has_parent_path() && above.parent_path() != above; ++level) {
        above = above.parent_path();
        const Listing list = listing(above);
        if (!list.failure.empty() && unlisted.empty())
            unlisted = shown(above) + " could not be listed: " + printable(list.failure);
        const std::string name = found(list.entries, GAME);
        if (name.empty())
            continue;
        report.isGameFolder = true;
        report.gameAbove = true;
        folders.game = above;
        folders.entries = list.entries;
        report.game = moduleAt(above, name).facts;
        std::vector<std::string> toMove;
        for (const char* file : {PLUGIN, SETTINGS, "Torporline.dat", "torporline-sim.exe"})
            if (const std::string mine = found(folders.givenEntries, file); !mine.empty())
                toMove.push_back(mine);
        const std::string up = level == 1 ? "in the folder above" : std::to_string(level) + " folders up";
        std::string upward = "..";
        for (int more = 1; more < level; ++more)
            upward += "\\..";
        std::vector<std::string> commands;
        commands.reserve(toMove.size());
        for (const std::string& file : toMove)
            commands.push_back("move " + typed(file) + " " + upward);
        report.items.push_back({"game", FolderMark::Problem,
                                printable(name) + " is not in this folder (" + leaf(folders.given) + ") but " + up +
                                    ", " + shown(above) + ": Torporline's files belong beside it",
                                toMove.empty()
                                    ? "run this in " + shown(above)
                                    : "move " + listedNames(toMove) + " from " + leaf(folders.given) + " up into " +
                                          shown(above) + "; at a prompt in " + leaf(folders.given) + ":",
                                FolderGrade::LoadsWrongly});
        report.items.back().commands = commands;
        return true;
    }
    // Files of an install without the game say the player meant this for the game folder.
    for (const Entry& entry : folders.givenEntries)
        if (!entry.folder && (looksLike(entry.name, ".asi") || lowered(entry.name) == lowered(SCRIPT_LOADER)))
            meant = true;
    report.isGameFolder = meant;
    // One cause, one problem: nothing else here matters until the files are
    // in the game folder, so no loader is told missing "beside" a game that is not here.
    const std::string notListed = unlisted.empty() ? "" : " (" + unlisted + ")";
    report.items.push_back(
        meant ? FolderItem{"game", FolderMark::Problem,
                           "RDR2.exe is not in this folder, so the game never loads what is here" + notListed,
                           "copy Torporline.asi and Torporline.ini into the game folder, beside RDR2.exe (and "
                           "ScriptHookRDR2's two files, if not there yet); " +
                               std::string(FINDING_THE_GAME),
                           FolderGrade::WillNotLoad}
              : FolderItem{"game", FolderMark::Note,
                           "No RDR2.exe here or above: this is not the game folder, so only the settings are looked "
                           "at" +
                               notListed,
                           "Torporline.asi and Torporline.ini go beside RDR2.exe (in Steam: Manage > Browse local "
                           "files)"});
    return false;
}

FolderItem scriptLoaderItem(GameFolderReport& report, const Folders& folders, bool asiLoaderFine) {
    const Module read = moduleAt(folders.game, found(folders.entries, SCRIPT_LOADER));
    report.scriptLoader = read.facts;
    const FolderModule& loader = report.scriptLoader;
    const FolderModule& game = report.game;
    const std::string gameVersion = game.hasVersion ? ", " + moduleVersionText(game.version) : "";
    if (!loader.found)
        return {"script-loader", FolderMark::Problem,
                "ScriptHookRDR2.dll is not beside RDR2.exe: without it nothing loads Torporline",
                "get ScriptHookRDR2 made for this RDR2.exe" + gameVersion + ", from " + LOADER_PAGE + ", and put its " +
                    (asiLoaderFine ? "ScriptHookRDR2.dll" : "ScriptHookRDR2.dll and dinput8.dll") + " beside RDR2.exe",
                FolderGrade::WillNotLoad};
    if (!read.readFailure.empty())
        return unreadItem("script-loader", read, "whether it is made for this RDR2.exe");
    const std::string name = printable(loader.name);
    if (const std::string problem = unloadable(loader, true); !problem.empty())
        return {"script-loader", FolderMark::Problem, name + " " + problem,
                "get ScriptHookRDR2 again from " + std::string(LOADER_PAGE) +
                    ", and put its ScriptHookRDR2.dll over this one",
                FolderGrade::WillNotLoad};
    // The loader's version names the game build it is made for in its first
    // three parts; where either file gives no version there is nothing to compare.
    if (!loader.hasVersion || !game.hasVersion)
        return {"script-loader", FolderMark::Unconfirmed,
                name + " " + versionWords(loader) + " beside RDR2.exe " + versionWords(game) +
                    ": whether it is made for this game build could not be confirmed",
                "compare the version on RDR2.exe's Properties > Details with the game version that " +
                    std::string(LOADER_PAGE) + ", names for its release"};
    const std::array<std::uint16_t, 3> made = gameBuildOf(loader.version), build = gameBuildOf(game.version);
    const std::string loaderWords =
        name + " " + moduleVersionText(loader.version) + " is made for game build " + buildText(loader.version) + ", ";
    if (made < build)
        return {"script-loader", FolderMark::Problem,
                loaderWords + "not for this RDR2.exe, " + moduleVersionText(game.version) +
                    ": the usual reason plug-ins stop loading after a game update",
                "get the ScriptHookRDR2 made for " + buildText(game.version) + " from " + LOADER_PAGE +
                    ", and put its ScriptHookRDR2.dll over this one",
                FolderGrade::LikelyNotLoad};
    if (made > build)
        return {"script-loader", FolderMark::Unconfirmed,
                loaderWords + "newer than this RDR2.exe, " + moduleVersionText(game.version) +
                    ": whether it runs this older build could not be confirmed",
                "start the game: the loader says so if it does not run this build, and updating the game mends that"};
    return {"script-loader", FolderMark::Fine,
            name + " " + moduleVersionText(loader.version) + ", made for this RDR2.exe's game build, " +
                buildText(game.version),
            ""};
}

FolderItem asiLoaderItem(GameFolderReport& report, const Folders& folders, const std::string& wine) {
    std::vector<Module> candidates;
    for (const char* name : ASI_LOADERS)
        if (const std::string there = found(folders.entries, name); !there.empty())
            candidates.push_back(moduleAt(folders.game, there));
    if (candidates.empty())
        return {
            "asi-loader", FolderMark::Problem, "No ASI loader beside RDR2.exe (dinput8.dll): nothing loads .asi files",
            "put the dinput8.dll of ScriptHookRDR2's package, from " + std::string(LOADER_PAGE) + ", beside RDR2.exe",
            FolderGrade::WillNotLoad};
    // The first that loads and names .asi files; else the first of all.
    const Module* chosen = &candidates.front();
    bool namesAsiFiles = false;  // of the chosen one: false for the first of all, when none qualified
    for (const Module& module : candidates)
        if (unloadable(module.facts, true).empty() &&
            fileNamesAsiFiles(nameOf(folders.game / pathOf(module.facts.name)))) {
            chosen = &module;
            namesAsiFiles = true;
            break;
        }
    report.asiLoader = chosen->facts;
    const std::string name = printable(chosen->facts.name);
    if (!chosen->readFailure.empty())
        return unreadItem("asi-loader", *chosen, "whether it is an ASI loader");
    if (const std::string problem = unloadable(chosen->facts, true); !problem.empty())
        return {"asi-loader", FolderMark::Problem, name + ", the ASI loader, " + problem,
                "put the dinput8.dll of ScriptHookRDR2's package, from " + std::string(LOADER_PAGE) + ", in its place",
                FolderGrade::WillNotLoad};
    if (!namesAsiFiles)
        return {"asi-loader", FolderMark::Unconfirmed,
                name + " is here, but it names no .asi files: whether it is an ASI loader could not be confirmed",
                "if Torporline does not load, put the dinput8.dll of ScriptHookRDR2's package beside RDR2.exe"};
    if (!wine.empty()) {
        // Wine takes its own library of a system name before one in the game
        // folder unless told otherwise, and where the game is started from
        // decides that: the folder cannot show it.
        const std::string stem = lowered(chosen->facts.name.substr(0, chosen->facts.name.size() - 4));
        return {"asi-loader", FolderMark::Unconfirmed,
                name + ": an ASI loader, which " + printable(wine) + " loads only when told to prefer it to its own",
                "the game's launch options in Steam hold WINEDLLOVERRIDES=\"" + printable(stem) + "=n,b\" %command%"};
    }
    return {"asi-loader", FolderMark::Fine, name + ": an ASI loader, which loads the .asi files beside RDR2.exe", ""};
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

// "scripts\Torporline.asi", as typed at a prompt in the game folder.
std::string typedIn(const Folders& folders, const SubfolderFile& file) {
    std::string relative = file.folder.lexically_relative(folders.game).string() + "\\" + file.name;
    std::replace(relative.begin(), relative.end(), '/', '\\');  // for cmd, wherever the check runs
    return typed(relative);
}

void checkPlugin(GameFolderReport& report, const Folders& folders, std::vector<std::string>& handled) {
    const std::string tool = TOOL_VERSION;
    const Module read = moduleAt(folders.game, found(folders.entries, PLUGIN));
    report.plugin = read.facts;
    const FolderModule& plugin = report.plugin;
    const std::vector<SubfolderFile> copies = subfolderFiles(folders, PLUGIN);
    const bool settingsHere = !found(folders.entries, SETTINGS).empty();
    const std::string fromZip = "copy Torporline.asi from the Torporline " + tool + " zip over it";
    if (!plugin.found) {
        if (!copies.empty()) {
            const SubfolderFile& copy = copies.front();
            const std::string where = subfolderName(folders, copy.folder);
            const std::string settings = found(listed(copy.folder), SETTINGS);
            std::vector<std::string> commands = {"move " + typedIn(folders, copy) + " ."};
            if (!settings.empty())
                commands.push_back(settingsHere ? "del " + typedIn(folders, {copy.folder, settings})
                                                : "move " + typedIn(folders, {copy.folder, settings}) + " .");
            report.items.push_back(
                {"plugin", FolderMark::Problem,
                 printable(copy.name) + " is in " + where +
                     ", not beside RDR2.exe: a loader may load it from there, but the plug-in reads "
                     ".\\Torporline.ini and keeps Torporline.dat in the game folder" +
                     (settings.empty() ? "" : ", so the Torporline.ini in " + where + " is not read"),
                 report.gameAbove && copy.folder == folders.given
                     ? "move it up into the game folder, as above"
                     : std::string(settings.empty() || !settingsHere ? ""
                                                                     : "put your settings in the game folder's "
                                                                       "Torporline.ini, then ") +
                           "at a prompt in the game folder:",
                 FolderGrade::LoadsWrongly});
            if (!(report.gameAbove && copy.folder == folders.given))
                report.items.back().commands = commands;
            handled.push_back(copy.folder.string());
            return;
        }
        // A look-alike beside RDR2.exe is most likely the plug-in under a
        // mangled name; one that still ends in .asi is loaded all the same.
        const Entry* lookalike = nullptr;
        for (const Entry& entry : folders.entries)
            if (!entry.folder && looksLike(entry.name, ".asi") &&
                (lookalike == nullptr || (loadedLookalike(entry.name) && !loadedLookalike(lookalike->name))))
                lookalike = &entry;
        if (lookalike != nullptr) {
            const bool loaded = loadedLookalike(lookalike->name);
            const std::string name = printable(lookalike->name);
            report.items.push_back(
                {"plugin", loaded ? FolderMark::Note : FolderMark::Problem,
                 "Torporline.asi is not beside RDR2.exe; " + name + " is" +
                     (loaded ? ", which the loader loads all the same" : ", which no loader loads"),
                 std::string("rename it (") + SHOW_EXTENSIONS + "), or at a prompt in the game folder:",
                 loaded ? FolderGrade::Loads : FolderGrade::WillNotLoad});
            report.items.back().commands = {"ren " + typed(lookalike->name) + " Torporline.asi"};
            handled.push_back(lookalike->name);
            return;
        }
        report.items.push_back({"plugin", FolderMark::Problem, "Torporline.asi is not beside RDR2.exe",
                                "copy Torporline.asi from the Torporline " + tool + " zip into the game folder",
                                FolderGrade::WillNotLoad});
        return;
    }
    if (!read.readFailure.empty()) {
        report.items.push_back(unreadItem("plugin", read, "what it is"));
        return;
    }
    const std::string name = printable(plugin.name);
    if (const std::string problem = unloadable(plugin, true); !problem.empty()) {
        report.items.push_back(
            {"plugin", FolderMark::Problem, name + " " + problem, fromZip, FolderGrade::WillNotLoad});
        return;
    }
    const int order = plugin.hasVersion ? compareVersions(plugin.version, toolModuleVersion()) : -1;
    if (!plugin.hasVersion)
        report.items.push_back({"plugin", FolderMark::Problem,
                                name + " gives no version: it is older than this tool, " + tool, fromZip,
                                FolderGrade::LoadsWrongly});
    else if (order < 0)
        report.items.push_back({"plugin", FolderMark::Problem,
                                name + " " + moduleVersionText(plugin.version) + " is older than this tool, " + tool +
                                    ", whose figures are for " + tool,
                                fromZip, FolderGrade::LoadsWrongly});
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
                {"copy", FolderMark::Problem, what, "at a prompt in the game folder:", FolderGrade::LoadsWrongly});
            report.items.back().commands = {"del " + typedIn(folders, copy)};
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
             settingsHere ? "put your settings in the game folder's Torporline.ini, then at a prompt in the game "
                            "folder:"
                          : "at a prompt in the game folder:",
             FolderGrade::LoadsWrongly});
        report.items.back().commands = {settingsHere ? "del " + typedIn(folders, copy)
                                                     : "move " + typedIn(folders, copy) + " ."};
    }
}

// Names like the plug-in's files that are not them: Torporline.ini.txt,
// Torporline (1).asi, Torporline.asi.txt.
void checkLookalikes(GameFolderReport& report, const std::vector<Entry>& entries,
                     const std::vector<std::string>& handled) {
    const bool pluginHere = !found(entries, PLUGIN).empty();
    for (const Entry& entry : entries) {
        const std::string lower = lowered(entry.name);
        if (entry.folder || lower == lowered(PLUGIN) || lower == lowered(SETTINGS) ||
            std::find(handled.begin(), handled.end(), entry.name) != handled.end())
            continue;
        // A settings look-alike is the settings check's: it reads the file and
        // names the values the game will not take from it.
        if (looksLike(entry.name, ".ini"))
            continue;
        const std::string name = printable(entry.name);
        const std::string remove = "at a prompt in the game folder:";
        if (loadedLookalike(entry.name))
            report.items.push_back({"lookalike", FolderMark::Problem,
                                    name + " is a second copy of the plug-in, which the loader loads too: it would "
                                           "run twice, and every minute count twice",
                                    remove, FolderGrade::LoadsWrongly});
        else if (looksLike(entry.name, ".asi"))
            report.items.push_back({"lookalike", FolderMark::Note, name + " is here too, which no loader loads",
                                    (pluginHere ? "Torporline.asi is the plug-in; " : "") + remove});
        else
            continue;
        report.items.back().commands = {"del " + typed(entry.name)};
    }
}

GameFolderReport checkGameFolderNames(const std::string& folder, const GameFolderLook& look);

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

std::array<std::uint16_t, 3> gameBuildOf(const std::array<std::uint16_t, 4>& version) {
    return {version[0], version[1], version[2]};
}

GameFolderReport checkGameFolder(const std::string& folder, const GameFolderLook& look) {
    // A name the file system's conversions refuse (a code page that cannot
    // hold it) ends the look with the check's own failure, never with the program.
    try {
        return checkGameFolderNames(folder, look);
    } catch (const std::exception& failure) {
        GameFolderReport report;
        report.folder = folder;
        report.shownFolder = printable(folder);
        report.listFailure = printable(failure.what());
        report.items.push_back(
            {"folder", FolderMark::Unconfirmed,
             "The names in this folder could not be read (" + report.listFailure + "), so nothing in it was looked at",
             "make sure RDR2.exe, ScriptHookRDR2.dll, dinput8.dll and Torporline.asi stand "
             "together in the game folder"});
        return report;
    }
}

namespace {

GameFolderReport checkGameFolderNames(const std::string& folder, const GameFolderLook& look) {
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
    report.shownFolder = shown(folders.given.make_preferred());
    folders.game = folders.given;
    const Listing given = listing(folders.given);
    if (!given.failure.empty()) {
        // The check's own failure: nothing is known of what the folder holds.
        report.listFailure = printable(given.failure);
        report.items.push_back(
            {"folder", FolderMark::Unconfirmed,
             "This folder could not be listed (" + report.listFailure + "), so nothing in it was looked at",
             "let this program read the folder (its Properties > Security), or run it where it may"});
        return report;
    }
    folders.givenEntries = given.entries;
    folders.entries = folders.givenEntries;

    std::vector<std::string> handled;
    // Where no game is, no loader loads an .asi, and a look-alike of the
    // settings is the settings check's: nothing more to look at.
    if (!checkGame(report, folders, look.meant))
        return report;
    report.gameFolder = folders.game.string();
    // The ASI loader is looked at first so that the script loader's fix asks
    // only for what is missing, but it is told after it, in the order of a mend.
    const FolderItem asiLoader = asiLoaderItem(report, folders, look.wine);
    const bool asiLoaderThere = asiLoader.mark != FolderMark::Problem;
    report.items.push_back(scriptLoaderItem(report, folders, asiLoaderThere));
    report.items.push_back(asiLoader);
    checkPlugin(report, folders, handled);
    checkCopies(report, folders, handled);
    checkLookalikes(report, folders.entries, handled);
    return report;
}

}  // namespace

int folderProblemCount(const GameFolderReport& report) {
    return static_cast<int>(std::count_if(report.items.begin(), report.items.end(),
                                          [](const FolderItem& item) { return item.mark == FolderMark::Problem; }));
}

int folderUnconfirmedCount(const GameFolderReport& report) {
    return static_cast<int>(std::count_if(report.items.begin(), report.items.end(),
                                          [](const FolderItem& item) { return item.mark == FolderMark::Unconfirmed; }));
}

FolderGrade folderGrade(const GameFolderReport& report) {
    FolderGrade worst = FolderGrade::Loads;
    for (const FolderItem& item : report.items)
        if (item.mark == FolderMark::Problem && item.grade > worst)
            worst = item.grade;
    return worst;
}

int checkStatus(const CheckReport& files, const GameFolderReport& folder) {
    if (!folder.listFailure.empty())
        return CHECK_UNUSABLE;
    const int status = checkStatus(files);
    return status == CHECK_CLEAN && folderProblemCount(folder) > 0 ? CHECK_PROBLEMS : status;
}

}  // namespace sim
