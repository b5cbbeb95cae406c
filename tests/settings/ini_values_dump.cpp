// Prints, for every .ini file in a folder, the sixteen settings as the
// plug-in's INI read gives them: built for Linux it uses our reader of
// Windows' rules, built for Windows it asks GetPrivateProfileIntA. The
// differential test compares the two outputs line by line.
#include <algorithm>
#include <cstdint>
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
    // The lines are written at the end in one piece: under Wine every write
    // to standard output asks the server whether it is a console, which for
    // many thousands of files costs more than reading them.
    std::string lines;
    for (const std::string& name : names) {
        const std::string path = ".\\" + name;
        for (const SettingRow& row : SETTING_ROWS) {
            const std::int32_t value = readIniInt(row.section, row.key, row.defaultValue, path.c_str());
            lines += name + " [" + row.section + "] " + row.key + "=" + std::to_string(value) + "\n";
        }
    }
    std::fwrite(lines.data(), 1, lines.size(), stdout);
    return names.empty() || std::fflush(stdout) != 0 ? 1 : 0;
}
