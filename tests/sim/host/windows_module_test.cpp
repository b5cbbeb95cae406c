// The PE reader over the stand-in modules the build makes with MinGW, and over
// every way their bytes can be cut short or spoilt: each gives an answer, and
// never a wrong version.
#include "host/windows_module.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace {

std::string bytesOf(const std::string& name) {
    std::ifstream in(std::string(FAKE_MODULES_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using Version = std::array<std::uint16_t, 4>;

struct ModuleCase {
    const char* file;
    bool isDll;
    Version version;
    bool namesAsi;
};

const ModuleCase MODULES[] = {
    {"RDR2.exe", false, {1, 0, 1491, 50}, false},
    {"ScriptHookRDR2.dll", true, {1, 0, 1491, 18}, false},
    {"dinput8.dll", true, {1, 0, 0, 0}, true},
    // Its own name, which the linker writes into its export table.
    {"Torporline-old.asi", true, {1, 0, 0, 0}, true},
};

TEST(WindowsModule, ReadsWhatTheStandInsAre) {
    for (const ModuleCase& c : MODULES) {
        SCOPED_TRACE(c.file);
        const std::string bytes = bytesOf(c.file);
        ASSERT_FALSE(bytes.empty());
        const sim::WindowsModule module = sim::readWindowsModule(bytes);
        EXPECT_TRUE(module.isModule);
        EXPECT_EQ(module.machine, sim::ModuleMachine::Amd64);
        EXPECT_EQ(module.isDll, c.isDll);
        EXPECT_TRUE(module.hasVersion);
        EXPECT_EQ(module.version, c.version);
        // The file reader asks for pieces; the answer is the same.
        const sim::WindowsModule fromFile = sim::readWindowsModuleFile(std::string(FAKE_MODULES_DIR) + "/" + c.file);
        EXPECT_EQ(fromFile.version, c.version);
        EXPECT_EQ(fromFile.isDll, c.isDll);
        EXPECT_EQ(sim::fileNamesAsiFiles(std::string(FAKE_MODULES_DIR) + "/" + c.file), c.namesAsi);
    }
}

TEST(WindowsModule, TellsTheMachineFromTheHeader) {
    std::string bytes = bytesOf("ScriptHookRDR2.dll");
    std::uint32_t peAt = 0;
    std::memcpy(&peAt, bytes.data() + 0x3C, 4);
    const struct {
        std::uint16_t machine;
        sim::ModuleMachine read;
    } machines[] = {{0x014C, sim::ModuleMachine::I386},
                    {0xAA64, sim::ModuleMachine::Arm64},
                    {0x01C4, sim::ModuleMachine::Other},
                    {0x8664, sim::ModuleMachine::Amd64}};
    for (const auto& m : machines) {
        bytes[peAt + 4] = static_cast<char>(m.machine & 0xFF);
        bytes[peAt + 5] = static_cast<char>(m.machine >> 8);
        EXPECT_EQ(sim::readWindowsModule(bytes).machine, m.read) << std::hex << m.machine;
    }
}

TEST(WindowsModule, CutShortGivesTheVersionOrNoneNeverAnother) {
    for (const ModuleCase& c : MODULES) {
        const std::string bytes = bytesOf(c.file);
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            const sim::WindowsModule module = sim::readWindowsModule(bytes.substr(0, size));
            if (module.hasVersion) {
                ASSERT_EQ(module.version, c.version) << c.file << " cut at " << size;
            }
            // Headers alone still tell a module; nothing shorter than them does.
            if (size < 64) {
                ASSERT_FALSE(module.isModule) << c.file << " cut at " << size;
            }
        }
    }
}

TEST(WindowsModule, SpoiltBytesGiveAnAnswer) {
    // Every byte of the headers and the resource directory set to each of a
    // few values that make offsets and counts run wild, one at a time; and
    // bytes at random. Run under the sanitizers, any read out of bounds fails.
    const std::string original = bytesOf("dinput8.dll");
    const std::size_t fixedAt = original.find("\xBD\x04\xEF\xFE");
    ASSERT_NE(fixedAt, std::string::npos);
    const unsigned char spoilers[] = {0x00, 0x7F, 0x80, 0xFF};
    for (std::size_t at = 0; at < original.size(); ++at)
        for (const unsigned char spoiler : spoilers) {
            std::string bytes = original;
            bytes[at] = static_cast<char>(spoiler);
            const sim::WindowsModule module = sim::readWindowsModule(bytes);
            // Only a change in the file version's own eight bytes may change it.
            if (module.hasVersion && module.version != Version{1, 0, 0, 0}) {
                ASSERT_TRUE(at >= fixedAt + 8 && at < fixedAt + 16) << "byte " << at << " set to " << int{spoiler};
            }
        }
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(64 + random() % 2048, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());
        bytes[0] = 'M';
        bytes[1] = 'Z';
        const std::uint32_t peAt = random() % 128;
        std::memcpy(bytes.data() + 0x3C, &peAt, 4);
        if (peAt + 4 <= bytes.size())
            std::memcpy(bytes.data() + peAt, "PE\0\0", 4);
        sim::readWindowsModule(bytes);
    }
}

TEST(WindowsModule, WhatIsNoModule) {
    const std::string lfanewFar = std::string("MZ") + std::string(58, '\0') + std::string("\xFF\xFF\xFF\xFF", 4);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"MZ alone", "MZ"},
        {"a text file", "[TIMERS]\r\nMINUTES_UNTIL_TIRED=36\r\n"},
        {"a header pointing past the end", lfanewFar},
        {"a web page saved under the module's name", "<!DOCTYPE html><html><body>Download</body></html>"},
    };
    for (const auto& c : cases) {
        const sim::WindowsModule module = sim::readWindowsModule(c.bytes);
        EXPECT_FALSE(module.isModule) << c.what;
        EXPECT_FALSE(module.hasVersion) << c.what;
    }
}

TEST(WindowsModule, OnlyARegularFileIsRead) {
    std::string made = (std::filesystem::temp_directory_path() / "windows_module_test_XXXXXX").string();
    char* folder = made.data();
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string fifo = std::string(folder) + "/dinput8.dll";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading would wait for a writer for ever.
    EXPECT_FALSE(sim::readWindowsModuleFile(fifo).isModule);
    EXPECT_FALSE(sim::fileNamesAsiFiles(fifo));
    EXPECT_FALSE(sim::readWindowsModuleFile(folder).isModule);
    EXPECT_FALSE(sim::readWindowsModuleFile(std::string(folder) + "/missing.dll").isModule);
    // A file that cannot be read is told apart from one whose bytes are no
    // module, with the reason: a file that opens and fails every read too.
    const std::string failing = std::string(folder) + "/ScriptHookRDR2.dll";
    ASSERT_EQ(symlink("/proc/self/mem", failing.c_str()), 0);
    struct Case {
        std::string path;
        const char* unreadable;
    };
    const Case cases[] = {
        {fifo, "a FIFO (named pipe)"},
        {folder, "a folder"},
        {std::string(folder) + "/missing.dll", "not found"},
        {failing, "input/output error"},
        {std::string(FAKE_MODULES_DIR) + "/RDR2.exe", ""},
    };
    for (const Case& c : cases) {
        const sim::WindowsModule module = sim::readWindowsModuleFile(c.path);
        EXPECT_EQ(module.unreadable, c.unreadable) << c.path;
        EXPECT_EQ(module.isModule, c.unreadable[0] == '\0') << c.path;
    }
    EXPECT_FALSE(sim::fileNamesAsiFiles(failing));
    unlink(failing.c_str());
    unlink(fifo.c_str());
    rmdir(folder);
}

// A file that is there but cannot be opened says why, in the system's words,
// so that the check can tell its own failure from a damaged download; what
// is no file, or is not there, has no reason to give.
TEST(WindowsModule, AFileThatCannotBeOpenedGivesItsReason) {
    std::string made = (std::filesystem::temp_directory_path() / "windows_module_test_XXXXXX").string();
    char* folder = made.data();
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string loop = std::string(folder) + "/RDR2.exe";
    ASSERT_EQ(symlink("RDR2.exe", loop.c_str()), 0);
    const sim::WindowsModule looped = sim::readWindowsModuleFile(loop);
    EXPECT_FALSE(looped.isModule);
    // A loop of links is there, but nothing can be read of it: never "not found".
    EXPECT_NE(looped.unreadable, "");
    EXPECT_NE(looped.unreadable, "not found");
    EXPECT_EQ(sim::readWindowsModuleFile(std::string(folder) + "/missing.dll").unreadable, "not found");
    EXPECT_EQ(sim::readWindowsModuleFile(folder).unreadable, "a folder");
    EXPECT_EQ(sim::readWindowsModuleFile(std::string(FAKE_MODULES_DIR) + "/RDR2.exe").unreadable, "");
    unlink(loop.c_str());
    rmdir(folder);
}

// A loader is read a mebibyte at a time: a name that runs across the end of
// one piece into the next is still found, in either kind of text.
TEST(WindowsModule, AnAsiNameAcrossTwoPiecesOfTheFileIsFound) {
    constexpr std::size_t PIECE = std::size_t{1024} * 1024;
    const struct {
        const char* what;
        std::string name;
    } cases[] = {
        {"8-bit text", ".ASI"},
        {"UTF-16", std::string(".\0a\0s\0i\0", 8)},
    };
    for (const auto& c : cases) {
        const std::string path =
            (std::filesystem::temp_directory_path() / ("windows_module_test_" + std::to_string(getpid()) + ".dll"))
                .string();
        std::string bytes(PIECE - c.name.size() / 2, '\0');
        bytes += c.name;
        bytes += std::string(16, '\0');
        std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_TRUE(sim::fileNamesAsiFiles(path)) << c.what;
        std::remove(path.c_str());
    }
}

TEST(WindowsModule, VersionTexts) {
    EXPECT_EQ(sim::moduleVersionText({1, 0, 1491, 50}), "1.0.1491.50");
    EXPECT_EQ(sim::moduleVersionText({1, 1, 0, 0}), "1.1.0");
    EXPECT_EQ(sim::moduleVersionText({65535, 0, 0, 1}), "65535.0.0.1");
}

}  // namespace
