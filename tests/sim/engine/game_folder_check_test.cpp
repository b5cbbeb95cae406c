// The game folder's check over folders made of the build's stand-in modules,
// one player's mistake each, held to the whole report a player reads: every
// line with its mark, its words and its fix, and the verdict under them. Each
// judgement of the check ([ok], [x], [!] and [?], and how far each problem
// keeps the plug-in from loading) shows in some row here, so that a judgement
// changed in the check changes what a row shows.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/check.h"
#include "engine/game_folder_check.h"
#include "support/sim_fixture.h"
#include "views/game_folder_text.h"
#include "views/wrapped_text.h"

namespace {

namespace fs = std::filesystem;
using GameFolder = SimTest;

// The result is the file's content, zero bytes included. A path that can't be opened gives an
// empty string and no error here, and the callers in step() index or search what they get, so they
// must be handed a file that is there and is a module.
std::string bytesOf(const fs::path& path) {
    // Binary mode asks for the bytes as they lie on the disk. The PE header is found by offsets
    // counted in bytes, so any change of line ends on the way in would shift every offset after
    // it.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // Inserting the stream buffer copies everything up to the end of the file. Reading with >>
    // into a string would skip white space and stop at it, which would ruin a module's bytes.
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces the whole content of a file, or makes the file if there is none. Both the "write" step
// and the two steps that patch a module in memory end here, so whatever bytes they hold become the
// entire file. The folder must exist already, since opening a stream makes no folders.
void writeBytes(const fs::path& path, const std::string& bytes) {
    // Truncation matters when the new text is shorter than the old file: "write RDR2.exe <html>"
    // must leave six bytes, not six bytes followed by the rest of the module. The stream is a
    // temporary, so it is flushed and closed at the end of this statement, and the next step or
    // the check reads the finished file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One step of a fixture, as a player's mistake is made by hand:
//   cp FROM TO     (FROM beginning with $ is a stand-in module of the build)
//   mv FROM TO, rm NAME, mkdir NAME, write NAME TEXT
//   loop NAME      a symbolic link to itself, which no one can open
//   machine NAME HEX   the module's processor in its PE header (14c: 32-bit x86)
//   noversion NAME the module's version resource spoilt, so that it gives none
void step(const fs::path& game, const std::string& line) {
    // The line is taken apart as verb, first name, and then all the rest. For "mv Torporline.asi
    // Torporline (1).asi" that gives "mv", "Torporline.asi" and "Torporline (1).asi".
    std::istringstream words(line);
    // Steps with one operand, such as "rm" and "mkdir", leave second empty, and their branches
    // don't look at it.
    std::string verb, first, second;
    // Extraction with >> stops at white space, so the first name of a step can't hold a space. A
    // file whose name has one can be made by a step, as the second operand, but not named as the
    // source of a later one.
    words >> verb >> first;
    // std::ws drops the blanks after the first name, and getline then takes the rest of the line
    // with its inner spaces kept. Reading second with >> instead would cut "Torporline (1).asi"
    // down to "Torporline" and the rows about numbered copies would test another file name.
    std::getline(words >> std::ws, second);
    // Finds the source of a "cp". The two places differ once earlier steps have run: a plain name
    // means the file as it now is in the game folder, while a name with $ means the module as it
    // was built, whatever has been done to the game folder since.
    const auto from = [&](const std::string& name) {
        // The $ is cut off before the name is joined, so "$Torporline-old.asi" becomes
        // Torporline-old.asi in FAKE_MODULES_DIR. The modules of other versions are reached this
        // way, because reportOf() doesn't put them into the game folder.
        return name.starts_with("$") ? fs::path(FAKE_MODULES_DIR) / name.substr(1) : game / name;
    };
    // Every target is joined to the game folder, so names in steps must be relative: joining an
    // absolute path with / would throw the game folder away and use that path alone. A name may
    // begin with ../ to reach a sibling of the game folder, as "../Downloads/Torporline.asi" does;
    // both then lie under the row's own root and are cleared away with it.
    if (verb == "cp") {
        // Most module swaps copy over a file that reportOf() has already placed, such as the older
        // ScriptHookRDR2.dll over the matching one. Without overwrite_existing, copy_file throws
        // when the target exists. The folder of the target must have been made by an earlier
        // "mkdir".
        fs::copy_file(from(first), game / second, fs::copy_options::overwrite_existing);
    } else if (verb == "mv") {
        // Moves within the row's own root, so that source and target share a file system, which
        // rename needs. "mv RDR2.exe rdr2.EXE" leaves a single file under the new letters, and
        // that is how the row on other letters shows that the check finds the game without regard
        // to case and prints the name as it is on the disk.
        fs::rename(game / first, game / second);
    } else if (verb == "rm") {
        // Removing a name that isn't there is no error for fs::remove, so a misspelt step changes
        // nothing and shows itself in the report that follows. Names are removed as they stand: a
        // symbolic link goes, not what it points to.
        fs::remove(game / first);
    } else if (verb == "mkdir") {
        // Makes the parents as well, so "mkdir mods/a/b/c" needs one step, not four. A folder that
        // exists already is left as it is.
        fs::create_directories(game / first);
    } else if (verb == "write") {
        // The text is written exactly as it stands after the name, with no line end added, so
        // "write scripts/Torporline.dat 5" makes a file of one byte.
        writeBytes(game / first, second);
    } else if (verb == "loop") {
        // The link's target is the bare file name, which is resolved from the folder the link is
        // in. RDR2.exe therefore points to RDR2.exe beside it, that is, to itself, and opening it
        // fails however high the rights of whoever runs the test; taking away read permission
        // would not stop root. create_symlink throws if the name is taken, so rows that turn a
        // shipped file into a loop have "rm" as the step before.
        fs::create_symlink(fs::path(first).filename(), game / first);
    } else if (verb == "machine") {
        // The module is patched in memory and written back whole, with its length unchanged.
        // Everything but the two bytes of the processor field stays as built, so the report can
        // differ from that of the sound module by that field alone.
        std::string bytes = bytesOf(game / first);
        // The DOS header holds at 0x3C the offset of the PE header, lowest byte first. The two low
        // bytes are read here, which covers offsets below 65536. The casts to unsigned char come
        // first because a plain char may be signed: a stored 0x80 would otherwise turn negative
        // and fill the upper bits. Bytes 80 00 give 0x80, so the PE header would begin 128 bytes
        // into the file. The shift binds tighter than the |, so only the second byte is moved up.
        const auto peAt = static_cast<std::size_t>(static_cast<unsigned char>(bytes[0x3C]) |
                                                   static_cast<unsigned char>(bytes[0x3D]) << 8);
        // Read as base 16 with no prefix needed: "14c" gives 0x14C, or 332, and "aa64" gives
        // 0xAA64, the PE number for 64-bit ARM. That second value shows that the check wants one
        // certain processor, not just any that is 64-bit. A word that isn't hexadecimal makes
        // stoul throw.
        const unsigned long machine = std::stoul(second, nullptr, 16);
        // The PE header opens with the four bytes of its signature, "PE" and two zeros, and the
        // processor field follows at once, hence + 4. The field is little-endian, so the low byte
        // goes first: 0x4C for 14c.
        bytes[peAt + 4] = static_cast<char>(machine & 0xFF);
        // The high byte follows: 0x01 for 14c, 0xAA for aa64. The field has 16 bits, so the step's
        // number must not be above ffff.
        bytes[peAt + 5] = static_cast<char>(machine >> 8);
        writeBytes(game / first, bytes);
    } else if (verb == "noversion") {
        // As with "machine", the file is changed in memory and keeps its length. The offsets
        // inside the module stay true, and it still passes as a 64-bit module, so the missing
        // version is the one thing that the row is about.
        std::string bytes = bytesOf(game / first);
        // A version resource carries the key VS_VERSION_INFO in UTF-16, so each letter is followed
        // by a zero byte; the search is for the start of that key. The length has to be given:
        // without it the string would end at the first zero and hold just "V", which would match
        // almost anywhere. The count is six letters and the five zeros between them, 11 bytes.
        // Change the two together.
        const std::size_t key = bytes.find(std::string("V\0S\0_\0V\0E\0R", 11));
        // Stops before bytes[npos] could be touched. ASSERT_NE leaves the function with a plain
        // return, which is why step() returns void and why a failed step does not stop the steps
        // after it: the row goes on and its report is compared all the same.
        ASSERT_NE(key, std::string::npos) << first << " has no version resource to spoil";
        // One letter is enough, since a reader looks the resource up by its full key and
        // "XS_VERSION_INFO" is not it. Overwriting rather than erasing keeps every later byte in
        // its place.
        bytes[key] = 'X';
        writeBytes(game / first, bytes);
    } else {
        // Catches a misspelt verb, which would otherwise leave the folder as shipped and give a
        // puzzling difference in the report. The message carries the whole step; the row's name
        // comes from the SCOPED_TRACE in the test.
        FAIL() << "no such step: " << line;
    }
}

// One row of the table: how to spoil the folder, how to ask the check about it, and the text that
// must come back. Fields are filled by position, so a new field put in the middle means a change
// to every row. In the reports the marks decide the verdict together: [!] alone leaves a plain
// "Yes", [?] without any [x] turns it into "should load", and an [x] is counted both in the
// heading and in the last line, with words that depend on how far it keeps the plug-in from
// loading.
struct FolderCase {
    // Serves twice: as the trace printed with a failure, and as the last folder of the row's path.
    // Because the path is wrapped into the report at its full length, the length of the name moves
    // line breaks. With "Shipped" the first line reaches 99 columns at "/Red Dead"; "NoPlugin" is
    // one letter longer, and there "Dead" goes to the next line. Renaming a row can therefore
    // change the report it expects. Keep spaces out of it, so that the path isn't broken inside
    // the part replaced by <dir>.
    const char* name;
    // Run in the order written, each on what the one before left. In "TheLoaderOfTwoThatLoads" the
    // real loader must be copied to version.dll first, because the second step overwrites
    // dinput8.dll; the other way round, both names would hold a copy of ScriptHookRDR2.dll. An
    // empty list checks the folder as it comes from reportOf().
    std::vector<std::string> steps;  // on the shipped zip unzipped into a game folder
    // Joined to the game folder, so "." is that folder, "scripts" one inside it and "../Downloads"
    // one beside it. The rows mark the reach of the search upwards from both sides: from mods/a/b
    // the game is found 3 folders up, while from mods/a/b/c, 4 folders down, the report says that
    // there is no RDR2.exe here or above.
    const char* start;               // where the check looks, from the game folder
    // Decides what a folder without the game is taken for. "NamedWithoutTheGame" and
    // "NoGameAndNotMeant" have the same steps and start and differ in this flag alone: when true,
    // the missing RDR2.exe is an [x] and the answer is "No"; when false, the report says that only
    // the settings were looked at. A plug-in lying in the folder brings the "No" even with false,
    // as "DownloadsWithThePlugin" shows.
    bool meant;                      // named with --game-folder
    // The text comes back in the report as given, "Wine 8.0" or "Proton", in the line on the ASI
    // loader, whose mark goes from [ok] to [?]. The override to confirm is named after the
    // loader's file: dinput8=n,b for dinput8.dll, version=n,b for version.dll.
    const char* wine;                // "" for Windows itself
    // Raw strings, so the backslashes of "scripts\Torporline.asi" and the quotes round a name with
    // spaces stand as a player sees them. The lines were wrapped with the real path in place,
    // which is longer than <dir>; that is why some break well before the right edge. Rewrapping
    // them to look even would make the row fail. The last line break before the closing
    // parenthesis belongs to the text.
    const char* report;              // the whole text; <dir> for the fixture's own folder
};

// Each row starts from a fresh copy of the shipped folder, so rows don't depend on their order and
// one can be added anywhere. Many are near pairs that pin down where a judgement turns: a script
// loader for the older build 1.0.1207 is an [x], one for the newer 1.0.1632 a [?]; an older
// plug-in is an [x], a newer one a [!]. The loader's 1.0.1491.18 is accepted for the game's
// 1.0.1491.50, so the first three numbers are what must agree. A change in wording on the shared
// lines, such as that on RDR2.exe, touches most rows at once.
const FolderCase FOLDER_CASES[] = {
    {"Shipped", {}, ".", false, "", R"(Will the game load Torporline from this folder, <dir>/Red Dead
  Redemption 2? Yes, as far as its files tell:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline loads from here, as far as its files tell, and nothing to fix in Torporline.ini.
)"},
    {"ShippedUnderWine",
     {},
     ".",
     false,
     "Wine 8.0",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as far as its
  files tell (confirm what is marked [?]):
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [?]  dinput8.dll: an ASI loader, which Wine 8.0 loads only when told to prefer it to its own
       confirm: the game's launch options in Steam hold WINEDLLOVERRIDES="dinput8=n,b" %command%
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline should load from here, if what is marked [?] holds, and nothing to fix in
  Torporline.ini.
)"},
    {"GameNotAModule",
     {"write RDR2.exe <html>"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as far as its files
  tell (confirm what is marked [?]):
  [!]  RDR2.exe is not a Windows module (a damaged download, or another file under its name)
       fix: if the game starts, this does not matter here
  [?]  ScriptHookRDR2.dll 1.0.1491.18 beside RDR2.exe (no version given): whether it is made for
       this game build could not be confirmed
       confirm: compare the version on RDR2.exe's Properties > Details with the game version that
            its author's page, dev-c.com/rdr2/scripthookrdr2, names for its release
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline should load from here, if what is marked [?] holds, and nothing to fix in
  Torporline.ini.
)"},
    {"GameCannotBeRead",
     {"rm RDR2.exe", "loop RDR2.exe"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as far as its
  files tell (confirm what is marked [?]):
  [?]  RDR2.exe is here but could not be read (a loop of symbolic links), so its version could not
       be confirmed
       confirm: let this program read it (its Properties > Security), or check it by hand
  [?]  ScriptHookRDR2.dll 1.0.1491.18 beside RDR2.exe (no version given): whether it is made for
       this game build could not be confirmed
       confirm: compare the version on RDR2.exe's Properties > Details with the game version that
            its author's page, dev-c.com/rdr2/scripthookrdr2, names for its release
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline should load from here, if what is marked [?] holds, and nothing to fix in
  Torporline.ini.
)"},
    {"GameNamedInOtherLetters",
     {"mv RDR2.exe rdr2.EXE"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as far as
  its files tell:
  [ok] rdr2.EXE 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline loads from here, as far as its files tell, and nothing to fix in Torporline.ini.
)"},
    {"NoScriptLoader",
     {"rm ScriptHookRDR2.dll"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Not as it stands: 1
  thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [x]  ScriptHookRDR2.dll is not beside RDR2.exe: without it nothing loads Torporline
       fix: get ScriptHookRDR2 made for this RDR2.exe, 1.0.1491.50, from its author's page,
            dev-c.com/rdr2/scripthookrdr2, and put its ScriptHookRDR2.dll beside RDR2.exe
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline will not load from here: fix the 1 thing marked [x] above.
)"},
    {"NoLoaderAtAll",
     {"rm ScriptHookRDR2.dll", "rm dinput8.dll"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Not as it stands: 2
  things to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [x]  ScriptHookRDR2.dll is not beside RDR2.exe: without it nothing loads Torporline
       fix: get ScriptHookRDR2 made for this RDR2.exe, 1.0.1491.50, from its author's page,
            dev-c.com/rdr2/scripthookrdr2, and put its ScriptHookRDR2.dll and dinput8.dll beside
            RDR2.exe
  [x]  No ASI loader beside RDR2.exe (dinput8.dll): nothing loads .asi files
       fix: put the dinput8.dll of ScriptHookRDR2's package, from its author's page,
            dev-c.com/rdr2/scripthookrdr2, beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline will not load from here: fix the 2 things marked [x] above.
)"},
    {"ScriptLoaderOfAnOlderBuild",
     {"cp $ScriptHookRDR2-old.dll ScriptHookRDR2.dll"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Likely not:
  1 thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [x]  ScriptHookRDR2.dll 1.0.1207.80 is made for game build 1.0.1207, not for this RDR2.exe,
       1.0.1491.50: the usual reason plug-ins stop loading after a game update
       fix: get the ScriptHookRDR2 made for 1.0.1491 from its author's page,
            dev-c.com/rdr2/scripthookrdr2, and put its ScriptHookRDR2.dll over this one
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline will likely not load from here: fix the 1 thing marked [x] above.
)"},
    {"ScriptLoaderOfANewerBuild",
     {"cp $ScriptHookRDR2-newer.dll ScriptHookRDR2.dll"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as far
  as its files tell (confirm what is marked [?]):
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [?]  ScriptHookRDR2.dll 1.0.1632.1 is made for game build 1.0.1632, newer than this RDR2.exe,
       1.0.1491.50: whether it runs this older build could not be confirmed
       confirm: start the game: the loader says so if it does not run this build, and updating the
            game mends that
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline should load from here, if what is marked [?] holds, and nothing to fix in
  Torporline.ini.
)"},
    {"ScriptLoaderWithoutVersion",
     {"noversion ScriptHookRDR2.dll"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as far
  as its files tell (confirm what is marked [?]):
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [?]  ScriptHookRDR2.dll (no version given) beside RDR2.exe 1.0.1491.50: whether it is made for
       this game build could not be confirmed
       confirm: compare the version on RDR2.exe's Properties > Details with the game version that
            its author's page, dev-c.com/rdr2/scripthookrdr2, names for its release
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline should load from here, if what is marked [?] holds, and nothing to fix in
  Torporline.ini.
)"},
    {"GameWithoutVersion",
     {"noversion RDR2.exe"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as far as its
  files tell (confirm what is marked [?]):
  [ok] RDR2.exe (no version given): this is the game folder
  [?]  ScriptHookRDR2.dll 1.0.1491.18 beside RDR2.exe (no version given): whether it is made for
       this game build could not be confirmed
       confirm: compare the version on RDR2.exe's Properties > Details with the game version that
            its author's page, dev-c.com/rdr2/scripthookrdr2, names for its release
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline should load from here, if what is marked [?] holds, and nothing to fix in
  Torporline.ini.
)"},
    {"ScriptLoaderIsAProgram",
     {"cp RDR2.exe ScriptHookRDR2.dll"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Not as it
  stands: 1 thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [x]  ScriptHookRDR2.dll is a program, not a library
       fix: get ScriptHookRDR2 again from its author's page, dev-c.com/rdr2/scripthookrdr2, and put
            its ScriptHookRDR2.dll over this one
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline will not load from here: fix the 1 thing marked [x] above.
)"},
    {"ScriptLoaderFor32Bit",
     {"machine ScriptHookRDR2.dll 14c"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Not as it stands:
  1 thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [x]  ScriptHookRDR2.dll is not made for 64-bit Windows, which the game is
       fix: get ScriptHookRDR2 again from its author's page, dev-c.com/rdr2/scripthookrdr2, and put
            its ScriptHookRDR2.dll over this one
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline will not load from here: fix the 1 thing marked [x] above.
)"},
    {"ScriptLoaderNotAModule",
     {"write ScriptHookRDR2.dll <html>"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Not as it
  stands: 1 thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [x]  ScriptHookRDR2.dll is not a Windows module (a damaged download, or another file under its
       name)
       fix: get ScriptHookRDR2 again from its author's page, dev-c.com/rdr2/scripthookrdr2, and put
            its ScriptHookRDR2.dll over this one
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline will not load from here: fix the 1 thing marked [x] above.
)"},
    {"NoAsiLoader",
     {"rm dinput8.dll"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder, <dir>/Red
  Dead Redemption 2? Not as it stands: 1 thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [x]  No ASI loader beside RDR2.exe (dinput8.dll): nothing loads .asi files
       fix: put the dinput8.dll of ScriptHookRDR2's package, from its author's page,
            dev-c.com/rdr2/scripthookrdr2, beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline will not load from here: fix the 1 thing marked [x] above.
)"},
    {"AsiLoaderNamesNoAsi",
     {"cp ScriptHookRDR2.dll dinput8.dll"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as far as its
  files tell (confirm what is marked [?]):
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [?]  dinput8.dll is here, but it names no .asi files: whether it is an ASI loader could not be
       confirmed
       confirm: if Torporline does not load, put the dinput8.dll of ScriptHookRDR2's package beside
            RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline should load from here, if what is marked [?] holds, and nothing to fix in
  Torporline.ini.
)"},
    {"TheLoaderOfTwoThatLoads",
     {"cp dinput8.dll version.dll", "cp ScriptHookRDR2.dll dinput8.dll"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as far as
  its files tell:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] version.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline loads from here, as far as its files tell, and nothing to fix in Torporline.ini.
)"},
    {"TheFirstOfTwoLoaders",
     {"cp $dinput8.dll winmm.dll", "cp $dinput8.dll version.dll", "rm dinput8.dll"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as far as its
  files tell:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] version.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline loads from here, as far as its files tell, and nothing to fix in Torporline.ini.
)"},
    {"AsiLoaderFor32Bit",
     {"machine dinput8.dll 14c"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Not as it stands: 1
  thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [x]  dinput8.dll, the ASI loader, is not made for 64-bit Windows, which the game is
       fix: put the dinput8.dll of ScriptHookRDR2's package, from its author's page,
            dev-c.com/rdr2/scripthookrdr2, in its place
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline will not load from here: fix the 1 thing marked [x] above.
)"},
    {"AsiLoaderUnderWineByAnotherName",
     {"mv dinput8.dll version.dll"},
     ".",
     false,
     "Proton",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as
  far as its files tell (confirm what is marked [?]):
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [?]  version.dll: an ASI loader, which Proton loads only when told to prefer it to its own
       confirm: the game's launch options in Steam hold WINEDLLOVERRIDES="version=n,b" %command%
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline should load from here, if what is marked [?] holds, and nothing to fix in
  Torporline.ini.
)"},
    {"PluginOlder",
     {"cp $Torporline-old.asi Torporline.asi"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder, <dir>/Red
  Dead Redemption 2? Yes, but not as it should: 1 thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [x]  Torporline.asi 1.0.0 is older than this tool, 1.1.0, whose figures are for 1.1.0
       fix: copy Torporline.asi from the Torporline 1.1.0 zip over it
Torporline loads from here, but not as it should: fix the 1 thing marked [x] above.
)"},
    {"PluginNewer",
     {"cp $Torporline-newer.asi Torporline.asi"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder, <dir>/Red
  Dead Redemption 2? Yes, as far as its files tell:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [!]  Torporline.asi 99.0.0 is newer than this tool, 1.1.0, whose figures may differ from it
       fix: use the torporline-sim.exe of the zip that Torporline.asi came in
Torporline loads from here, as far as its files tell, and nothing to fix in Torporline.ini.
)"},
    {"PluginWithoutVersion",
     {"noversion Torporline.asi"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, but not as it
  should: 1 thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [x]  Torporline.asi gives no version: it is older than this tool, 1.1.0
       fix: copy Torporline.asi from the Torporline 1.1.0 zip over it
Torporline loads from here, but not as it should: fix the 1 thing marked [x] above.
)"},
    {"PluginNotAModule",
     {"write Torporline.asi <html>"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Not as it stands: 1
  thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [x]  Torporline.asi is not a Windows module (a damaged download, or another file under its name)
       fix: copy Torporline.asi from the Torporline 1.1.0 zip over it
Torporline will not load from here: fix the 1 thing marked [x] above.
)"},
    {"PluginFor32Bit",
     {"machine Torporline.asi 14c"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Not as it stands: 1
  thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [x]  Torporline.asi is not made for 64-bit Windows, which the game is
       fix: copy Torporline.asi from the Torporline 1.1.0 zip over it
Torporline will not load from here: fix the 1 thing marked [x] above.
)"},
    {"PluginForArm",
     {"machine Torporline.asi aa64"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder, <dir>/Red
  Dead Redemption 2? Not as it stands: 1 thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [x]  Torporline.asi is not made for 64-bit Windows, which the game is
       fix: copy Torporline.asi from the Torporline 1.1.0 zip over it
Torporline will not load from here: fix the 1 thing marked [x] above.
)"},
    {"PluginIsAProgram",
     {"cp RDR2.exe Torporline.asi"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Not as it stands: 1
  thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [x]  Torporline.asi is a program, not a library
       fix: copy Torporline.asi from the Torporline 1.1.0 zip over it
Torporline will not load from here: fix the 1 thing marked [x] above.
)"},
    {"PluginCannotBeRead",
     {"rm Torporline.asi", "loop Torporline.asi"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as far as its
  files tell (confirm what is marked [?]):
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [?]  Torporline.asi is here but could not be read (a loop of symbolic links), so what it is could
       not be confirmed
       confirm: let this program read it (its Properties > Security), or check it by hand
Torporline should load from here, if what is marked [?] holds, and nothing to fix in
  Torporline.ini.
)"},
    {"NoPlugin",
     {"rm Torporline.asi"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder, <dir>/Red
  Dead Redemption 2? Not as it stands: 1 thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [x]  Torporline.asi is not beside RDR2.exe
       fix: copy Torporline.asi from the Torporline 1.1.0 zip into the game folder
Torporline will not load from here: fix the 1 thing marked [x] above.
)"},
    {"PluginInPluginsWithItsSettings",
     {"mkdir plugins", "mv Torporline.asi plugins/Torporline.asi", "mv Torporline.ini plugins/Torporline.ini"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, but
  not as it should: 1 thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [x]  Torporline.asi is in plugins, not beside RDR2.exe: a loader may load it from there, but the
       plug-in reads .\Torporline.ini and keeps Torporline.dat in the game folder, so the
       Torporline.ini in plugins is not read
       fix: at a prompt in the game folder:
            move plugins\Torporline.asi .
            move plugins\Torporline.ini .
  A prompt in a folder: type cmd in Explorer's address bar there and press Enter.
Torporline loads from here, but not as it should: fix the 1 thing marked [x] above; no
  Torporline.ini, so the built-in defaults.
)"},
    {"PluginInScriptsSettingsHereToo",
     {"mkdir scripts", "mv Torporline.asi scripts/Torporline.asi", "cp Torporline.ini scripts/Torporline.ini"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, but
  not as it should: 1 thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [x]  Torporline.asi is in scripts, not beside RDR2.exe: a loader may load it from there, but the
       plug-in reads .\Torporline.ini and keeps Torporline.dat in the game folder, so the
       Torporline.ini in scripts is not read
       fix: put your settings in the game folder's Torporline.ini, then at a prompt in the game
            folder:
            move scripts\Torporline.asi .
            del scripts\Torporline.ini
  A prompt in a folder: type cmd in Explorer's address bar there and press Enter.
Torporline loads from here, but not as it should: fix the 1 thing marked [x] above.
)"},
    {"AllInScriptsStartedThere",
     {"mkdir scripts", "mv Torporline.asi scripts/Torporline.asi", "mv Torporline.ini scripts/Torporline.ini",
      "write scripts/Torporline.dat 5", "write scripts/Torporline.ini.txt x"},
     "scripts",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2/scripts? Yes,
  but not as it should: 2 things to fix, marked [x]:
  [x]  RDR2.exe is not in this folder (scripts) but in the folder above,
       <dir>/Red Dead Redemption 2:
       Torporline's files belong beside it
       fix: move Torporline.asi, Torporline.ini and Torporline.dat from scripts up into
            <dir>/Red Dead Redemption 2; at a
            prompt in scripts:
            move Torporline.asi ..
            move Torporline.ini ..
            move Torporline.dat ..
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [x]  Torporline.asi is in scripts, not beside RDR2.exe: a loader may load it from there, but the
       plug-in reads .\Torporline.ini and keeps Torporline.dat in the game folder, so the
       Torporline.ini in scripts is not read
       fix: move it up into the game folder, as above
  A prompt in a folder: type cmd in Explorer's address bar there and press Enter.
Torporline loads from here, but not as it should: fix the 2 things marked [x] above.
)"},
    {"GameThreeFoldersUp",
     {"mkdir mods/a/b", "mv Torporline.asi mods/a/b/Torporline.asi"},
     "mods/a/b",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2/mods/a/b? Yes, but
  not as it should: 2 things to fix, marked [x]:
  [x]  RDR2.exe is not in this folder (b) but 3 folders up,
       <dir>/Red Dead Redemption 2: Torporline's
       files belong beside it
       fix: move Torporline.asi from b up into
            <dir>/Red Dead Redemption 2; at a
            prompt in b:
            move Torporline.asi ..\..\..
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [x]  Torporline.asi is in mods/a/b, not beside RDR2.exe: a loader may load it from there, but the
       plug-in reads .\Torporline.ini and keeps Torporline.dat in the game folder
       fix: move it up into the game folder, as above
  A prompt in a folder: type cmd in Explorer's address bar there and press Enter.
Torporline loads from here, but not as it should: fix the 2 things marked [x] above; no
  Torporline.ini, so the built-in defaults.
)"},
    {"GameFourFoldersUpIsNotLookedFor",
     {"mkdir mods/a/b/c", "write mods/a/b/c/Torporline.ini [TIMERS]"},
     "mods/a/b/c",
     false,
     "",
     R"(No RDR2.exe here or above: this is not the game folder, so only the settings are looked at.
  Torporline.asi and Torporline.ini go beside RDR2.exe (in Steam: Manage > Browse local files).
Not the game folder: only the settings were checked, and nothing to fix in Torporline.ini.
)"},
    {"GameFourFoldersUpWithThePlugin",
     {"mkdir mods/a/b/c", "cp Torporline.asi mods/a/b/c/Torporline.asi"},
     "mods/a/b/c",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption
  2/mods/a/b/c? No:
  [x]  RDR2.exe is not in this folder, so the game never loads what is here
       fix: copy Torporline.asi and Torporline.ini into the game folder, beside RDR2.exe (and
            ScriptHookRDR2's two files, if not there yet); to find it: in Steam, the game's Manage
            > Browse local files; in the Epic Games Launcher, the game's Manage > Installation; in
            the Rockstar Games Launcher, Settings > My installed games > Red Dead Redemption 2 >
            Open folder
Torporline will not load from here: fix the 1 thing marked [x] above; no Torporline.ini, so the
  built-in defaults.
)"},
    {"DownloadsWithThePlugin",
     {"mkdir ../Downloads", "cp Torporline.asi ../Downloads/Torporline.asi",
      "cp Torporline.ini ../Downloads/Torporline.ini", "cp ScriptHookRDR2.dll ../Downloads/ScriptHookRDR2.dll"},
     "../Downloads",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Downloads? No:
  [x]  RDR2.exe is not in this folder, so the game never loads what is here
       fix: copy Torporline.asi and Torporline.ini into the game folder, beside RDR2.exe (and
            ScriptHookRDR2's two files, if not there yet); to find it: in Steam, the game's Manage
            > Browse local files; in the Epic Games Launcher, the game's Manage > Installation; in
            the Rockstar Games Launcher, Settings > My installed games > Red Dead Redemption 2 >
            Open folder
Torporline will not load from here: fix the 1 thing marked [x] above.
)"},
    {"NamedWithoutTheGame",
     {"mkdir ../Elsewhere", "write ../Elsewhere/Torporline.ini.txt x"},
     "../Elsewhere",
     true,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Elsewhere? No:
  [x]  RDR2.exe is not in this folder, so the game never loads what is here
       fix: copy Torporline.asi and Torporline.ini into the game folder, beside RDR2.exe (and
            ScriptHookRDR2's two files, if not there yet); to find it: in Steam, the game's Manage
            > Browse local files; in the Epic Games Launcher, the game's Manage > Installation; in
            the Rockstar Games Launcher, Settings > My installed games > Red Dead Redemption 2 >
            Open folder
Torporline will not load from here: fix the 1 thing marked [x] above; 1 problem in the files, as
  told above.
)"},
    {"NoGameAndNotMeant",
     {"mkdir ../Elsewhere", "write ../Elsewhere/Torporline.ini.txt x"},
     "../Elsewhere",
     false,
     "",
     R"(No RDR2.exe here or above: this is not the game folder, so only the settings are looked at.
  Torporline.asi and Torporline.ini go beside RDR2.exe (in Steam: Manage > Browse local files).
Not the game folder: only the settings were checked; 1 problem in the files, as told above.
)"},
    {"FolderCannotBeListed",
     {"loop Looped"},
     "Looped",
     true,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2/Looped? That could
  not be told:
  [?]  This folder could not be listed (Too many levels of symbolic links), so nothing in it was
       looked at
       confirm: let this program read the folder (its Properties > Security), or run it where it
            may
Whether Torporline loads from this folder could not be told; Torporline.ini cannot be used, as told
  above.
)"},
    {"PluginAsTxt",
     {"mv Torporline.asi Torporline.asi.txt"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder, <dir>/Red
  Dead Redemption 2? Not as it stands: 1 thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [x]  Torporline.asi is not beside RDR2.exe; Torporline.asi.txt is, which no loader loads
       fix: rename it (in Explorer, View > Show > File name extensions shows the whole name), or at
            a prompt in the game folder:
            ren Torporline.asi.txt Torporline.asi
  A prompt in a folder: type cmd in Explorer's address bar there and press Enter.
Torporline will not load from here: fix the 1 thing marked [x] above.
)"},
    {"PluginNumberedAlone",
     {"mv Torporline.asi Torporline (1).asi"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as far as its
  files tell:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [!]  Torporline.asi is not beside RDR2.exe; Torporline (1).asi is, which the loader loads all the
       same
       fix: rename it (in Explorer, View > Show > File name extensions shows the whole name), or at
            a prompt in the game folder:
            ren "Torporline (1).asi" Torporline.asi
  A prompt in a folder: type cmd in Explorer's address bar there and press Enter.
Torporline loads from here, as far as its files tell, and nothing to fix in Torporline.ini.
)"},
    {"PluginNumberedAndTxt",
     {"cp Torporline.asi Torporline.asi.txt", "mv Torporline.asi Torporline (1).asi"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as far as its
  files tell:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [!]  Torporline.asi is not beside RDR2.exe; Torporline (1).asi is, which the loader loads all the
       same
       fix: rename it (in Explorer, View > Show > File name extensions shows the whole name), or at
            a prompt in the game folder:
            ren "Torporline (1).asi" Torporline.asi
  [!]  Torporline.asi.txt is here too, which no loader loads
       fix: at a prompt in the game folder:
            del Torporline.asi.txt
  A prompt in a folder: type cmd in Explorer's address bar there and press Enter.
Torporline loads from here, as far as its files tell, and nothing to fix in Torporline.ini.
)"},
    {"SecondCopyInScripts",
     {"mkdir scripts", "cp Torporline.asi scripts/Torporline.asi"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, but not as it
  should: 1 thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
  [x]  scripts\Torporline.asi is a second copy: a loader that looks in scripts loads the plug-in
       twice, and every minute counts twice
       fix: at a prompt in the game folder:
            del scripts\Torporline.asi
  A prompt in a folder: type cmd in Explorer's address bar there and press Enter.
Torporline loads from here, but not as it should: fix the 1 thing marked [x] above.
)"},
    {"SettingsInScriptsBesideTheGames",
     {"mkdir scripts", "cp Torporline.ini scripts/Torporline.ini"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes,
  but not as it should: 1 thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
  [x]  scripts\Torporline.ini is never read: the plug-in reads the Torporline.ini beside RDR2.exe,
       wherever it is loaded from
       fix: put your settings in the game folder's Torporline.ini, then at a prompt in the game
            folder:
            del scripts\Torporline.ini
  A prompt in a folder: type cmd in Explorer's address bar there and press Enter.
Torporline loads from here, but not as it should: fix the 1 thing marked [x] above.
)"},
    {"SettingsOnlyInScripts",
     {"mkdir scripts", "mv Torporline.ini scripts/Torporline.ini"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, but not as
  it should: 1 thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
  [x]  scripts\Torporline.ini is never read: the plug-in reads the Torporline.ini beside RDR2.exe,
       wherever it is loaded from
       fix: at a prompt in the game folder:
            move scripts\Torporline.ini .
  A prompt in a folder: type cmd in Explorer's address bar there and press Enter.
Torporline loads from here, but not as it should: fix the 1 thing marked [x] above; no
  Torporline.ini, so the built-in defaults.
)"},
    {"SettingsOnlyAsTxt",
     {"mv Torporline.ini Torporline.ini.txt"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as far as its
  files tell:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline loads from here, but not as it should; 1 problem in the files, as told above.
)"},
    {"SettingsTxtBesideTheFile",
     {"cp Torporline.ini Torporline.ini.txt"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as far as
  its files tell:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
Torporline loads from here, as far as its files tell, and nothing to fix in Torporline.ini.
)"},
    {"PluginNumberedBeside",
     {"cp Torporline.asi Torporline (1).asi"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, but not as it
  should: 1 thing to fix, marked [x]:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
  [x]  Torporline (1).asi is a second copy of the plug-in, which the loader loads too: it would run
       twice, and every minute count twice
       fix: at a prompt in the game folder:
            del "Torporline (1).asi"
  A prompt in a folder: type cmd in Explorer's address bar there and press Enter.
Torporline loads from here, but not as it should: fix the 1 thing marked [x] above.
)"},
    {"PluginTxtBeside",
     {"cp Torporline.asi Torporline.asi.txt"},
     ".",
     false,
     "",
     R"(Will the game load Torporline from this folder,
  <dir>/Red Dead Redemption 2? Yes, as far as its
  files tell:
  [ok] RDR2.exe 1.0.1491.50: this is the game folder
  [ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491
  [ok] dinput8.dll: an ASI loader, which loads the .asi files beside RDR2.exe
  [ok] Torporline.asi 1.1.0, a 64-bit Windows module of this tool's version
  [!]  Torporline.asi.txt is here too, which no loader loads
       fix: Torporline.asi is the plug-in; at a prompt in the game folder:
            del Torporline.asi.txt
  A prompt in a folder: type cmd in Explorer's address bar there and press Enter.
Torporline loads from here, as far as its files tell, and nothing to fix in Torporline.ini.
)"},
};

// Builds the folder of one row under root, runs the check on it, and gives back the text to
// compare. It goes in five stages that can't change places: shipped files, then the row's steps,
// then the checks, then their text, and last the swap of the real path for <dir>. root must be
// empty or absent, and clearing it is left to the caller.
std::string reportOf(const fs::path& root, const FolderCase& c) {
    // The name holds spaces, as the game's own folder does, so the wrapped reports may break
    // inside the path, and the rows show how that looks.
    const fs::path game = root / "Red Dead Redemption 2";
    // Makes root and the folder for all the rows in one call. It must come before the steps even
    // for a row that looks elsewhere, since "../Downloads" is reached through this folder.
    fs::create_directories(game);
    // The starting point that each row spoils: four modules which together give four [ok] lines in
    // "Shipped". copy_file is called here without leave to overwrite, so a file left from an
    // earlier run would make it throw; the test empties root beforehand for that reason.
    for (const char* module : {"RDR2.exe", "ScriptHookRDR2.dll", "dinput8.dll", "Torporline.asi"})
        fs::copy_file(fs::path(FAKE_MODULES_DIR) / module, game / module);
    // The settings come from the release file itself, not from a copy kept for the test. The rows
    // that end in "nothing to fix in Torporline.ini" therefore also hold that file to passing the
    // check: a setting in it that the check finds fault with would change the verdict of those
    // rows.
    fs::copy_file(fs::path(TORPORLINE_RELEASE_INI), game / "Torporline.ini");
    // A step that fails an assertion returns to this loop, and the next step still runs. A file
    // operation that throws, on the other hand, leaves reportOf() and the test as well, so the
    // rows after it are not reached.
    for (const std::string& line : c.steps)
        step(game, line);
    // What the check can't learn from the files is handed in here. Wine is named by the row and
    // not found out from the machine, so the rows for Windows and for Wine give the same reports
    // wherever the test runs.
    sim::GameFolderLook look;
    look.meant = c.meant;
    look.wine = c.wine;
    // The path is tidied by its text alone: game/../Downloads becomes root/Downloads, which is how
    // the report has to name it. Nothing is looked up on the disk, so the row whose start is a
    // link to itself gets through to the check; resolving the path for real would fail here first.
    // The folder below must be worked out in the same way, or the two reports could speak of
    // different places.
    const sim::GameFolderReport folder = sim::checkGameFolder((game / c.start).lexically_normal().string(), look);
    // The settings of the folder looked at, as check --game-folder reads them.
    const fs::path here = (game / c.start).lexically_normal();
    // The settings are read from the folder looked at, not from the game folder found above it. So
    // "AllInScriptsStartedThere" judges the Torporline.ini in scripts, while
    // "PluginInPluginsWithItsSettings", started in the game folder after its file was moved away,
    // ends with "no Torporline.ini, so the built-in defaults".
    const sim::CheckReport files =
        sim::checkFiles(sim::readCheckFiles((here / "Torporline.ini").string(), (here / "Torporline.dat").string()));
    // The text on the folder comes first and ends with its own line break, since the verdict is
    // put straight after it. What checkFiles() found is not printed here, so "as told above" in a
    // verdict refers to lines that these reports don't hold.
    std::string text = sim::gameFolderText(folder);
    // The verdict needs both reports: "SettingsOnlyAsTxt" has nothing but [ok] marks on the
    // folder, and still ends in "but not as it should" because of the problem in the files. The
    // lines come without line ends, so each gets one here.
    for (const std::string& line : sim::torporlineVerdictLines(folder, files))
        text += line + '\n';
    // The fixture's folder, wherever the test made it.
    const std::string place = root.string();
    // Done last, on the finished text, because the path has to count at its real length while the
    // lines are wrapped. All places are replaced, as a report can name the folder several times;
    // "AllInScriptsStartedThere" does so four times. The search goes on from where <dir> was just
    // put, and since that can't contain the path again, the loop ends.
    for (std::size_t at = text.find(place); at != std::string::npos; at = text.find(place, at))
        text.replace(at, place.size(), "<dir>");
    // Compared by the test character for character, line breaks included.
    return text;
}

// One test runs all the rows. The expectations in its body are of the EXPECT kind, so a row with a
// wrong report is noted and the next is still tried, and one run lists all the rows that a changed
// wording touches.
TEST_F(GameFolder, EachFolderGivesItsWholeReport) {
    for (const FolderCase& c : FOLDER_CASES) {
        // Adds the row's name to every failure up to the end of this turn of the loop, also to
        // those raised inside step(), which knows the step but not the row.
        SCOPED_TRACE(c.name);
        // A root of the same length on every run, so that the lines wrap alike.
        std::string pid = std::to_string(::getpid());
        // Zeros are put in front until there are ten digits: 12345 becomes 0000012345. A 32-bit
        // process number has at most ten digits, so the unsigned subtraction can't go below zero.
        // If the width is changed here, the path changes its length, and the line breaks in the
        // expected reports with it.
        pid.insert(0, 10 - pid.size(), '0');
        // The process number keeps two runs at the same time out of each other's folders, and the
        // row's name sets the row apart within the run. The fixed /tmp is part of the wrapping
        // too: a temporary folder taken from the environment could be of any length and break the
        // lines elsewhere.
        const fs::path root = fs::path("/tmp/torporline-folders-" + pid) / c.name;
        // A run that was broken off leaves its folder behind, and process numbers come round
        // again. Clearing it first keeps old files out of the row and lets the plain copies in
        // reportOf() succeed. If there is nothing to remove, that is no error.
        fs::remove_all(root);
        // Kept in a variable because it is used three times below: compared, printed, and measured
        // line by line.
        const std::string text = reportOf(root, c);
        // The text is added in full to the message, so that after an intended change of wording
        // the new report can be read as a whole and set beside the row's own. The comparison is
        // between a std::string and a C string, so it is by content and not by address.
        EXPECT_EQ(text, c.report) << "the whole report of " << c.name << ":\n" << text;
        // Splitting the same text again allows a check that equality can't give: it holds the
        // expected reports themselves to the console's width, in case a row was written to match a
        // line that is too long.
        std::istringstream lines(text);
        // The line break at the end of the text doesn't yield an empty line after it, since
        // getline stops there. Width is asked of columnsOf() and not of size(), which would count
        // bytes. Each line that is too wide is named on its own.
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(sim::columnsOf(line), sim::CONSOLE_COLUMNS) << line;
        // Goes one level higher than root, so the folder of this process is removed as well and
        // /tmp is left as it was; the next row makes it anew. remove_all takes symbolic links away
        // without following them, so the looped files and folders are no obstacle.
        fs::remove_all(root.parent_path());
    }
}

}  // namespace
