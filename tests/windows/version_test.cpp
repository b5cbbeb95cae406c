// Reads a built program's version resource back the way Explorer and other
// tools do, with GetFileVersionInfoA and VerQueryValueA, and compares it with
// the project version this build was configured with. One program serves every
// shipped file: the file, its shipped name and its kind come as arguments.
//   torporline_version_test FILE SHIPPED_NAME dll|app
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string fileUnderTest;
std::string shippedName;
DWORD expectedFileType = VFT_UNKNOWN;

class VersionResource : public ::testing::Test {
  protected:
    void SetUp() override {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(fileUnderTest.c_str(), &ignored);
        ASSERT_GT(size, 0u) << fileUnderTest << " has no version resource (error " << GetLastError() << ")";
        block.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(fileUnderTest.c_str(), 0, size, block.data()));
    }

    // The value under `path`, or nullptr with its size 0 when there is none.
    const void* query(const std::string& path, UINT& size) {
        void* value = nullptr;
        size = 0;
        if (!VerQueryValueA(block.data(), path.c_str(), &value, &size))
            return nullptr;
        return value;
    }

    // A string of the first language the resource names under Translation.
    std::string text(const char* key) {
        UINT size = 0;
        const auto* translation = static_cast<const WORD*>(query("\\VarFileInfo\\Translation", size));
        if (translation == nullptr || size < 2 * sizeof(WORD))
            return "(no translation)";
        char path[128];
        wsprintfA(path, "\\StringFileInfo\\%04x%04x\\%s", translation[0], translation[1], key);
        const auto* value = static_cast<const char*>(query(path, size));
        if (value == nullptr || size == 0)
            return "(missing)";
        return std::string(value, size - 1);  // the size counts the terminating zero
    }

    std::vector<char> block;
};

TEST_F(VersionResource, NumbersAreTheProjectVersion) {
    UINT size = 0;
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(query("\\", size));
    ASSERT_NE(info, nullptr);
    ASSERT_GE(size, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
    const DWORD high = MAKELONG(TORPORLINE_VERSION_MINOR, TORPORLINE_VERSION_MAJOR);
    const DWORD low = MAKELONG(0, TORPORLINE_VERSION_PATCH);
    EXPECT_EQ(info->dwFileVersionMS, high);
    EXPECT_EQ(info->dwFileVersionLS, low);
    EXPECT_EQ(info->dwProductVersionMS, high);
    EXPECT_EQ(info->dwProductVersionLS, low);
    EXPECT_EQ(info->dwFileType, expectedFileType);
    EXPECT_EQ(info->dwFileFlags & info->dwFileFlagsMask, 0u);  // a release: no debug or pre-release flag
}

TEST_F(VersionResource, TextsNameTheProductAndTheVersion) {
    struct Expected {
        const char* key;
        std::string value;
    };
    const Expected table[] = {
        {"ProductName", "Torporline"},
        {"ProductVersion", TORPORLINE_VERSION},
        {"FileVersion", TORPORLINE_VERSION},
        {"OriginalFilename", shippedName},
        {"CompanyName", "The Torporline authors"},
        {"LegalCopyright", "Copyright (c) 2026 The Torporline authors"},
    };
    for (const Expected& row : table)
        EXPECT_EQ(text(row.key), row.value) << row.key;
    // The description differs per program; Explorer shows it as the file's name, so it must be there.
    const std::string description = text("FileDescription");
    EXPECT_NE(description.find("Torporline"), std::string::npos) << description;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const std::string kind = argc == 4 ? argv[3] : "";
    if (kind != "dll" && kind != "app") {
        std::fprintf(stderr, "usage: torporline_version_test FILE SHIPPED_NAME dll|app\n");
        return 2;
    }
    fileUnderTest = argv[1];
    shippedName = argv[2];
    expectedFileType = kind == "app" ? VFT_APP : VFT_DLL;
    return RUN_ALL_TESTS();
}
