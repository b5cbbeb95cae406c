// torporline-sim check on real files in the test's own folder: the values it
// shows against the plug-in's own read, each finding from a file that has just
// that one mistake, the state file's part, and the exit statuses.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

#include "settings/ini_read.h"
#include "engine/check.h"
#include "support/sim_fixture.h"

namespace {

using Check = SimTest;

struct CheckRun {
    int status;
    nlohmann::json report;
    std::string text;
};

// The check as JSON, parsed, and as text.
CheckRun runBoth(const sim::CheckOptions& given) {
    sim::CheckOptions options = given;
    std::ostringstream json;
    std::ostringstream text;
    options.json = true;
    const int status = sim::runCheck(options, json);
    options.json = false;
    EXPECT_EQ(sim::runCheck(options, text), status) << "text and JSON disagree on the exit status";
    return {status, nlohmann::json::parse(json.str()), text.str()};
}

std::vector<std::string> kindsOf(const nlohmann::json& report) {
    std::vector<std::string> kinds;
    for (const auto& finding : report["findings"])
        kinds.push_back(finding["kind"]);
    return kinds;
}

TEST_F(Check, TheReleaseFileGivesEveryDefaultAndNoFinding) {
    std::filesystem::copy_file(TORPORLINE_RELEASE_INI, directory / "Torporline.ini");
    const CheckRun run = runBoth({});
    EXPECT_EQ(run.status, sim::CHECK_CLEAN);
    EXPECT_EQ(kindsOf(run.report), std::vector<std::string>{});
    ASSERT_EQ(run.report["settings"].size(), static_cast<std::size_t>(SETTING_COUNT));
    for (const SettingRow& row : SETTING_ROWS) {
        const auto& shown = run.report["settings"][static_cast<std::size_t>(&row - SETTING_ROWS)];
        EXPECT_EQ(shown["key"], row.key);
        EXPECT_EQ(shown["value"], row.defaultValue) << row.key;
        EXPECT_EQ(shown["fromFile"], true) << row.key;
    }
    EXPECT_NE(run.text.find("No findings."), std::string::npos) << run.text;
}

TEST_F(Check, AMissingSettingsFileIsNoErrorAndSaysSo) {
    const CheckRun run = runBoth({});
    EXPECT_EQ(run.status, sim::CHECK_CLEAN);
    EXPECT_EQ(run.report["settingsFile"]["found"], false);
    EXPECT_NE(run.text.find("not found, so every key has its built-in default"), std::string::npos) << run.text;
}

TEST_F(Check, AFileThatIsThereButCannotBeReadIsExitStatusTwo) {
    std::filesystem::create_directory(directory / "folder.ini");
    std::filesystem::create_directory(directory / "folder.dat");
    std::ostringstream out;
    EXPECT_EQ(sim::runCheck({"folder.ini", "Torporline.dat", false}, out), sim::CHECK_UNREADABLE);
    EXPECT_NE(out.str().find("cannot read folder.ini"), std::string::npos) << out.str();
    EXPECT_EQ(sim::runCheck({"Torporline.ini", "folder.dat", true}, out), sim::CHECK_UNREADABLE);
}

// The values shown are the ones the plug-in's own read takes, for every file
// of the corpus the INI reader is held to Windows with.
TEST_F(Check, TheValuesShownAreThePluginsOwn) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TORPORLINE_INI_CORPUS)) {
        const std::string path = entry.path().string();
        const CheckRun run = runBoth({path, "Torporline.dat", false});
        loadSettingsFrom(path.c_str());
        ASSERT_EQ(run.report["settings"].size(), static_cast<std::size_t>(SETTING_COUNT)) << path;
        for (const SettingRow& row : SETTING_ROWS) {
            const auto& shown = run.report["settings"][static_cast<std::size_t>(&row - SETTING_ROWS)];
            const std::int32_t value = shown["value"].get<std::int32_t>();
            EXPECT_EQ(value, readIniInt(row.section, row.key, row.defaultValue, path.c_str())) << path << " " << row.key;
            if (row.onOff != nullptr) {
                EXPECT_EQ(Settings.*row.onOff, value != 0) << path << " " << row.key;
            }
            // Where it came from: a value from the file stands on the line named.
            if (shown["fromFile"] == true) {
                EXPECT_FALSE(shown["line"].is_null()) << path << " " << row.key;
            }
        }
        ++files;
    }
    EXPECT_GT(files, 0);
}

struct FindingCase {
    const char* name;
    const char* ini;
    const char* dat;  // nullptr: no state file
    std::vector<std::string> kinds;
    int line;              // of the first finding; 0 for none
    const char* mentions;  // in the first finding's message
};

const FindingCase FINDING_CASES[] = {
    {"KeyUnderTheWrongSection", "[SETTINGS]\nTIRED_HEALTH_DRAIN=5\n", nullptr, {"wrong-section"}, 2,
     "TIRED_HEALTH_DRAIN is under [SETTINGS]"},
    {"KeyAboveEverySection", "TIRED_HEALTH_DRAIN=5\n", nullptr, {"wrong-section"}, 1, "belongs under [TIRED_CORE_DRAIN]"},
    {"MisspeltKey", "[TIRED_CORE_DRAIN]\nTIRED_HEALT_DRAIN=5\n", nullptr, {"unknown-key"}, 2,
     "closest known: TIRED_HEALTH_DRAIN"},
    {"MisspeltSection", "; mine\n[SETTING]\nCHANCE_TO_BLINK=50\n", nullptr, {"unknown-section", "wrong-section"}, 2,
     "closest known: [SETTINGS]"},
    {"KeyGivenTwice", "[SETTINGS]\nCHANCE_TO_BLINK=50\nchance_to_blink=60\n", nullptr, {"duplicate-key"}, 3,
     "first on line 2"},
    {"EmptyValue", "[SETTINGS]\nCHANCE_TO_BLINK=\n", nullptr, {"empty-value"}, 2, "the default 35 applies"},
    {"BareKey", "[SETTINGS]\nCHANCE_TO_BLINK\n", nullptr, {"no-value"}, 2, "has no '='"},
    {"ColonInsteadOfEquals", "[SETTINGS]\nCHANCE_TO_BLINK: 50\n", nullptr, {"no-equals"}, 2, "write CHANCE_TO_BLINK=VALUE"},
    {"UnclosedHeader", "[SETTINGS]\n[TIMERS\n", nullptr, {"not-a-header"}, 2, "no closing ']'"},
    {"Letters", "[TIMERS]\nMINUTES_UNTIL_TIRED=abc\n", nullptr, {"not-decimal"}, 2, "reads 0"},
    {"Fraction", "[TIMERS]\nMINUTES_UNTIL_TIRED=1.5\n", nullptr, {"not-decimal"}, 2, "reads 1"},
    {"TrueForASwitch", "[SETTINGS]\nENABLE_PASS_OUT=true\n", nullptr, {"not-decimal"}, 2, "so the switch is off"},
    {"HexadecimalPrefix", "[SETTINGS]\nCHANCE_TO_BLINK=0x10\n", nullptr, {"not-decimal"}, 2, "reads 16"},
    {"PastThe29Characters", "[SETTINGS]\nCHANCE_TO_BLINK=000000000000000000000000000050\n", nullptr, {"not-decimal"}, 2,
     "reads 5"},
    {"SwitchOtherThanZeroOrOne", "[SETTINGS]\nENABLE_PASS_OUT=2\n", nullptr, {"switch-value"}, 2, "on for any value but 0"},
    {"RepeatedSection", "[SETTINGS]\nX=1\n[SETTINGS]\nCHANCE_TO_BLINK=50\n", nullptr,
     {"unknown-key", "repeated-section", "repeated-section"}, 2, "unknown key 'X'"},
    {"Utf8ByteOrderMark", "\xEF\xBB\xBF[SETTINGS]\nCHANCE_TO_BLINK=50\n", nullptr, {"encoding"}, 1,
     "[SETTINGS] on line 1 is no header"},
    {"Utf16ByteOrderMark", "\xFF\xFE", nullptr, {"encoding"}, 1, "UTF-16 little-endian"},
    {"TiredNotBelowVeryTired", "[TIMERS]\nMINUTES_UNTIL_TIRED=48\n", nullptr, {"tired-not-below-very-tired"}, 2,
     "the tired amounts never apply"},
    {"PassOutSoonAfterTheLast", "[TIMERS]\nMINUTES_UNTIL_PASS_OUT=40\n", nullptr, {"pass-out-again-at-once"}, 2,
     "sets the count to 38, so the next may come 3 minute step(s) after the last"},
    {"DrainTimerZero", "[TIMERS]\nCORE_DRAIN_TIMER=0\n", nullptr, {"drain-timer-below-one"}, 2, "a drain every minute step"},
    {"NegativeDrain", "[TIRED_CORE_DRAIN]\nTIRED_STAMINA_DRAIN=-4\n", nullptr, {"negative-drain"}, 2,
     "gives the stamina core 4 points"},
    {"DrainEmptiesACore", "[VERY_TIRED_CORE_DRAIN]\nVERY_TIRED_DEADEYE_DRAIN=100\n", nullptr, {"drain-empties-core"}, 2,
     "empties the Dead Eye core"},
    {"BlinkChanceAbove100", "[SETTINGS]\nCHANCE_TO_BLINK=150\n", nullptr, {"blink-chance-out-of-range"}, 2,
     "every very-tired minute step"},
    {"BlinkChanceBelowZero", "[SETTINGS]\nCHANCE_TO_BLINK=-20\n", nullptr, {"blink-chance-out-of-range"}, 2,
     "no heavy blink comes before 69 minutes awake"},
    {"StateFileWithoutANumber", "", "abc", {"state-no-number"}, 0, "the count reads as 0"},
    {"StateFileWithAByteOrderMark", "", "\xEF\xBB\xBF" "42", {"state-no-number"}, 0, "the count reads as 0"},
    {"StateFileOutOfRange", "", "-99999999999", {"state-out-of-range"}, 0, "clamped to -2147483648"},
    {"HugeCountWithPassOutsOff", "[SETTINGS]\nENABLE_PASS_OUT=0\n", "2147483647", {"effect-holds-over-a-minute"}, 0,
     "a heavy blink can hold the script for 24.9 days"},
    // With pass-outs on, the first free minute step passes out and lowers the count first.
    {"HugeCountWithPassOutsOn", "", "2147483647", {}, 0, ""},
    {"StateFileIgnoredWithPersistenceOff", "[SETTINGS]\nENABLE_PERSISTENCE=0\n", "abc", {}, 0, ""},
};

void PrintTo(const FindingCase& row, std::ostream* out) { *out << row.name; }

class CheckFinding : public SimTest, public ::testing::WithParamInterface<FindingCase> {};

TEST_P(CheckFinding, NamesTheOneMistakeInTheFiles) {
    const FindingCase& row = GetParam();
    writeFile("Torporline.ini", row.ini);
    if (row.dat != nullptr)
        writeFile("Torporline.dat", row.dat);
    const CheckRun run = runBoth({});
    EXPECT_EQ(kindsOf(run.report), row.kinds) << run.text;
    EXPECT_EQ(run.status, row.kinds.empty() ? sim::CHECK_CLEAN : sim::CHECK_FINDINGS);
    if (row.kinds.empty())
        return;
    ASSERT_FALSE(run.report["findings"].empty());
    const auto& first = run.report["findings"][0];
    EXPECT_EQ(first["line"].is_null() ? 0 : first["line"].get<int>(), row.line);
    EXPECT_NE(first["message"].get<std::string>().find(row.mentions), std::string::npos) << first["message"];
    // The text gives the same findings, one line each.
    EXPECT_NE(run.text.find("Findings (" + std::to_string(row.kinds.size()) + "):"), std::string::npos) << run.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckFinding, ::testing::ValuesIn(FINDING_CASES),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Check, AReadOnlyStateFileOrFolderKeepsNoCount) {
    writeFile("Torporline.dat", "30");
    std::filesystem::permissions(directory / "Torporline.dat", std::filesystem::perms::owner_read);
    const CheckRun run = runBoth({});
    std::filesystem::permissions(directory / "Torporline.dat", std::filesystem::perms::owner_all);
    EXPECT_EQ(kindsOf(run.report), std::vector<std::string>{"state-read-only"});
    EXPECT_EQ(run.status, sim::CHECK_FINDINGS);

    std::ostringstream out;
    EXPECT_EQ(sim::runCheck({"Torporline.ini", "missing-folder/Torporline.dat", true}, out), sim::CHECK_FINDINGS);
    EXPECT_EQ(kindsOf(nlohmann::json::parse(out.str())), std::vector<std::string>{"state-folder-read-only"});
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
    };
    const Row rows[] = {
        {"", "rested", 0.0, 0.0},
        {"36", "tired", 0.0, 0.0},
        {"48", "very tired", 0.0, 35.0 / 101},
        {"97", "very tired", 36.0 / 101, 84.0 / 101},
        {"200", "very tired", 1.0, 0.0},  // the pass-out comes first, and no blink follows it
    };
    for (const Row& row : rows) {
        writeFile("Torporline.dat", row.dat);
        const CheckRun run = runBoth({});
        const auto& first = run.report["stateFile"]["firstMinuteStep"];
        EXPECT_EQ(run.report["stateFile"]["count"], std::atoi(row.dat)) << row.dat;
        EXPECT_EQ(first["level"], row.level) << row.dat;
        EXPECT_NEAR(first["passOut"]["chance"].get<double>(), row.passOut, 1e-9) << row.dat;
        EXPECT_NEAR(first["heavyBlink"]["chance"].get<double>(), row.heavyBlink, 1e-9) << row.dat;
        EXPECT_EQ(run.status, sim::CHECK_CLEAN) << run.text;
    }
}

TEST_F(Check, TheCheckLeavesThePluginAsAFreshLoadWould) {
    writeFile("Torporline.ini", "[SETTINGS]\nCHANCE_TO_BLINK=50\n");
    writeFile("Torporline.dat", "97");
    std::ostringstream out;
    sim::runCheck({}, out);
    EXPECT_EQ(Settings.CHANCE_TO_BLINK, 50);
    EXPECT_EQ(WakeState.minutesAwake, 0);
    EXPECT_TRUE(world.trace.empty());
    EXPECT_EQ(readFile("Torporline.dat"), "97") << "the check never writes the state file";
}

}  // namespace
