// Expected traces for the effects, written the way the simulated host
// describes calls: "fadeOutScreen(500) -> 0", "wait 300".
#pragma once

#include <string>
#include <vector>

#include "support/sim_fixture.h"

// A gate's three tests, switch, threshold and guard, seen from outside: how
// often it asked the guard and drew.
struct GateCase {
    const char* name;
    bool enabled;
    std::int32_t minutesAwake;
    bool busy;
    std::size_t guardQuestions;
    std::size_t draws;
};

class EffectTest : public SimTest {
  protected:
    void checkGate(const std::vector<GateCase>& cases, bool SettingsRecord::*enabled, sim::BusyTest busyTest,
                   void (*gate)()) {
        for (const GateCase& c : cases) {
            SCOPED_TRACE(c.name);
            world = sim::World{};
            world.busyAnswer[busyTest] = c.busy;
            world.scriptedDraws = {1000};  // no effect plays
            Settings.*enabled = c.enabled;
            WakeState.minutesAwake = c.minutesAwake;
            gate();
            EXPECT_EQ(callsOf("isGlobalBusyA").size(), c.guardQuestions);
            EXPECT_EQ(callsOf("randomIntInRange").size(), c.draws);
        }
    }
};

inline std::string speechLine(const std::string& ped, const std::string& line, const std::string& voice) {
    return "playAmbientSpeech(" + ped + ", {\"" + line + "\", \"" + voice + "\", -1, 1744022339, -1, 1, -1, -1}) -> 0";
}

// The trace from the n-th entry on.
inline std::vector<std::string> from(std::vector<std::string> lines, std::size_t first) {
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(std::min(first, lines.size())));
    return lines;
}
