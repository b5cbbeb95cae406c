// Judging settings together: values that are each fine alone but work against
// each other or against what they seem to say. The plug-in's own rules
// (tiredness/rules.h) decide what the values come to, so a finding here is
// what the stages will do, not what we think they do.
#include <algorithm>
#include <string>

#include "engine/check_judges.h"
#include "engine/check_kinds.h"

namespace sim {
namespace {

// The game keeps an attribute core between 0 and 100 points.
constexpr std::int64_t CORE_LIMIT = 100;

// A value already told as written wrong ("too large", "not a number") is not
// told again for what it then comes to.
bool toldAlready(const CheckReport& report, const SettingRow& row) {
    const int line = lineOf(report, row);
    for (const Finding& finding : report.findings)
        if (line > 0 && finding.line == line && finding.key == row.key)
            return true;
    return false;
}

Finding valueFinding(const CheckReport& report, const FindingKind& kind, const SettingRow& row) {
    Finding finding = settingsFinding(kind, lineOf(report, row), row.section, row.key);
    finding.fields = {{"value", std::to_string(report.settings.*row.number)}};
    return finding;
}

void judgeLevels(CheckReport& report) {
    const SettingsRecord& s = report.settings;
    // At its own threshold the player would be tired, unless the very-tired
    // level is already reached and comes first.
    if (drainLevelAt(s, s.MINUTES_UNTIL_TIRED) == DrainLevel::TIRED ||
        toldAlready(report, rowOf(&SettingsRecord::MINUTES_UNTIL_TIRED)))
        return;
    Finding finding =
        valueFinding(report, findingKind("tired-not-below-very-tired"), rowOf(&SettingsRecord::MINUTES_UNTIL_TIRED));
    // A value the player can write: three quarters of the very-tired
    // threshold, as the defaults have it (36 and 48). Nothing is below a
    // very-tired threshold of 1 or less that a player would want, so then
    // the pair is what to change.
    const std::string lowerTired =
        s.MINUTES_UNTIL_VERY_TIRED > 1
            ? "write a MINUTES_UNTIL_TIRED below " + std::to_string(s.MINUTES_UNTIL_VERY_TIRED) + ", such as " +
                  std::to_string(std::max(1, s.MINUTES_UNTIL_VERY_TIRED / 4 * 3))
            : std::string(
                  "write a MINUTES_UNTIL_VERY_TIRED above MINUTES_UNTIL_TIRED, such as the defaults' pair: "
                  "MINUTES_UNTIL_TIRED=36 and MINUTES_UNTIL_VERY_TIRED=48");
    finding.fields = {{"tired", std::to_string(s.MINUTES_UNTIL_TIRED)},
                      {"veryTired", std::to_string(s.MINUTES_UNTIL_VERY_TIRED)},
                      {"lowerTired", lowerTired}};
    report.findings.push_back(std::move(finding));
}

// A pass-out lowers the count, and the count rises by one a minute; the next
// pass-out needs it above its threshold again. Below the very-tired threshold
// that comes soon, and the pass-outs follow each other (40 against 48 gave 16
// in 120 minutes).
void judgePassOutReturn(CheckReport& report) {
    const SettingsRecord& s = report.settings;
    const std::int64_t after = countAfterPassOut(s);
    if (!s.ENABLE_PASS_OUT || std::int64_t{s.MINUTES_UNTIL_PASS_OUT} + 1 >= s.MINUTES_UNTIL_VERY_TIRED ||
        toldAlready(report, rowOf(&SettingsRecord::MINUTES_UNTIL_PASS_OUT)))
        return;
    const std::int64_t apart = std::max<std::int64_t>(1, std::int64_t{s.MINUTES_UNTIL_PASS_OUT} - after + 1);
    Finding finding =
        valueFinding(report, findingKind("pass-out-again-soon"), rowOf(&SettingsRecord::MINUTES_UNTIL_PASS_OUT));
    finding.fields = {{"passOut", std::to_string(s.MINUTES_UNTIL_PASS_OUT)},
                      {"veryTired", std::to_string(s.MINUTES_UNTIL_VERY_TIRED)},
                      {"after", std::to_string(after)},
                      {"apart", counted(apart, "minute", "minutes")}};
    report.findings.push_back(std::move(finding));
}

void judgeDrainTimer(CheckReport& report) {
    if (report.settings.CORE_DRAIN_TIMER < 1 && !toldAlready(report, rowOf(&SettingsRecord::CORE_DRAIN_TIMER)))
        report.findings.push_back(
            valueFinding(report, findingKind("drain-timer-below-one"), rowOf(&SettingsRecord::CORE_DRAIN_TIMER)));
}

void judgeDrainAmounts(CheckReport& report) {
    for (const SettingRow& row : SETTING_ROWS) {
        if (std::string_view(row.section).find("CORE_DRAIN") == std::string_view::npos)
            continue;
        const std::int32_t amount = report.settings.*row.number;
        if (toldAlready(report, row))
            continue;
        const std::string_view key = row.key;
        const char* core = key.find("HEALTH") != std::string_view::npos    ? "health"
                           : key.find("STAMINA") != std::string_view::npos ? "stamina"
                                                                           : "Dead Eye";
        if (amount < 0) {
            Finding finding = valueFinding(report, findingKind("negative-drain"), row);
            finding.fields.emplace_back("core", core);
            finding.fields.emplace_back("points", counted(-std::int64_t{amount}, "point", "points"));
            report.findings.push_back(std::move(finding));
        } else if (amount >= CORE_LIMIT) {
            Finding finding = valueFinding(report, findingKind("drain-empties-core"), row);
            finding.fields.emplace_back("core", core);
            report.findings.push_back(std::move(finding));
        }
    }
}

// Where the heavy blink's draw window lies against the very-tired threshold:
// wholly below it, every very-tired minute blinks; starting above it, the
// first blinks come only some minutes later.
void judgeBlinkWindow(CheckReport& report) {
    const SettingsRecord& s = report.settings;
    const SettingRow& row = rowOf(&SettingsRecord::CHANCE_TO_BLINK);
    if (!s.ENABLE_HEAVY_BLINK || toldAlready(report, row))
        return;
    const DrawWindow window = heavyBlinkDrawWindow(s);
    if (window.upper < s.MINUTES_UNTIL_VERY_TIRED) {
        report.findings.push_back(valueFinding(report, findingKind("blink-chance-above-100"), row));
    } else if (window.lower > s.MINUTES_UNTIL_VERY_TIRED) {
        // The count must be above the draw, and the lowest draw is the window's lower end.
        const std::int64_t from = std::int64_t{window.lower} + 1;
        const std::int64_t later = from - s.MINUTES_UNTIL_VERY_TIRED;
        Finding finding = valueFinding(report, findingKind("blink-chance-below-0"), row);
        finding.fields.emplace_back("from", counted(from, "minute", "minutes"));
        finding.fields.emplace_back("later", counted(later, "minute", "minutes"));
        report.findings.push_back(std::move(finding));
    }
}

}  // namespace

void judgeCombinations(CheckReport& report) {
    judgeLevels(report);
    judgePassOutReturn(report);
    judgeDrainTimer(report);
    judgeDrainAmounts(report);
    judgeBlinkWindow(report);
}

}  // namespace sim
