// The reader's look-ups of sections and keys by name: the first of each name,
// letters in either case, found through the indices the parse makes; and the
// tools' read of every setting at once, which must give what the plug-in's
// own read of each key gives. What Windows reads is held by the corpus under
// Wine (tests/windows); these tests hold the look-up to that rule on files
// with many names and many repeats, against a plain scan written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"
#include "settings/windows_ini_rules.h"
#include "support/sim_fixture.h"

namespace {

// The rule as a plain scan: the first entry whose name is the same but for
// the case of ASCII letters.
template <typename Item>
const Item* firstNamed(const std::vector<Item>& items, std::string_view name) {
    for (const Item& item : items)
        if (sameIniName(item.name, name))
            return &item;
    return nullptr;
}

TEST(IniLookup, FindsTheFirstOfEachNameAmongManyRepeatedInAnyCase) {
    // Names that sort apart, near each other and as prefixes of each other,
    // repeated in another case further down, some with non-ASCII letters
    // (UTF-8, marked as such, so they reach the names as written here).
    const std::vector<std::string> names = {"TIMERS",
                                            "timers",
                                            "Timers2",
                                            "TIMER",
                                            "",
                                            "SETTINGS",
                                            "Settings",
                                            "a",
                                            "A",
                                            "\xC3\xA9t\xC3\xA9",
                                            "\xC3\x89T\xC3\x89",
                                            "z",
                                            "_",
                                            "[x"};
    std::string text =
        "\xEF\xBB\xBF"
        "above=0\nABOVE=1\n";
    for (int round = 0; round < 40; ++round)
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[(i * 7 + static_cast<std::size_t>(round)) % names.size()];
            text += "[" + name + "]\n";
            for (std::size_t k = 0; k < names.size(); ++k)
                text += names[(k * 5 + i + static_cast<std::size_t>(round)) % names.size()] + "=" +
                        std::to_string(round) + "\n";
        }
    const IniDocument document = parseIniText(text);
    ASSERT_GT(document.sections.size(), 500u);

    std::vector<std::string> asked = names;
    for (const char* extra : {"TIMERS3", "TIMERSX", "abov", "aboveX", "\xC3\xA9T\xC3\xA9", "ZZ", "0"})
        asked.push_back(extra);
    asked.push_back("above");
    for (const std::string& name : asked) {
        EXPECT_EQ(findIniSection(document, name), firstNamed(document.sections, name)) << "[" << name << "]";
        for (const IniSection& section : document.sections)
            ASSERT_EQ(findIniKey(section, name), firstNamed(section.keys, name))
                << name << " under [" << section.name << "] of line " << section.line;
    }
}

struct LookupCase {
    const char* what;
    const char* text;
    const char* section;
    const char* key;
    int keyLine;  // the line of the key found, 0 for none
};

const LookupCase LOOKUP_CASES[] = {
    {"a section repeated in other case is not read", "[A]\nk=1\n[a]\nk=2\nj=3\n", "a", "j", 0},
    {"the first line of a key wins, in any case", "[A]\nKey=1\nKEY=2\nkey=3\n", "A", "key", 2},
    {"a bare key hides a later value", "[A]\nk\nk=5\n", "A", "K", 2},
    {"a prefix is another name", "[TIMERS2]\nk=1\n[TIMERS]\nk=2\n", "TIMERS", "k", 4},
    {"non-ASCII letters keep their case", "\xEF\xBB\xBF[\xC3\x89]\nk=1\n[\xC3\xA9]\nk=2\n", "\xC3\xA9", "k", 4},
    {"lines above the first header are the empty name's", "k=1\n[]\nk=2\n", "", "k", 1},
    {"an absent key", "[A]\nk=1\n", "A", "j", 0},
    {"an absent section", "[A]\nk=1\n", "B", "k", 0},
    {"a key named like a section", "[A]\nA=1\n", "A", "a", 2},
    {"an empty key name", "[A]\n=1\nk=2\n", "A", "", 2},
};

TEST(IniLookup, SmallCases) {
    for (const LookupCase& c : LOOKUP_CASES) {
        const IniDocument document = parseIniText(c.text);
        const IniSection* section = findIniSection(document, c.section);
        const IniKeyLine* key = section != nullptr ? findIniKey(*section, c.key) : nullptr;
        EXPECT_EQ(key != nullptr ? key->line : 0, c.keyLine) << c.what;
    }
}

using ToolsSettingsRead = SimTest;

std::vector<std::int64_t> valuesOf(const SettingsRecord& record) {
    std::vector<std::int64_t> values;
    for (const SettingRow& row : SETTING_ROWS)
        values.push_back(row.number != nullptr ? std::int64_t{record.*row.number} : std::int64_t{record.*row.onOff});
    return values;
}

// Every field set, none left from before: the record starts as bytes no read
// would give.
SettingsRecord scribbled() {
    SettingsRecord record;
    std::memset(&record, 0x5A, sizeof record);
    return record;
}

TEST_F(ToolsSettingsRead, GivesWhatThePluginsReadOfEachKeyGivesForEveryCorpusFile) {
    const std::filesystem::path corpus = TORPORLINE_INI_CORPUS;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
        if (entry.path().extension() == ".ini")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 40u) << "the corpus is not at " << corpus;
    for (const std::filesystem::path& file : files) {
        std::filesystem::copy_file(file, "Torporline.ini", std::filesystem::copy_options::overwrite_existing);
        Settings = scribbled();
        loadSettings();
        SettingsRecord once = scribbled();
        EXPECT_TRUE(readIniSettings(SETTINGS_FILE, once)) << file.filename();
        EXPECT_EQ(valuesOf(once), valuesOf(Settings)) << file.filename();
    }
}

TEST_F(ToolsSettingsRead, AFileThatCannotBeReadGivesEveryDefault) {
    SettingsRecord missing = scribbled();
    EXPECT_FALSE(readIniSettings(".\\Torporline.ini", missing));
    std::filesystem::create_directory("Folder.ini");
    SettingsRecord folder = scribbled();
    EXPECT_FALSE(readIniSettings("Folder.ini", folder));
    std::vector<std::int64_t> defaults;
    for (const SettingRow& row : SETTING_ROWS)
        defaults.push_back(row.defaultValue);
    EXPECT_EQ(valuesOf(missing), defaults);
    EXPECT_EQ(valuesOf(folder), defaults);
}

TEST_F(ToolsSettingsRead, ThePluginsFolderNameIsTheCurrentFolder) {
    std::filesystem::create_directory("sub");
    writeFile("sub/Mine.ini", "[SETTINGS]\r\nCHANCE_TO_BLINK=77\r\n");
    SettingsRecord record{};
    ASSERT_TRUE(readIniSettings(".\\sub\\Mine.ini", record));
    EXPECT_EQ(record.CHANCE_TO_BLINK, 77);
}

}  // namespace
