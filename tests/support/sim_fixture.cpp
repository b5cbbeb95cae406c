/*
 * Gives each test a fresh simulated game and reads back what the tested code did in it. SetUp
 * resets the process-wide records and moves the process into an empty directory; TearDown moves it
 * back and deletes that directory. The readers turn the world's trace into labels, entries, text
 * lines or wait lengths without changing it. The records are globals, so what a test sets in them
 * lasts until the next SetUp.
 */
#include "support/sim_fixture.h"

#include "game/name_hashes.h"
#include "host/deferred_saves.h"
#include "persistence/file_faults.h"
#include "persistence/state_file.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

void SimTest::SetUp() {
    previousDirectory_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    directory = std::filesystem::temp_directory_path() / ("torporline-" + std::string(info->test_suite_name()) + "-" +
                                                          info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    std::filesystem::current_path(directory);
    world = sim::World{};
    sim::nameHashes = {};  // a test may have given it a proof of its own
    sim::host = sim::HostRecord{};
    WakeState = {};
    FileFaults = {};
    sim::endDeferredSaves(false);  // a test that failed half-way may have left them held
    // Back to the plug-in's own names, as the module left them when it loaded.
    static const StateFileNameRecord plugInNames = StateFileName;
    // The static copy is made once, at the first SetUp of the process, before a test body of this
    // fixture has run. A copy made at each SetUp would keep the previous test's change.
    StateFileName = plugInNames;
    loadSettings();  // no file here yet: the built-in defaults
}

// Leaves the directory before deleting it, since some systems refuse to remove the current one;
// the error_code overload keeps a failed removal from throwing.
void SimTest::TearDown() {
    std::filesystem::current_path(previousDirectory_);
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
}

void SimTest::writeFile(const std::string& name, const std::string& content) {
    std::ofstream(directory / name, std::ios::binary) << content;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string SimTest::readFile(const std::string& name) const {
    std::ifstream in(directory / name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> SimTest::callNames() const {
    std::vector<std::string> names;
    for (const sim::TraceEntry& entry : world.calls())
        names.push_back(sim::functionName(entry.hash));
    return names;
}

std::vector<sim::TraceEntry> SimTest::callsOf(const std::string& name) const {
    std::vector<sim::TraceEntry> result;
    for (const sim::TraceEntry& entry : world.calls())
        if (name == sim::functionName(entry.hash))
            result.push_back(entry);
    return result;
}

sim::TraceEntry SimTest::firstCallOf(const std::string& name) const {
    const std::vector<sim::TraceEntry> calls = callsOf(name);
    EXPECT_FALSE(calls.empty()) << "no call of " << name;
    // Blank slots enough for any function, so that what the test reads of it fails, not crashes.
    return calls.empty() ? sim::TraceEntry{sim::TraceKind::Call, 0, std::vector<std::uint64_t>(8, 0), 0, {}, 0}
                         : calls[0];
}

std::vector<std::string> SimTest::script() const {
    std::vector<std::string> lines;
    for (const sim::TraceEntry& entry : world.trace) {
        std::string line = sim::describe(entry);
        // With no space in the line, find gives npos, npos + 1 wraps to 0, and the whole line
        // stays.
        lines.push_back(line.substr(line.find(' ') + 1));  // without the time stamp
    }
    return lines;
}

std::vector<std::uint64_t> SimTest::waits() const {
    std::vector<std::uint64_t> result;
    for (const sim::TraceEntry& entry : world.trace)
        if (entry.kind == sim::TraceKind::Wait)
            result.push_back(entry.result);
    return result;
}

std::uint64_t addressOf(const char* text) { return reinterpret_cast<std::uintptr_t>(text); }

KeptSession playAndKeep(const sim::SessionOptions& options) {
    KeptSession kept;
    sim::SessionListener listener;
    // The record comes by reference, so a copy is stored; kept outlives the playSession call that
    // fills it.
    listener.step = [&kept](const sim::StepRecord& step) { kept.steps.push_back(step); };
    kept.result = sim::playSession(options, listener);
    return kept;
}
