// Fuzzes the settings check over any bytes as its two files: the JSON view
// must always be strict JSON (a tool reads it whatever the player's file
// holds), every line of the text view must fit the console's 100 columns,
// and nothing the sanitizers see may happen on the way.
//
// The first byte chooses where the settings file ends and the state file
// begins, and what the file system says of the state file's place.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/check.h"
#include "views/check_json.h"
#include "views/check_screen.h"
#include "views/check_text.h"
#include "views/wrapped_text.h"

namespace {

void requireFits(const std::string& text) {
    for (const std::string& line : sim::screenLines(text))
        if (sim::columnsOf(line) > sim::CONSOLE_COLUMNS)
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const unsigned choice = data[0];
    const std::size_t split = rest.size() * (choice >> 2) / 63;
    sim::CheckFiles files;
    files.settings = {sim::InputFileKind::Regular, rest.substr(0, split), ""};
    files.state = {sim::InputFileKind::Regular, rest.substr(split), ""};
    files.stateReadOnly = (choice & 1u) != 0;
    files.stateFolderWritable = (choice & 2u) == 0;
    const sim::CheckReport report = sim::checkFiles(files);
    // Strict: no invalid UTF-8, no comments, nothing after the document.
    if (!nlohmann::json::accept(sim::checkJson(report)))
        __builtin_trap();
    requireFits(sim::checkText(report));
    std::string screen;
    for (const auto& part :
         {sim::checkScreenValues(report), sim::checkScreenFindings(report, 27), sim::checkScreenVerdict(report)})
        for (const std::string& line : part)
            screen += line + "\n";
    requireFits(screen);
    return 0;
}
