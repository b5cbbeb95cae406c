// The common test world: a fresh simulated game, the plug-in's state at zero,
// the built-in settings, and a private working directory, so that the
// settings file and the state file a test writes are its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "host/host.h"
#include "host/session.h"
#include "tiredness/wake_state.h"

class SimTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    sim::World& world = sim::world;
    std::filesystem::path directory;

    // Writes a file into the test's working directory.
    void writeFile(const std::string& name, const std::string& content);
    std::string readFile(const std::string& name) const;

    // The wrapper labels of the recorded calls, in order.
    std::vector<std::string> callNames() const;
    // Every call of one game function, by label.
    std::vector<sim::TraceEntry> callsOf(const std::string& name) const;
    // The first call of one, for a test that expects it: a missing call is a
    // test failure and a blank entry, never an index past the end.
    sim::TraceEntry firstCallOf(const std::string& name) const;
    // Calls and waits as text, one line each, for comparing whole sequences.
    std::vector<std::string> script() const;
    // The waits of the trace, in milliseconds.
    std::vector<std::uint64_t> waits() const;

  private:
    std::filesystem::path previousDirectory_;
};

// The address of a text as the plug-in pushes it.
std::uint64_t addressOf(const char* text);

// A session with every step record kept, for tests that look back over them.
struct KeptSession {
    sim::SessionResult result;
    std::vector<sim::StepRecord> steps;
};
KeptSession playAndKeep(const sim::SessionOptions& options);
