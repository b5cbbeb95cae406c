// torporline-sim check on Windows shows each value as our reader of Windows'
// INI rules finds it, beside its line; the plug-in there asks
// GetPrivateProfileIntA. Over every file of the INI corpus, each value the
// check shows must be the one Windows' reader gives.
//   torporline_check_values_test CORPUS_FOLDER
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "engine/check.h"

namespace {

std::filesystem::path corpus;

TEST(CheckOnWindows, ShowsTheValuesWindowsReads) {
    // A copy, so that the check's look at the folder touches nothing in the sources.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "torporline-check-corpus";
    std::filesystem::remove_all(folder);
    std::filesystem::copy(corpus, folder);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.string().c_str()));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".ini")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 40u) << "the corpus is not at " << corpus;

    for (const std::string& name : names) {
        const sim::CheckReport report = sim::checkFiles(sim::readCheckFiles(name, "Torporline.dat"));
        ASSERT_TRUE(report.errors.empty()) << name;
        ASSERT_EQ(report.reads.size(), static_cast<std::size_t>(SETTING_COUNT)) << name;
        const std::string path = ".\\" + name;
        for (std::size_t i = 0; i < static_cast<std::size_t>(SETTING_COUNT); ++i) {
            const SettingRow& row = SETTING_ROWS[i];
            const auto windows =
                static_cast<std::int32_t>(GetPrivateProfileIntA(row.section, row.key, row.defaultValue, path.c_str()));
            EXPECT_EQ(report.reads[i].value, windows) << name << " [" << row.section << "] " << row.key;
        }
    }
    SetCurrentDirectoryA(corpus.string().c_str());
    std::filesystem::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: torporline_check_values_test CORPUS_FOLDER\n");
        return 2;
    }
    corpus = std::filesystem::absolute(argv[1]);
    return RUN_ALL_TESTS();
}
