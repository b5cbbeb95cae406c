// The preview played for a test: settings files given by their text, read
// as the plug-in reads them and played in this process.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/preview.h"

// Each text a settings file of its own, named "first.ini", "second.ini".
inline sim::PreviewReport previewOf(const sim::PreviewOptions& options, const std::vector<std::string>& iniTexts) {
    std::vector<sim::PreviewSettings> files;
    const char* names[] = {"first.ini", "second.ini"};
    for (std::size_t i = 0; i < iniTexts.size() && i < 2; ++i)
        files.push_back({names[i], true, sim::settingsOfIni(iniTexts[i])});
    sim::PreviewReport report;
    std::string failure;
    EXPECT_TRUE(sim::runPreview(options, files, report, failure)) << failure;
    return report;
}

// The spread of one figure of a run, by its key in SESSION_FIGURES.
inline sim::Spread figureOf(const sim::PreviewRun& run, const char* key) {
    const std::optional<std::size_t> index = sim::figureIndex(key);
    EXPECT_TRUE(index.has_value()) << key;
    if (!index || *index >= run.summary.figures.size())
        return {};
    return run.summary.figures[*index];
}

inline int withoutOf(const sim::PreviewRun& run, const char* key) {
    const std::optional<std::size_t> index = sim::figureIndex(key);
    EXPECT_TRUE(index.has_value()) << key;
    if (!index || *index >= run.summary.without.size())
        return -1;
    return run.summary.without[*index];
}
