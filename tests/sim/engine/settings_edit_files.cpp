// Writes every settings file of a folder edited with values drawn at random
// from a fixed seed, ROUNDS times each, for the comparison with Windows' own
// INI reader (tests/windows/settings_edit_differential.sh): where both readers
// agree on the edited files and ours gives the values asked (checked here
// before a file is written), Windows' reader gives them too.
//   settings_edit_files FOLDER ROUNDS OUT_FOLDER
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/preview.h"
#include "engine/settings_edit.h"
#include "settings/settings.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: settings_edit_files FOLDER ROUNDS OUT_FOLDER\n");
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.path().extension() == ".ini")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    const int rounds = std::atoi(argv[2]);
    std::mt19937 random(25);
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        const std::string before = read.str();
        for (int round = 0; round < rounds; ++round) {
            SettingsRecord wanted = sim::settingsOfIni(before);
            for (const SettingRow& row : SETTING_ROWS) {
                if (random() % 3 != 0)
                    continue;
                const auto drawn = static_cast<std::int32_t>(random());
                storeSetting(wanted, row, row.onOff != nullptr ? drawn & 1 : random() % 2 ? drawn % 300 : drawn);
            }
            const sim::SettingsEdit edit = sim::editSettingsFile(before, wanted);
            const SettingsRecord got = sim::settingsOfIni(edit.bytes);
            for (const SettingRow& row : SETTING_ROWS)
                if (!edit.done || sim::settingValue(got, row) != sim::settingValue(wanted, row)) {
                    std::fprintf(stderr, "%s, round %d: %s does not read back\n", file.filename().c_str(), round,
                                 row.key);
                    return 1;
                }
            const std::filesystem::path out =
                std::filesystem::path(argv[3]) / (file.stem().string() + "-" + std::to_string(round) + ".ini");
            std::ofstream(out, std::ios::binary) << edit.bytes;
        }
    }
    return files.empty() ? 1 : 0;
}
