// The awake-minutes file: what it reads, what it writes, and that a save
// never leaves it empty or half-written.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "persistence/file_faults.h"
#include "persistence/state_file.h"
#include "host/session.h"
#include "support/sim_fixture.h"
#include "tiredness/tick.h"

namespace {

// The names other programs know; the plug-in's defaults must stay these.
const char* const STATE_FILE = "Torporline.dat";
const char* const STATE_FILE_TEMPORARY = "Torporline.dat.new";

class StateFile : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        // Only the count and the file matter here.
        Settings.ENABLE_HEAVY_BLINK = Settings.ENABLE_PASS_OUT = false;
    }
    void minuteStep() {
        world.setTimerA(60000);
        onTick();
    }
    bool exists(const char* name) const { return std::filesystem::exists(directory / name); }
};

TEST_F(StateFile, ThePlugInNamesTheFilesAsOtherProgramsKnowThem) {
    EXPECT_STREQ(StateFileName.file, STATE_FILE);
    EXPECT_STREQ(StateFileName.temporary, STATE_FILE_TEMPORARY);
}

TEST_F(StateFile, EachMinuteStepWritesTheCountAfterTheFirstStepLoadedIt) {
    struct Case {
        const char* name;
        std::string before;  // "" and absent: no file
        bool present;
        std::string after;
    };
    const Case cases[] = {
        {"no file yet", "", false, "1"},
        {"twenty", "20", true, "21"},
        {"negative", "-15", true, "-14"},
        {"minus one", "-1", true, "0"},
        {"a digit more", "99", true, "100"},
        {"at the top", "2147483647", true, "2147483647"},
        {"at the bottom", "-2147483648", true, "-2147483647"},
        {"eleven nines", "99999999999", true, "2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(directory / STATE_FILE);
        if (c.present)
            writeFile(STATE_FILE, c.before);
        WakeState = {};
        minuteStep();
        EXPECT_EQ(readFile(STATE_FILE), c.after);
        EXPECT_FALSE(exists(STATE_FILE_TEMPORARY));
    }
}

TEST_F(StateFile, TheReaderAcceptsWhatFormattedExtractionAccepts) {
    struct Case {
        const char* content;
        std::int32_t expected;  // the counter starts at 555 here
    };
    const Case cases[] = {
        {"42", 42},
        {"  42\r\n", 42},
        {"+7", 7},
        {"007", 7},
        {"0x1F", 0},
        {"12 34", 12},
        {"120abc", 120},
        {"abc", 0},
        {"-", 0},
        {"- 5", 0},
        {"", 555},
        {" \t\r\n\v\f", 555},
        {"\xEF\xBB\xBF"
         "42",
         0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
        {"-2147483648", -2147483647 - 1},
        {"\n\n-15\n", -15},
        {"12\0"
         "3",
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.content)));
        writeFile(STATE_FILE, c.content);
        WakeState = {555, 0, false};
        loadMinutesAwake();
        EXPECT_EQ(WakeState.minutesAwake, c.expected);
        EXPECT_TRUE(WakeState.stateLoaded);
    }
}

TEST_F(StateFile, AMissingFileLeavesTheCountAndIsNotTriedAgain) {
    WakeState = {555, 0, false};
    loadMinutesAwake();
    EXPECT_EQ(WakeState.minutesAwake, 555);
    EXPECT_TRUE(WakeState.stateLoaded);
    EXPECT_FALSE(exists(STATE_FILE));  // reading never creates it
    writeFile(STATE_FILE, "40");
    onTick();  // a later first frame would load it; this one must not
    EXPECT_EQ(WakeState.minutesAwake, 555);
}

TEST_F(StateFile, WithPersistenceOffTheFileIsNeitherReadNorWritten) {
    Settings.ENABLE_PERSISTENCE = false;
    writeFile(STATE_FILE, "20");
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(directory / STATE_FILE, past);
    for (int step = 0; step < 3; ++step)
        minuteStep();
    EXPECT_EQ(WakeState.minutesAwake, 3);
    EXPECT_FALSE(WakeState.stateLoaded);
    EXPECT_EQ(readFile(STATE_FILE), "20");
    EXPECT_EQ(std::filesystem::last_write_time(directory / STATE_FILE), past);
}

TEST_F(StateFile, AReadOnlyFileIsLoadedButNeverChanged) {
    writeFile(STATE_FILE, "20");
    std::filesystem::permissions(directory / STATE_FILE, std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read |
                                                             std::filesystem::perms::others_read);
    minuteStep();
    minuteStep();
    EXPECT_EQ(WakeState.minutesAwake, 22);
    EXPECT_EQ(readFile(STATE_FILE), "20");
    EXPECT_FALSE(exists(STATE_FILE_TEMPORARY));
}

// Fails each file step of a save in turn, once and from then on, until a save
// runs without reaching the armed step: every time the file holds the old
// count or the new one, and no temporary file stays behind.
TEST_F(StateFile, AFailedSaveKeepsTheOldCountAndTheNextStepTriesAgain) {
    for (bool fromThenOn : {false, true}) {
        for (int failAt = 1;; ++failAt) {
            SCOPED_TRACE(std::to_string(failAt) + (fromThenOn ? " and on" : ""));
            writeFile(STATE_FILE, "20");
            WakeState.minutesAwake = 21;
            FileFaults = {failAt, 0, fromThenOn};
            saveMinutesAwake();
            const bool fired = FileFaults.steps >= failAt;
            FileFaults = {};
            EXPECT_EQ(readFile(STATE_FILE), fired ? "20" : "21");
            EXPECT_FALSE(exists(STATE_FILE_TEMPORARY));
            if (!fired)
                break;
            saveMinutesAwake();  // the retry of the next minute step
            EXPECT_EQ(readFile(STATE_FILE), "21");
            ASSERT_LT(failAt, 20);
        }
    }
}

TEST_F(StateFile, ASaveThatCannotWriteItsTemporaryFileLeavesTheOldOne) {
    writeFile(STATE_FILE, "20");
    std::filesystem::create_directory(directory / STATE_FILE_TEMPORARY);  // in the way of the write
    WakeState.minutesAwake = 21;
    saveMinutesAwake();
    EXPECT_EQ(readFile(STATE_FILE), "20");
}

// A child saves an ever-rising count as fast as it can and is killed at random
// moments: after every kill the file holds a whole count the child wrote.
TEST_F(StateFile, AKillDuringASaveNeverLeavesAnEmptyOrPartialFile) {
    std::mt19937 random(42);
    writeFile(STATE_FILE, "1");
    std::int64_t lastSeen = 1;
    for (int kill = 0; kill < 150; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (std::int32_t count = static_cast<std::int32_t>(lastSeen) + 1;; ++count) {
                WakeState.minutesAwake = count;
                saveMinutesAwake();
            }
        }
        usleep(static_cast<useconds_t>(random() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string content = readFile(STATE_FILE);
        ASSERT_FALSE(content.empty()) << "after kill " << kill;
        ASSERT_EQ(content.find_first_not_of("0123456789"), std::string::npos) << content;
        const std::int64_t value = std::stoll(content);
        ASSERT_GE(value, lastSeen);
        lastSeen = value;
    }
    EXPECT_GT(lastSeen, 1);
}

// The simulator can keep its count elsewhere; load and save both follow the
// record, and the default names are left alone.
TEST_F(StateFile, LoadAndSaveUseTheNamesInTheRecord) {
    std::filesystem::create_directory(directory / "elsewhere");
    writeFile("elsewhere/count", "30");
    writeFile(STATE_FILE, "70");
    StateFileName = {"elsewhere/count", "elsewhere/count.next"};
    minuteStep();
    EXPECT_EQ(WakeState.minutesAwake, 31);
    EXPECT_EQ(readFile("elsewhere/count"), "31");
    EXPECT_FALSE(exists("elsewhere/count.next"));
    EXPECT_EQ(readFile(STATE_FILE), "70");
    EXPECT_FALSE(exists(STATE_FILE_TEMPORARY));

    // The temporary name is the one the save writes first: in its way, the save fails.
    std::filesystem::create_directory(directory / "elsewhere/count.next");
    minuteStep();
    EXPECT_EQ(readFile("elsewhere/count"), "31");
}

TEST_F(StateFile, TheSimulatorContinuesTheCountOfAnEarlierSession) {
    sim::SessionOptions options;
    options.minuteSteps = 5;
    sim::playSession(options);
    EXPECT_EQ(readFile(STATE_FILE), "5");
    sim::playSession(options);
    EXPECT_EQ(readFile(STATE_FILE), "10");
    EXPECT_EQ(WakeState.minutesAwake, 10);
}

}  // namespace
