// Writing the preview's records as JSON. The figures take their places from
// the keys of SESSION_FIGURES, so a new figure reaches the document as it
// reaches the tables; names the player gave are made printable, so the
// document is always valid UTF-8.
#include "views/preview_json.h"

#include <nlohmann/json.hpp>

#include "host/printable.h"
#include "tiredness/rules.h"
#include "views/preview_words.h"

#ifndef TORPORLINE_VERSION
#error "TORPORLINE_VERSION: the project's version, from the build"
#endif

namespace sim {
namespace {

using Json = nlohmann::ordered_json;

std::string dumped(const Json& json) { return json.dump(1, ' ', false, Json::error_handler_t::replace) + "\n"; }

// A negative `without` means the caller has no such count, and the key is then left out; a zero is
// written, since it says that no session was without the figure.
Json spreadJson(const Spread& spread, int without) {
    Json out = Json::object();
    // With nothing to summarise, the mean and percentiles are absent rather than zero, so a reader
    // must test "sessions" first.
    if (spread.of > 0)
        out = {{"mean", spread.mean}, {"p10", spread.p10}, {"p50", spread.p50}, {"p90", spread.p90}};
    // Set after the assignment above, which replaces the whole object and would drop a key added
    // earlier.
    out["sessions"] = spread.of;
    if (without >= 0)
        out["sessionsWithout"] = without;
    return out;
}

Json runJson(const PreviewReport& report, const PreviewRun& run) {
    Json out;
    out["settingsFile"] = printable(run.file);
    out["settingsFound"] = run.found;
    out["settings"] = settingsJson(run.settings);
    out["countAfterPassOut"] = countAfterPassOut(run.settings);
    Json figures = Json::object();
    // The figure's place in SESSION_FIGURES is also its place in `figures` and `without`, so all
    // three must keep one order. Each key is a JSON pointer: "/a/b" makes the object "a" when it
    // is missing and puts "b" inside it.
    for (std::size_t index = 0; index < SESSION_FIGURES.size(); ++index)
        figures[Json::json_pointer(SESSION_FIGURES[index].key)] =
            spreadJson(run.summary.figures.at(index), run.summary.without.at(index));
    out["figures"] = figures;

    // An entry's position in the array is the only sign of its hour, so empty hours must stay in.
    Json byHour = Json::array();
    for (const Spread& spread : run.summary.blinksInHour)
        byHour.push_back(spreadJson(spread, -1));
    out["heavyBlinksByHour"] = byHour;

    // "hits" over "tries" is what the simulation drew, and "exact" is what the rules give for the
    // same count, so the two can be compared. No rate is worked out here, so zero tries need no
    // special case.
    Json chances = Json::array();
    for (const auto& [count, tries] : run.totals.byCount)
        chances.push_back(
            {{"minutesAwake", count},
             {"heavyBlink",
              {{"tries", tries.blinkTries}, {"hits", tries.blinks}, {"exact", blinkChance(run.settings, count)}}},
             {"passOut",
              {{"tries", tries.passOutTries},
               {"hits", tries.passOuts},
               {"exact", passOutChance(run.settings, count)}}}});
    out["chanceByMinutesAwake"] = chances;

    // Minutes without steps are written too. "coreSum" is a sum over the minute's steps: a reader
    // divides it by "steps" to get a mean.
    Json minutes = Json::array();
    for (std::size_t minute = 0; minute < run.totals.minutes.size(); ++minute) {
        const MinuteBin& bin = run.totals.minutes[minute];
        minutes.push_back({{"minute", minute},
                           {"steps", bin.steps},
                           {"heavyBlinks", bin.heavyBlinks},
                           {"passOuts", bin.passOuts},
                           {"coreSum", {bin.coreSum[0], bin.coreSum[1], bin.coreSum[2]}}});
    }
    out["byMinuteOfPlay"] = minutes;
    // Width and counts are both worked out from the same hours, so they describe the same bins.
    out["firstPassOutHistogram"] = {{"binMinutes", histogramBinMinutes(report.options.hours)},
                                    {"sessions", firstPassOutHistogram(run.totals, report.options.hours)}};
    out["minuteSteps"] = run.summary.minuteSteps;
    out["gameErrors"] = run.summary.gameErrors;
    return out;
}

}  // namespace

// Each key as the plug-in reads it, switches as true or false.
nlohmann::ordered_json settingsJson(const SettingsRecord& settings) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // A row points either to a number or to a switch: where `number` is null, `onOff` is followed
    // without a test and so must be set. The ordered JSON type keeps the rows' order.
    for (const SettingRow& row : SETTING_ROWS) {
        if (row.number != nullptr)
            values[row.key] = settings.*row.number;
        else
            values[row.key] = settings.*row.onOff;
    }
    return values;
}

std::string previewJson(const PreviewReport& report) {
    const PreviewOptions& options = report.options;
    Json out;
    out["schemaVersion"] = PREVIEW_JSON_SCHEMA;
    out["version"] = TORPORLINE_VERSION;
    // "sleepEvery" is null when sleepEveryHours is zero or less. Otherwise hours become minute
    // steps, 16 giving 960, widened to 64 bits before the multiplication.
    out["options"] = {{"sessions", options.sessions},
                      {"hours", options.hours},
                      {"seed", options.seed},
                      {"startMinutesAwake", options.startCount},
                      {"sleepEvery", options.sleepEveryHours > 0
                                         ? Json{{"awakeMinuteSteps", std::int64_t{options.sleepEveryHours} * 60},
                                                {"asleepMinuteSteps", options.sleepMinutes}}
                                         : Json()},
                      {"busyFraction", options.busyFraction}};
    // Made an array before the loop, so a report without runs gives [] and not null.
    out["runs"] = Json::array();
    for (const PreviewRun& run : report.runs)
        out["runs"].push_back(runJson(report, run));
    out["notModelled"] = NOT_MODELLED;
    out["speed"] = {{"seconds", report.seconds}, {"processes", report.processes}};
    return dumped(out);
}

// The message is not made printable first; stray bytes in it are left to the handler in `dumped`.
std::string previewErrorJson(const std::string& message) {
    return dumped({{"schemaVersion", PREVIEW_JSON_SCHEMA}, {"version", TORPORLINE_VERSION}, {"error", message}});
}

}  // namespace sim
