// Saving a settings file in the test's folder: a failure at any step of the
// save leaves the file as it was, no new file beside it, and a reason that
// is the system's; a file another program saves between the read and the
// move is read again and its change kept; a new file left by a killed save
// goes with the next save.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/settings_save.h"
#include "support/sim_fixture.h"

namespace {

using sim::SaveOutcome;
using sim::SaveStep;

class SettingsSaveTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        sim::saveSeams = {};
    }
    void TearDown() override {
        sim::saveSeams = {};
        SimTest::TearDown();
    }
    // Only the file itself is left in the folder.
    void expectAlone(const std::string& name) {
        for (const auto& entry : std::filesystem::directory_iterator(directory))
            EXPECT_EQ(entry.path().filename().string(), name) << "left beside it";
    }
};

// The edit of these tests: a line at the end of whatever the file holds.
bool addLine(const sim::InputFile& file, std::string& bytes, std::string&) {
    bytes = file.bytes + "ADDED=1\n";
    return true;
}

// Another program's save, as editors save: a new file moved over the old one.
void anotherProgramSaves(const std::filesystem::path& path, const std::string& bytes) {
    const std::filesystem::path other = path.string() + ".other";
    {
        FILE* out = std::fopen(other.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    std::filesystem::rename(other, path);
}

std::string lowerFirst(std::string text) {
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

TEST_F(SettingsSaveTest, AFailedStepLeavesTheFileAsItWasAndSaysTheSystemsReason) {
    struct Case {
        SaveStep step;
        int error;
        const char* words;  // of the sentence, beside the system's reason
    };
    const Case cases[] = {
        {SaveStep::Lock, EACCES, "cannot open the folder"},
        {SaveStep::Open, ENOSPC, "cannot make the new file"},
        {SaveStep::Write, ENOSPC, "cannot write the new file"},
        {SaveStep::Mode, EPERM, "permissions of Torporline.ini (rw-r-----)"},
        {SaveStep::Owner, EPERM, "owner of Torporline.ini"},
        {SaveStep::Sync, EIO, "to the disk"},
        {SaveStep::Close, EIO, "cannot finish the new file"},
        {SaveStep::Replace, EXDEV, "cannot move the new file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        writeFile("Torporline.ini", "[SETTINGS]\nCHANCE_TO_BLINK=35\n");
        std::filesystem::permissions(directory / "Torporline.ini", std::filesystem::perms(0640));
        sim::saveSeams.failAt = c.step;
        sim::saveSeams.error = c.error;
        const sim::SettingsSave save = sim::saveSettingsFile("Torporline.ini", addLine);
        EXPECT_EQ(save.outcome, SaveOutcome::Failed);
        EXPECT_NE(save.failure.find(c.words), std::string::npos) << save.failure;
        EXPECT_NE(save.failure.find(lowerFirst(std::strerror(c.error))), std::string::npos) << save.failure;
        EXPECT_EQ(save.failure.find("uccess"), std::string::npos) << save.failure;
        EXPECT_EQ(readFile("Torporline.ini"), "[SETTINGS]\nCHANCE_TO_BLINK=35\n");
        expectAlone("Torporline.ini");
    }
}

TEST_F(SettingsSaveTest, AFileChangedAfterItWasReadIsEditedAgainFromItsNewText) {
    writeFile("Torporline.ini", "[SETTINGS]\n");
    int compares = 0;
    sim::saveSeams.before = [&](SaveStep step) {
        if (step == SaveStep::Compare && ++compares == 1)
            anotherProgramSaves(directory / "Torporline.ini", "[SETTINGS]\nTHEIRS=1\n");
    };
    const sim::SettingsSave save = sim::saveSettingsFile("Torporline.ini", addLine);
    EXPECT_EQ(save.outcome, SaveOutcome::Saved) << save.failure;
    EXPECT_EQ(save.reads, 2);
    EXPECT_EQ(readFile("Torporline.ini"), "[SETTINGS]\nTHEIRS=1\nADDED=1\n");
    expectAlone("Torporline.ini");
}

TEST_F(SettingsSaveTest, AFileMadeWhileANewOneWasWrittenIsKeptAndEdited) {
    int compares = 0;
    sim::saveSeams.before = [&](SaveStep step) {
        if (step == SaveStep::Compare && ++compares == 1)
            anotherProgramSaves(directory / "Torporline.ini", "MINE=1\n");
    };
    const sim::SettingsSave save = sim::saveSettingsFile("Torporline.ini", addLine);
    EXPECT_EQ(save.outcome, SaveOutcome::Saved) << save.failure;
    EXPECT_EQ(readFile("Torporline.ini"), "MINE=1\nADDED=1\n");
}

TEST_F(SettingsSaveTest, AFileThatChangesAtEveryReadIsLeftToTheOtherProgram) {
    writeFile("Torporline.ini", "0\n");
    int compares = 0;
    sim::saveSeams.before = [&](SaveStep step) {
        if (step == SaveStep::Compare)
            anotherProgramSaves(directory / "Torporline.ini", std::to_string(++compares) + "\n");
    };
    const sim::SettingsSave save = sim::saveSettingsFile("Torporline.ini", addLine);
    EXPECT_EQ(save.outcome, SaveOutcome::Failed);
    EXPECT_NE(save.failure.find("changed again each time it was read"), std::string::npos) << save.failure;
    EXPECT_EQ(readFile("Torporline.ini"), std::to_string(compares) + "\n");
    expectAlone("Torporline.ini");
}

TEST_F(SettingsSaveTest, TheNewFileAKilledSaveLeftGoesWithTheNextSave) {
    writeFile("Torporline.ini", "[SETTINGS]\n");
    writeFile(std::filesystem::path(sim::temporarySettingsName("Torporline.ini")).filename().string(), "half");
    // Nothing to change: the save writes nothing, and still clears what was left.
    const sim::SettingsSave save = sim::saveSettingsFile("Torporline.ini", [](const sim::InputFile&, std::string&,
                                                                              std::string&) { return false; });
    EXPECT_EQ(save.outcome, SaveOutcome::Unchanged);
    expectAlone("Torporline.ini");
    // Its name is no look-alike of the settings file's: it does not start with the plug-in's name.
    EXPECT_EQ(
        std::filesystem::path(sim::temporarySettingsName("x/Torporline.ini")).filename().string().rfind("Torp", 0),
        std::string::npos);
}

TEST_F(SettingsSaveTest, TheEditsRefusalIsTold) {
    writeFile("Torporline.ini", "x\n");
    const sim::SettingsSave save =
        sim::saveSettingsFile("Torporline.ini", [](const sim::InputFile&, std::string&, std::string& failure) {
            failure = "no edit reads back";
            return false;
        });
    EXPECT_EQ(save.outcome, SaveOutcome::Failed);
    EXPECT_EQ(save.failure, "no edit reads back");
    EXPECT_EQ(readFile("Torporline.ini"), "x\n");
}

}  // namespace
