// Judging each value the plug-in reads: whether its text says what the
// plug-in makes of it. The plug-in's read (windows_ini_rules) has already
// given the number; here the text is read again the way a player reads it, a
// sign and decimal digits, and the two are compared. Where they differ, the
// finding says why in the player's terms (too large, not whole, a word) and
// what to write; where they agree but the line has more to it (a comment, a
// prefix), a note says what is ignored.
#include <cstdint>
#include <string>

#include "engine/check_judges.h"
#include "engine/check_kinds.h"
#include "host/printable.h"

namespace sim {
namespace {

// The words for each setting: what its numbers count, or what its switch does.
struct SettingWords {
    std::string_view key;
    const char* unit;    // "minutes", "points", "" for a plain number; null for a switch
    const char* whenOn;  // a switch: what its on does, and off
    const char* whenOff;
    const char* toOn;  // a switch: how to say which value does what
    const char* toOff;
};

constexpr SettingWords WORDS[] = {
    {"MINUTES_UNTIL_TIRED", "minutes", nullptr, nullptr, nullptr, nullptr},
    {"MINUTES_UNTIL_VERY_TIRED", "minutes", nullptr, nullptr, nullptr, nullptr},
    {"MINUTES_UNTIL_PASS_OUT", "minutes", nullptr, nullptr, nullptr, nullptr},
    {"CORE_DRAIN_TIMER", "minutes", nullptr, nullptr, nullptr, nullptr},
    {"TIRED_HEALTH_DRAIN", "points", nullptr, nullptr, nullptr, nullptr},
    {"TIRED_STAMINA_DRAIN", "points", nullptr, nullptr, nullptr, nullptr},
    {"TIRED_DEADEYE_DRAIN", "points", nullptr, nullptr, nullptr, nullptr},
    {"VERY_TIRED_HEALTH_DRAIN", "points", nullptr, nullptr, nullptr, nullptr},
    {"VERY_TIRED_STAMINA_DRAIN", "points", nullptr, nullptr, nullptr, nullptr},
    {"VERY_TIRED_DEADEYE_DRAIN", "points", nullptr, nullptr, nullptr, nullptr},
    {"ENABLE_HEAVY_BLINK", nullptr, "heavy blinks are on", "heavy blinks are off", "to switch it on",
     "to switch it off"},
    {"CHANCE_TO_BLINK", "", nullptr, nullptr, nullptr, nullptr},
    {"ENABLE_ANNOYED_SOUND", nullptr, "the annoyed voice lines are on", "the annoyed voice lines are off",
     "to switch it on", "to switch it off"},
    {"ARTHUR_OR_JOHN", nullptr, "Arthur speaks", "John speaks", "for Arthur", "for John"},
    {"ENABLE_PASS_OUT", nullptr, "pass-outs are on", "pass-outs are off", "to switch it on", "to switch it off"},
    {"ENABLE_PERSISTENCE", nullptr, "the count is kept in Torporline.dat", "the count is not kept between games",
     "to switch it on", "to switch it off"},
};

const SettingWords& wordsOf(const SettingRow& row) {
    for (const SettingWords& words : WORDS)
        if (words.key == row.key)
            return words;
    return WORDS[0];  // every row has its words; a test holds the two tables together
}

// Words that mean on or off to a player, which the plug-in reads as 0.
bool isOneOf(std::string_view word, std::initializer_list<std::string_view> words) {
    for (const std::string_view candidate : words)
        if (sameIniName(word, candidate))
            return true;
    return false;
}

bool wordMeansOn(const SettingRow& row, std::string_view word) {
    if (row.number == nullptr && std::string_view(row.key) == "ARTHUR_OR_JOHN")
        return isOneOf(word, {"arthur", "true", "yes", "on"});
    return isOneOf(word, {"true", "yes", "on", "enable", "enabled"});
}

bool wordMeansOff(const SettingRow& row, std::string_view word) {
    if (row.number == nullptr && std::string_view(row.key) == "ARTHUR_OR_JOHN")
        return isOneOf(word, {"john", "false", "no", "off"});
    return isOneOf(word, {"false", "no", "off", "disable", "disabled", "none"});
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view trimmedEnd(std::string_view text) {
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The value's text as a player reads it: blanks, a sign, a run of digits, and the rest.
struct ValueText {
    std::string_view lead;  // the blanks the plug-in skips
    bool negative = false;
    std::string_view digits;     // decimal
    std::string_view rest;       // everything after the digits
    std::int64_t magnitude = 0;  // of the digits, held past 32 bits so that "too large" is seen
};

ValueText readAsPlayer(std::string_view text) {
    ValueText value;
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    value.lead = text.substr(0, at);
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        value.negative = text[at++] == '-';
    const std::size_t start = at;
    for (; at < text.size() && isDigit(text[at]); ++at)
        value.magnitude = std::min<std::int64_t>(value.magnitude * 10 + (text[at] - '0'), std::int64_t{1} << 40);
    value.digits = text.substr(start, at - start);
    value.rest = text.substr(at);
    return value;
}

// "0x1F", "0o17", "0b101" with nothing after: the bases the plug-in reads besides ten.
const char* prefixBase(const ValueText& value) {
    if (value.digits != "0" || value.rest.size() < 2)
        return nullptr;
    const char prefix = value.rest[0];
    const std::string_view digits = trimmedEnd(value.rest.substr(1));
    const std::string_view allowed = prefix == 'x'   ? "0123456789abcdefABCDEF"
                                     : prefix == 'o' ? "01234567"
                                     : prefix == 'b' ? "01"
                                                     : "";
    if (allowed.empty() || digits.empty() || digits.find_first_not_of(allowed) != std::string_view::npos)
        return nullptr;
    return prefix == 'x' ? "hexadecimal" : prefix == 'o' ? "octal" : "binary";
}

struct UsedValue {
    const SettingRow& row;
    const IniKeyLine& line;
    std::int32_t read;  // what the plug-in takes
};

Finding valueFinding(const FindingKind& kind, const UsedValue& used) {
    Finding finding = settingsFinding(kind, used.line.line, used.row.section, used.row.key);
    finding.fields = {{"value", shown(used.line.value)},
                      {"read", std::to_string(used.read)},
                      {"default", std::to_string(used.row.defaultValue)},
                      {"hint", valueHint(used.row)}};
    // A switch's findings say what the value read does: ", so pass-outs are off".
    const bool isSwitch = used.row.onOff != nullptr;
    const std::string outcome = isSwitch ? switchEffect(used.row, used.read != 0) : "";
    finding.fields.emplace_back("effect", isSwitch ? ", so " + outcome : "");
    finding.fields.emplace_back("outcome", outcome);
    if (isSwitch) {
        finding.fields.emplace_back("toOn", wordsOf(used.row).toOn);
        finding.fields.emplace_back("toOff", wordsOf(used.row).toOff);
    }
    return finding;
}

std::string keyLine(const SettingRow& row, std::string_view value) {
    return std::string(row.key) + "=" + std::string(value);
}

// A line without '=' or without a value: the default applies.
bool judgeMissingValue(CheckReport& report, const UsedValue& used) {
    const std::string_view text = iniValueText(used.line);
    if (used.line.hasEquals && !text.empty())
        return false;
    Finding finding = valueFinding(!used.line.hasEquals      ? findingKind("no-value")
                                   : used.line.value.empty() ? findingKind("empty-value")
                                                             : findingKind("empty-quotes"),
                                   used);
    finding.suggestion = keyLine(used.row, std::to_string(used.row.defaultValue));
    report.findings.push_back(std::move(finding));
    return true;
}

// A word for a switch: "true" reads as 0, which is off.
bool judgeSwitchWord(CheckReport& report, const UsedValue& used, const ValueText& value) {
    if (used.row.onOff == nullptr || !value.digits.empty() || value.negative)
        return false;
    const std::string_view word = trimmedEnd(value.rest);
    const bool on = wordMeansOn(used.row, word);
    if (!on && !wordMeansOff(used.row, word))
        return false;
    Finding finding = valueFinding(on ? findingKind("switch-word") : findingKind("switch-word-as-meant"), used);
    finding.suggestion = keyLine(used.row, on ? "1" : "0");
    report.findings.push_back(std::move(finding));
    return true;
}

// Digits past what 32 bits hold, or past the 29 characters the plug-in reads.
bool judgeOutOfReach(CheckReport& report, const UsedValue& used, const ValueText& value) {
    if (value.digits.empty())
        return false;
    const std::int64_t meant = value.negative ? -value.magnitude : value.magnitude;
    const bool tooLarge = meant > INT32_MAX;
    const bool tooSmall = meant < INT32_MIN;
    if (tooLarge || tooSmall) {
        Finding finding = valueFinding(tooLarge ? findingKind("too-large") : findingKind("too-small"), used);
        // What a player would write, not the edge of what 32 bits hold.
        finding.fields.emplace_back("range", valueHint(used.row));
        report.findings.push_back(std::move(finding));
        return true;
    }
    // In range, and still read otherwise: the number runs past what the
    // plug-in reads of a value (a prefix also reads otherwise, and is judged
    // as text).
    if (meant == used.read || prefixBase(value) != nullptr)
        return false;
    Finding finding = valueFinding(findingKind("too-long"), used);
    finding.suggestion = keyLine(used.row, std::to_string(meant));
    report.findings.push_back(std::move(finding));
    return true;
}

// Something after the number, or no number at all.
bool judgeText(CheckReport& report, const UsedValue& used, const ValueText& value) {
    const std::string_view rest = trimmedEnd(value.rest);
    if (!value.digits.empty() && rest.empty())
        return false;
    if (const char* base = prefixBase(value)) {
        Finding finding = valueFinding(findingKind("prefixed-number"), used);
        finding.fields.emplace_back("base", base);
        finding.suggestion = keyLine(used.row, std::to_string(used.read));
        report.findings.push_back(std::move(finding));
        return true;
    }
    const bool fraction =
        !value.digits.empty() && rest.size() >= 2 && (rest[0] == '.' || rest[0] == ',') && isDigit(rest[1]);
    // "50 ; more blinks" and "30 minutes": the number is what the line means
    // ("1 000" is not: its reader may have meant a thousand, nor "1e3").
    std::size_t next = 0;
    while (next < rest.size() && isBlank(rest[next]))
        ++next;
    // A word of letters alone, or '%': "min", "minutes" ("0X10" and "1e3" are no words).
    std::size_t wordEnd = next;
    auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    while (wordEnd < rest.size() && isLetter(rest[wordEnd]))
        ++wordEnd;
    const bool unit = (wordEnd > next && (wordEnd == rest.size() || isBlank(rest[wordEnd]))) ||
                      (next < rest.size() && rest[next] == '%');
    if (!value.digits.empty() && !fraction && unit) {
        // A unit: the player wrote the number meant, and a word for what it counts.
        Finding finding = valueFinding(findingKind("unit-after-value"), used);
        finding.suggestion = keyLine(used.row, std::to_string(used.read));
        report.findings.push_back(std::move(finding));
        return true;
    }
    const bool comment = !value.digits.empty() && next > 0 && next < rest.size() && !isDigit(rest[next]);
    if (comment) {
        // The player's note is worth keeping: it goes on a line of its own.
        std::string_view note = rest.substr(next);
        while (!note.empty() &&
               (note.front() == ';' || note.front() == '#' || note.front() == '/' || isBlank(note.front())))
            note.remove_prefix(1);
        Finding finding = valueFinding(findingKind("comment-after-value"), used);
        finding.fields.emplace_back("note", note.empty() ? ";" : "; " + shown(note));
        finding.suggestion = keyLine(used.row, std::to_string(used.read));
        report.findings.push_back(std::move(finding));
        return true;
    }
    report.findings.push_back(valueFinding(fraction ? findingKind("not-whole") : findingKind("not-a-number"), used));
    return true;
}

// A plain number for a switch, but neither 0 nor 1: on, whatever it seems to say.
bool judgeSwitchNumber(CheckReport& report, const UsedValue& used) {
    if (used.row.onOff == nullptr || used.read == 0 || used.read == 1)
        return false;
    report.findings.push_back(valueFinding(findingKind("switch-value"), used));
    return true;
}

}  // namespace

void judgeValues(CheckReport& report) {
    for (const SettingRow& row : SETTING_ROWS) {
        const IniIntRead& read = report.reads[rowIndex(row)];
        if (read.key == nullptr)
            continue;
        const UsedValue used{row, *read.key, read.value};
        // One finding per line, the first that applies: a missing value says
        // all there is to say, and "too large" more than "not whole".
        if (judgeMissingValue(report, used))
            continue;
        const ValueText value = readAsPlayer(iniValueText(used.line));
        if (judgeSwitchWord(report, used, value) || judgeOutOfReach(report, used, value) ||
            judgeSwitchNumber(report, used) || judgeText(report, used, value))
            continue;
    }
}

std::string valueHint(const SettingRow& row) {
    const SettingWords& words = wordsOf(row);
    if (row.onOff != nullptr)
        return std::string("1 ") + words.toOn + " or 0 " + words.toOff;
    const std::string such = ", such as " + std::to_string(row.defaultValue);
    return *words.unit != '\0' ? std::string("a whole number of ") + words.unit + such : "a whole number" + such;
}

std::string switchEffect(const SettingRow& row, bool on) {
    const SettingWords& words = wordsOf(row);
    return on ? words.whenOn : words.whenOff;
}

std::string shown(std::string_view text) {
    constexpr std::size_t SHOWN = 60;
    // Cut on a character, never inside one.
    std::size_t cut = text.size();
    if (cut > SHOWN) {
        cut = SHOWN;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u)
            --cut;
    }
    return printable(text.substr(0, cut)) + (cut < text.size() ? "..." : "");
}

}  // namespace sim
