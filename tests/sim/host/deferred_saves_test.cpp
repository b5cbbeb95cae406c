// Saves held in memory for a session and written at its end: the end goes
// through the plug-in's own save (temporary file, then replace), a failed
// end leaves the file as it was and says so, and the read-only rule is the
// plug-in's, bit by bit, whether saves are held or not.
#include <sys/stat.h>

#include <filesystem>

#include "host/deferred_saves.h"
#include "host/session.h"
#include "persistence/file_faults.h"
#include "persistence/state_file.h"
#include "support/sim_fixture.h"

namespace {

namespace fs = std::filesystem;

class DeferredSaves : public SimTest {
  protected:
    // A session of three minute steps, its saves held or not.
    sim::SessionResult play(bool deferred) {
        sim::SessionOptions options;
        options.minuteSteps = 3;
        options.deferSaves = deferred;
        return sim::playSession(options);
    }
    bool exists(const char* name) const { return fs::exists(fs::symlink_status(directory / name)); }
};

// Saving every minute step replaces whatever stands at the file's name, a
// symbolic link too, and never writes through it; the held count's one
// write at the end must do the same.
TEST_F(DeferredSaves, TheFinalWriteReplacesALinkAsEverySaveDoes) {
    for (const bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "held" : "every step");
        fs::remove(directory / "Torporline.dat");
        writeFile("elsewhere.dat", "5");
        fs::create_symlink("elsewhere.dat", directory / "Torporline.dat");
        const sim::SessionResult result = play(deferred);
        EXPECT_FALSE(fs::is_symlink(directory / "Torporline.dat"));
        EXPECT_EQ(readFile("Torporline.dat"), "8");
        EXPECT_EQ(readFile("elsewhere.dat"), "5");
        EXPECT_FALSE(exists("Torporline.dat.new"));
        if (deferred) {
            EXPECT_EQ(result.finalSave.outcome, sim::FinalSave::Written);
            EXPECT_EQ(result.finalSave.count, 8);
        }
    }
}

// Fails each file step of the final write in turn, once and from then on:
// the file keeps the old count, no temporary file stays, and the result
// names the count that could not be written. Past the last step, it is written.
TEST_F(DeferredSaves, AFailedFinalWriteLeavesTheFileAsItWas) {
    for (const bool fromThenOn : {false, true}) {
        for (int failAt = 1;; ++failAt) {
            SCOPED_TRACE(std::to_string(failAt) + (fromThenOn ? " and on" : ""));
            ASSERT_LT(failAt, 20);
            writeFile("Torporline.dat", "7");
            sim::beginDeferredSaves();
            WakeState.minutesAwake = 41;
            saveMinutesAwake();
            ASSERT_EQ(readFile("Torporline.dat"), "7");  // held, not written
            WakeState.minutesAwake = 0;                  // a sleep check after the save: not what the file gets
            FileFaults = {failAt, 0, fromThenOn};
            const sim::FinalSaveResult result = sim::endDeferredSaves(true);
            const bool fired = FileFaults.steps >= failAt;
            FileFaults = {};
            EXPECT_EQ(result.count, 41);
            EXPECT_EQ(WakeState.minutesAwake, 0);
            EXPECT_FALSE(exists("Torporline.dat.new"));
            if (fired) {
                EXPECT_EQ(result.outcome, sim::FinalSave::Failed);
                EXPECT_EQ(readFile("Torporline.dat"), "7");
                continue;
            }
            EXPECT_EQ(result.outcome, sim::FinalSave::Written);
            EXPECT_EQ(readFile("Torporline.dat"), "41");
            break;
        }
    }
}

TEST_F(DeferredSaves, AFinalWriteThatFindsItsWayBarredSaysSo) {
    struct Case {
        const char* name;
        void (*bar)(const fs::path& folder);
        sim::FinalSave outcome;
    };
    const Case cases[] = {
        {"a folder at the temporary name",
         [](const fs::path& folder) { fs::create_directories(folder / "Torporline.dat.new" / "inside"); },
         sim::FinalSave::Failed},
        {"a folder at the file's name, where the replace cannot go",
         [](const fs::path& folder) {
             fs::remove(folder / "Torporline.dat");
             fs::create_directories(folder / "Torporline.dat" / "inside");
         },
         sim::FinalSave::Failed},
        {"the file made read-only during the session",
         [](const fs::path& folder) { fs::permissions(folder / "Torporline.dat", fs::perms::owner_read); },
         sim::FinalSave::ReadOnly},
        {"nothing in the way", [](const fs::path&) {}, sim::FinalSave::Written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(directory / "Torporline.dat.new");
        fs::remove_all(directory / "Torporline.dat");
        writeFile("Torporline.dat", "7");
        sim::beginDeferredSaves();
        WakeState.minutesAwake = 41;
        saveMinutesAwake();
        c.bar(directory);
        const sim::FinalSaveResult result = sim::endDeferredSaves(true);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.count, 41);
        if (fs::is_regular_file(directory / "Torporline.dat")) {
            EXPECT_EQ(readFile("Torporline.dat"), c.outcome == sim::FinalSave::Written ? "41" : "7");
        }
        EXPECT_FALSE(fs::is_regular_file(directory / "Torporline.dat.new"));
        fs::permissions(directory / "Torporline.dat", fs::perms::owner_all);
    }
}

TEST_F(DeferredSaves, HeldSavesNotAskedForAreDropped) {
    writeFile("Torporline.dat", "7");
    sim::beginDeferredSaves();
    WakeState.minutesAwake = 41;
    saveMinutesAwake();
    const sim::FinalSaveResult result = sim::endDeferredSaves(false);
    EXPECT_EQ(result.outcome, sim::FinalSave::NotAsked);
    EXPECT_EQ(result.count, 41);
    EXPECT_EQ(readFile("Torporline.dat"), "7");
    // Ended, the saves reach the disk again.
    saveMinutesAwake();
    EXPECT_EQ(readFile("Torporline.dat"), "41");
}

// A file is read-only only when no write bit at all is set: the owner's,
// the group's or the others' alone keeps it writable, held saves or not.
TEST_F(DeferredSaves, TheReadOnlyRuleTakesEachWriteBit) {
    struct Case {
        const char* name;
        mode_t mode;
        bool written;
    };
    const Case cases[] = {
        {"no write bit", 0444, false},     {"the owner's", 0644, true},     {"the group's alone", 0464, true},
        {"the others' alone", 0446, true}, {"write bits only", 0222, true},
    };
    for (const Case& c : cases)
        for (const bool deferred : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (deferred ? ", held" : ", every step"));
            fs::remove(directory / "Torporline.dat");
            writeFile("Torporline.dat", "5");
            ASSERT_EQ(chmod((directory / "Torporline.dat").c_str(), c.mode), 0);
            const sim::SessionResult result = play(deferred);
            ASSERT_EQ(chmod((directory / "Torporline.dat").c_str(), 0644), 0);
            EXPECT_EQ(readFile("Torporline.dat"), c.written ? "8" : "5");
            if (deferred) {
                EXPECT_EQ(result.finalSave.outcome, c.written ? sim::FinalSave::Written : sim::FinalSave::NothingHeld);
            }
        }
}

}  // namespace
