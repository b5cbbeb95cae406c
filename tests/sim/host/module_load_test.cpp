// Loading the plug-in in-process: whichever way its settings come, the game
// may trust the plug-in's literals by their addresses, which is what keeps a
// name hash cheap in a long preview.

#include "game/name_hashes.h"
#include "support/sim_fixture.h"

namespace {

using ModuleLoad = SimTest;

int provenNameHashes() {
    int proven = 0;
    for (const sim::NameHashEntry& entry : sim::nameHashes.entries)
        proven += entry.address != nullptr && entry.fixed;
    return proven;
}

TEST_F(ModuleLoad, ThePlugInsNamesAreProvenByAddressWhicheverWayTheSettingsCome) {
    for (const bool settingsGiven : {false, true}) {
        SCOPED_TRACE(settingsGiven ? "settings given as a record" : "settings read from the file");
        sim::nameHashes = {};
        sim::SessionOptions options;
        options.minuteSteps = 3;
        options.keepStateFileAway = true;
        if (settingsGiven)
            options.settings = Settings;
        int provenAtStep = -1;
        sim::SessionListener listener;
        listener.step = [&](const sim::StepRecord&) { provenAtStep = provenNameHashes(); };
        sim::playSession(options, listener);
        // The ten sleep scenarios the plug-in asks after on every frame.
        EXPECT_EQ(provenAtStep, 10);
        // Forgotten as the module went.
        EXPECT_EQ(provenNameHashes(), 0);
    }
}

}  // namespace
