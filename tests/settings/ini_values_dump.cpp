// Prints, for every .ini file in a folder, the sixteen settings as the
// plug-in's INI read gives them: built for Linux it uses our reader of
// Windows' rules, built for Windows it asks GetPrivateProfileIntA. The
// differential test compares the two outputs line by line.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/ini_read.h"
#include "settings/settings.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ini_values_dump FOLDER\n");
        return 2;
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.path().extension() == ".ini")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // Each file is read as the plug-in reads its own: ".\NAME" from the current folder.
    std::filesystem::current_path(argv[1]);
    for (const std::string& name : names) {
        const std::string path = ".\\" + name;
        for (const SettingRow& row : SETTING_ROWS)
            std::printf("%s [%s] %s=%ld\n", name.c_str(), row.section, row.key,
                        static_cast<long>(readIniInt(row.section, row.key, row.defaultValue, path.c_str())));
    }
    return names.empty() ? 1 : 0;
}
