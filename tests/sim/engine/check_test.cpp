// The settings check on real files in the test's own folder: the values it
// shows against the plug-in's own read, each finding from a file that has just
// that one mistake (with its grade, place and fix), the state file's part,
// files that are no files, and the exit statuses. Both views are made for
// every case: the JSON must parse strictly and the text fit 100 columns.
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/check.h"
#include "engine/check_kinds.h"
#include "settings/ini_read.h"
#include "support/sim_fixture.h"
#include "views/check_json.h"
#include "views/check_text.h"
#include "views/wrapped_text.h"

namespace {

using namespace std::string_view_literals;
using Check = SimTest;

// What one run of the check gives the tests. The text is kept after its wrapped lines have been
// joined, so a test can search it for a phrase, but it no longer shows where the console lines
// broke.
struct CheckRun {
    int status;
    nlohmann::json report;
    std::string text;
};

// Every line of a view within the console's width.
void expectFits(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        // On a last line without a newline, find gives npos, and the minimum turns that into the
        // end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // The width comes from columnsOf and not from the byte count, because a name in UTF-8 can
        // take more bytes than columns.
        EXPECT_LE(sim::columnsOf(std::string_view(text).substr(start, end - start)), sim::CONSOLE_COLUMNS)
            << text.substr(start, end - start);
        // Steps over the newline. After a last line that has none, this goes one past the size,
        // which ends the loop as well.
        start = end + 1;
    }
}

// The text with its wrapped lines joined again, for finding a phrase that
// a line break may have split.
std::string unwrapped(const std::string& text) {
    // Works on each newline together with the spaces after it. With four or more spaces the pair
    // becomes a single space, with fewer it becomes a bare newline and the small indent is
    // dropped. So "ab", newline, four spaces, "cd" gives "ab cd", while two spaces there give "ab"
    // and "cd" on lines of their own. Runs of spaces inside a line stay as they are, which the
    // tests of the table's columns rely on.
    std::string joined;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\n') {
            joined += text[at];
            continue;
        }
        // Looks for the first character after the newline that is no space. At the end of the text
        // this is the size itself, so a final newline counts as having no indent and is kept; the
        // tests that compare the end of the text need that.
        std::size_t next = at + 1;
        while (next < text.size() && text[next] == ' ')
            ++next;
        // An indented line deeper than a finding's first continues it.
        joined += next - at - 1 >= 4 ? " " : "\n";
        // One before the next character to copy, because the loop's own increment follows.
        at = next - 1;
    }
    return joined;
}

// The check of the two files, as JSON parsed strictly and as text.
CheckRun runBoth(const std::string& ini = "Torporline.ini", const std::string& dat = "Torporline.dat") {
    // Both views are made from one report, so they cannot differ through a second read of the
    // files. The names are relative, so a test's files are found only while the working directory
    // is the fixture's directory.
    const sim::CheckReport report = sim::checkFiles(sim::readCheckFiles(ini, dat));
    const std::string text = sim::checkText(report);
    // The width has to be checked before the lines are joined, since joining makes lines longer
    // than the console.
    expectFits(text);
    // The parser throws on malformed JSON and also on bytes that are not UTF-8, so a bad report
    // fails whichever test asked for it.
    return {sim::checkStatus(report), nlohmann::json::parse(sim::checkJson(report)), unwrapped(text)};
}

// The kinds of the findings in order, each consequence after its cause as "> kind".
std::vector<std::string> kindsOf(const nlohmann::json& report) {
    std::vector<std::string> kinds;
    for (const auto& finding : report["findings"]) {
        kinds.push_back(finding["kind"]);
        if (finding.contains("consequences"))
            for (const auto& consequence : finding["consequences"])
                kinds.push_back("> " + consequence["kind"].get<std::string>());
    }
    return kinds;
}

// Ties three things together: the release file, the defaults in SETTING_ROWS and the values the
// report shows. Changing a default in only one of the first two fails here, with the key named.
TEST_F(Check, TheReleaseFileGivesEveryDefaultAndNoFinding) {
    std::filesystem::copy_file(TORPORLINE_RELEASE_INI, directory / "Torporline.ini");
    const CheckRun run = runBoth();
    EXPECT_EQ(run.status, sim::CHECK_CLEAN);
    EXPECT_EQ(kindsOf(run.report), std::vector<std::string>{});
    // Stops the test on a wrong size, because the loop below indexes the array by row, and reading
    // a constant JSON array past its end is undefined.
    ASSERT_EQ(run.report["settings"].size(), static_cast<std::size_t>(SETTING_COUNT));
    for (const SettingRow& row : SETTING_ROWS) {
        // The row's index is its distance from the start of the table, so the loop has to take the
        // rows by reference; the address of a copy would give a meaningless index. It also holds
        // the report to the table's order.
        const auto& shown = run.report["settings"][static_cast<std::size_t>(&row - SETTING_ROWS)];
        EXPECT_EQ(shown["key"], row.key);
        // Switches are booleans, numbers numbers.
        if (row.onOff != nullptr) {
            // The comparison with 0 makes a boolean of the default, as a JSON boolean never equals
            // a number: true is not 1.
            EXPECT_EQ(shown["value"], row.defaultValue != 0) << row.key;
        } else {
            EXPECT_EQ(shown["value"], row.defaultValue) << row.key;
        }
        EXPECT_EQ(shown["fromFile"], true) << row.key;
    }
    EXPECT_EQ(run.report["settingsFile"]["encoding"], "ansi");
    EXPECT_EQ(run.report["schemaVersion"], sim::CHECK_SCHEMA_VERSION);
    EXPECT_EQ(run.report["version"], TORPORLINE_VERSION);
    // The run of spaces is part of what is tested: the 14 letters of the key and 12 spaces put the
    // value at column 27.
    EXPECT_NE(run.text.find("ARTHUR_OR_JOHN            Arthur"), std::string::npos) << run.text;
    // 13 is the length of "No findings." with its newline, so the verdict has to be the very end
    // of the text.
    EXPECT_EQ(run.text.substr(run.text.size() - 13), "No findings.\n") << run.text;
}

TEST_F(Check, AMissingSettingsFileIsNoErrorAndSaysSo) {
    // Neither file has been written at this point, so a missing state file has to pass without a
    // finding too.
    const CheckRun run = runBoth();
    EXPECT_EQ(run.status, sim::CHECK_CLEAN);
    EXPECT_EQ(run.report["settingsFile"]["found"], false);
    EXPECT_FALSE(run.report["settingsFile"].contains("encoding")) << "a missing file has no encoding";
    EXPECT_NE(run.text.find("not found, so every key has its built-in default"), std::string::npos) << run.text;
}

// Files that are there but are no files, cannot be read or are too large:
// exit status 2 with the shared sentence, at once, for either file.
TEST_F(Check, AFileThatCannotBeUsedIsExitStatusTwo) {
    struct Row {
        const char* name;
        void (*make)(const std::filesystem::path&);
        const char* kind;
        const char* says;
    };
    const Row rows[] = {
        {"folder", [](const auto& at) { std::filesystem::create_directory(at); }, "not-a-file",
         "is a folder, not a file"},
        {"fifo", [](const auto& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, "not-a-file",
         "is a FIFO (named pipe), not a file"},
        {"device", [](const auto& at) { std::filesystem::create_symlink("/dev/zero", at); }, "not-a-file",
         "is a device, not a file"},
        {"loop", [](const auto& at) { std::filesystem::create_symlink(at.filename(), at); }, "not-a-file",
         "is a loop of symbolic links, not a file"},
        {"unreadable", [](const auto& at) { std::filesystem::create_symlink("/proc/self/mem", at); }, "cannot-be-read",
         "cannot be read: input/output error"},
        {"huge", [](const auto& at) { std::ofstream(at) << std::string(sim::INPUT_FILE_LIMIT + 1, ';'); }, "too-large",
         "is larger than 1 MiB"},
    };
    for (const Row& row : rows) {
        for (const char* file : {"settings", "state"}) {
            const std::string name = std::string(row.name) + (file[1] == 'e' ? ".ini" : ".dat");
            row.make(directory / name);
            const bool settings = file[1] == 'e';
            const CheckRun run = settings ? runBoth(name) : runBoth("Torporline.ini", name);
            EXPECT_EQ(run.status, sim::CHECK_UNUSABLE) << name;
            EXPECT_EQ(run.report["error"]["file"], file) << name;
            EXPECT_EQ(run.report["error"]["kind"], row.kind) << name;
            EXPECT_EQ(run.report["error"]["path"], name);
            EXPECT_NE(run.report["error"]["message"].get<std::string>().find(name + " " + row.says), std::string::npos)
                << run.report["error"];
            EXPECT_NE(run.text.find(row.says), std::string::npos) << run.text;
            EXPECT_EQ(run.text.find("not found"), std::string::npos) << "never told as missing: " << run.text;
        }
    }
    // With persistence off the plug-in never opens the state file, nor does the check.
    writeFile("Torporline.ini", "[SETTINGS]\nENABLE_PERSISTENCE=0\n");
    EXPECT_EQ(runBoth("Torporline.ini", "fifo.dat").status, sim::CHECK_CLEAN);
}

TEST_F(Check, NamesAreShownAsGivenAndEscapedWhereTheyAreNotUtf8) {
    // The bytes C3 A9 are a valid UTF-8 letter and have to come through unchanged. FF can occur
    // nowhere in UTF-8, so it is shown as the four characters \xFF; put into the JSON raw, it
    // would make the strict parse throw.
    const std::string name = "R\xC3\xA9glages \xFF.ini";
    writeFile(name, "[SETTINGS]\nENABLE_PASS_OUT=true\n");
    // The folder sub is not made here. The path has to come back with its ".." still in it, which
    // shows that it is not tidied up either.
    const CheckRun run = runBoth(name, "sub/../Torporline.dat");
    EXPECT_EQ(run.report["settingsFile"]["path"], "R\xC3\xA9glages \\xFF.ini");
    EXPECT_EQ(run.report["stateFile"]["path"], "sub/../Torporline.dat") << "as given, not made absolute";
    EXPECT_NE(run.text.find("Settings file R\xC3\xA9glages \\xFF.ini:"), std::string::npos) << run.text;
    // A missing file of such a name is shown the same way.
    const CheckRun missing = runBoth("gone\xFE.ini");
    EXPECT_EQ(missing.report["settingsFile"]["path"], "gone\\xFE.ini");
}

// The values shown are the ones the plug-in's own read takes, for every file
// of the corpus the INI reader is held to Windows with.
TEST_F(Check, TheValuesShownAreThePluginsOwn) {
    // Counted so that an empty corpus folder fails the test instead of passing with nothing
    // compared.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TORPORLINE_INI_CORPUS)) {
        const std::string path = entry.path().string();
        const CheckRun run = runBoth(path);
        // Loaded after the check has run, so that Settings holds what the plug-in's own load gives
        // for this file and not something the check left there.
        loadSettingsFrom(path.c_str());
        ASSERT_EQ(run.report["settings"].size(), static_cast<std::size_t>(SETTING_COUNT)) << path;
        for (const SettingRow& row : SETTING_ROWS) {
            const auto& shown = run.report["settings"][static_cast<std::size_t>(&row - SETTING_ROWS)];
            // Asks the INI reader directly, with the row's own section, key and default. The
            // report is held to this value for switches and numbers alike.
            const std::int32_t value = readIniInt(row.section, row.key, row.defaultValue, path.c_str());
            if (row.onOff != nullptr) {
                // Reading the value as a boolean throws if the report gives a switch as a number,
                // so the type is tested along with the value.
                EXPECT_EQ(shown["value"].get<bool>(), value != 0) << path << " " << row.key;
                // The member pointer of the row picks the switch's field in Settings, so the
                // loaded setting, the direct read and the report all have to agree.
                EXPECT_EQ(Settings.*row.onOff, value != 0) << path << " " << row.key;
            } else {
                EXPECT_EQ(shown["value"].get<std::int32_t>(), value) << path << " " << row.key;
            }
            // Where it came from: a value from the file stands on the line named.
            if (shown["fromFile"] == true) {
                EXPECT_TRUE(shown["line"].is_number()) << path << " " << row.key;
            }
        }
        ++files;
    }
    EXPECT_GT(files, 0);
}

// The shipped file with its first header's ']' gone: one problem, whose fix
// mends the four keys under it, and no fix that moves a line already in its place.
TEST_F(Check, AHeaderWithoutItsBracketIsOneProblemWithOneFix) {
    std::ifstream release(TORPORLINE_RELEASE_INI, std::ios::binary);
    std::string ini((std::istreambuf_iterator<char>(release)), std::istreambuf_iterator<char>());
    ini.replace(ini.find("[TIMERS]"), 8, "[TIMERS");
    writeFile("Torporline.ini", ini);
    const CheckRun run = runBoth();
    EXPECT_EQ(run.report["problems"], 1);
    EXPECT_EQ(run.text.find("move it"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("line 13: CORE_DRAIN_TIMER is not read: the default, 1, applies"), std::string::npos)
        << run.text;
    EXPECT_NE(run.text.find("fix: write [TIMERS]; that mends lines 7, 9, 11 and 13 too"), std::string::npos)
        << run.text;
    EXPECT_NE(run.text.find("1 problem to fix (line 5 of Torporline.ini)."), std::string::npos) << run.text;
}

// The values table and the finding of a byte-order mark before the first
// header say the same: the value is taken here, or the default.
TEST_F(Check, TheValuesUnderAMarkedHeaderAreToldAsDoubtful) {
    writeFile("Torporline.ini", "\xEF\xBB\xBF[TIMERS]\nMINUTES_UNTIL_TIRED=20\n[SETTINGS]\nCHANCE_TO_BLINK=50\n");
    const CheckRun run = runBoth();
    EXPECT_NE(run.text.find(
                  "MINUTES_UNTIL_TIRED       20          line 2, or the default if the byte-order mark is read"),
              std::string::npos)
        << run.text;
    EXPECT_EQ(run.text.find("line 4, or the default"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find(
                  "line 2: MINUTES_UNTIL_TIRED=20 is taken here; where the mark is read as text, the default, 36"),
              std::string::npos)
        << run.text;
    EXPECT_EQ(run.report["findings"][0]["consequences"].size(), 1u) << run.report["findings"];
}

// fromFile is whether the file's value applies: a key with no value, or one
// the plug-in does not read, leaves the default, which is no value from the file.
TEST_F(Check, FromFileIsWhetherTheFilesValueApplies) {
    writeFile("Torporline.ini", "[SETTINGS]\nCHANCE_TO_BLINK=\nENABLE_PASS_OUT=0\nTIRED_HEALTH_DRAIN=5\n");
    const CheckRun run = runBoth();
    struct Row {
        const char* key;
        bool fromFile;
        int line;  // 0: the JSON gives none
    };
    const Row rows[] = {{"CHANCE_TO_BLINK", false, 2},
                        {"ENABLE_PASS_OUT", true, 3},
                        {"TIRED_HEALTH_DRAIN", false, 0},
                        {"MINUTES_UNTIL_TIRED", false, 0}};
    for (const Row& row : rows) {
        const auto& settings = run.report["settings"];
        const auto entry =
            std::find_if(settings.begin(), settings.end(), [&](const auto& e) { return e["key"] == row.key; });
        ASSERT_NE(entry, settings.end()) << row.key;
        EXPECT_EQ((*entry)["fromFile"], row.fromFile) << row.key;
        EXPECT_EQ(entry->contains("line") ? (*entry)["line"].get<int>() : 0, row.line) << row.key;
        if (!row.fromFile) {
            EXPECT_EQ((*entry)["value"], (*entry)["default"]) << row.key;
        }
    }
}

struct FindingCase {
    const char* name;
    std::string_view ini;  // whole, NUL bytes and all
    const char* dat;       // nullptr: no state file
    // In the report's order. One mistake can have more than one finding: under the misspelt header
    // [SETTING], the key is reported as well, as standing in the wrong section.
    std::vector<std::string> kinds;
    // Of the first finding; a line of 0 means the JSON has none.
    int line;
    const char* message;
    const char* fix;
    const char* suggestion;  // "" for none
};

const FindingCase FINDING_CASES[] = {
    // Values the plug-in reads, each in a player's words with its fix.
    {"NoEquals",
     "[SETTINGS]\nCHANCE_TO_BLINK\n",
     nullptr,
     {"no-value"},
     2,
     "CHANCE_TO_BLINK has no '=' and so no value: the plug-in uses the default, 35",
     "write CHANCE_TO_BLINK=35",
     "CHANCE_TO_BLINK=35"},
    {"EmptyValue",
     "[SETTINGS]\nCHANCE_TO_BLINK=\n",
     nullptr,
     {"empty-value"},
     2,
     "uses the default, 35",
     "after the '=', write a whole number, such as 35",
     "CHANCE_TO_BLINK=35"},
    {"EmptyQuotes",
     "[TIMERS]\nMINUTES_UNTIL_TIRED=\"\"\n",
     nullptr,
     {"empty-quotes"},
     2,
     "MINUTES_UNTIL_TIRED holds only empty quotes",
     "after the '=', write a whole number of minutes, such as 36, without quotes",
     "MINUTES_UNTIL_TIRED=36"},
    {"Letters",
     "[TIMERS]\nMINUTES_UNTIL_TIRED=thirty\n",
     nullptr,
     {"not-a-number"},
     2,
     "MINUTES_UNTIL_TIRED=thirty is not a number: the plug-in reads 0",
     "write a whole number of minutes, such as 36",
     ""},
    {"Fraction",
     "[TIMERS]\nMINUTES_UNTIL_TIRED=1.5\n",
     nullptr,
     {"not-whole"},
     2,
     "is not a whole number: the plug-in reads 1",
     "whole number of minutes",
     ""},
    {"DigitGroups", "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=1 000\n", nullptr, {"not-a-number"}, 2, "reads 1", "", ""},
    // A plain number too large for 32 bits is told apart from one that is no number.
    {"TooLarge",
     "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=99999999999\n",
     nullptr,
     {"too-large"},
     2,
     "=99999999999 is too large: the plug-in reads 1215752191",
     "write a whole number of minutes, such as 96",
     ""},
    {"JustTooLarge",
     "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=3000000000\n",
     nullptr,
     {"too-large"},
     2,
     "reads -1294967296",
     "such as 96",
     ""},
    {"LargestIsFine", "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=2147483647\n", nullptr, {}, 0, "", "", ""},
    {"TooSmall",
     "[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=-2147483649\n",
     nullptr,
     {"too-small"},
     2,
     "is too small: the plug-in reads 2147483647",
     "write a whole number of points, such as 1",
     ""},
    {"TooLargeForASwitch",
     "[SETTINGS]\nENABLE_PASS_OUT=4294967296\n",
     nullptr,
     {"too-large"},
     2,
     "reads 0, so pass-outs are off",
     "write 1 to switch it on or 0 to switch it off",
     ""},
    {"PastThe29Characters",
     "[SETTINGS]\nCHANCE_TO_BLINK=000000000000000000000000000050\n",
     nullptr,
     {"too-long"},
     2,
     "which reads only its first 29 characters: it reads 5",
     "write CHANCE_TO_BLINK=50",
     "CHANCE_TO_BLINK=50"},
    {"QuotedTwentyNineCharacters",
     "[TIMERS]\nMINUTES_UNTIL_TIRED=\"00000000000000000000000000012\"\n",
     nullptr,
     {"too-long"},
     2,
     "it reads 1",
     "write MINUTES_UNTIL_TIRED=12",
     "MINUTES_UNTIL_TIRED=12"},
    {"QuotedNumberIsFine",
     "[TIMERS]\nMINUTES_UNTIL_TIRED='30'\nMINUTES_UNTIL_PASS_OUT=+0100\n",
     nullptr,
     {},
     0,
     "",
     "",
     ""},
    {"TrueForASwitch",
     "[SETTINGS]\nENABLE_PASS_OUT=true\n",
     nullptr,
     {"switch-word"},
     2,
     "ENABLE_PASS_OUT=true is a word, which the plug-in reads as 0: pass-outs are off",
     "write 1 to switch it on",
     "ENABLE_PASS_OUT=1"},
    {"ArthurByName",
     "[SETTINGS]\nARTHUR_OR_JOHN=Arthur\n",
     nullptr,
     {"switch-word"},
     2,
     "reads as 0: John speaks",
     "write 1 for Arthur",
     "ARTHUR_OR_JOHN=1"},
    {"OffForASwitch",
     "[SETTINGS]\nENABLE_HEAVY_BLINK=off\n",
     nullptr,
     {"switch-word-as-meant"},
     2,
     "heavy blinks are off, as meant",
     "write 0 to switch it off",
     "ENABLE_HEAVY_BLINK=0"},
    {"JohnByName",
     "[SETTINGS]\nARTHUR_OR_JOHN=john\n",
     nullptr,
     {"switch-word-as-meant"},
     2,
     "John speaks, as meant",
     "write 0 for John",
     "ARTHUR_OR_JOHN=0"},
    {"SwitchTwo",
     "[SETTINGS]\nENABLE_PASS_OUT=2\n",
     nullptr,
     {"switch-value"},
     2,
     "a switch is on for any value but 0, so pass-outs are on",
     "write 1 to switch it on or 0 to switch it off",
     ""},
    {"NegativeSwitch",
     "[SETTINGS]\nENABLE_PERSISTENCE=-1\n",
     nullptr,
     {"switch-value"},
     2,
     "ENABLE_PERSISTENCE=-1: a switch is on for any value but 0, so the count is kept",
     "",
     ""},
    {"NegativeVoice",
     "[SETTINGS]\nARTHUR_OR_JOHN=-1\n",
     nullptr,
     {"switch-value"},
     2,
     "so Arthur speaks",
     "write 1 for Arthur or 0 for John",
     ""},
    // A note after the value is kept, on a line of its own; a unit is dropped.
    {"CommentAfterValue",
     "[SETTINGS]\nCHANCE_TO_BLINK=50 ; more blinks\n",
     nullptr,
     {"comment-after-value"},
     2,
     "the plug-in reads 50 and ignores what follows the number",
     "write CHANCE_TO_BLINK=50, and keep the note on a line of its own above it: ; more blinks",
     "CHANCE_TO_BLINK=50"},
    {"HashCommentAfterValue",
     "[SETTINGS]\nCHANCE_TO_BLINK=50 # more\n",
     nullptr,
     {"comment-after-value"},
     2,
     "reads 50",
     "above it: ; more",
     "CHANCE_TO_BLINK=50"},
    {"UnitAfterValue",
     "[TIMERS]\nMINUTES_UNTIL_TIRED=36 min\n",
     nullptr,
     {"unit-after-value"},
     2,
     "MINUTES_UNTIL_TIRED=36 min: the plug-in reads 36 and ignores the word after the number",
     "write just the number: 36",
     "MINUTES_UNTIL_TIRED=36"},
    {"UnitWithoutASpace",
     "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=90minutes\n",
     nullptr,
     {"unit-after-value"},
     2,
     "reads 90",
     "write just the number: 90",
     "MINUTES_UNTIL_PASS_OUT=90"},
    {"PercentAfterValue",
     "[SETTINGS]\nCHANCE_TO_BLINK=40 %\n",
     nullptr,
     {"unit-after-value"},
     2,
     "reads 40",
     "write just the number: 40",
     "CHANCE_TO_BLINK=40"},
    // "1e3" may mean a thousand: no unit, and the fix asks for the number.
    {"ExponentIsNoUnit", "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=1e3\n", nullptr, {"not-a-number"}, 2, "reads 1", "", ""},
    {"HexadecimalPrefix",
     "[SETTINGS]\nCHANCE_TO_BLINK=0x10\n",
     nullptr,
     {"prefixed-number"},
     2,
     "is read as a hexadecimal number: the plug-in reads 16",
     "write CHANCE_TO_BLINK=16",
     "CHANCE_TO_BLINK=16"},
    {"UpperCasePrefix", "[SETTINGS]\nCHANCE_TO_BLINK=0X10\n", nullptr, {"not-a-number"}, 2, "reads 0", "", ""},

    // Lines the plug-in does not read.
    {"KeyUnderTheWrongSection",
     "[SETTINGS]\nTIRED_HEALTH_DRAIN=5\n",
     nullptr,
     {"wrong-section"},
     2,
     "TIRED_HEALTH_DRAIN is under [SETTINGS], where the plug-in does not look for it: the default, 1, applies",
     "move it under [TIRED_CORE_DRAIN]",
     ""},
    {"KeyAboveEverySection",
     "TIRED_HEALTH_DRAIN=5\n",
     nullptr,
     {"wrong-section"},
     1,
     "stands above every section header",
     "move it under [TIRED_CORE_DRAIN]",
     ""},
    {"MisspeltKey",
     "[TIRED_CORE_DRAIN]\nTIRED_HEALT_DRAIN=5\n",
     nullptr,
     {"unknown-key"},
     2,
     "'TIRED_HEALT_DRAIN' under [TIRED_CORE_DRAIN] names no key the plug-in knows",
     "write TIRED_HEALTH_DRAIN if that is the key you mean",
     "TIRED_HEALTH_DRAIN"},
    // Letter case costs nothing in the distance, as the reader ignores it.
    {"MisspeltKeyInLowerCase",
     "[TIRED_CORE_DRAIN]\ntired_healt_drain=5\n",
     nullptr,
     {"unknown-key"},
     2,
     "'tired_healt_drain' under [TIRED_CORE_DRAIN] names no key the plug-in knows",
     "write TIRED_HEALTH_DRAIN if that is the key you mean",
     "TIRED_HEALTH_DRAIN"},
    // Equally close to two keys: both are named, the first in the plug-in's order as the suggestion.
    {"KeyBetweenTwo",
     "[TIRED_CORE_DRAIN]\nTIRED_DEA_DRAIN=5\n",
     nullptr,
     {"unknown-key"},
     2,
     "",
     "write TIRED_HEALTH_DRAIN or TIRED_DEADEYE_DRAIN if that is the key you mean",
     "TIRED_HEALTH_DRAIN"},
    {"KeyUnlikeAny",
     "[SETTINGS]\nPASSOUT_ENABLED_FLAG=0\n",
     nullptr,
     {"unknown-key-unlike-any"},
     2,
     "'PASSOUT_ENABLED_FLAG' under [SETTINGS] names no key",
     "delete it",
     ""},
    {"MisspeltSection",
     "; mine\n[SETTING]\nCHANCE_TO_BLINK=50\n",
     nullptr,
     {"unknown-section", "> under-unknown-section"},
     2,
     "[SETTING] is no section the plug-in knows",
     "write [SETTINGS] if that is the section you mean",
     "SETTINGS"},
    {"SectionUnlikeAny",
     "[MY_OWN_STUFF]\nX=1\n",
     nullptr,
     {"unknown-section-unlike-any"},
     1,
     "[MY_OWN_STUFF]",
     "move the keys under it",
     ""},
    // Names are read without regard to letter case, as Windows reads them.
    {"LowerCaseNames",
     "[settings]\nchance_to_blink=50\n[Timers]\nMinutes_Until_Tired=30\n",
     nullptr,
     {},
     0,
     "",
     "",
     ""},
    {"KeyGivenTwice",
     "[SETTINGS]\nCHANCE_TO_BLINK=50\nchance_to_blink=60\n",
     nullptr,
     {"duplicate-key"},
     3,
     "CHANCE_TO_BLINK is given again (first on line 2)",
     "keeping the value you want on line 2",
     ""},
    // A section named in lower case is the same section to every judge.
    {"KeyGivenTwiceUnderALowerCaseSection",
     "[timers]\nMINUTES_UNTIL_TIRED=30\nminutes_until_tired=40\n",
     nullptr,
     {"duplicate-key"},
     3,
     "MINUTES_UNTIL_TIRED is given again (first on line 2)",
     "",
     ""},
    {"KeyUnderTheWrongLowerCaseSection",
     "[settings]\nTIRED_HEALTH_DRAIN=5\n",
     nullptr,
     {"wrong-section"},
     2,
     "TIRED_HEALTH_DRAIN is under [settings]",
     "move it under [TIRED_CORE_DRAIN]",
     ""},
    {"MisspeltKeyUnderALowerCaseSection",
     "[tired_core_drain]\nTIRED_HEALT_DRAIN=5\n",
     nullptr,
     {"unknown-key"},
     2,
     "'TIRED_HEALT_DRAIN' under [tired_core_drain] names no key",
     "write TIRED_HEALTH_DRAIN",
     "TIRED_HEALTH_DRAIN"},
    {"ValuesUnderALowerCaseSection",
     "[timers]\nMINUTES_UNTIL_TIRED=48\n[settings]\nENABLE_PASS_OUT=true\n",
     nullptr,
     {"tired-not-below-very-tired", "switch-word"},
     2,
     "the tired amounts never apply",
     "",
     ""},
    {"ColonInsteadOfEquals",
     "[SETTINGS]\nCHANCE_TO_BLINK: 50\n",
     nullptr,
     {"no-equals"},
     2,
     "'CHANCE_TO_BLINK: 50' has no '=': the plug-in uses the default of CHANCE_TO_BLINK, 35",
     "write CHANCE_TO_BLINK=50",
     "CHANCE_TO_BLINK=50"},
    {"UnclosedHeader",
     "[SETTINGS]\n[TIMERS\n",
     nullptr,
     {"not-a-header"},
     2,
     "'[TIMERS' is no section header, having no closing ']': the lines below it stay under [SETTINGS]",
     "write [TIMERS]",
     "[TIMERS]"},
    // One mistake, one problem: the keys a header without its ']' was meant to
    // hold are told under it, and only a key that belongs elsewhere has a fix of its own.
    {"UnclosedHeaderAboveItsKeys",
     "[TIMERS\nMINUTES_UNTIL_TIRED=30\n; mine\nMINUTES_UNTIL_PASS_OUT=90\nTIRED_HEALTH_DRAIN=2\n[SETTINGS]\n",
     nullptr,
     {"not-a-header", "> under-unclosed-header", "> under-unclosed-header", "wrong-section"},
     1,
     "the lines below it stay above every section header",
     "write [TIMERS]",
     "[TIMERS]"},
    {"UnclosedHeaderInLowerCase",
     "[settings]\n[timers\nminutes_until_tired=30\n",
     nullptr,
     {"not-a-header", "> under-unclosed-header"},
     2,
     "the lines below it stay under [settings]",
     "write [timers]",
     "[timers]"},
    {"RepeatedSection",
     "[SETTINGS]\nX=1\n[SETTINGS]\nCHANCE_TO_BLINK=50\n",
     nullptr,
     {"unknown-key-unlike-any", "repeated-section", "> under-repeated-section"},
     2,
     "'X' under [SETTINGS]",
     "",
     ""},
    // A second [TIMERS] over the keys of [SETTINGS], which the file has not: a misnamed header.
    {"RepeatedSectionOverOtherKeys",
     "[TIMERS]\nMINUTES_UNTIL_TIRED=30\n[TIMERS]\nCHANCE_TO_BLINK=50\nENABLE_PASS_OUT=0\n",
     nullptr,
     {"repeated-section-of-other-keys", "> under-repeated-section", "> under-repeated-section"},
     3,
     "the keys under it belong under [SETTINGS], which the file has not",
     "write [SETTINGS]",
     ""},
    // With [SETTINGS] in the file, each key is moved there.
    {"RepeatedSectionOverKeysOfOneThere",
     "[SETTINGS]\n[TIMERS]\n[TIMERS]\nCHANCE_TO_BLINK=50\n",
     nullptr,
     {"repeated-section", "wrong-section"},
     3,
     "[TIMERS] is here a second time",
     "",
     ""},
    {"MisspeltSectionOverAnothersKeys",
     "[SETTING]\nTIRED_HEALTH_DRAIN=5\n",
     nullptr,
     {"unknown-section", "wrong-section"},
     1,
     "[SETTING] is no section",
     "",
     "SETTINGS"},
    {"RepeatedSectionInLowerCase",
     "[timers]\n[TIMERS]\nminutes_until_tired=30\n",
     nullptr,
     {"repeated-section", "> under-repeated-section"},
     2,
     "[TIMERS] is here a second time (first on line 1)",
     "",
     ""},
    // A second [TIMERS] giving a key the first gives: moved up as it stands,
    // the key would be there twice, and the fix says which to keep.
    {"RepeatedSectionGivingAKeyAgain",
     "[TIMERS]\nMINUTES_UNTIL_TIRED=30\n[TIMERS]\nMINUTES_UNTIL_TIRED=40\nMINUTES_UNTIL_PASS_OUT=90\n",
     nullptr,
     {"repeated-section", "> under-repeated-section", "> under-repeated-section"},
     3,
     "[TIMERS] is here a second time (first on line 1)",
     "and delete this header; of a key both give, keep only the line you want: MINUTES_UNTIL_TIRED (lines 2 and 4)",
     ""},
    // Comments, indented or not, and a commented-out key are no findings.
    {"Comments",
     "  ; indented\n\t;tabbed\n[SETTINGS]\n   ; ENABLE_PASS_OUT=true\n#CHANCE_TO_BLINK=90\n",
     nullptr,
     {},
     0,
     "",
     "",
     ""},

    // The file as a whole.
    // The values under the marked header are taken here; each is told under the mark with what Windows may take.
    {"Utf8ByteOrderMark",
     "\xEF\xBB\xBF[SETTINGS]\nCHANCE_TO_BLINK=50\nX=1\n",
     nullptr,
     {"byte-order-mark-before-header", "> under-marked-header", "unknown-key-unlike-any"},
     1,
     "then [SETTINGS] is no header",
     "save the file without the mark",
     ""},
    {"Utf8ByteOrderMarkBeforeAComment",
     "\xEF\xBB\xBF; mine\n[SETTINGS]\n",
     nullptr,
     {"byte-order-mark"},
     1,
     "here that changes nothing",
     "",
     ""},
    {"Utf16ByteOrderMark",
     "\xFF\xFE[\0S\0E\0T\0T\0I\0N\0G\0S\0]\0\n\0"sv,
     nullptr,
     {"utf-16"},
     0,
     "UTF-16 (little-endian): the plug-in reads it right",
     "",
     ""},
    {"NulBytes",
     "[\0S\0E\0T\0T\0I\0N\0G\0S\0]\0"sv,
     nullptr,
     {"nul-bytes"},
     0,
     "the plug-in reads it byte by byte",
     "",
     ""},

    // Settings together.
    {"TiredNotBelowVeryTired",
     "[TIMERS]\nMINUTES_UNTIL_TIRED=48\n",
     nullptr,
     {"tired-not-below-very-tired"},
     2,
     "the tired amounts never apply",
     "below 48, such as 36",
     ""},
    // Nothing a player would write is below the lowest very-tired threshold:
    // the fix is the pair, never "below -2147483648".
    {"TiredAboveTheLowestVeryTired",
     "[TIMERS]\nMINUTES_UNTIL_TIRED=5\nMINUTES_UNTIL_VERY_TIRED=-2147483648\n",
     nullptr,
     {"tired-not-below-very-tired"},
     2,
     "the tired amounts never apply",
     "write a MINUTES_UNTIL_VERY_TIRED above MINUTES_UNTIL_TIRED, such as the defaults' pair",
     ""},
    {"PassOutSoonAfterTheLast",
     "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=40\n",
     nullptr,
     {"pass-out-again-soon"},
     2,
     "a pass-out sets the count to 38, so the next may come 3 minutes after the last",
     "48 or more",
     ""},
    {"PassOutJustBelowVeryTired", "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=47\n", nullptr, {}, 0, "", "", ""},
    {"DrainTimerZero",
     "[TIMERS]\nCORE_DRAIN_TIMER=0\n",
     nullptr,
     {"drain-timer-below-one"},
     2,
     "the cores are drained every minute",
     "",
     ""},
    {"NegativeDrain",
     "[TIRED_CORE_DRAIN]\nTIRED_STAMINA_DRAIN=-4\n",
     nullptr,
     {"negative-drain"},
     2,
     "gives the stamina core 4 points instead of taking them",
     "",
     ""},
    {"NegativeDrainOfOne",
     "[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=-1\n",
     nullptr,
     {"negative-drain"},
     2,
     "gives the health core 1 point instead",
     "",
     ""},
    {"DrainEmptiesACore",
     "[VERY_TIRED_CORE_DRAIN]\nVERY_TIRED_DEADEYE_DRAIN=100\n",
     nullptr,
     {"drain-empties-core"},
     2,
     "empties the Dead Eye core",
     "",
     ""},
    // A value told as written wrong is not told again for what it comes to.
    {"TooLargeDrainOnce",
     "[VERY_TIRED_CORE_DRAIN]\nVERY_TIRED_DEADEYE_DRAIN=99999999999\n",
     nullptr,
     {"too-large"},
     2,
     "",
     "",
     ""},
    {"BlinkChanceAbove100",
     "[SETTINGS]\nCHANCE_TO_BLINK=150\n",
     nullptr,
     {"blink-chance-above-100"},
     2,
     "every very-tired minute brings a heavy blink",
     "",
     ""},
    {"BlinkChance100IsFine", "[SETTINGS]\nCHANCE_TO_BLINK=100\n", nullptr, {}, 0, "", "", ""},
    {"BlinkChanceZeroIsFine", "[SETTINGS]\nCHANCE_TO_BLINK=0\n", nullptr, {}, 0, "", "", ""},
    {"BlinkChanceBelowZero",
     "[SETTINGS]\nCHANCE_TO_BLINK=-20\n",
     nullptr,
     {"blink-chance-below-0"},
     2,
     "no heavy blink comes before 69 minutes awake, 21 minutes after the player is very tired",
     "",
     ""},

    // The state file.
    {"StateFileWithoutANumber",
     "",
     "abc",
     {"state-no-number"},
     0,
     "Torporline.dat holds 'abc'",
     "write a whole number of minutes awake",
     ""},
    {"StateFileWithAByteOrderMark",
     "",
     "\xEF\xBB\xBF"
     "42",
     {"state-byte-order-mark"},
     0,
     "the count starts at 0",
     "",
     ""},
    {"StateFileOutOfRange", "", "-99999999999", {"state-out-of-range"}, 0, "it is read as -2147483648", "", ""},
    {"HugeCountWithPassOutsOff",
     "[SETTINGS]\nENABLE_PASS_OUT=0\n",
     "2147483647",
     {"effect-holds-over-a-minute"},
     0,
     "a heavy blink can last 24.9 days",
     "",
     ""},
    // With pass-outs on, the first free minute step passes out and lowers the count first.
    {"HugeCountWithPassOutsOn", "", "2147483647", {}, 0, "", "", ""},
    {"StateFileIgnoredWithPersistenceOff", "[SETTINGS]\nENABLE_PERSISTENCE=0\n", "abc", {}, 0, "", "", ""},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FindingCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const FindingCase& row, std::ostream* out) { *out << row.name; }

// Adds the parameter to the fixture the other tests use. WithParamInterface is the part to inherit
// here, because SimTest already brings in the GoogleTest base class and TestWithParam would bring
// in a second one.
class CheckFinding : public SimTest, public ::testing::WithParamInterface<FindingCase> {};

// Runs once for each row of FINDING_CASES, under the row's name. The names therefore have to be
// unique and made of letters and digits.
TEST_P(CheckFinding, NamesTheOneMistakeInTheFilesAndItsFix) {
    const FindingCase& row = GetParam();
    // The string is built from the view with its length, so the NUL bytes of the UTF-16 rows reach
    // the file. Built from a bare pointer it would end at the first of them.
    writeFile("Torporline.ini", std::string(row.ini));
    // A null pointer leaves the file out altogether, which is not the same as an empty state file.
    if (row.dat != nullptr)
        writeFile("Torporline.dat", row.dat);
    const CheckRun run = runBoth();
    EXPECT_EQ(kindsOf(run.report), row.kinds) << run.text;
    // A problem fails the check; notes alone do not.
    bool problem = false;
    // The expected status is worked out from the grades in the report itself, so the rows need not
    // repeat it. The grades are pinned separately, in NotesAreTheHarmlessKinds.
    for (const auto& finding : run.report["findings"])
        problem = problem || finding["severity"] == "problem";
    EXPECT_EQ(run.status, problem ? sim::CHECK_PROBLEMS : sim::CHECK_CLEAN);
    EXPECT_EQ(run.report["problems"].get<int>() > 0, problem);
    // With no finding expected there is no first one to look at, so the verdict line is the last
    // thing to test.
    if (row.kinds.empty()) {
        EXPECT_EQ(run.text.substr(run.text.size() - 13), "No findings.\n") << run.text;
        return;
    }
    // Guards the index 0 below when a row expects findings and the check gives none.
    ASSERT_FALSE(run.report["findings"].empty());
    const auto& first = run.report["findings"][0];
    // A finding without a line must leave the field out, which counts as 0 here. That applies to
    // the state file and to findings about the settings file as a whole, such as utf-16.
    EXPECT_EQ(first.contains("line") ? first["line"].get<int>() : 0, row.line) << first;
    EXPECT_NE(first["message"].get<std::string>().find(row.message), std::string::npos) << first["message"];
    EXPECT_NE(first["fix"].get<std::string>().find(row.fix), std::string::npos) << first["fix"];
    EXPECT_EQ(first.contains("suggestion") ? first["suggestion"].get<std::string>() : "", row.suggestion) << first;
    const std::string kind = first["kind"];
    // The prefix of the kind decides which file the finding belongs to. Kinds beginning with
    // effect- count as the state file's, since they come from the saved count.
    EXPECT_EQ(first["file"], kind.starts_with("state-") || kind.starts_with("effect-") ? "state" : "settings");
    // The text gives the same finding and its fix.
    EXPECT_NE(run.text.find(row.message), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("fix: "), std::string::npos) << run.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckFinding, ::testing::ValuesIn(FINDING_CASES),
                         [](const auto& row) { return std::string(row.param.name); });

// Each case's fix followed by hand, as a player reads it: the file the fix's
// words make of the case's file (and, for the state file, the file they make
// of that). Checked again, it holds nothing more of the same cause, and
// nothing the fix itself brought in: nothing at all but what `left` names.
struct FollowedFix {
    const char* name;  // of the case in FINDING_CASES
    std::string_view ini;
    const char* dat;                // nullptr: as the case has it
    std::vector<std::string> left;  // kinds of another cause, found after
};

const FollowedFix FOLLOWED_FIXES[] = {
    {"NoEquals", "[SETTINGS]\nCHANCE_TO_BLINK=35\n", nullptr, {}},
    {"EmptyValue", "[SETTINGS]\nCHANCE_TO_BLINK=35\n", nullptr, {}},
    {"EmptyQuotes", "[TIMERS]\nMINUTES_UNTIL_TIRED=36\n", nullptr, {}},
    {"Letters", "[TIMERS]\nMINUTES_UNTIL_TIRED=36\n", nullptr, {}},
    {"Fraction", "[TIMERS]\nMINUTES_UNTIL_TIRED=36\n", nullptr, {}},
    {"DigitGroups", "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=96\n", nullptr, {}},
    {"TooLarge", "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=96\n", nullptr, {}},
    {"JustTooLarge", "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=96\n", nullptr, {}},
    {"TooSmall", "[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=1\n", nullptr, {}},
    {"TooLargeForASwitch", "[SETTINGS]\nENABLE_PASS_OUT=1\n", nullptr, {}},
    {"PastThe29Characters", "[SETTINGS]\nCHANCE_TO_BLINK=50\n", nullptr, {}},
    {"QuotedTwentyNineCharacters", "[TIMERS]\nMINUTES_UNTIL_TIRED=12\n", nullptr, {}},
    {"TrueForASwitch", "[SETTINGS]\nENABLE_PASS_OUT=1\n", nullptr, {}},
    {"ArthurByName", "[SETTINGS]\nARTHUR_OR_JOHN=1\n", nullptr, {}},
    {"OffForASwitch", "[SETTINGS]\nENABLE_HEAVY_BLINK=0\n", nullptr, {}},
    {"JohnByName", "[SETTINGS]\nARTHUR_OR_JOHN=0\n", nullptr, {}},
    {"SwitchTwo", "[SETTINGS]\nENABLE_PASS_OUT=1\n", nullptr, {}},
    {"NegativeSwitch", "[SETTINGS]\nENABLE_PERSISTENCE=1\n", nullptr, {}},
    {"NegativeVoice", "[SETTINGS]\nARTHUR_OR_JOHN=1\n", nullptr, {}},
    {"CommentAfterValue", "[SETTINGS]\n; more blinks\nCHANCE_TO_BLINK=50\n", nullptr, {}},
    {"HashCommentAfterValue", "[SETTINGS]\n; more\nCHANCE_TO_BLINK=50\n", nullptr, {}},
    {"UnitAfterValue", "[TIMERS]\nMINUTES_UNTIL_TIRED=36\n", nullptr, {}},
    {"UnitWithoutASpace", "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=90\n", nullptr, {}},
    {"PercentAfterValue", "[SETTINGS]\nCHANCE_TO_BLINK=40\n", nullptr, {}},
    {"ExponentIsNoUnit", "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=96\n", nullptr, {}},
    {"HexadecimalPrefix", "[SETTINGS]\nCHANCE_TO_BLINK=16\n", nullptr, {}},
    {"UpperCasePrefix", "[SETTINGS]\nCHANCE_TO_BLINK=35\n", nullptr, {}},
    // "move it under [TIRED_CORE_DRAIN], a header the file has not yet: write it ... above the key"
    {"KeyUnderTheWrongSection", "[SETTINGS]\n[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=5\n", nullptr, {}},
    {"KeyAboveEverySection", "[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=5\n", nullptr, {}},
    {"MisspeltKey", "[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=5\n", nullptr, {}},
    {"MisspeltKeyInLowerCase", "[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=5\n", nullptr, {}},
    {"KeyBetweenTwo", "[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=5\n", nullptr, {}},
    {"KeyUnlikeAny", "[SETTINGS]\n", nullptr, {}},
    {"MisspeltSection", "; mine\n[SETTINGS]\nCHANCE_TO_BLINK=50\n", nullptr, {}},
    // X belongs nowhere: moved, it is told as the unknown key it is, which is another cause.
    {"SectionUnlikeAny", "[TIMERS]\nX=1\n", nullptr, {"unknown-key-unlike-any"}},
    {"KeyGivenTwice", "[SETTINGS]\nCHANCE_TO_BLINK=50\n", nullptr, {}},
    {"KeyGivenTwiceUnderALowerCaseSection", "[timers]\nMINUTES_UNTIL_TIRED=30\n", nullptr, {}},
    {"KeyUnderTheWrongLowerCaseSection", "[settings]\n[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=5\n", nullptr, {}},
    {"MisspeltKeyUnderALowerCaseSection", "[tired_core_drain]\nTIRED_HEALTH_DRAIN=5\n", nullptr, {}},
    {"ValuesUnderALowerCaseSection", "[timers]\nMINUTES_UNTIL_TIRED=40\n[settings]\nENABLE_PASS_OUT=1\n", nullptr, {}},
    {"ColonInsteadOfEquals", "[SETTINGS]\nCHANCE_TO_BLINK=50\n", nullptr, {}},
    {"UnclosedHeader", "[SETTINGS]\n[TIMERS]\n", nullptr, {}},
    {"UnclosedHeaderAboveItsKeys",
     "[TIMERS]\nMINUTES_UNTIL_TIRED=30\n; mine\nMINUTES_UNTIL_PASS_OUT=90\n[SETTINGS]\n[TIRED_CORE_DRAIN]\n"
     "TIRED_HEALTH_DRAIN=2\n",
     nullptr,
     {}},
    {"UnclosedHeaderInLowerCase", "[settings]\n[timers]\nminutes_until_tired=30\n", nullptr, {}},
    {"RepeatedSection", "[SETTINGS]\nCHANCE_TO_BLINK=50\n", nullptr, {}},
    {"RepeatedSectionOverOtherKeys",
     "[TIMERS]\nMINUTES_UNTIL_TIRED=30\n[SETTINGS]\nCHANCE_TO_BLINK=50\nENABLE_PASS_OUT=0\n",
     nullptr,
     {}},
    {"RepeatedSectionOverKeysOfOneThere", "[SETTINGS]\nCHANCE_TO_BLINK=50\n[TIMERS]\n", nullptr, {}},
    {"MisspeltSectionOverAnothersKeys", "[SETTINGS]\n[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=5\n", nullptr, {}},
    {"RepeatedSectionInLowerCase", "[timers]\nminutes_until_tired=30\n", nullptr, {}},
    // "keep only the line you want": the lines moved up, the key given once.
    {"RepeatedSectionGivingAKeyAgain", "[TIMERS]\nMINUTES_UNTIL_TIRED=40\nMINUTES_UNTIL_PASS_OUT=90\n", nullptr, {}},
    {"Utf8ByteOrderMark", "[SETTINGS]\nCHANCE_TO_BLINK=50\n", nullptr, {}},
    {"Utf8ByteOrderMarkBeforeAComment", "; mine\n[SETTINGS]\n", nullptr, {}},
    {"Utf16ByteOrderMark", "[SETTINGS]\n", nullptr, {}},
    {"NulBytes", "[SETTINGS]", nullptr, {}},
    {"TiredNotBelowVeryTired", "[TIMERS]\nMINUTES_UNTIL_TIRED=36\n", nullptr, {}},
    {"TiredAboveTheLowestVeryTired", "[TIMERS]\nMINUTES_UNTIL_TIRED=36\nMINUTES_UNTIL_VERY_TIRED=48\n", nullptr, {}},
    {"PassOutSoonAfterTheLast", "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=48\n", nullptr, {}},
    {"DrainTimerZero", "[TIMERS]\nCORE_DRAIN_TIMER=1\n", nullptr, {}},
    {"NegativeDrain", "[TIRED_CORE_DRAIN]\nTIRED_STAMINA_DRAIN=4\n", nullptr, {}},
    {"NegativeDrainOfOne", "[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=1\n", nullptr, {}},
    {"DrainEmptiesACore", "[VERY_TIRED_CORE_DRAIN]\nVERY_TIRED_DEADEYE_DRAIN=50\n", nullptr, {}},
    {"TooLargeDrainOnce", "[VERY_TIRED_CORE_DRAIN]\nVERY_TIRED_DEADEYE_DRAIN=6\n", nullptr, {}},
    {"BlinkChanceAbove100", "[SETTINGS]\nCHANCE_TO_BLINK=100\n", nullptr, {}},
    {"BlinkChanceBelowZero", "[SETTINGS]\nCHANCE_TO_BLINK=0\n", nullptr, {}},
    {"StateFileWithoutANumber", "", "0", {}},
    {"StateFileWithAByteOrderMark", "", "42", {}},
    {"StateFileOutOfRange", "", "0", {}},
    {"HugeCountWithPassOutsOff", "[SETTINGS]\nENABLE_PASS_OUT=0\n", "0", {}},
};

// A case that finds something has its fix followed above; what the fix
// suggests to write stands in the followed file, and checked again, the file
// has no finding of the kinds the case had.
TEST_F(Check, EveryFixFollowedLeavesNothingMoreOfTheSameCause) {
    for (const FindingCase& row : FINDING_CASES) {
        if (row.kinds.empty())
            continue;
        SCOPED_TRACE(row.name);
        const FollowedFix* followed = nullptr;
        for (const FollowedFix& fix : FOLLOWED_FIXES)
            if (std::string_view(fix.name) == row.name)
                followed = &fix;
        ASSERT_NE(followed, nullptr) << "no row of FOLLOWED_FIXES follows its fix";
        std::filesystem::remove(directory / "Torporline.dat");
        writeFile("Torporline.ini", std::string(row.ini));
        if (row.dat != nullptr)
            writeFile("Torporline.dat", row.dat);
        const CheckRun before = runBoth();
        for (const auto& finding : before.report["findings"]) {
            if (finding.contains("suggestion") && finding["file"] == "settings") {
                EXPECT_NE(followed->ini.find(finding["suggestion"].get<std::string>()), std::string_view::npos)
                    << finding["suggestion"] << " is not what the followed file writes";
            }
        }
        writeFile("Torporline.ini", std::string(followed->ini));
        if (followed->dat != nullptr)
            writeFile("Torporline.dat", followed->dat);
        const CheckRun after = runBoth();
        for (const std::string& kind : kindsOf(after.report)) {
            EXPECT_EQ(std::find(row.kinds.begin(), row.kinds.end(), kind), row.kinds.end())
                << kind << " is still found after its fix:\n"
                << after.text;
            EXPECT_NE(std::find(followed->left.begin(), followed->left.end(), kind), followed->left.end())
                << kind << " is found after the fix:\n"
                << after.text;
        }
    }
}

// Every kind of the table is made by some case above (or, for the two
// about saving, by the test after this, and for the look-alikes, by their
// own test), each with all its words filled in.
TEST_F(Check, EveryKindOfFindingIsMadeAndReadsWhole) {
    std::set<std::string> made = {"state-read-only", "state-folder-not-writable", "lookalike-differs", "lookalike-same",
                                  "lookalike-alone"};
    for (const FindingCase& row : FINDING_CASES)
        for (const std::string& kind : row.kinds)
            made.insert(kind.starts_with("> ") ? kind.substr(2) : kind);
    for (const sim::FindingKind& kind : sim::FINDING_KINDS)
        EXPECT_EQ(made.count(std::string(kind.name)), 1u) << kind.name << " is made by no case";
    for (const FindingCase& row : FINDING_CASES) {
        writeFile("Torporline.ini", std::string(row.ini));
        std::filesystem::remove(directory / "Torporline.dat");
        if (row.dat != nullptr)
            writeFile("Torporline.dat", row.dat);
        const sim::CheckReport report = sim::checkFiles(sim::readCheckFiles("Torporline.ini", "Torporline.dat"));
        for (const sim::Finding& finding : report.findings) {
            std::string words = sim::findingMessage(finding) + " / " + sim::findingFix(finding);
            for (const sim::Finding& consequence : finding.consequences)
                words += " / " + sim::findingMessage(consequence);
            EXPECT_EQ(words.find('{'), std::string::npos) << row.name << ": " << words;
            EXPECT_EQ(words.find("Wine"), std::string::npos) << row.name << ": " << words;
        }
    }
}

// Notes are what is harmless as it stands; everything else is a problem and
// fails the check. Written out here, so that a grade changed in the table
// fails this test.
TEST(CheckGrades, NotesAreTheHarmlessKinds) {
    const std::set<std::string> notes = {"switch-word-as-meant", "comment-after-value",    "unit-after-value",
                                         "prefixed-number",      "byte-order-mark",        "utf-16",
                                         "drain-empties-core",   "blink-chance-above-100", "lookalike-same"};
    for (const sim::FindingKind& kind : sim::FINDING_KINDS)
        EXPECT_EQ(kind.severity == sim::Severity::Note, notes.count(std::string(kind.name)) == 1) << kind.name;
}

TEST_F(Check, AReadOnlyStateFileOrFolderKeepsNoCount) {
    writeFile("Torporline.dat", "30");
    std::filesystem::permissions(directory / "Torporline.dat", std::filesystem::perms::owner_read);
    const CheckRun run = runBoth();
    EXPECT_EQ(kindsOf(run.report), std::vector<std::string>{"state-read-only"});
    // Its fix followed: the command it names clears the attribute, and nothing more is told of it.
    ASSERT_EQ(run.report["findings"].size(), 1u);
    EXPECT_EQ(run.report["findings"][0]["commands"], nlohmann::json::array({"attrib -r \"Torporline.dat\""}));
    std::filesystem::permissions(directory / "Torporline.dat", std::filesystem::perms::owner_all);
    EXPECT_EQ(kindsOf(runBoth().report), std::vector<std::string>{});
    EXPECT_EQ(run.status, sim::CHECK_PROBLEMS);
    ASSERT_EQ(run.report["findings"].size(), 1u);
    EXPECT_EQ(run.report["findings"][0]["file"], "state");
    EXPECT_FALSE(run.report["findings"][0].contains("line")) << "a state-file finding has no line";
    EXPECT_NE(run.text.find("every game starts again at 30"), std::string::npos) << run.text;

    const CheckRun folder = runBoth("Torporline.ini", "missing-folder/Torporline.dat");
    EXPECT_EQ(kindsOf(folder.report), std::vector<std::string>{"state-folder-not-writable"});
    EXPECT_NE(folder.text.find("the folder missing-folder cannot be written"), std::string::npos) << folder.text;
    // Its fix followed: a folder the game may write in keeps the count.
    std::filesystem::create_directory(directory / "missing-folder");
    EXPECT_EQ(kindsOf(runBoth("Torporline.ini", "missing-folder/Torporline.dat").report), std::vector<std::string>{});
}

// Each finding in the JSON carries what a tool needs without reading the
// sentence: its grade, file, section, key, line and suggestion.
TEST_F(Check, TheJsonFindingsCarryTheirFields) {
    writeFile("Torporline.ini", "[SETTING]\nENABLE_PASS_OUT=true\n[TIRED_CORE_DRAIN]\nTIRED_HEALT_DRAIN=5\n");
    writeFile("Torporline.dat", "abc");
    const CheckRun run = runBoth();
    const auto& findings = run.report["findings"];
    ASSERT_EQ(findings.size(), 3u) << run.text;
    // The key the misspelt header keeps from being read is told under it.
    const nlohmann::json expected[] = {
        {{"kind", "unknown-section"},
         {"severity", "problem"},
         {"file", "settings"},
         {"section", "SETTING"},
         {"line", 1},
         {"suggestion", "SETTINGS"},
         {"consequences",
          {{{"kind", "under-unknown-section"}, {"section", "SETTINGS"}, {"key", "ENABLE_PASS_OUT"}, {"line", 2}}}}},
        {{"kind", "unknown-key"},
         {"severity", "problem"},
         {"file", "settings"},
         {"section", "TIRED_CORE_DRAIN"},
         {"key", "TIRED_HEALT_DRAIN"},
         {"line", 4},
         {"suggestion", "TIRED_HEALTH_DRAIN"}},
        {{"kind", "state-no-number"}, {"severity", "problem"}, {"file", "state"}},
    };
    for (std::size_t i = 0; i < findings.size(); ++i) {
        nlohmann::json fields = findings[i];
        fields.erase("message");
        fields.erase("fix");
        if (fields.contains("consequences")) {
            EXPECT_EQ(fields["consequences"][0]["message"], "ENABLE_PASS_OUT is not read: the default, 1, applies");
            for (auto& consequence : fields["consequences"])
                consequence.erase("message");
        }
        EXPECT_EQ(fields, expected[i]) << i;
    }
    EXPECT_EQ(run.report["problems"], 3);
    EXPECT_EQ(run.report["notes"], 0);
}

// What a saved count means at the first minute step, with the defaults: the
// chances are those of the plug-in's own draws (a window of 101 values, the
// effect coming when the count is above the draw).
TEST_F(Check, TheSavedCountIsToldAsTheFirstMinuteStepWillSeeIt) {
    struct Row {
        const char* dat;
        const char* level;
        double passOut;
        double heavyBlink;
        const char* told;
    };
    const Row rows[] = {
        {"", "rested", 0.0, 0.0, "no pass-out can come yet; no heavy blink can come yet"},
        {"1", "rested", 0.0, 0.0, "At 1 minute awake the player is rested"},
        {"36", "tired", 0.0, 0.0, "the player is tired"},
        {"48", "very tired", 0.0, 35.0 / 101, "a heavy blink comes with about 35 in 100"},
        {"97", "very tired", 36.0 / 101, 84.0 / 101, "a pass-out comes with about 36 in 100"},
        // A certain effect is told as such, not as "about 100 in 100".
        {"160", "very tired", 99.0 / 101, 1.0,
         "a pass-out comes with about 98 in 100; a heavy blink comes for certain"},
        {"200", "very tired", 1.0, 0.0, "no heavy blink, the pass-out coming first"},
    };
    for (const Row& row : rows) {
        writeFile("Torporline.dat", row.dat);
        const CheckRun run = runBoth();
        const auto& first = run.report["stateFile"]["firstMinuteStep"];
        EXPECT_EQ(run.report["stateFile"]["count"], std::atoi(row.dat)) << row.dat;
        EXPECT_EQ(first["level"], row.level) << row.dat;
        EXPECT_NEAR(first["passOut"]["chance"].get<double>(), row.passOut, 1e-9) << row.dat;
        EXPECT_NEAR(first["heavyBlink"]["chance"].get<double>(), row.heavyBlink, 1e-9) << row.dat;
        EXPECT_NE(run.text.find(row.told), std::string::npos) << run.text;
        EXPECT_EQ(run.status, sim::CHECK_CLEAN) << run.text;
    }
}

// Each key's fix names what its number counts, or what its switch's values do.
TEST_F(Check, EachKeysFixSaysWhatToWriteForIt) {
    // In the order of SETTING_ROWS, as the loop pairs the two by index. The examples in the words
    // are the keys' defaults, so a changed default has to be changed here too.
    const std::pair<const char*, const char*> expected[] = {
        {"MINUTES_UNTIL_TIRED", "a whole number of minutes, such as 36"},
        {"MINUTES_UNTIL_VERY_TIRED", "a whole number of minutes, such as 48"},
        {"MINUTES_UNTIL_PASS_OUT", "a whole number of minutes, such as 96"},
        {"CORE_DRAIN_TIMER", "a whole number of minutes, such as 1"},
        {"TIRED_HEALTH_DRAIN", "a whole number of points, such as 1"},
        {"TIRED_STAMINA_DRAIN", "a whole number of points, such as 2"},
        {"TIRED_DEADEYE_DRAIN", "a whole number of points, such as 3"},
        {"VERY_TIRED_HEALTH_DRAIN", "a whole number of points, such as 3"},
        {"VERY_TIRED_STAMINA_DRAIN", "a whole number of points, such as 4"},
        {"VERY_TIRED_DEADEYE_DRAIN", "a whole number of points, such as 6"},
        {"ENABLE_HEAVY_BLINK", "1 to switch it on or 0 to switch it off"},
        {"CHANCE_TO_BLINK", "a whole number, such as 35"},
        {"ENABLE_ANNOYED_SOUND", "1 to switch it on or 0 to switch it off"},
        {"ARTHUR_OR_JOHN", "1 for Arthur or 0 for John"},
        {"ENABLE_PASS_OUT", "1 to switch it on or 0 to switch it off"},
        {"ENABLE_PERSISTENCE", "1 to switch it on or 0 to switch it off"},
    };
    // Makes sure that every key has its entry here, and that the index below stays within
    // SETTING_ROWS.
    ASSERT_EQ(std::size(expected), static_cast<std::size_t>(SETTING_COUNT));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const SettingRow& row = SETTING_ROWS[i];
        // Stops at the first pair out of order, where the findings would otherwise be compared
        // with another key's words.
        ASSERT_STREQ(row.key, expected[i].first);
        // An empty value under the key's own section is the one mistake in the file, and its fix
        // has to spell out in full what may be written.
        writeFile("Torporline.ini", "[" + std::string(row.section) + "]\n" + row.key + "=\n");
        const CheckRun run = runBoth();
        ASSERT_EQ(run.report["findings"].size(), 1u) << row.key;
        EXPECT_EQ(run.report["findings"][0]["fix"], "after the '=', write " + std::string(expected[i].second));
    }
}

// Switches read as what they do, the voice by name, and a value other than
// 0 or 1 beside it.
TEST_F(Check, TheTextShowsSwitchesByWhatTheyDo) {
    writeFile("Torporline.ini", "[SETTINGS]\nENABLE_PASS_OUT=2\nARTHUR_OR_JOHN=0\nENABLE_HEAVY_BLINK=0\n");
    const std::string text = runBoth().text;
    for (const char* shown :
         {"ENABLE_PASS_OUT           on (2)      line 2", "ARTHUR_OR_JOHN            John        line 3",
          "ENABLE_HEAVY_BLINK        off         line 4", "ENABLE_PERSISTENCE        on          built-in"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " in\n" << text;
}

TEST_F(Check, TheVerdictCountsTheLinesToFix) {
    // A settings file and the exact line its text must end with.
    struct Row {
        const char* ini;
        const char* verdict;
    };
    const Row rows[] = {
        {"", "No findings.\n"},
        {"[SETTINGS]\nCHANCE_TO_BLINK=50 ; more\n", "No problems; 1 note, nothing that needs fixing.\n"},
        {"[SETTINGS]\nENABLE_PASS_OUT=true\nCHANCE_TO_BLINK=x\nX=1\n",
         "3 problems to fix (lines 2, 3 and 4 of Torporline.ini).\n"},
        {"[SETTINGS]\nENABLE_PASS_OUT=yes\nENABLE_HEAVY_BLINK=off\n",
         "1 problem to fix (line 2 of Torporline.ini); 1 note.\n"},
    };
    for (const Row& row : rows) {
        writeFile("Torporline.ini", row.ini);
        const std::string text = runBoth().text;
        const std::string verdict = row.verdict;
        // Without this a text shorter than the verdict would make the unsigned subtraction below
        // wrap round, and substr would throw.
        ASSERT_GE(text.size(), verdict.size());
        EXPECT_EQ(text.substr(text.size() - verdict.size()), verdict) << text;
    }
}

TEST_F(Check, TheCheckLeavesThePluginAsAFreshLoadWould) {
    // The value differs from the default of 35, so finding 50 in Settings afterwards shows that it
    // came from this file.
    writeFile("Torporline.ini", "[SETTINGS]\nCHANCE_TO_BLINK=50\n");
    writeFile("Torporline.dat", "97");
    runBoth();
    EXPECT_EQ(Settings.CHANCE_TO_BLINK, 50);
    // The state file says 97, so a 0 here shows that the check does not leave the saved count
    // behind in the plug-in's state.
    EXPECT_EQ(WakeState.minutesAwake, 0);
    EXPECT_TRUE(world.trace.empty());
    EXPECT_EQ(readFile("Torporline.dat"), "97") << "the check never writes the state file";
}

// Bytes held in memory are checked as the same bytes in a file are: the face
// that has no files (the page) and the fuzzer call the engine this way.
TEST_F(Check, BytesInMemoryAreCheckedAsAFileIs) {
    const std::string ini = "[SETTINGS]\r\nENABLE_PASS_OUT=true\r\n";
    writeFile("Torporline.ini", ini);
    writeFile("Torporline.dat", " 42\r\n");
    const std::string fromFiles =
        sim::checkJson(sim::checkFiles(sim::readCheckFiles("Torporline.ini", "Torporline.dat")));
    sim::CheckFiles files;
    files.settings = {sim::InputFileKind::Regular, ini, ""};
    files.state = {sim::InputFileKind::Regular, " 42\r\n", ""};
    EXPECT_EQ(sim::checkJson(sim::checkFiles(files)), fromFiles);
}

}  // namespace

namespace {

// A fix's command carried out as cmd does it, on the test's folder: `del
// "A"`, `ren "A" B` (which refuses a B that is there) and `move /y "A" B`
// (which replaces it). Names are as the fix writes them, so a name the fix
// gets wrong fails here as at the prompt.
std::string runCommand(const std::filesystem::path& folder, const std::string& command) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < command.size();) {
        if (command[at] == ' ') {
            ++at;
            continue;
        }
        const bool quoted = command[at] == '"';
        const std::size_t end = quoted ? command.find('"', at + 1) : command.find(' ', at);
        words.push_back(command.substr(at + (quoted ? 1 : 0),
                                       (end == std::string::npos ? command.size() : end) - at - (quoted ? 1 : 0)));
        at = end == std::string::npos ? command.size() : end + 1;
    }
    std::error_code error;
    if (words.size() == 2 && words[0] == "del" && std::filesystem::remove(folder / words[1], error))
        return "";
    if (words.size() == 3 && words[0] == "ren" && !std::filesystem::exists(folder / words[2])) {
        std::filesystem::rename(folder / words[1], folder / words[2], error);
        return error ? error.message() : "";
    }
    if (words.size() == 4 && words[0] == "move" && words[1] == "/y") {
        std::filesystem::rename(folder / words[2], folder / words[3], error);
        return error ? error.message() : "";
    }
    return "cmd would refuse: " + command;
}

}  // namespace

// A file beside Torporline.ini whose name looks like it (an editor's .txt,
// Explorer's copy) is where a player's edits may be lost: told with the
// values that differ from what the game takes, a note when nothing differs,
// and a problem alone, when the game takes the defaults. Each command its
// fix offers, carried out, leaves nothing more to tell of it.
TEST_F(Check, ALookalikeOfTheSettingsFileIsToldWithWhatItHolds) {
    struct Row {
        const char* name;
        const char* settings;  // nullptr: no Torporline.ini
        const char* lookalikeName;
        const char* lookalike;
        const char* kind;  // "" for no finding
        const char* told;
        // After each command of the fix, MINUTES_UNTIL_TIRED as then read.
        std::vector<std::int32_t> tiredAfter;
    };
    const Row rows[] = {
        {"EditedTxtBesideTheFile",
         "[TIMERS]\nMINUTES_UNTIL_TIRED=36\n",
         "Torporline.ini.txt",
         "[TIMERS]\nMINUTES_UNTIL_TIRED=20\n",
         "lookalike-differs",
         "Torporline.ini.txt is here too, which the game never reads, and it holds other values than "
         "Torporline.ini: MINUTES_UNTIL_TIRED=20 where Torporline.ini has 36",
         {36, 20}},
        {"SameValuesOtherWords",
         "[TIMERS]\nMINUTES_UNTIL_TIRED=20\n",
         "Torporline - Copy.ini",
         "; my copy\n[timers]\nminutes_until_tired = 20\n[SETTINGS]\nCHANCE_TO_BLINK=35\n",
         "lookalike-same",
         "it holds the same values as Torporline.ini, so nothing is lost",
         {20}},
        {"TxtAlone",
         nullptr,
         "Torporline.ini.txt",
         "[TIMERS]\nMINUTES_UNTIL_TIRED=20\n",
         "lookalike-alone",
         "Torporline.ini.txt is here, but no Torporline.ini: the game reads only Torporline.ini, so it takes the "
         "built-in defaults, not what Torporline.ini.txt sets: MINUTES_UNTIL_TIRED=20 where the default is 36",
         {20}},
        {"AloneWithTheDefaults",
         nullptr,
         "torporline.INI.bak",
         "[TIMERS]\nMINUTES_UNTIL_TIRED=36\n",
         "lookalike-alone",
         "so it takes the built-in defaults fix: turn on file name extensions first",
         {36}},
        {"ManyValuesDiffer",
         "",
         "Torporline.ini.txt",
         "[TIMERS]\nMINUTES_UNTIL_TIRED=1\nMINUTES_UNTIL_VERY_TIRED=2\nMINUTES_UNTIL_PASS_OUT=3\n"
         "CORE_DRAIN_TIMER=4\n[SETTINGS]\nENABLE_PASS_OUT=0\nENABLE_PERSISTENCE=0\n",
         "lookalike-differs",
         "MINUTES_UNTIL_TIRED=1 where Torporline.ini has 36, MINUTES_UNTIL_VERY_TIRED=2 where it has 48, "
         "MINUTES_UNTIL_PASS_OUT=3 where it has 96, CORE_DRAIN_TIMER=4 where it has 1, and 2 values more",
         {36, 1}},
        // Names that are no look-alike: other files of the plug-in, another stem.
        {"StateFileIsNoLookalike", "", "Torporline.dat", "55", "", "", {}},
        {"OtherStem", "", "Settings.ini", "[TIMERS]\nMINUTES_UNTIL_TIRED=20\n", "", "", {}},
        {"PluginIsNoLookalike", "", "Torporline.asi", "MZ", "", "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            std::filesystem::remove_all(entry.path());
        if (row.settings != nullptr)
            writeFile("Torporline.ini", row.settings);
        writeFile(row.lookalikeName, row.lookalike);
        const CheckRun run = runBoth();
        const std::vector<std::string> wanted =
            *row.kind == '\0' ? std::vector<std::string>{} : std::vector<std::string>{row.kind};
        std::vector<std::string> lookalikeKinds;
        for (const std::string& kind : kindsOf(run.report))
            if (kind.starts_with("lookalike-"))
                lookalikeKinds.push_back(kind);
        EXPECT_EQ(lookalikeKinds, wanted) << run.text;
        if (wanted.empty())
            continue;
        EXPECT_NE(run.text.find(row.told), std::string::npos) << run.text;
        EXPECT_EQ(run.status, std::string_view(row.kind) == "lookalike-same" ? sim::CHECK_CLEAN : sim::CHECK_PROBLEMS)
            << run.text;
        const nlohmann::json* finding = nullptr;
        for (const auto& entry : run.report["findings"])
            if (entry["kind"] == row.kind)
                finding = &entry;
        ASSERT_NE(finding, nullptr);
        EXPECT_EQ((*finding)["lookalike"], row.lookalikeName);
        EXPECT_FALSE(finding->contains("line")) << "a look-alike is about a file, not a line";
        ASSERT_TRUE(finding->contains("commands")) << *finding;
        const std::vector<std::string> commands = (*finding)["commands"];
        ASSERT_EQ(commands.size(), row.tiredAfter.size()) << *finding;
        // Each command whole on one line of the text, to be copied as it stands.
        const std::string text =
            sim::checkText(sim::checkFiles(sim::readCheckFiles("Torporline.ini", "Torporline.dat")));
        for (const std::string& command : commands)
            EXPECT_NE(text.find(command), std::string::npos) << command << " is broken in:\n" << text;
        // Each command followed on a fresh copy of the folder.
        for (std::size_t i = 0; i < commands.size(); ++i) {
            for (const auto& entry : std::filesystem::directory_iterator(directory))
                std::filesystem::remove_all(entry.path());
            if (row.settings != nullptr)
                writeFile("Torporline.ini", row.settings);
            writeFile(row.lookalikeName, row.lookalike);
            EXPECT_EQ(runCommand(directory, commands[i]), "");
            const sim::CheckReport after = sim::checkFiles(sim::readCheckFiles("Torporline.ini", "Torporline.dat"));
            for (const sim::Finding& left : after.findings)
                EXPECT_FALSE(left.kind->name.starts_with("lookalike-"))
                    << commands[i] << ": " << sim::findingMessage(left);
            EXPECT_EQ(after.settings.MINUTES_UNTIL_TIRED, row.tiredAfter[i]) << commands[i];
        }
    }
}
