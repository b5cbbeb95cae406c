// The file the tuner page saves, read back by the plug-in's own reader: the
// values come back as they were given, every byte outside the values is the
// shipped file's, and the check finds nothing in it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/check.h"
#include "views/check_json.h"
#include "host/host.h"
#include "settings/settings.h"
#include "engine/settings_file.h"
#include "tuner/tuner_api.h"

namespace {

// Gives every line the end "\r\n", whichever of the two ends it came with: each '\r' of the input
// is dropped and a new one put before each '\n'. So "a\r\nb\n" becomes "a\r\nb\r\n", and text that
// is CRLF throughout comes back unchanged. A '\r' that stands alone is lost.
std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        if (c != '\r')
            out += c;
    }
    return out;
}

// Binary mode keeps line ends and high bytes as they are on the disk. A file that cannot be opened
// gives an empty string and no error, so a wrong path shows up as a failed comparison in the
// caller.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Gives each test a folder of its own, and two ways to put a text through the plug-in's code from
// there: readBack for the values it loads, check for what the checker says of it.
class TunerSettingsFile : public testing::Test {
  protected:
    std::filesystem::path folder;

    void SetUp() override {
        // The test's name in the folder's name keeps tests apart that run at the same time in
        // separate processes. The name can come back in a later run, so whatever a run that was
        // cut off left there is removed before the folder is made.
        folder = std::filesystem::temp_directory_path() /
                 ("tuner-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = (folder / name).string();
        // The stream is a temporary, closed at the end of this statement, so the bytes are all in
        // the file before the path is handed to a reader. A second write under the same name
        // replaces the first.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Loads through the plug-in's own loader, which fills the shared Settings, and returns a copy.
    // The copy stays as it is when a later call loads another file; Settings itself keeps the last
    // file loaded.
    SettingsRecord readBack(const std::string& bytes) {
        sim::loadSettingsNamed(write("read-back.ini", bytes));
        return Settings;
    }

    nlohmann::json check(const std::string& bytes, int& status) {
        // The second path names a file that no test here makes, so the check runs with the
        // settings file alone. The status goes out through the parameter and the report is parsed
        // back from its JSON, which also proves that the JSON is well formed.
        const sim::CheckReport report =
            sim::checkFiles(sim::readCheckFiles(write("checked.ini", bytes), (folder / "none.dat").string()));
        status = sim::checkStatus(report);
        return nlohmann::json::parse(sim::checkJson(report));
    }
};

TEST_F(TunerSettingsFile, TheShippedValuesGiveTheShippedFileByteForByte) {
    // The file in the source tree may have either kind of line end, so it is brought to CRLF
    // before the comparison. The two expectations then tie the built-in copy to the release file,
    // and the text made from the default values to both.
    const std::string shipped = crlf(readFile(TORPORLINE_RELEASE_INI));
    EXPECT_EQ(std::string(sim::shippedSettingsFile()), shipped);
    EXPECT_EQ(sim::settingsFileText(sim::defaultSettings()), shipped);
}

TEST_F(TunerSettingsFile, ValuesComeBackAsTheyWereGivenAndTheCheckFindsNothing) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing; one that
        // captures would not convert to it.
        void (*change)(SettingsRecord&);
    };
    const Case cases[] = {
        {"gentler thresholds",
         [](SettingsRecord& s) {
             s.MINUTES_UNTIL_TIRED = 60;
             s.MINUTES_UNTIL_VERY_TIRED = 90;
             s.MINUTES_UNTIL_PASS_OUT = 150;
             s.CORE_DRAIN_TIMER = 2;
         }},
        {"every switch off, John's voice",
         [](SettingsRecord& s) {
             s.ENABLE_HEAVY_BLINK = false;
             s.ENABLE_ANNOYED_SOUND = false;
             s.ARTHUR_OR_JOHN = false;
             s.ENABLE_PASS_OUT = false;
             s.ENABLE_PERSISTENCE = false;
         }},
        {"no drain at all",
         [](SettingsRecord& s) {
             s.TIRED_HEALTH_DRAIN = s.TIRED_STAMINA_DRAIN = s.TIRED_DEADEYE_DRAIN = 0;
             s.VERY_TIRED_HEALTH_DRAIN = s.VERY_TIRED_STAMINA_DRAIN = s.VERY_TIRED_DEADEYE_DRAIN = 0;
         }},
        {"blinks likelier", [](SettingsRecord& s) { s.CHANCE_TO_BLINK = 100; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the defaults again, so a change made by one case does not reach
        // the next.
        SettingsRecord values = sim::defaultSettings();
        c.change(values);
        const std::string text = sim::settingsFileText(values);
        EXPECT_TRUE(sim::sameSettings(readBack(text), values));
        int status = -1;
        const nlohmann::json report = check(text, status);
        EXPECT_EQ(report["findings"], nlohmann::json::array()) << report["findings"].dump(1);
        EXPECT_EQ(status, sim::CHECK_CLEAN);
        // Windows line ends and plain ASCII throughout; the default's claim gone.
        for (std::size_t at = 0; at < text.size(); ++at) {
            // The cast matters where char is signed: there the byte 0xE9 would be a negative
            // number and pass as below 0x80.
            ASSERT_LT(static_cast<unsigned char>(text[at]), 0x80u) << at;
            if (text[at] == '\n') {
                // The test of the position comes first, so that a '\n' as the very first byte
                // fails the assertion and does not read before the text.
                ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << at;
            }
        }
        // Each case changes at least one value, so this sentence would be untrue in its file.
        EXPECT_EQ(text.find("Every value here is the built-in default"), std::string::npos);
    }
}

TEST_F(TunerSettingsFile, OnlyTheValuesAndTheOpeningCommentDifferFromTheShippedFile) {
    SettingsRecord values = sim::defaultSettings();
    values.MINUTES_UNTIL_PASS_OUT = 120;
    const std::string text = sim::settingsFileText(values);
    const std::string shipped(sim::shippedSettingsFile());
    // Adding 2 steps over the line end of the last opening line and keeps the blank line's own. In
    // "; a\r\n\r\n[X]" the match is at 3, so the body starts at 5 and is "\r\n[X]". The same cut
    // is made in the new text below, whose opening comment may have another length.
    const std::size_t body = shipped.find("\r\n\r\n") + 2;
    // Without a blank line, find would give npos, and npos + 2 wraps round to 1: the comparison
    // below would then run from the wrong place.
    ASSERT_NE(text.find("\r\n\r\n"), std::string::npos);
    std::string expected = shipped.substr(body);
    // 25 is the length of "MINUTES_UNTIL_PASS_OUT=96"; the new text is one byte longer, and
    // everything after it moves along. If the shipped value is no longer 96, find gives npos and
    // replace throws, so a changed default must be changed here too.
    expected.replace(expected.find("MINUTES_UNTIL_PASS_OUT=96"), 25, "MINUTES_UNTIL_PASS_OUT=120");
    EXPECT_EQ(text.substr(text.find("\r\n\r\n") + 2), expected);
}

TEST_F(TunerSettingsFile, EveryThirtyTwoBitValueReadsBack) {
    // The two ends of the range and the values around zero. INT32_MIN is the hard one: its digits
    // without the sign, 2147483648, do not fit in 32 bits, so code that reads the digits first and
    // negates afterwards would fail on it.
    for (const std::int32_t value : {INT32_MIN, -1, 0, 1, 2147483647}) {
        SettingsRecord values = sim::defaultSettings();
        for (const SettingRow& row : SETTING_ROWS)
            storeSetting(values, row, value);
        SCOPED_TRACE(value);
        // The comparison is with the record as storeSetting left it, not with the number itself,
        // since the rows of the switches are given the same numbers.
        EXPECT_TRUE(sim::sameSettings(readBack(sim::settingsFileText(values)), values));
    }
}

TEST_F(TunerSettingsFile, ThePagesValuesAreRefusedWhenTheyAreNotWholeThirtyTwoBitNumbers) {
    const std::string folderName = folder.string();
    // The last two are one step outside the range on either side: 2147483647 and -2147483648 are
    // the furthest values a setting can hold. The second text has a key without quotes and no
    // closing brace.
    const std::pair<const char*, const char*> refused[] = {
        {"not an object", "[1, 2]"},
        {"not JSON", "{MINUTES_UNTIL_TIRED: 3"},
        {"a fraction", R"({"MINUTES_UNTIL_TIRED": 1.5})"},
        {"a text", R"({"CHANCE_TO_BLINK": "35"})"},
        {"above the range", R"({"CHANCE_TO_BLINK": 2147483648})"},
        {"below the range", R"({"CHANCE_TO_BLINK": -2147483649})"},
    };
    for (const auto& [name, values] : refused) {
        SCOPED_TRACE(name);
        // A refusal is still an answer in JSON, with an "error" and no "preview"; were it to throw
        // or return plain text, the parse here would end the test.
        const nlohmann::json answer = nlohmann::json::parse(sim::evaluationJson(folderName, "A", values, {1, 1, 1}));
        EXPECT_TRUE(answer.contains("error")) << answer.dump();
        EXPECT_FALSE(answer.contains("preview"));
    }
    // The other side of the rule: whole numbers and true or false are taken, and an object may
    // name just some of the keys. The first of the three numbers is the count of sessions, as the
    // preview's options show below.
    const nlohmann::json answer = nlohmann::json::parse(
        sim::evaluationJson(folderName, "A", R"({"CHANCE_TO_BLINK": 50, "ENABLE_PASS_OUT": false})", {2, 1, 1}));
    ASSERT_FALSE(answer.contains("error")) << answer.dump();
    EXPECT_EQ(answer["settings"]["CHANCE_TO_BLINK"], 50);
    EXPECT_EQ(answer["settings"]["ENABLE_PASS_OUT"], false);
    EXPECT_EQ(answer["settings"]["MINUTES_UNTIL_TIRED"], 36);  // a key not given keeps its default
    EXPECT_EQ(answer["preview"]["options"]["sessions"], 2);
    EXPECT_EQ(answer["preview"]["runs"][0]["settings"]["CHANCE_TO_BLINK"], 50);
}

// Refined in steps, a set's figures are those of one run of as many sessions.
TEST_F(TunerSettingsFile, MoreSessionsOfTheSameValuesAddUpToOneRunOfThemAll) {
    const std::string folderName = folder.string();
    // Plays one request and returns its preview without the two parts that may differ between
    // equal runs. All that is left is compared whole, so a new field in the preview that varies
    // from run to run has to be erased here as well.
    const auto preview = [&](const std::string& set, const char* values, int sessions) {
        nlohmann::json answer = nlohmann::json::parse(sim::evaluationJson(folderName, set, values, {sessions, 2, 7}));
        EXPECT_FALSE(answer.contains("error")) << answer.dump();
        nlohmann::json figures = answer["preview"];
        figures.erase("speed");
        figures["runs"][0].erase("settingsFile");  // each set has a file of its own
        return figures;
    };
    const char* gentler = R"({"MINUTES_UNTIL_TIRED": 30, "CHANCE_TO_BLINK": 60})";
    const nlohmann::json whole = preview("B", gentler, 9);
    // Set A is asked for 2, then 5, then 9 sessions of the same values, while set B was asked for
    // 9 at once. The first two results are dropped, but the lambda still checks them for an error.
    // Sessions that were skipped, or counted twice between the steps, would make the last answer
    // differ from B's.
    preview("A", gentler, 2);
    preview("A", gentler, 5);
    EXPECT_EQ(preview("A", gentler, 9), whole);
    EXPECT_EQ(whole["options"]["sessions"], 9);
    // Other values start again from the first session, and so does the other set.
    const nlohmann::json other = preview("A", R"({"MINUTES_UNTIL_TIRED": 31})", 9);
    EXPECT_EQ(other["runs"][0]["settings"]["MINUTES_UNTIL_TIRED"], 31);
    EXPECT_EQ(preview("B", gentler, 9), whole);
    // Shows that set A's new figures were really played with the new values: old figures returned
    // under the new settings would pass the line that looks only at the settings.
    EXPECT_NE(other["runs"][0]["figures"]["reached"], whole["runs"][0]["figures"]["reached"]);
    // Fewer sessions than set B has played of these values: a run of that many, not the figures of the
    // sessions played, as set A gives them from its first session.
    const nlohmann::json fewer = preview("B", gentler, 3);
    EXPECT_EQ(fewer["options"]["sessions"], 3);
    // The order of calls matters here. Set A last played MINUTES_UNTIL_TIRED=31, so it holds no
    // figures of these values to cut down; set B has just had 9 sessions of them. The two must
    // meet at the same 3 sessions.
    EXPECT_EQ(fewer, preview("A", gentler, 3));
    EXPECT_TRUE(nlohmann::json::parse(sim::evaluationJson(folderName, "C", gentler, {1, 1, 1})).contains("error"));
}

TEST_F(TunerSettingsFile, AnOpenedFileGivesThePlugInsValuesAndTheChecksFindings) {
    const std::string broken = "[TIMERS]\r\nCORE_DRAIN_TIMER=abc\r\n[SETTINGS]\r\nTIRED_HEALTH_DRAIN=5\r\n";
    const nlohmann::json answer = nlohmann::json::parse(sim::openedFileJson(folder.string(), broken));
    // "abc" is read as 0, as the plug-in's reader makes of it, and the 5 under [SETTINGS] is not
    // taken: the setting stays 1.
    EXPECT_EQ(answer["settings"]["CORE_DRAIN_TIMER"], 0);
    EXPECT_EQ(answer["settings"]["TIRED_HEALTH_DRAIN"], 1);
    int status = -1;
    // The findings must be those the checker gives for the same bytes in a file on disk. Just the
    // findings are compared, not the whole reports.
    EXPECT_EQ(answer["check"]["findings"], check(broken, status)["findings"]);
    // The value that is no number, and the key in the wrong section ("abc" reads 0, which is not told again).
    EXPECT_EQ(answer["check"]["findings"].size(), 2u) << answer["check"]["findings"].dump(1);
    // A file with a NUL byte in it is read as the plug-in reads it, not cut short.
    const std::string withNul =
        std::string("[SETTINGS]\r\nCHANCE_TO_BLINK=7\r\n\0\r\n", 33) + "[TIMERS]\r\nCORE_DRAIN_TIMER=3\r\n";
    // The expected number comes from the plug-in's reader and is not written out here: what is
    // tested is that the page and the plug-in agree on these bytes, whatever the reader makes of
    // them.
    EXPECT_EQ(nlohmann::json::parse(sim::openedFileJson(folder.string(), withNul))["settings"]["CORE_DRAIN_TIMER"],
              readBack(withNul).CORE_DRAIN_TIMER);
}

}  // namespace

namespace {

// The page writes each character's code of "file" as one byte.
std::string bytesOfSavedFile(const nlohmann::json& answer) {
    std::string bytes;
    // Parsing has already turned the JSON's characters, escaped or not, into UTF-8, so the loop
    // below undoes UTF-8 alone.
    const std::string text = answer["file"].get<std::string>();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            bytes += static_cast<char>(lead);
        } else {
            // The codes 0x80 to 0xFF take two bytes in UTF-8, and the first is 0xC2 or 0xC3. Its
            // low two bits are the top of the code and the second byte's low six the rest: 0xC3
            // 0xA9 gives 0xC0 | 0x29 = 0xE9. The ++i below consumes the second byte, so the loop
            // does not take it for a character.
            EXPECT_TRUE(lead == 0xC2 || lead == 0xC3) << "a character above U+00FF";
            bytes += static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
        }
    }
    return bytes;
}

TEST(TunerSave, TheOpenedFileComesBackWithOnlyTheChangedNumberAndWithoutOneTheShippedLayout) {
    struct Case {
        const char* name;
        // Kept apart from the text because an empty text has two meanings: an opened file that is
        // empty gets just a section and the changed key, while with no file opened the whole
        // shipped layout is written.
        bool opened;
        std::string original;
        const char* values;
        std::string saved;
    };
    const std::string shipped(sim::shippedSettingsFile());
    const std::string shippedChanged = sim::settingsFileText([] {
        SettingsRecord values = sim::defaultSettings();
        values.CHANCE_TO_BLINK = 50;
        return values;
    }());
    // Every byte above 0x7F, in a comment: each is one character of its code in the JSON.
    std::string high;
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // not end.
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        high += static_cast<char>(byte);
    // The UTF-16 texts need their lengths given, since a string made from the literal alone would
    // stop at the first NUL. The original is the two-byte mark and 11 characters, 24 bytes; the
    // saved text has 18 more, "ENABLE_PASS_OUT=0" and its line end, so 24 + 36 = 60. The zero is
    // written \0000: the octal escape \000 takes three digits at most, so the last 0 is the
    // character. The added line follows the file's own encoding and its LF end.
    const Case cases[] = {
        {"every byte above 0x7F", true, "; " + high + "\n[SETTINGS]\nCHANCE_TO_BLINK=35\n",
         R"({"CHANCE_TO_BLINK": 20})", "; " + high + "\n[SETTINGS]\nCHANCE_TO_BLINK=20\n"},
        {"a player's file, LF ends, bytes above 0x7F and a NUL", true,
         std::string("; caf\xE9\n[SETTINGS]\nCHANCE_TO_BLINK=35 ; lower blinks\n\0\n", 46),
         R"({"CHANCE_TO_BLINK": 20})",
         std::string("; caf\xE9\n[SETTINGS]\nCHANCE_TO_BLINK=20 ; lower blinks\n\0\n", 46)},
        {"UTF-16 with its mark", true, std::string("\xFF\xFE[\0S\0E\0T\0T\0I\0N\0G\0S\0]\0\n\0", 24),
         R"({"ENABLE_PASS_OUT": false})",
         std::string(
             "\xFF\xFE[\0S\0E\0T\0T\0I\0N\0G\0S\0]\0\n\0E\0N\0A\0B\0L\0E\0_\0P\0A\0S\0S\0_\0O\0U\0T\0=\0000\0\n\0",
             60)},
        {"an opened empty file is edited too", true, "", R"({"CHANCE_TO_BLINK": 50})",
         "[SETTINGS]\r\nCHANCE_TO_BLINK=50\r\n"},
        {"no file opened", false, "", R"({"CHANCE_TO_BLINK": 50})", shippedChanged},
        {"no file opened, the defaults", false, "", "{}", shipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const nlohmann::json answer = nlohmann::json::parse(sim::savedFileJson(c.opened, c.original, c.values));
        ASSERT_FALSE(answer.contains("error")) << answer.dump();
        EXPECT_EQ(bytesOfSavedFile(answer), c.saved);
    }
    const nlohmann::json answer = nlohmann::json::parse(
        sim::savedFileJson(true, "[SETTINGS]\nCHANCE_TO_BLINK=35\n", R"({"CHANCE_TO_BLINK": 7})"));
    EXPECT_EQ(answer["settings"]["CHANCE_TO_BLINK"], 7);
    EXPECT_EQ(answer["changes"],
              nlohmann::json::parse(
                  R"([{"key": "CHANCE_TO_BLINK", "before": 35, "after": 7, "line": 2, "added": false}])"));
    // Values are checked in this call as in an evaluation: a fraction gives an error, not a
    // rounded number in the file.
    EXPECT_TRUE(nlohmann::json::parse(sim::savedFileJson(true, "", R"({"CHANCE_TO_BLINK": 1.5})")).contains("error"));
}

}  // namespace

// The worker reads an evaluation's numbers by the names the layout gives
// them: read that way, here, they are the preview's JSON, number for number,
// and nothing is left over; the moments' words are the brief's, whole.
TEST_F(TunerSettingsFile, TheRecordsNamedByTheLayoutAreThePreviewsJson) {
    const nlohmann::json layout = nlohmann::json::parse(sim::tunerLayoutJson());
    const nlohmann::json& names = layout["records"];
    // JSON has no NaN or infinity, so the preview holds null where the records hold such a number.
    // This turns a record's number into what the JSON should show, and the next lambda compares
    // the other way round. Neither allows a tolerance.
    const auto as = [](double number) { return std::isfinite(number) ? nlohmann::json(number) : nlohmann::json(); };
    const auto same = [&](const nlohmann::json& json, double number) {
        return json.is_null() ? !std::isfinite(number) : json.get<double>() == number;
    };
    struct Case {
        const char* name;
        const char* values;
        const char* momentWords;  // in the first pass-out's words, when they go on past a console's line
    };
    const Case cases[] = {
        {"defaults", "{}", nullptr},
        {"pass-out before tiredness", R"({"MINUTES_UNTIL_PASS_OUT": 20, "MINUTES_UNTIL_TIRED": 60})",
         "before tiredness, as the settings make it: MINUTES_UNTIL_PASS_OUT=20 is below MINUTES_UNTIL_TIRED=60"},
        {"no heavy blinks, no pass-outs", R"({"ENABLE_HEAVY_BLINK": false, "ENABLE_PASS_OUT": false})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const nlohmann::json answer = nlohmann::json::parse(sim::evaluationJson("/tuner", "B", c.values, {30, 2, 5}));
        ASSERT_FALSE(answer.contains("error")) << answer.dump();
        const nlohmann::json& preview = answer["preview"];
        const nlohmann::json& run = preview["runs"][0];
        std::int32_t words[SETTING_COUNT];
        for (const SettingRow& row : SETTING_ROWS) {
            const nlohmann::json& value = answer["settings"][row.key];
            // The row's address less the table's start is its index, so the words are in the order
            // of SETTING_ROWS, with switches as 0 or 1. They are taken from the answer's settings,
            // so that both calls play the same values, defaults included.
            words[&row - SETTING_ROWS] = value.is_boolean() ? value.get<bool>() : value.get<std::int32_t>();
        }
        sim::TunerRecords records;
        sim::evaluationRecords(sim::TUNER_SET_B, words, {30, 2, 5}, records);
        const std::vector<double>& n = records.numbers;
        // The one reading position, shared by all that follows. The numbers carry no marks of
        // their own, so the blocks below must stay in the order in which the records are written:
        // one number read too many or too few shifts all the later ones.
        std::size_t at = 0;
        // The next record of a kind, its numbers by name.
        const auto next = [&](const char* kind) {
            // Takes as many numbers as the layout has names for this kind and moves the position
            // past them. When they run out, a field is 0 and the expectation fails without reading
            // past the end. Asking the returned map for a name the layout lacks also gives 0, not
            // an error, so spelling matters in the lines below.
            std::map<std::string, double> fields;
            for (const nlohmann::json& name : names[kind]) {
                EXPECT_LT(at, n.size()) << kind;
                fields[name.get<std::string>()] = at < n.size() ? n[at++] : 0;
            }
            return fields;
        };
        ASSERT_FALSE(n.empty());
        // The status comes before the first record and belongs to none: 0 for an answer, 1 for a
        // refusal such as a set that does not exist.
        EXPECT_EQ(n[at++], 0);
        auto head = next("answer");
        EXPECT_EQ(head["sessions"], preview["options"]["sessions"]);
        EXPECT_EQ(head["hours"], preview["options"]["hours"]);
        EXPECT_EQ(head["seed"], preview["options"]["seed"]);
        EXPECT_EQ(head["startMinutesAwake"], preview["options"]["startMinutesAwake"]);
        EXPECT_EQ(head["busyFraction"], preview["options"]["busyFraction"]);
        EXPECT_EQ(head["sleepEveryHours"], 0);
        EXPECT_EQ(head["countAfterPassOut"], run["countAfterPassOut"]);
        EXPECT_EQ(head["minuteSteps"], run["minuteSteps"]);
        EXPECT_EQ(head["gameErrors"], run["gameErrors"]);
        // Two blocks of plain numbers, one for each setting in the order of SETTING_ROWS, so they
        // are read without names.
        for (const nlohmann::json* values : {&answer["settings"], &run["settings"]})  // read back, as played
            for (const SettingRow& row : SETTING_ROWS) {
                SCOPED_TRACE(row.key);
                ASSERT_LT(at, n.size());
                const nlohmann::json& value = (*values)[row.key];
                EXPECT_EQ(n[at++], value.is_boolean() ? double(value.get<bool>()) : value.get<double>());
            }
        const auto spreadIs = [&](const nlohmann::json& json, const std::string& where) {
            // The whole record is taken even when its session count is 0 and the mean and
            // percentiles go uncompared; otherwise the position would be wrong for the next one.
            auto spread = next("spread");
            EXPECT_EQ(spread["sessions"], json["sessions"]) << where;
            if (spread["sessions"] > 0) {
                for (const char* name : {"mean", "p10", "p50", "p90"})
                    EXPECT_TRUE(same(json[name], spread[name])) << where << " " << name << ": " << json[name];
            }
        };
        // The layout lists the figures as JSON pointers into the run's "figures", in the order of
        // the records. After each spread comes one more number, the sessions without the event, or
        // -1 for a figure that does not count them.
        for (const nlohmann::json& pointer : layout["figures"]) {
            const nlohmann::json& figure = run["figures"][nlohmann::json::json_pointer(pointer.get<std::string>())];
            spreadIs(figure, pointer.get<std::string>());
            ASSERT_LT(at, n.size());
            EXPECT_EQ(n[at++], figure.contains("sessionsWithout") ? figure["sessionsWithout"].get<double>() : -1);
        }
        ASSERT_LT(at, n.size());
        // Each list of varying length is preceded by its count. The count is asserted, not just
        // expected, because the loop below takes its length from the JSON and would read the wrong
        // numbers if the two differed.
        ASSERT_EQ(n[at++], run["heavyBlinksByHour"].size());
        for (const nlohmann::json& hour : run["heavyBlinksByHour"])
            spreadIs(hour, "an hour's heavy blinks");
        ASSERT_LT(at, n.size());
        ASSERT_EQ(n[at++], run["chanceByMinutesAwake"].size());
        for (const nlohmann::json& row : run["chanceByMinutesAwake"]) {
            auto chance = next("chance");
            EXPECT_EQ(chance["minutesAwake"], row["minutesAwake"]);
            EXPECT_EQ(chance["blinkTries"], row["heavyBlink"]["tries"]);
            EXPECT_EQ(chance["blinks"], row["heavyBlink"]["hits"]);
            EXPECT_EQ(as(chance["blinkChance"]), row["heavyBlink"]["exact"]);
            EXPECT_EQ(chance["passOutTries"], row["passOut"]["tries"]);
            EXPECT_EQ(chance["passOuts"], row["passOut"]["hits"]);
            EXPECT_EQ(as(chance["passOutChance"]), row["passOut"]["exact"]);
        }
        ASSERT_LT(at, n.size());
        ASSERT_EQ(n[at++], run["byMinuteOfPlay"].size());
        for (const nlohmann::json& row : run["byMinuteOfPlay"]) {
            auto minute = next("minute");
            EXPECT_EQ(minute["steps"], row["steps"]);
            EXPECT_EQ(minute["heavyBlinks"], row["heavyBlinks"]);
            EXPECT_EQ(minute["passOuts"], row["passOuts"]);
            // The three sums are put into a JSON array to be compared with the row's in one go;
            // the library compares numbers by value, so a whole 12 in the JSON equals 12.0 here.
            EXPECT_EQ(nlohmann::json({minute["healthCoreSum"], minute["staminaCoreSum"], minute["deadEyeCoreSum"]}),
                      row["coreSum"]);
        }
        // Two numbers are read before the next test of the position: the width of a bin and the
        // count of bins.
        ASSERT_LT(at + 1, n.size());
        EXPECT_EQ(n[at++], run["firstPassOutHistogram"]["binMinutes"]);
        ASSERT_EQ(n[at++], run["firstPassOutHistogram"]["sessions"].size());
        for (const nlohmann::json& bin : run["firstPassOutHistogram"]["sessions"]) {
            ASSERT_LT(at, n.size());
            EXPECT_EQ(n[at++], bin);
        }
        EXPECT_EQ(at, n.size()) << "numbers the layout does not name";

        // The text: the file, its check (new to set B's last answer or not), the moments' words.
        const auto fileLength = static_cast<std::size_t>(head["fileLength"]);
        const auto checkLength = static_cast<std::size_t>(head["checkLength"]);
        // The three parts stand one after another with no mark between them, so the lengths alone
        // tell where each begins. With a file of 900 bytes and a check of 200, the brief starts at
        // 1100; when the check is not sent again its length is 0 and the brief starts at 900.
        EXPECT_EQ(records.text.substr(0, fileLength), answer["file"]);
        std::vector<std::string> brief;
        std::istringstream lines(records.text.substr(fileLength + checkLength));
        for (std::string line; std::getline(lines, line);)
            brief.push_back(line);
        EXPECT_EQ(head["briefCount"], 3);
        EXPECT_EQ(nlohmann::json(brief), answer["brief"]);
        ASSERT_EQ(brief.size(), 3u);
        if (c.momentWords != nullptr) {
            // The third line holds the moments. Finding this long sentence in it shows that the
            // words were not cut to a console's width.
            EXPECT_NE(brief[2].find(c.momentWords), std::string::npos) << brief[2];
        }
    }
}

// The sets the worker plays ahead in are sets like A and B: each keeps its
// own sessions and its last answer's file, whatever the others play, and the
// same values give the same records whichever set plays them, so that
// figures played ahead can stand for the set shown.
TEST(TunerRecords, EverySetKeepsItsOwnSessionsAndTheSameValuesGiveTheSameRecords) {
    const nlohmann::json layout = nlohmann::json::parse(sim::tunerLayoutJson());
    const std::vector<std::string> fields = layout["records"]["answer"];
    // After the status, the answer's fields; its seconds time the run, and its check's length is 0 when
    // the set's last answer had the check of the same file.
    const auto place = [&](const char* name) {
        // The 1 is for the status in front: the field with index 0 is number 1, and the last is
        // number fields.size(). A name that is not there gives fields.size() + 1, which the
        // assertion below catches.
        return 1 + static_cast<std::size_t>(std::find(fields.begin(), fields.end(), name) - fields.begin());
    };
    const std::size_t seconds = place("seconds"), checkLength = place("checkLength");
    ASSERT_LE(std::max(seconds, checkLength), fields.size());
    std::int32_t shipped[SETTING_COUNT];
    std::int32_t stepped[SETTING_COUNT];
    for (int i = 0; i < SETTING_COUNT; ++i) {
        const nlohmann::json& value = layout["settings"][static_cast<std::size_t>(i)]["default"];
        shipped[i] = value.is_boolean() ? value.get<bool>() : value.get<std::int32_t>();
        // The comparison counts as 1 for the one matching key and 0 for the rest, so the two sets
        // of values differ by a single step of CHANCE_TO_BLINK.
        stepped[i] = shipped[i] + (std::string(SETTING_ROWS[i].key) == "CHANCE_TO_BLINK");
    }
    double lastCheckLength = -1;
    const auto records = [&](int set, const std::int32_t* words, int sessions) {
        sim::TunerRecords out;
        sim::evaluationRecords(set, words, {sessions, 2, 3}, out);
        // A refused answer holds just its status, so neither place exists in it; the numbers are
        // then returned as they are and lastCheckLength keeps its earlier value.
        if (out.numbers.size() > std::max(seconds, checkLength)) {
            lastCheckLength = out.numbers[checkLength];
            out.numbers[seconds] = out.numbers[checkLength] = 0;
        }
        return out.numbers;
    };
    // The yardstick for every set below: five sessions of the changed values, played before the
    // other sets have played anything in this test.
    const std::vector<double> five = records(sim::TUNER_SET_A, stepped, 5);
    ASSERT_EQ(five.at(0), 0);
    for (int set = sim::TUNER_SET_A; set < sim::TUNER_SETS; ++set) {
        SCOPED_TRACE(set);
        // Two sessions here, then four of other values in each of the other sets, then five here.
        // If sets shared their sessions or their last file, the other sets' play would come
        // between these two calls and show in the figures or in the check's length.
        records(set, stepped, 2);
        for (int other = 0; other < sim::TUNER_SETS; ++other)
            if (other != set)
                records(other, shipped, 4);
        EXPECT_EQ(records(set, stepped, 5), five);
        // The set's last answer, before the others played, had this file's check: none is sent again.
        EXPECT_EQ(lastCheckLength, 0);
    }
    // The numbers just outside the range on both sides. The refusal is a single status of 1 with
    // its reason as the text, and nothing of an answer beside it.
    for (int set : {-1, sim::TUNER_SETS}) {
        sim::TunerRecords out;
        sim::evaluationRecords(set, shipped, {1, 1, 1}, out);
        EXPECT_EQ(out.numbers, std::vector<double>{1});
        EXPECT_EQ(out.text, "there is no such set: the engine keeps sets 0 to 3");
    }
}
