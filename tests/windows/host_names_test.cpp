// The host's names under Wine, built as torporline-sim.exe is, with its
// manifest: the ANSI code page is UTF-8, so a name in any script goes to a
// path and back as it is, and the narrow API, the C runtime and the host's
// own files take it. And a module file that cannot be read is told as such.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/input_file.h"
#include "host/platform.h"
#include "host/windows_module.h"

namespace {

const char* const NAMES[] = {"Zo\xC3\xAB", "\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9",
                             "\xCE\x96\xCF\x89\xCE\xAE", "\xE5\xB0\x8F\xE6\x9E\x97 \xE7\xBE\x8E\xE5\x92\xB2",
                             "Red Dead Redemption 2"};

std::filesystem::path scratchFolder(const char* test) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "torporline-host-names" / test;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(HostNames, TheManifestMakesTheCodePageUtf8) { EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)); }

TEST(HostNames, ANameGoesToAPathAndBackAsItIs) {
    const std::filesystem::path base = scratchFolder("round-trip");
    for (const char* name : NAMES) {
        SCOPED_TRACE(name);
        const std::string text = name;
        // The path holds the name's own letters: the same path as one made from UTF-8 by the standard library.
        EXPECT_EQ(sim::pathOf(text), std::filesystem::path(std::u8string(text.begin(), text.end())));
        EXPECT_EQ(sim::nameOf(sim::pathOf(text)), text);
        // A folder made through the path is the one the narrow API and the host reach by the name.
        const std::filesystem::path folder = base / sim::pathOf(text);
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        const std::string folderName = sim::nameOf(folder);
        EXPECT_NE(GetFileAttributesA(folderName.c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_TRUE(sim::folderIsWritable(folderName));
        std::string file = folderName;
        file += "\\";
        file += text;
        file += ".ini";
        std::FILE* out = std::fopen(file.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fputs("[TIMERS]\r\n", out);
        std::fclose(out);
        const sim::InputFile read = sim::readInputFile(file);
        EXPECT_EQ(static_cast<int>(read.kind), static_cast<int>(sim::InputFileKind::Regular));
        EXPECT_EQ(read.bytes, "[TIMERS]\r\n");
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / sim::pathOf(text + ".ini")));
    }
    std::filesystem::remove_all(base);
}

TEST(HostNames, ANameWindowsHoldsThatIsNoUnicodeReadsWithAReplacement) {
    // A lone surrogate, which NTFS allows in a name and UTF-8 cannot hold:
    // std::filesystem's string() would throw.
    const std::filesystem::path odd(
        std::wstring(L"a\xD800"
                     L"b"));
    EXPECT_EQ(sim::nameOf(odd),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(sim::nameOf(std::filesystem::path()), "");
    EXPECT_EQ(sim::pathOf(""), std::filesystem::path());
}

TEST(HostNames, AModuleThatCannotBeReadIsToldSo) {
    const std::filesystem::path folder = scratchFolder("unreadable");
    const std::string held = sim::nameOf(folder / L"dinput8.dll");
    std::ofstream(folder / L"dinput8.dll", std::ios::binary) << "MZ";
    // Another program holding the file open with no sharing, as a virus
    // scanner may: the file is there, and not a file of wrong bytes.
    const HANDLE other = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    struct Case {
        std::string path;
        const char* unreadable;
    };
    const Case cases[] = {
        {held, "another program holds it open"},
        {sim::nameOf(folder), "a folder"},
        {sim::nameOf(folder / L"missing.dll"), "not found"},
        {sim::nameOf(folder / L"gone" / L"missing.dll"), "not found"},
        {"NUL", "a device"},
    };
    for (const Case& c : cases) {
        const sim::WindowsModule module = sim::readWindowsModuleFile(c.path);
        EXPECT_EQ(module.unreadable, c.unreadable) << c.path;
        EXPECT_FALSE(module.isModule) << c.path;
    }
    CloseHandle(other);
    const sim::WindowsModule free = sim::readWindowsModuleFile(held);
    EXPECT_EQ(free.unreadable, "");
    EXPECT_FALSE(free.isModule);
    std::filesystem::remove_all(folder);
}

}  // namespace
