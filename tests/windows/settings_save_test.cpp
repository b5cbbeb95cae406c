// The settings file's save under Wine, through the Windows calls: a failure
// at any step leaves the file as it was, nothing beside it, and a reason in
// Windows' own words with its number; a file another program saves between
// the read and the move is read again and its change kept.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/settings_save.h"

namespace {

using sim::SaveOutcome;
using sim::SaveStep;

// Each test gets its own folder, named from the process id and the test name, so tests running in
// parallel processes do not share a settings file.
class WindowsSettingsSave : public ::testing::Test {
  protected:
    std::filesystem::path folder;
    std::string path;

    void SetUp() override {
        // The seams are global to the process, so a failure or hook set by one test would
        // otherwise carry into the next.
        sim::saveSeams = {};
        folder =
            std::filesystem::temp_directory_path() / ("settings-save-" + std::to_string(GetCurrentProcessId()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        path = (folder / "Torporline.ini").string();
    }
    void TearDown() override {
        // Also drops a hook that captured a finished test's locals by reference.
        sim::saveSeams = {};
        std::filesystem::remove_all(folder);
    }
    // Binary mode keeps \r\n as given; text mode would write \r\r\n. The temporary stream closes
    // at the end of the statement, so the bytes are on file before a save starts.
    void write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    std::string read() const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // An empty folder passes too, so the tests check the file's content with read() as well.
    void expectAlone() const {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string(), "Torporline.ini") << "left beside it";
    }
};

// Builds the result from the bytes just read, replacing whatever the output held, so a repeated
// edit adds the line only once.
bool addLine(const sim::InputFile& file, std::string& bytes, std::string&) {
    bytes = file.bytes + "ADDED=1\r\n";
    return true;
}

TEST_F(WindowsSettingsSave, AFailedStepLeavesTheFileAsItWasAndSaysWindowsReason) {
    struct Case {
        SaveStep step;
        DWORD error;
        const char* words;
    };
    const Case cases[] = {
        {SaveStep::Lock, ERROR_WRITE_PROTECT, "cannot save in the folder"},
        {SaveStep::Open, ERROR_DISK_FULL, "cannot make the new file"},
        {SaveStep::Write, ERROR_DISK_FULL, "cannot write the new file"},
        {SaveStep::Sync, ERROR_WRITE_FAULT, "to the disk"},
        {SaveStep::Close, ERROR_WRITE_FAULT, "cannot finish the new file"},
        {SaveStep::Replace, ERROR_UNABLE_TO_REMOVE_REPLACED, "cannot move the new file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        // Written anew each round, so no case depends on what the one before it left.
        write("[SETTINGS]\r\nCHANCE_TO_BLINK=35\r\n");
        sim::saveSeams.failAt = c.step;
        sim::saveSeams.error = static_cast<int>(c.error);
        const sim::SettingsSave save = sim::saveSettingsFile(path, addLine);
        EXPECT_EQ(save.outcome, SaveOutcome::Failed);
        EXPECT_NE(save.failure.find(c.words), std::string::npos) << save.failure;
        // The number is decimal: ERROR_DISK_FULL must appear as "(Windows error 112)".
        EXPECT_NE(save.failure.find("(Windows error " + std::to_string(c.error) + ")"), std::string::npos)
            << save.failure;
        EXPECT_EQ(read(), "[SETTINGS]\r\nCHANCE_TO_BLINK=35\r\n");
        expectAlone();
    }
}

TEST_F(WindowsSettingsSave, AFileChangedAfterItWasReadIsEditedAgainFromItsNewText) {
    write("[SETTINGS]\r\n");
    int compares = 0;
    sim::saveSeams.before = [&](SaveStep step) {
        // The count rises only at Compare steps, and only the first one changes the file; changing
        // it at each would make every new read stale again.
        if (step != SaveStep::Compare || ++compares != 1)
            return;
        const std::string other = path + ".other";
        std::ofstream(other, std::ios::binary) << "[SETTINGS]\r\nTHEIRS=1\r\n";
        // Moving the other file over the target also removes its .other name, which expectAlone
        // would report.
        MoveFileExA(other.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
    };
    const sim::SettingsSave save = sim::saveSettingsFile(path, addLine);
    EXPECT_EQ(save.outcome, SaveOutcome::Saved) << save.failure;
    EXPECT_EQ(save.reads, 2);
    // THEIRS shows the second read was used, and a single ADDED that the first edit was discarded.
    EXPECT_EQ(read(), "[SETTINGS]\r\nTHEIRS=1\r\nADDED=1\r\n");
    expectAlone();
}

TEST_F(WindowsSettingsSave, AReadOnlyFileIsLeftAlone) {
    write("x\r\n");
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    const sim::SettingsSave save = sim::saveSettingsFile(path, addLine);
    // Made writable again before TearDown, since Windows refuses to delete a read-only file.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(save.outcome, SaveOutcome::Failed);
    EXPECT_NE(save.failure.find("is read-only"), std::string::npos) << save.failure;
    EXPECT_EQ(read(), "x\r\n");
    expectAlone();
}

}  // namespace
