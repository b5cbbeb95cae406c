// The settings read from real INI files in the test's working directory.
#include <functional>
#include <random>

#include "support/sim_fixture.h"
#include "tiredness/tick.h"

namespace {

using SettingsFile = SimTest;

// The order here is a contract: DEFAULTS and the list in AFullFileSetsEveryField follow it, and
// ArbitraryBytesNeverBreakTheRead drops CHANCE_TO_BLINK by its place, 11. A field added or moved
// must be changed in all of them. Switches and numbers are widened to one type so that a single
// comparison covers the record.
std::vector<std::int64_t> allValues() {
    const SettingsRecord& s = Settings;
    return {s.MINUTES_UNTIL_TIRED,      s.MINUTES_UNTIL_VERY_TIRED, s.MINUTES_UNTIL_PASS_OUT, s.CORE_DRAIN_TIMER,
            s.TIRED_HEALTH_DRAIN,       s.TIRED_STAMINA_DRAIN,      s.TIRED_DEADEYE_DRAIN,    s.VERY_TIRED_HEALTH_DRAIN,
            s.VERY_TIRED_STAMINA_DRAIN, s.VERY_TIRED_DEADEYE_DRAIN, s.ENABLE_HEAVY_BLINK,     s.CHANCE_TO_BLINK,
            s.ENABLE_ANNOYED_SOUND,     s.ARTHUR_OR_JOHN,           s.ENABLE_PASS_OUT,        s.ENABLE_PERSISTENCE};
}

// Written out by hand instead of being taken from SETTING_ROWS, so a default changed in that table
// fails the tests until it is changed here as well.
const std::vector<std::int64_t> DEFAULTS = {36, 48, 96, 1, 1, 2, 3, 3, 4, 6, 1, 35, 1, 1, 1, 1};

TEST_F(SettingsFile, WithoutAFileEverySettingHasItsDefault) {
    // Drops whatever an earlier load left in the global, so that old values cannot pass for
    // freshly read defaults.
    Settings = {};
    loadSettings();
    EXPECT_EQ(allValues(), DEFAULTS);
}

// One small file and the one setting to look at after loading it. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct IniCase {
    const char* name;
    const char* content;
    // A function and not a value, because the table is built before any file is loaded; the test
    // calls it after the load.
    std::function<std::int64_t()> field;
    std::int64_t expected;
};

// Keys a case leaves out take their defaults, so 35 for CHANCE_TO_BLINK means that no value was
// found for it. In LowBitsOfAnUnsignedValue, 4294967295 is 2^32 - 1, whose 32 bits read as signed
// are -1. In SectionNameRunsToTheLastBracket the name becomes "SETTINGS] ; see [notes", so no
// section SETTINGS exists. In CtrlZBeforeTheNumber the literal is split because "\x01" followed
// directly by "50" would be taken as one longer hex escape.
const IniCase INI_CASES[] = {
    {"KeyUnderTheWrongSection", "[SETTINGS]\nTIRED_HEALTH_DRAIN=9\n", [] { return Settings.TIRED_HEALTH_DRAIN; }, 1},
    {"KeyInItsSection", "[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=9\n", [] { return Settings.TIRED_HEALTH_DRAIN; }, 9},
    {"SwitchZeroIsOff", "[SETTINGS]\nENABLE_PASS_OUT=0\n", [] { return Settings.ENABLE_PASS_OUT; }, 0},
    {"SwitchMinusOneIsOn", "[SETTINGS]\nENABLE_PASS_OUT=-1\n", [] { return Settings.ENABLE_PASS_OUT; }, 1},
    {"SwitchTwoIsOn", "[SETTINGS]\nENABLE_PASS_OUT=2\n", [] { return Settings.ENABLE_PASS_OUT; }, 1},
    {"NegativeIntegerKept", "[TIMERS]\nMINUTES_UNTIL_TIRED=-20\n", [] { return Settings.MINUTES_UNTIL_TIRED; }, -20},
    {"GarbageReadsAsZero", "[TIMERS]\nMINUTES_UNTIL_TIRED=abc\n", [] { return Settings.MINUTES_UNTIL_TIRED; }, 0},
    {"DigitsThenGarbage", "[TIMERS]\nMINUTES_UNTIL_TIRED=12abc\n", [] { return Settings.MINUTES_UNTIL_TIRED; }, 12},
    {"SpacesAroundTheValue", "[TIMERS]\nMINUTES_UNTIL_TIRED =   7  \n", [] { return Settings.MINUTES_UNTIL_TIRED; }, 7},
    {"PlusSign", "[TIMERS]\nCORE_DRAIN_TIMER=+8\n", [] { return Settings.CORE_DRAIN_TIMER; }, 8},
    {"NamesIgnoreCase", "[timers]\nminutes_until_pass_out=120\n", [] { return Settings.MINUTES_UNTIL_PASS_OUT; }, 120},
    {"LowBitsOfAnUnsignedValue", "[SETTINGS]\nCHANCE_TO_BLINK=4294967295\n", [] { return Settings.CHANCE_TO_BLINK; },
     -1},
    {"FirstOccurrenceWins", "[SETTINGS]\nCHANCE_TO_BLINK=50\nCHANCE_TO_BLINK=60\n",
     [] { return Settings.CHANCE_TO_BLINK; }, 50},
    {"CommentsAndOtherKeysIgnored", "; mine\n[SETTINGS]\nOTHER=1\n# x\nCHANCE_TO_BLINK=70\n",
     [] { return Settings.CHANCE_TO_BLINK; }, 70},
    {"CrLfLineEnds", "[SETTINGS]\r\nCHANCE_TO_BLINK=71\r\n", [] { return Settings.CHANCE_TO_BLINK; }, 71},
    {"MalformedLineBeforeTheKey", "[SETTINGS\nnonsense\n[SETTINGS]\nCHANCE_TO_BLINK=72\n",
     [] { return Settings.CHANCE_TO_BLINK; }, 72},
    {"EmptyFile", "", [] { return Settings.CHANCE_TO_BLINK; }, 35},
    {"EmptyValueIsTheDefault", "[SETTINGS]\nCHANCE_TO_BLINK=  \n", [] { return Settings.CHANCE_TO_BLINK; }, 35},
    {"EmptyFirstOccurrenceWins", "[SETTINGS]\nCHANCE_TO_BLINK=\nCHANCE_TO_BLINK=60\n",
     [] { return Settings.CHANCE_TO_BLINK; }, 35},
    // Windows' rules where a common INI library reads otherwise; the
    // comparison with Windows over tests/settings/ini_corpus has the rest.
    {"QuotesAroundTheValue", "[SETTINGS]\nCHANCE_TO_BLINK=\"50\"\n", [] { return Settings.CHANCE_TO_BLINK; }, 50},
    {"EmptyQuotesAreTheDefault", "[SETTINGS]\nCHANCE_TO_BLINK=''\n", [] { return Settings.CHANCE_TO_BLINK; }, 35},
    {"NoInlineComment", "[SETTINGS]\nCHANCE_TO_BLINK= ; later\n", [] { return Settings.CHANCE_TO_BLINK; }, 0},
    {"ARepeatedSectionIsNotRead", "[SETTINGS]\nOTHER=1\n[SETTINGS]\nCHANCE_TO_BLINK=50\n",
     [] { return Settings.CHANCE_TO_BLINK; }, 35},
    {"AKeyWithoutEqualsHidesALaterLine", "[SETTINGS]\nCHANCE_TO_BLINK\nCHANCE_TO_BLINK=50\n",
     [] { return Settings.CHANCE_TO_BLINK; }, 35},
    {"AColonIsNoEquals", "[SETTINGS]\nCHANCE_TO_BLINK: 50\n", [] { return Settings.CHANCE_TO_BLINK; }, 35},
    {"AnIndentedLineIsAKeyOfItsOwn", "[SETTINGS]\nCHANCE_TO_BLINK=50\n  ENABLE_PASS_OUT=0\n",
     [] { return Settings.ENABLE_PASS_OUT; }, 0},
    {"ALoneCrEndsALine", "[SETTINGS]\rCHANCE_TO_BLINK=73\r", [] { return Settings.CHANCE_TO_BLINK; }, 73},
    {"HexadecimalPrefix", "[SETTINGS]\nCHANCE_TO_BLINK=0x10\n", [] { return Settings.CHANCE_TO_BLINK; }, 16},
    {"CtrlZBeforeTheNumber",
     "[SETTINGS]\nCHANCE_TO_BLINK=\x1a\x01"
     "50\n",
     [] { return Settings.CHANCE_TO_BLINK; }, 50},
    {"OnlyTheFirst29CharactersCount", "[SETTINGS]\nCHANCE_TO_BLINK=0000000000000000000000000000050\n",
     [] { return Settings.CHANCE_TO_BLINK; }, 0},
    {"SectionNameRunsToTheLastBracket", "[SETTINGS] ; see [notes]\nCHANCE_TO_BLINK=50\n",
     [] { return Settings.CHANCE_TO_BLINK; }, 35},
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of IniCase.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const IniCase& row, std::ostream* out) { *out << row.name; }

// SimTest is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class SettingsValue : public SimTest, public ::testing::WithParamInterface<IniCase> {};

TEST_P(SettingsValue, ReadsAsTheIniReaderDecides) {
    writeFile("Torporline.ini", GetParam().content);
    loadSettings();
    EXPECT_EQ(GetParam().field(), GetParam().expected);
}

// The lambda puts the case's name in place of its index, giving for example
// Cases/SettingsValue.ReadsAsTheIniReaderDecides/PlusSign.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsValue, ::testing::ValuesIn(INI_CASES),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SettingsFile, AFullFileSetsEveryField) {
    // No value here equals its default, so a field that the load passed over would show.
    writeFile("Torporline.ini",
              "[TIMERS]\nMINUTES_UNTIL_TIRED=10\nMINUTES_UNTIL_VERY_TIRED=20\nMINUTES_UNTIL_PASS_OUT=30\n"
              "CORE_DRAIN_TIMER=4\n[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=5\nTIRED_STAMINA_DRAIN=6\n"
              "TIRED_DEADEYE_DRAIN=7\n[VERY_TIRED_CORE_DRAIN]\nVERY_TIRED_HEALTH_DRAIN=8\n"
              "VERY_TIRED_STAMINA_DRAIN=9\nVERY_TIRED_DEADEYE_DRAIN=10\n[SETTINGS]\nENABLE_HEAVY_BLINK=0\n"
              "CHANCE_TO_BLINK=11\nENABLE_ANNOYED_SOUND=0\nARTHUR_OR_JOHN=0\nENABLE_PASS_OUT=0\n"
              "ENABLE_PERSISTENCE=0\n");
    loadSettings();
    EXPECT_EQ(allValues(), (std::vector<std::int64_t>{10, 20, 30, 4, 5, 6, 7, 8, 9, 10, 0, 11, 0, 0, 0, 0}));
}

// Whatever bytes the file holds, every setting gets a value and the read ends;
// random bytes never spell another key, so every other key keeps its default.
TEST_F(SettingsFile, ArbitraryBytesNeverBreakTheRead) {
    // Both lists lose the same place before they are compared, since the bytes may give
    // CHANCE_TO_BLINK any value at all.
    const auto othersAreDefaults = [] {
        std::vector<std::int64_t> values = allValues();
        std::vector<std::int64_t> expected = DEFAULTS;
        values.erase(values.begin() + 11);  // CHANCE_TO_BLINK, the key the bytes follow
        expected.erase(expected.begin() + 11);
        return values == expected;
    };
    // The seed is fixed and mt19937 gives the same numbers everywhere, so the file number in a
    // failure message is enough to find the bytes again.
    std::mt19937 random(7);
    for (int file = 0; file < 200; ++file) {
        // 0 to 1999 bytes, so an empty file can come up too.
        std::string bytes(static_cast<std::size_t>(random() % 2000), '\0');
        for (char& byte : bytes) {
            // Three picks in eight give a line end, '=' or '[', so that lines, keys and headers
            // form often; evenly spread bytes would seldom make any.
            const unsigned pick = random() % 8;
            byte = pick == 0 ? '\n' : pick == 1 ? '=' : pick == 2 ? '[' : static_cast<char>(random());
        }
        // Even files put the bytes where a value is read; odd ones start with them, so the
        // reader's handling of a file's first bytes meets them as well.
        if (file % 2 == 0)
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation): once per file written
            bytes = "[SETTINGS]\nCHANCE_TO_BLINK=" + bytes;
        writeFile("Torporline.ini", bytes);
        Settings = {};
        loadSettings();
        ASSERT_TRUE(othersAreDefaults()) << "file " << file;
    }
    writeFile("Torporline.ini", "[SETTINGS]\nCHANCE_TO_BLINK=" + std::string(5000, '9') + "\n");
    loadSettings();
    EXPECT_TRUE(othersAreDefaults());
    // As Windows reads it: the low 32 bits of the first 29 nines.
    EXPECT_EQ(Settings.CHANCE_TO_BLINK, -1610612737);
}

TEST_F(SettingsFile, TheReleaseSettingsFileHoldsExactlyTheDefaults) {
    std::filesystem::copy_file(TORPORLINE_RELEASE_INI, directory / "Torporline.ini");
    Settings = {};
    loadSettings();
    EXPECT_EQ(allValues(), DEFAULTS);
    // Every key is written out, so a changed default cannot hide behind an absent key.
    const std::string text = readFile("Torporline.ini");
    // The search is for exact text: spaces around '=' or a carriage return before the line end
    // would fail it. TIRED_HEALTH_DRAIN=1 is also looked for inside VERY_TIRED_HEALTH_DRAIN lines,
    // and the two are told apart only by their different defaults, 1 and 3.
    for (const SettingRow& row : SETTING_ROWS)
        EXPECT_NE(text.find(std::string(row.key) + "=" + std::to_string(row.defaultValue) + "\n"), std::string::npos)
            << row.key;
}

TEST_F(SettingsFile, TheFileIsReadOnlyWhenAskedAndNeverWritten) {
    // Lines a tidying writer would change: no final line end, a duplicate, a missing key.
    const std::string written = "[TIMERS]\r\nMINUTES_UNTIL_TIRED=10\nMINUTES_UNTIL_TIRED=11\n  [SETTINGS]";
    writeFile("Torporline.ini", written);
    loadSettings();
    EXPECT_EQ(Settings.MINUTES_UNTIL_TIRED, 10);
    EXPECT_EQ(readFile("Torporline.ini"), written);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1) << "no file beside it either";
    // An edit waits for the next module load: minute steps played after it
    // still drain from 10 minutes awake on, as the file read at load said.
    writeFile("Torporline.ini", "[TIMERS]\nMINUTES_UNTIL_TIRED=99\n");
    // 10 minutes awake meets the limit read at load but is far below the 99 now in the file, so
    // the drains counted below show which of the two is in force.
    WakeState = {10, 0, true};
    for (int step = 0; step < 3; ++step) {
        world.setTimerA(60000);
        onTick();
    }
    EXPECT_EQ(Settings.MINUTES_UNTIL_TIRED, 10);
    EXPECT_EQ(callsOf("setCoreValue").size(), 9u);  // three drains of three cores
}

TEST_F(SettingsFile, AnotherFileIsReadByTheSameRules) {
    writeFile("Torporline.ini", "[SETTINGS]\nCHANCE_TO_BLINK=60\n");
    writeFile("other.ini", "[SETTINGS]\nCHANCE_TO_BLINK=\"50\"\n");
    // Each load must replace what the one before it left: 50 from the other file, 60 from the
    // plug-in's own, then 35 again when the file is missing, not the 60 still in the record.
    loadSettingsFrom("other.ini");
    EXPECT_EQ(Settings.CHANCE_TO_BLINK, 50);
    loadSettings();
    EXPECT_EQ(Settings.CHANCE_TO_BLINK, 60);
    loadSettingsFrom("missing.ini");
    EXPECT_EQ(allValues(), DEFAULTS);
}

}  // namespace
