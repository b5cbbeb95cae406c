// The double-click screen's share of the check: which findings a window of
// few rows shows first, what the line standing for the rest says of them,
// and how the report's parts give way for room, the answer (what these
// settings come to) last of them and never without a line saying so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/check.h"
#include "support/sim_fixture.h"
#include "views/check_screen.h"
#include "views/check_text.h"
#include "views/wrapped_text.h"

namespace {

using CheckScreen = SimTest;

sim::CheckReport checkOf(const std::string& ini) {
    sim::CheckFiles files;
    files.settings = {sim::InputFileKind::Regular, ini, ""};
    return sim::checkFiles(files);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A note on line 2 and, below it, a header without its ']' that keeps three
// keys from the game: the header is the weightier, and stands first.
constexpr const char* NOTE_THEN_UNCLOSED =
    "[SETTINGS]\nCHANCE_TO_BLINK=35 %\n[TIMERS\nMINUTES_UNTIL_TIRED=20\nMINUTES_UNTIL_VERY_TIRED=40\n"
    "MINUTES_UNTIL_PASS_OUT=90\n";

TEST_F(CheckScreen, TheFindingThatTurnsOffMostOfTheFileComesFirst) {
    const sim::CheckReport report = checkOf(NOTE_THEN_UNCLOSED);
    ASSERT_EQ(report.findings.size(), 2u);
    EXPECT_EQ(report.findings[0].kind->name, "unit-after-value") << "the report keeps the file's order";
    const std::vector<const sim::Finding*> ordered = sim::findingsByWeight(report);
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0]->kind->name, "not-a-header");
    EXPECT_EQ(sim::findingWeight(*ordered[0]), 4u);
    EXPECT_EQ(sim::findingWeight(*ordered[1]), 0u);
    // In few rows the header is what is shown, the note told as what is left.
    const std::string shown = joined(sim::checkScreenFindings(report, 5));
    EXPECT_NE(shown.find("line 3: '[TIMERS' is no section header"), std::string::npos) << shown;
    EXPECT_NE(shown.find("... and 1 harmless note more: nothing else to fix"), std::string::npos) << shown;
}

// The full check at a prompt lists its problems in the same order.
TEST_F(CheckScreen, TheFullCheckListsTheWeightiestProblemFirst) {
    const std::string text =
        sim::checkText(checkOf("[SETTINGS]\nENABLE_PASS_OUT=true\n[TIMERS\nMINUTES_UNTIL_TIRED=20\n"));
    const std::size_t header = text.find("  line 3: '[TIMERS' is no section header");
    const std::size_t word = text.find("  line 2: ENABLE_PASS_OUT=true is a word");
    ASSERT_NE(header, std::string::npos) << text;
    ASSERT_NE(word, std::string::npos) << text;
    EXPECT_LT(header, word) << text;
}

// What stands for the findings left out names how many of each grade, in at
// most the rows given, however few.
TEST_F(CheckScreen, WhatIsCutForSpaceSaysHowManyOfEachGradeAreLeft) {
    struct Row {
        const char* ini;
        std::size_t rows;
        const char* told;  // "" for everything shown
    };
    const Row rows[] = {
        {NOTE_THEN_UNCLOSED, 5, "... and 1 harmless note more: nothing else to fix"},
        {NOTE_THEN_UNCLOSED, 6, ""},
        {NOTE_THEN_UNCLOSED, 30, ""},
        {"[SETTINGS]\nCHANCE_TO_BLINK=35 %\nENABLE_PASS_OUT=true\nENABLE_HEAVY_BLINK=yes\n", 4,
         "... and 2 problems and 1 note more: fix these and start it again for the rest"},
        {"[SETTINGS]\nCHANCE_TO_BLINK=35 %\nENABLE_PASS_OUT=true\nENABLE_HEAVY_BLINK=yes\n", 5,
         "... and 1 problem and 1 note more"},
        {"[SETTINGS]\nCHANCE_TO_BLINK=35 %\nENABLE_PASS_OUT=true\nENABLE_HEAVY_BLINK=yes\n", 6,
         "... and 1 harmless note more"},
        {"[SETTINGS]\nCHANCE_TO_BLINK=35 %\nENABLE_PASS_OUT=true\nENABLE_HEAVY_BLINK=yes\n", 2,
         "... and 2 problems and 1 note more"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.told);
        const std::vector<std::string> lines = sim::checkScreenFindings(checkOf(row.ini), row.rows);
        EXPECT_LE(lines.size(), row.rows);
        const std::string text = joined(lines);
        if (*row.told == '\0')
            EXPECT_EQ(text.find("... and"), std::string::npos) << text;
        else
            EXPECT_NE(text.find(row.told), std::string::npos) << text;
        for (const std::string& line : lines)
            EXPECT_LE(sim::columnsOf(line), sim::CONSOLE_COLUMNS) << line;
    }
}

// The parts of a report made up of numbered lines, so that what stands where can be seen.
std::vector<std::string> part(const char* name, std::size_t count) {
    std::vector<std::string> lines = {""};
    for (std::size_t i = 1; i < count; ++i)
        lines.push_back(std::string(name) + " " + std::to_string(i));
    return lines;
}

TEST_F(CheckScreen, TheAnswerIsKeptWheneverTheRowsAllowAndNeverLeftOutInSilence) {
    struct Row {
        const char* name;
        const char* ini;
        std::size_t head;
        bool answer;  // the answer shown
        bool values;  // the values shown
    };
    const Row rows[] = {
        {"AllFit", "[TIMERS]\nMINUTES_UNTIL_TIRED=36\n", 7, true, true},
        {"ANoteInAGameFolder", "[SETTINGS]\nCHANCE_TO_BLINK=35 %\n", 7, true, true},
        // The values give way before the answer.
        {"ALongHead", "[SETTINGS]\nCHANCE_TO_BLINK=35 %\n", 12, true, false},
        {"ManyFindings", NOTE_THEN_UNCLOSED, 7, true, false},
        // A head that leaves room for neither: both told as left out.
        {"NoRoom", NOTE_THEN_UNCLOSED, 20, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const sim::CheckReport report = checkOf(row.ini);
        const sim::ScreenParts parts{part("head", row.head), part("values", 9), part("answer", 5), part("verdict", 2)};
        const std::vector<std::string> lines = sim::arrangeScreen(report, parts, 27);
        const std::string text = joined(lines);
        EXPECT_LE(lines.size(), 27u) << text;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "verdict 1") << "the verdict stands last";
        EXPECT_NE(text.find("head 1\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("answer 4\n") != std::string::npos, row.answer) << text;
        EXPECT_EQ(text.find("values 8\n") != std::string::npos, row.values) << text;
        EXPECT_EQ(text.find("Findings, each with its fix:") != std::string::npos, !report.findings.empty()) << text;
        EXPECT_EQ(text.find("Left out for room:") != std::string::npos, !row.answer || !row.values) << text;
        EXPECT_EQ(text.find("what these settings come to") != std::string::npos ||
                      text.find("what they come to") != std::string::npos,
                  !row.answer)
            << text;
    }
}

}  // namespace
