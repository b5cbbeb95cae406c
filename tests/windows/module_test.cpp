// The real Torporline.asi under Wine: loaded by LoadLibrary, its settings
// read by Windows' own INI reader, its script run on a fiber by our loader.
#include <gtest/gtest.h>
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "fiber_loader.h"
#include "persistence/file_ops.h"

namespace {

using runner::world;

std::filesystem::path runnerDirectory() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

class WindowsModule : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = runnerDirectory() / "work" / info->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // The game folder: where the settings and the state file are looked up.
        SetCurrentDirectoryA(folder.string().c_str());
        runner::reset();
        world.frameMs = 1000;  // coarse frames keep the traces short
    }
    void TearDown() override {
        if (module != nullptr)
            runner::unloadModule(module);
        SetCurrentDirectoryA(runnerDirectory().string().c_str());
        std::error_code ignored;
        SetFileAttributesA((folder / "Torporline.dat").string().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::filesystem::remove_all(folder, ignored);
    }

    void load() {
        module = runner::loadModule();
        ASSERT_NE(module, nullptr) << "LoadLibrary failed: " << GetLastError();
    }
    void unload() {
        runner::unloadModule(module);
        module = nullptr;
    }
    void write(const char* name, const std::string& content) {
        std::ofstream(folder / name, std::ios::binary) << content;
    }
    std::string read(const char* name) {
        std::ifstream in(folder / name, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }
    std::vector<std::int32_t> cores() const { return {world.cores[0], world.cores[1], world.cores[2]}; }
    // A fresh world, and the module loaded, played for some minute steps and unloaded.
    void playMinuteSteps(int steps) {
        runner::reset();
        world.frameMs = 1000;
        load();
        EXPECT_TRUE(runner::runMinuteSteps(steps));
        unload();
    }

    std::filesystem::path folder;
    HMODULE module = nullptr;
};

std::size_t entriesOf(sim::TraceKind kind) {
    std::size_t n = 0;
    for (const sim::TraceEntry& entry : world.trace)
        n += entry.kind == kind;
    return n;
}

DWORD WINAPI doNothing(LPVOID) { return 0; }

TEST_F(WindowsModule, RegistersOnceWithItsOwnHandleAndUnregistersTheSame) {
    load();
    ASSERT_EQ(world.trace.size(), 1u);
    EXPECT_EQ(world.trace[0].kind, sim::TraceKind::Register);
    EXPECT_EQ(world.trace[0].args[0], reinterpret_cast<std::uintptr_t>(module));
    HMODULE owner = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(world.registeredScript), &owner);
    EXPECT_EQ(owner, module);  // the script is the module's own code

    // A thread started now attaches to the module and detaches again: nothing happens.
    HANDLE thread = CreateThread(nullptr, 0, doNothing, nullptr, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    EXPECT_EQ(world.trace.size(), 1u);

    runner::runFrames(5);
    EXPECT_EQ(world.calls().size(), 5u * 31u);  // a timer read and the idle sleep check per frame
    const std::uintptr_t handle = reinterpret_cast<std::uintptr_t>(module);
    unload();
    EXPECT_EQ(entriesOf(sim::TraceKind::Unregister), 1u);
    EXPECT_EQ(world.trace.back().args[0], handle);
    runner::runFrames(5);
    EXPECT_EQ(world.calls().size(), 5u * 31u);
    EXPECT_TRUE(world.errors().empty());
}

// Windows' own reader decides: the cases are seen through one minute step at
// the tired level, which drains the tired amounts, or at 200 minutes awake,
// where a pass-out is certain if it is on.
TEST_F(WindowsModule, SettingsAsWindowsReadsThem) {
    struct Case {
        const char* name;
        const char* ini;  // nullptr: no file
        const char* savedCount;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"no file", nullptr, "40", [] { EXPECT_EQ(world.cores[0], 99); }},
        {"wrong section", "[SETTINGS]\r\nTIRED_HEALTH_DRAIN=9\r\n", "40", [] { EXPECT_EQ(world.cores[0], 99); }},
        {"own section", "[TIRED_CORE_DRAIN]\r\nTIRED_HEALTH_DRAIN=9\r\n", "40", [] { EXPECT_EQ(world.cores[0], 91); }},
        {"negative", "[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=-5\n", "40", [] { EXPECT_EQ(world.cores[0], 105); }},
        {"spaces", "[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN =  7  \n", "40", [] { EXPECT_EQ(world.cores[0], 93); }},
        {"garbage", "[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=abc\n", "40", [] { EXPECT_EQ(world.cores[0], 100); }},
        {"digits then garbage", "[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=12abc\n", "40",
         [] { EXPECT_EQ(world.cores[0], 88); }},
        {"any case", "[tired_core_drain]\ntired_health_drain=4\n", "40", [] { EXPECT_EQ(world.cores[0], 96); }},
        {"empty value", "[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=\n", "40", [] { EXPECT_EQ(world.cores[0], 99); }},
        {"empty first occurrence", "[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=\nTIRED_HEALTH_DRAIN=9\n", "40",
         [] { EXPECT_EQ(world.cores[0], 99); }},
        {"pass-out -1", "[SETTINGS]\nENABLE_PASS_OUT=-1\nENABLE_HEAVY_BLINK=0\n", "200",
         [] { EXPECT_EQ(world.seen.ragdolls, 1u); }},
        {"pass-out 2", "[SETTINGS]\nENABLE_PASS_OUT=2\nENABLE_HEAVY_BLINK=0\n", "200",
         [] { EXPECT_EQ(world.seen.ragdolls, 1u); }},
        {"pass-out 0", "[SETTINGS]\nENABLE_PASS_OUT=0\nENABLE_HEAVY_BLINK=0\n", "200",
         [] { EXPECT_EQ(world.seen.ragdolls, 0u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder / "Torporline.ini");
        if (c.ini != nullptr)
            write("Torporline.ini", c.ini);
        write("Torporline.dat", c.savedCount);
        playMinuteSteps(1);
        c.check();
    }
}

TEST_F(WindowsModule, AMinuteStepDrainsTheCoresAndSavesTheCount) {
    write("Torporline.ini", "[SETTINGS]\nENABLE_HEAVY_BLINK=0\n");
    write("Torporline.dat", "48");
    load();
    ASSERT_TRUE(runner::runMinuteSteps(1));
    EXPECT_EQ(cores(), (std::vector<std::int32_t>{97, 96, 94}));
    EXPECT_EQ(read("Torporline.dat"), "49");
    EXPECT_FALSE(std::filesystem::exists(folder / "Torporline.dat.new"));
}

// The game's working folder can be under any user folder, in letters the
// system's code page does not hold (here 1252, as on a Western-European
// Windows, which the game runs in): the plug-in names its files relative to
// that folder, so Windows finds them by the folder's own UTF-16 name.
TEST_F(WindowsModule, SettingsAndCountAreKeptInAFolderOfAnyName) {
    EXPECT_EQ(GetACP(), 1252u) << "the case is a code page that cannot hold these names";
    const wchar_t* const users[] = {L"Zo\u00EB", L"\u0414\u043C\u0438\u0442\u0440\u0438\u0439", L"\u0396\u03C9\u03AE",
                                    L"\u5C0F\u6797 \u7F8E\u54B2"};
    for (const wchar_t* user : users) {
        const std::filesystem::path game = folder / user / L"Games" / L"Red Dead Redemption 2";
        const std::u8string name = game.u8string();
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        std::filesystem::create_directories(game);
        ASSERT_TRUE(SetCurrentDirectoryW(game.c_str()));
        std::ofstream(game / L"Torporline.ini", std::ios::binary) << "[TIRED_CORE_DRAIN]\r\nTIRED_HEALTH_DRAIN=9\r\n";
        std::ofstream(game / L"Torporline.dat", std::ios::binary) << "40";
        playMinuteSteps(2);
        // Read from this folder: 9 a minute step at the tired level; saved here.
        EXPECT_EQ(world.cores[0], 82);
        std::ifstream in(game / L"Torporline.dat", std::ios::binary);
        std::ostringstream saved;
        saved << in.rdbuf();
        EXPECT_EQ(saved.str(), "42");
        EXPECT_FALSE(std::filesystem::exists(game / L"Torporline.dat.new"));
    }
}

TEST_F(WindowsModule, TheCountSurvivesAnUnloadAndAReload) {
    load();
    ASSERT_TRUE(runner::runMinuteSteps(3));
    unload();
    EXPECT_EQ(read("Torporline.dat"), "3");
    load();
    ASSERT_TRUE(runner::runMinuteSteps(1));
    EXPECT_EQ(read("Torporline.dat"), "4");
}

TEST_F(WindowsModule, TheReaderOfTheWindowsBuild) {
    write("Torporline.ini", "[SETTINGS]\nENABLE_HEAVY_BLINK=0\nENABLE_PASS_OUT=0\n");
    struct Case {
        const char* saved;
        const char* after;
    };
    const Case cases[] = {{"  42\r\n", "43"},
                          {"+7", "8"},
                          {"007", "8"},
                          {"12 34", "13"},
                          {"120abc", "121"},
                          {"abc", "1"},
                          {"- 5", "1"},
                          {"", "1"},
                          {" \r\n", "1"},
                          {"\xEF\xBB\xBF"
                           "5",
                           "1"},
                          {"-15", "-14"},
                          {"99999999999", "2147483647"},
                          {"-99999999999", "-2147483647"},
                          // Text mode: a lone CR, Ctrl-Z and a Latin-1 no-break space each end or refuse the number.
                          {"4\r2", "5"},
                          {"\r\r\n42", "43"},
                          {"4\x1A"
                           "2",
                           "5"},
                          {"\xA0"
                           "42",
                           "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        write("Torporline.dat", c.saved);
        playMinuteSteps(1);
        EXPECT_EQ(read("Torporline.dat"), c.after);
    }
}

TEST_F(WindowsModule, AReadOnlyStateFileIsNeverChanged) {
    write("Torporline.dat", "20");
    SetFileAttributesA("Torporline.dat", FILE_ATTRIBUTE_READONLY);
    load();
    ASSERT_TRUE(runner::runMinuteSteps(2));
    EXPECT_EQ(read("Torporline.dat"), "20");
    EXPECT_FALSE(std::filesystem::exists(folder / "Torporline.dat.new"));
}

// Another program reading the file, without letting it be replaced: the save
// falls back to rewriting it in place.
TEST_F(WindowsModule, AStateFileHeldOpenByAnotherProgramIsRewrittenInPlace) {
    write("Torporline.dat", "20");
    HANDLE other = CreateFileA("Torporline.dat", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    load();
    ASSERT_TRUE(runner::runMinuteSteps(1));
    CloseHandle(other);
    EXPECT_EQ(read("Torporline.dat"), "21");
    EXPECT_FALSE(std::filesystem::exists(folder / "Torporline.dat.new"));
}

// Which refusals of the replace fall back to the rewrite in place. Wine
// answers a held file with access denied only, so the other codes Windows
// may give are checked here, on the mapping itself.
TEST(ReplaceRefusal, AFileInUseIsToldFromOtherFailures) {
    struct Case {
        const char* name;
        DWORD error;
        ReplaceResult expected;
    };
    const Case cases[] = {
        {"sharing violation", ERROR_SHARING_VIOLATION, ReplaceResult::InUse},
        {"lock violation", ERROR_LOCK_VIOLATION, ReplaceResult::InUse},
        {"access denied", ERROR_ACCESS_DENIED, ReplaceResult::InUse},
        {"disk full", ERROR_DISK_FULL, ReplaceResult::Failed},
        {"path not found", ERROR_PATH_NOT_FOUND, ReplaceResult::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(replaceResultOfError(c.error), c.expected);
    }
}

// The settings file of the release is the built-in defaults written out: a
// long session with it plays exactly as one without any settings file.
TEST_F(WindowsModule, TheReleaseSettingsFileGivesTheBuiltInDefaults) {
    std::vector<std::string> traces[2];
    for (int withFile = 0; withFile < 2; ++withFile) {
        std::filesystem::remove(folder / "Torporline.ini");
        if (withFile == 1)
            std::filesystem::copy_file(runnerDirectory() / "Release-Torporline.ini", folder / "Torporline.ini");
        write("Torporline.dat", "30");
        playMinuteSteps(140);
        for (const sim::TraceEntry& entry : world.trace)
            if (entry.kind != sim::TraceKind::Register && entry.kind != sim::TraceKind::Unregister)
                traces[withFile].push_back(sim::describe(entry));
    }
    EXPECT_GT(traces[0].size(), 140u * 60u * 31u);
    EXPECT_TRUE(traces[0] == traces[1]);
}

// The bytes in use in all the process's heaps, the C runtime's among them.
std::size_t heapBytesInUse() {
    HANDLE heaps[64];
    const DWORD count = GetProcessHeaps(64, heaps);
    std::size_t busy = 0;
    for (DWORD i = 0; i < count && i < 64; ++i) {
        PROCESS_HEAP_ENTRY entry{};
        HeapLock(heaps[i]);
        while (HeapWalk(heaps[i], &entry))
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0)
                busy += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return busy;
}

SIZE_T privateBytes() {
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    return memory.PagefileUsage;
}

// Wine answers GetProcessHandleCount with 0 whatever is open, so what is
// checked is what it does report: the module gone after each FreeLibrary; no
// file of the game folder still held open (a handle left open without delete
// sharing would make the delete fail); the heaps' bytes in use, to the byte,
// and the private bytes (Wine's pagefile usage), which also see what the heaps
// do not, flat over the cycles once the first ones have warmed up.
TEST_F(WindowsModule, AHundredLoadsAndUnloadsLeakNothing) {
    constexpr int WARM_UP_CYCLES = 10;
    constexpr int CYCLES = 100;
    std::size_t warmHeap = 0;
    SIZE_T warmPrivate = 0;
    for (int cycle = 1; cycle <= WARM_UP_CYCLES + CYCLES; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        world.trace.clear();
        write("Torporline.dat", "5");
        load();
        // Each cycle loads the count and saves it once.
        ASSERT_TRUE(runner::runMinuteSteps(1));
        unload();
        ASSERT_EQ(GetModuleHandleA("Torporline.asi"), nullptr);
        ASSERT_EQ(read("Torporline.dat"), "6");
        ASSERT_TRUE(DeleteFileA("Torporline.dat")) << GetLastError();
        if (cycle == WARM_UP_CYCLES) {
            warmHeap = heapBytesInUse();
            warmPrivate = privateBytes();
        }
    }
    // Less than three bytes per cycle on the heaps: a leak of one small block
    // per load shows. A few pages of slack in the private bytes.
    const std::size_t lastHeap = heapBytesInUse();
    const SIZE_T lastPrivate = privateBytes();
    EXPECT_LE(lastHeap, warmHeap + 256) << "heaps grew by " << (lastHeap - warmHeap) << " bytes";
    EXPECT_LE(lastPrivate, warmPrivate + SIZE_T{16} * 1024) << "private bytes grew by " << (lastPrivate - warmPrivate);
}

}  // namespace
