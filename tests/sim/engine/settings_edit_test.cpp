// Saving into a player's own settings file: the plug-in's reader gives the
// new values back, and nothing but the numbers that changed (and the lines a
// missing key needs) differs from the file the player wrote.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/settings_edit.h"
#include "engine/settings_file.h"
#include "settings/settings.h"
#include "settings/windows_ini_rules.h"

namespace {

// Binary mode hands CR LF pairs and encoding marks over byte for byte, which the comparisons below
// depend on. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The match is exact, case included. An unknown key records a failure without stopping the test,
// and the first row is returned only so that the reference stays valid.
const SettingRow& rowNamed(std::string_view key) {
    for (const SettingRow& row : SETTING_ROWS)
        if (key == row.key)
            return row;
    ADD_FAILURE() << "no key " << key;
    return SETTING_ROWS[0];
}

// The values the plug-in's own reader takes from these bytes, through a file as in the game.
SettingsRecord pluginReads(const std::string& bytes) {
    // Builds the name from the run's random seed. Every call in a run uses the same path, so each
    // call has to write, load and remove its file before the next one.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("settings-edit-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".ini");
    // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed and
    // the file is closed before the loader opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    // The loader fills the global Settings, so its old contents are set aside and put back;
    // otherwise one case's values would remain for whatever runs next.
    const SettingsRecord kept = Settings;
    loadSettingsFrom(path.string().c_str());
    const SettingsRecord read = Settings;
    Settings = kept;
    std::filesystem::remove(path);
    return read;
}

// Takes the record by value, so the caller's copy stays as it was. Changes apply in order, and a
// key listed twice ends with its last value.
SettingsRecord with(SettingsRecord values, std::initializer_list<std::pair<const char*, std::int32_t>> changes) {
    for (const auto& [key, value] : changes)
        storeSetting(values, rowNamed(key), value);
    return values;
}

// Reads the bytes in memory and leaves the global Settings alone, unlike pluginReads. A key that
// is absent takes its row's default, so a wanted record built from this has a value for every row.
SettingsRecord readerValues(const std::string& bytes) {
    SettingsRecord values{};
    const IniDocument document = parseIniText(bytes);
    for (const SettingRow& row : SETTING_ROWS)
        storeSetting(values, row, readIniIntFrom(document, row.section, row.key, row.defaultValue).value);
    return values;
}

// Compares row by row through settingValue, not as raw memory, and goes on after a mismatch so
// that one run names every key that differs.
void expectSameValues(const SettingsRecord& got, const SettingsRecord& wanted) {
    for (const SettingRow& row : SETTING_ROWS)
        EXPECT_EQ(sim::settingValue(got, row), sim::settingValue(wanted, row)) << row.key;
}

TEST(SettingsEdit, EachShapeOfLineGetsItsNumberChangedWhereTheReaderTakesIt) {
    // The texts are std::string because the UTF-16 case holds NUL bytes: its explicit lengths, 23
    // and 65, keep the literals from ending at the first one. In that text \0005 is a NUL written
    // with three octal digits and then the character 5; a shorter escape would swallow the digit.
    struct Case {
        const char* name;
        std::string before;
        std::initializer_list<std::pair<const char*, std::int32_t>> changes;
        std::string after;
    };
    // In the case about bases, 0b102 reads as 2, because the digit 2 cannot belong to a binary
    // number and ends it. Writing 7 as 0b111 leaves 0b1112, which still reads as 7, while a
    // decimal 7 in that place would run into the digit and read as 72. The lowest value is spelled
    // -2147483647 - 1 because 2147483648 does not fit a 32-bit int.
    const Case cases[] = {
        {"text after the number stays, LF kept",
         "; mine\n[SETTINGS]\nCHANCE_TO_BLINK=35 ; lower blinks\n",
         {{"CHANCE_TO_BLINK", 20}},
         "; mine\n[SETTINGS]\nCHANCE_TO_BLINK=20 ; lower blinks\n"},
        {"only the first line of a key",
         "[SETTINGS]\r\nCHANCE_TO_BLINK=5\r\nCHANCE_TO_BLINK=6\r\n",
         {{"CHANCE_TO_BLINK", -2147483647 - 1}},
         "[SETTINGS]\r\nCHANCE_TO_BLINK=-2147483648\r\nCHANCE_TO_BLINK=6\r\n"},
        {"only the first of a repeated section",
         "[TIMERS]\rCORE_DRAIN_TIMER=2\r[timers]\rCORE_DRAIN_TIMER=3\r",
         {{"CORE_DRAIN_TIMER", 4}},
         "[TIMERS]\rCORE_DRAIN_TIMER=4\r[timers]\rCORE_DRAIN_TIMER=3\r"},
        {"a bare key hides the lines below it: it takes the value",
         "[SETTINGS]\nchance_to_blink \nCHANCE_TO_BLINK=5\n",
         {{"CHANCE_TO_BLINK", 50}},
         "[SETTINGS]\nchance_to_blink=50 \nCHANCE_TO_BLINK=5\n"},
        {"an empty value and empty quotes",
         "[SETTINGS]\nCHANCE_TO_BLINK=\nENABLE_PASS_OUT=\"\"\n",
         {{"CHANCE_TO_BLINK", 9}, {"ENABLE_PASS_OUT", 0}},
         "[SETTINGS]\nCHANCE_TO_BLINK=9\nENABLE_PASS_OUT=\"0\"\n"},
        {"quotes kept; text that was no number kept after the new one",
         "[SETTINGS]\nCHANCE_TO_BLINK=\"35\"\nENABLE_PASS_OUT=yes please\n",
         {{"CHANCE_TO_BLINK", 1000}, {"ENABLE_PASS_OUT", 1}},
         "[SETTINGS]\nCHANCE_TO_BLINK=\"1000\"\nENABLE_PASS_OUT=1 yes please\n"},
        {"the player's base, so that a following digit still ends the number",
         "[TIMERS]\nMINUTES_UNTIL_TIRED=0x1F\nMINUTES_UNTIL_VERY_TIRED=0b102\nMINUTES_UNTIL_PASS_OUT=-0o7\n",
         {{"MINUTES_UNTIL_TIRED", 255}, {"MINUTES_UNTIL_VERY_TIRED", 7}, {"MINUTES_UNTIL_PASS_OUT", -8}},
         "[TIMERS]\nMINUTES_UNTIL_TIRED=0xFF\nMINUTES_UNTIL_VERY_TIRED=0b1112\nMINUTES_UNTIL_PASS_OUT=-0o10\n"},
        {"a switch that is on as 2 stays 2; only the one turned off changes",
         "[SETTINGS]\nENABLE_PASS_OUT=2\nENABLE_HEAVY_BLINK=-1\n",
         {{"ENABLE_PASS_OUT", 1}, {"ENABLE_HEAVY_BLINK", 0}},
         "[SETTINGS]\nENABLE_PASS_OUT=2\nENABLE_HEAVY_BLINK=0\n"},
        {"a missing key after its section's last key line, in that line's end",
         "[TIMERS]\r\nCORE_DRAIN_TIMER=2\n; about the next section\n\n[SETTINGS]\r\n",
         {{"MINUTES_UNTIL_TIRED", 40}},
         "[TIMERS]\r\nCORE_DRAIN_TIMER=2\nMINUTES_UNTIL_TIRED=40\n; about the next section\n\n[SETTINGS]\r\n"},
        {"a missing section at the end, the file still without a final line end",
         "; mine\r[SETTINGS]\rCHANCE_TO_BLINK=44",
         {{"TIRED_HEALTH_DRAIN", 0}, {"CHANCE_TO_BLINK", 45}},
         "; mine\r[SETTINGS]\rCHANCE_TO_BLINK=45\r\r[TIRED_CORE_DRAIN]\rTIRED_HEALTH_DRAIN=0"},
        {"a header without its bracket names no section: the section is added",
         "[SETTINGS\nCHANCE_TO_BLINK=5\n\n",
         {{"CHANCE_TO_BLINK", 6}},
         "[SETTINGS\nCHANCE_TO_BLINK=5\n\n[SETTINGS]\nCHANCE_TO_BLINK=6\n"},
        {"UTF-16 of an odd length: new lines before its last byte, which ends no number",
         std::string("\xFF\xFE[\0S\0E\0T\0T\0I\0N\0G\0S\0]\0x", 23),
         {{"CHANCE_TO_BLINK", 5}},
         std::string("\xFF\xFE[\0S\0E\0T\0T\0I\0N\0G\0S\0]\0\r\0\n\0C\0H\0A\0N\0C\0E\0_\0T\0O\0_\0"
                     "B\0L\0I\0N\0K\0=\0005\0\r\0\n\0x",
                     65)},
        {"after a lone CR, a section added in CRs: the file's first LF would join it and lose a line",
         "[SETTINGS]\nCHANCE_TO_BLINK=5\r",
         {{"CORE_DRAIN_TIMER", 7}},
         "[SETTINGS]\nCHANCE_TO_BLINK=5\r\r[TIMERS]\rCORE_DRAIN_TIMER=7\r"},
        {"a key added after the last line takes the line end above it, not the file's first",
         "[SETTINGS]\nENABLE_PASS_OUT=1\r\n[TIMERS]\r\nCORE_DRAIN_TIMER=2",
         {{"MINUTES_UNTIL_TIRED", 40}},
         "[SETTINGS]\nENABLE_PASS_OUT=1\r\n[TIMERS]\r\nCORE_DRAIN_TIMER=2\r\nMINUTES_UNTIL_TIRED=40"},
        {"a key added below a line that ends in CR takes CR",
         "[TIMERS]\nCORE_DRAIN_TIMER=2\r; below\n",
         {{"MINUTES_UNTIL_TIRED", 40}},
         "[TIMERS]\nCORE_DRAIN_TIMER=2\rMINUTES_UNTIL_TIRED=40\r; below\n"},
        {"an empty file gets Windows line ends",
         "",
         {{"CHANCE_TO_BLINK", 6}, {"ENABLE_PERSISTENCE", 0}},
         "[SETTINGS]\r\nCHANCE_TO_BLINK=6\r\nENABLE_PERSISTENCE=0\r\n"},
        {"the same values: the same bytes",
         "x\r\n[SETTINGS]\nCHANCE_TO_BLINK=35 \n",
         {{"CHANCE_TO_BLINK", 35}},
         "x\r\n[SETTINGS]\nCHANCE_TO_BLINK=35 \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from what the reader takes from the old text, so a key outside the list of
        // changes must come back with its old value, or its default if it is absent.
        const SettingsRecord wanted = with(readerValues(c.before), c.changes);
        const sim::SettingsEdit edit = sim::editSettingsFile(c.before, wanted);
        // A failed ASSERT leaves the whole test, so the cases after this one do not run; the
        // EXPECT checks below let them go on.
        ASSERT_TRUE(edit.done);
        // The byte comparison catches lost comments or altered line ends, which reading the values
        // back would not show. The check after it covers the opposite: text that looks right but
        // loads as other values.
        EXPECT_EQ(edit.bytes, c.after);
        expectSameValues(pluginReads(edit.bytes), wanted);
    }
}

// Mixes the three kinds of change: a number replaced in place, a key added to a section that
// exists, and a key added together with its section.
TEST(SettingsEdit, TheChangesTellWhatTheValueWasAndWhereItNowStands) {
    const std::string before = "[SETTINGS]\nCHANCE_TO_BLINK=35\n";
    const sim::SettingsEdit edit = sim::editSettingsFile(
        before, with(readerValues(before), {{"CHANCE_TO_BLINK", 50}, {"CORE_DRAIN_TIMER", 3}, {"ENABLE_PASS_OUT", 0}}));
    ASSERT_TRUE(edit.done);
    // Has to stop the test on a mismatch, because the checks below index the first three changes.
    ASSERT_EQ(edit.changes.size(), 3u);
    // In the table's order: the timer first, added with its section at the end.
    EXPECT_STREQ(edit.changes[0].row->key, "CORE_DRAIN_TIMER");
    // The file has no such key, so the value before is the row's default of 1, not something read
    // from the text.
    EXPECT_EQ(edit.changes[0].before, 1);
    EXPECT_EQ(edit.changes[0].after, 3);
    EXPECT_TRUE(edit.changes[0].added && edit.changes[0].sectionAdded);
    // Lines are counted in the edited file from 1: header, blink key and added switch are 1 to 3,
    // a blank line is 4, [TIMERS] is 5 and the timer is 6.
    EXPECT_EQ(edit.changes[0].line, 6);
    EXPECT_STREQ(edit.changes[1].row->key, "CHANCE_TO_BLINK");
    EXPECT_FALSE(edit.changes[1].added);
    EXPECT_EQ(edit.changes[1].line, 2);
    EXPECT_EQ(edit.changes[2].line, 3);  // added to [SETTINGS], after its last key
    EXPECT_TRUE(edit.changes[2].added && !edit.changes[2].sectionAdded);
}

// A quoted value whose number grows to the 29 characters the reader copies
// would lose its last digit: the padding inside its quotes goes instead.
TEST(SettingsEdit, AValueThatWouldNotReadBackInPlaceIsWrittenWhole) {
    // The eighteen spaces and the eleven characters of -2147483647 make 29. Left in place, the
    // number would read back as -214748364.
    const std::string before = "[SETTINGS]\nCHANCE_TO_BLINK=\"                  5\"\n";
    const SettingsRecord wanted = with(readerValues(before), {{"CHANCE_TO_BLINK", -2147483647}});
    const sim::SettingsEdit edit = sim::editSettingsFile(before, wanted);
    ASSERT_TRUE(edit.done);
    EXPECT_EQ(edit.bytes, "[SETTINGS]\nCHANCE_TO_BLINK=\"-2147483647\"\n");
    expectSameValues(pluginReads(edit.bytes), wanted);
}

// One key that must be written from its value's start never takes the
// other keys' comments with it: each goes only as far as it needs.
TEST(SettingsEdit, AKeyThatMustBeRewrittenFurtherLeavesTheOthersAsTheyWere) {
    struct Case {
        const char* name;
        std::string before;
        std::initializer_list<std::pair<const char*, std::int32_t>> changes;
        std::string after;
    };
    // The padding and the seven digits of 1234567 together pass the reader's limit, so that value
    // is rewritten from its opening quote. The two keys below it fit where they stand and must
    // keep their comments.
    const Case cases[] = {
        {"a quoted number that grows beside keys with comments",
         "[TIMERS]\nMINUTES_UNTIL_TIRED=\"                         36\"\n[SETTINGS]\n"
         "CHANCE_TO_BLINK=35 ; lower blinks\nENABLE_PASS_OUT=1 ; my note\n",
         {{"CHANCE_TO_BLINK", 20}, {"MINUTES_UNTIL_TIRED", 1234567}, {"ENABLE_PASS_OUT", 0}},
         "[TIMERS]\nMINUTES_UNTIL_TIRED=\"1234567\"\n[SETTINGS]\n"
         "CHANCE_TO_BLINK=20 ; lower blinks\nENABLE_PASS_OUT=0 ; my note\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsRecord wanted = with(readerValues(c.before), c.changes);
        const sim::SettingsEdit edit = sim::editSettingsFile(c.before, wanted);
        ASSERT_TRUE(edit.done);
        // This is the check that notices a lost comment; the values would read back the same
        // without it.
        EXPECT_EQ(edit.bytes, c.after);
        expectSameValues(pluginReads(edit.bytes), wanted);
    }
}

TEST(SettingsEdit, WithoutAFileTheShippedLayoutHoldsTheValues) {
    const SettingsRecord wanted = with(sim::defaultSettings(), {{"MINUTES_UNTIL_PASS_OUT", 120}});
    const sim::SettingsEdit edit = sim::settingsFileFromNothing(wanted);
    ASSERT_TRUE(edit.done);
    EXPECT_EQ(edit.bytes, sim::settingsFileText(wanted));
    // Changes are counted against the defaults here, so only the one key that differs from them is
    // listed, with its default of 96 as the value before.
    ASSERT_EQ(edit.changes.size(), 1u);
    EXPECT_EQ(edit.changes[0].before, 96);
    EXPECT_EQ(edit.changes[0].after, 120);
    EXPECT_EQ(sim::settingsFileFromNothing(sim::defaultSettings()).bytes, sim::shippedSettingsFile());
}

// ---- every layout the check knows, with values drawn at random ----

std::size_t markBytes(const std::string& bytes) {
    // The result is also the offset of the first character, so both the character walk and the
    // lower bound on spans start from it.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return 3;
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ? 2 : 0;
}

// Relies on 2 being the length of the two UTF-16 marks alone; a UTF-8 mark gives 3 and a file
// without a mark gives 0.
bool isUtf16(const std::string& bytes) { return markBytes(bytes) == 2; }

// The file's characters as the reader splits lines, with the line each stands on:
// counted here apart from the edit's own splitting.
struct Character {
    // A byte offset into the whole file, mark included, so it compares directly with a span's
    // position.
    std::size_t at;
    char32_t code;
    int line;
};

// Works in two passes: the first decodes the characters, the second numbers their lines, since a
// CR can be judged only once the character after it is known.
std::vector<Character> charactersOf(const std::string& bytes) {
    std::vector<Character> characters;
    const bool wide = isUtf16(bytes);
    const bool big = bytes.starts_with("\xFE\xFF");
    for (std::size_t at = markBytes(bytes); at < bytes.size();) {
        // False for the odd last byte of a UTF-16 file, which is then taken as a character of its
        // own instead of reading past the end.
        const bool pair = wide && at + 1 < bytes.size();
        // The bytes 00 41 in a big-endian file give low 41 and high 00, hence the letter A; a
        // little-endian file stores the same letter as 41 00.
        const auto low = static_cast<unsigned char>(bytes[at + (pair && big ? 1 : 0)]);
        const auto high = pair ? static_cast<unsigned char>(bytes[at + (big ? 0 : 1)]) : 0u;
        characters.push_back({at, (char32_t{high} << 8) | low, 0});
        at += pair ? 2 : 1;
    }
    // Every LF and every CR ends a line; CR LF ends one.
    int line = 1;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        characters[i].line = line;
        const char32_t code = characters[i].code;
        if (code == '\n' || (code == '\r' && !(i + 1 < characters.size() && characters[i + 1].code == '\n')))
            ++line;
    }
    return characters;
}

// Takes the first character that begins at or after the offset. An offset at the end of the file
// gives the last character's line, even if that character is a line end, and a file without
// characters gives 1.
int lineAt(const std::vector<Character>& characters, std::size_t at) {
    for (const Character& character : characters)
        if (character.at >= at)
            return character.line;
    return characters.empty() ? 1 : characters.back().line;
}

// Whether the character before `at` ends a line (or there is none).
bool startsALine(const std::vector<Character>& characters, std::size_t at) {
    // The characters are in file order, so the last one assigned is the nearest before the offset.
    // It stays null at the first character, as an encoding mark is not in the list.
    const Character* before = nullptr;
    for (const Character& character : characters)
        if (character.at < at)
            before = &character;
    return before == nullptr || before->code == '\n' || before->code == '\r';
}

// The ASCII text of bytes in the file's encoding; '?' for anything else.
std::string asciiOf(const std::string& bytes, bool wide, bool big) {
    std::string text;
    // In UTF-16 the condition asks for both bytes of a pair, so a lone last byte is left out of
    // the text.
    for (std::size_t i = 0; i + (wide ? 1 : 0) < bytes.size(); i += wide ? 2 : 1) {
        const auto low = static_cast<unsigned char>(bytes[i + (wide && big ? 1 : 0)]);
        // The high byte must be zero as well: in little-endian text 3D 00 is an equals sign, but
        // 3D 01 is another character and becomes '?', so a search for '=' does not hit it by
        // mistake.
        const bool ascii = low < 0x80 && (!wide || bytes[i + (big ? 0 : 1)] == '\0');
        text += ascii ? static_cast<char>(low) : '?';
    }
    return text;
}

// A switch draws only 0 or 1. For other rows the four equally likely branches give 0 to 199, 0
// down to -99, one of the two 32-bit extremes, or any 32-bit pattern, where 4294967295 becomes -1.
std::int32_t drawnValue(std::mt19937& random, const SettingRow& row) {
    if (row.onOff != nullptr)
        return static_cast<std::int32_t>(random() % 2);
    switch (random() % 4) {
    case 0:
        return static_cast<std::int32_t>(random() % 200);
    case 1:
        return -static_cast<std::int32_t>(random() % 100);
    case 2:
        return random() % 2 ? INT32_MIN : INT32_MAX;
    default:
        return static_cast<std::int32_t>(random());
    }
}

std::vector<std::filesystem::path> iniFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".ini")
            files.push_back(entry.path());
    // The order in which a directory is listed is unspecified. Since the files share one random
    // sequence, sorting them keeps each file's drawn values the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Edits `before` `rounds` times with values drawn at random and holds each
// edit to what was asked: the reader gives the new values; the spans, in
// order and apart, make the edited file from the player's; a value changes
// on the line the reader took it from, one span a line, only on the lines of
// keys asked to change, and never takes a comment, a line end or a header
// with it.
void expectOnlyTheAskedBytesChange(const std::string& name, const std::string& before, std::mt19937& random,
                                   int rounds) {
    const IniDocument document = parseIniText(before);
    const std::vector<Character> characters = charactersOf(before);
    const bool wide = isUtf16(before), big = before.starts_with("\xFE\xFF");
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(name + ", round " + std::to_string(round));
        // Every round starts again from the player's text, not from the last round's result, so
        // the edits do not pile up and a failing round involves one edit only.
        SettingsRecord wanted = readerValues(before);
        // About a third of the keys are drawn. A draw can equal the value already there, so a
        // round may ask for fewer changes than it draws, or for none.
        for (const SettingRow& row : SETTING_ROWS)
            if (random() % 3 == 0)
                storeSetting(wanted, row, drawnValue(random, row));
        const sim::SettingsEdit edit = sim::editSettingsFile(before, wanted);
        // An ASSERT in this helper returns from the helper alone: the remaining rounds for this
        // file are dropped, and the calling test goes on to its next file.
        ASSERT_TRUE(edit.done);
        expectSameValues(pluginReads(edit.bytes), wanted);

        std::string rebuilt;
        std::size_t at = 0;
        for (const sim::SettingsSpan& span : edit.spans) {
            // The offset kept here is the end of the span before, so spans cannot overlap or go
            // backwards: after one at 10 that removes 2, the next may begin at 12 at the earliest.
            // The other bound keeps the first span off the encoding mark.
            ASSERT_GE(span.at, std::max(at, markBytes(before)));
            ASSERT_LE(span.at + span.removed, before.size());
            // Copies the untouched bytes up to the span, then its new text. For "A=35\n", a span
            // at 2 that removes 2 and inserts "20" gives "A=20", and the rest of the file is
            // joined on after the loop.
            rebuilt += before.substr(at, span.at - at) + span.inserted;
            at = span.at + span.removed;
        }
        ASSERT_EQ(rebuilt + before.substr(at), edit.bytes);

        std::vector<int> editedLines;
        for (const sim::SettingChange& change : edit.changes) {
            // An added key has no line in the player's text, so there is no place to look up for
            // it.
            if (change.added)
                continue;
            // Asks the reader itself which line it takes the value from, which settles repeated
            // keys and sections by its own rules. The default of 0 does not matter, since only the
            // key is used.
            const IniIntRead read = readIniIntFrom(document, change.row->section, change.row->key, 0);
            ASSERT_NE(read.key, nullptr);
            editedLines.push_back(read.key->line);
            const bool onItsLine = std::any_of(edit.spans.begin(), edit.spans.end(), [&](const auto& span) {
                return lineAt(characters, span.at) == read.key->line;
            });
            EXPECT_TRUE(onItsLine) << change.row->key;
        }
        std::vector<int> spanLines;
        for (const sim::SettingsSpan& span : edit.spans) {
            const std::string removed = asciiOf(before.substr(span.at, span.removed), wide, big);
            const std::string inserted = asciiOf(span.inserted, wide, big);
            // A replaced value may lose digits, spaces or other text, but none of the characters
            // that end a line, open a comment, form a header or separate a key from its value.
            EXPECT_EQ(removed.find_first_of("\r\n;[]="), std::string::npos) << removed;
            // A '?' here means that the new text is not ASCII in the file's own encoding, as when
            // plain single-byte text is put into a UTF-16 file.
            EXPECT_EQ(inserted.find('?'), std::string::npos) << inserted;
            // Whole lines are added only at a line's start, or at the file's end
            // (before a UTF-16 file's odd last byte).
            const bool addsLines = inserted.find_first_of("\r\n") != std::string::npos;
            if (addsLines && span.at + 1 < before.size()) {
                EXPECT_TRUE(startsALine(characters, span.at)) << inserted;
            }
            // Added lines belong to no existing key's line, so the two checks below, which concern
            // values changed in place, do not apply to them.
            if (addsLines)
                continue;
            const int line = lineAt(characters, span.at);
            EXPECT_NE(std::find(editedLines.begin(), editedLines.end(), line), editedLines.end())
                << "a span on line " << line << ", whose key was not asked to change: " << removed;
            // With the check above, this holds an in-place change to one unbroken replacement on
            // its key's line.
            EXPECT_EQ(std::find(spanLines.begin(), spanLines.end(), line), spanLines.end())
                << "two spans on line " << line;
            spanLines.push_back(line);
        }
    }
}

TEST(SettingsEdit, OverEveryLayoutOnlyTheChangedNumbersDifferAndTheReaderGivesTheNewValues) {
    // The fixed seed makes a failure repeat. One generator serves all the files, so adding or
    // removing a corpus file also changes the values drawn for those sorted after it.
    std::mt19937 random(25);
    const std::vector<std::filesystem::path> files = iniFilesIn(TORPORLINE_INI_CORPUS);
    // Without this check an empty folder would let the test pass with nothing tried.
    ASSERT_FALSE(files.empty()) << "no corpus at " << TORPORLINE_INI_CORPUS;
    for (const std::filesystem::path& file : files)
        expectOnlyTheAskedBytesChange(file.filename().string(), readFile(file), random, 40);
}

// The generator's files mix quotes, long values, bases and encodings in
// shapes the corpus never tries, a few rounds each.
TEST(SettingsEdit, OverGeneratedFilesOnlyTheChangedNumbersDifferAndTheReaderGivesTheNewValues) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("settings-edit-generated-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what a stopped run may have left under the same name; old .ini files would otherwise
    // be edited along with the new ones.
    std::filesystem::remove_all(folder);
    const std::string command = std::string(TORPORLINE_INI_GENERATOR) + " 31 3000 " + folder.string();
    // The generator must finish with status 0 before its files are listed, so a partly written set
    // is not taken for a full one.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::mt19937 random(31);
    const std::vector<std::filesystem::path> files = iniFilesIn(folder);
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& file : files)
        expectOnlyTheAskedBytesChange(file.filename().string(), readFile(file), random, 3);
    // Reached even if a file failed its checks, because a failed ASSERT in the helper does not
    // leave this test.
    std::filesystem::remove_all(folder);
}

}  // namespace
