// The edit works on the file's own bytes, never on a decoded copy, so that
// nothing it does not mean to change can change. It finds each key where the
// reader does (windows_ini_rules: the first section of a name, the first line
// of a key in it) and splits the lines by the reader's rules, in units of the
// file's encoding: a byte for ANSI and UTF-8, whose bytes above 0x7F decide
// nothing, and two bytes for UTF-16. Every character the edit looks at or
// writes is ASCII, which each of these encodings spells in one unit.
#include "engine/settings_edit.h"

#include <algorithm>

#include "engine/settings_file.h"
#include "settings/windows_ini_rules.h"

namespace sim {
namespace {

bool isIniSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\x1a';
}

// The file's text after its byte-order mark, unit by unit.
struct Units {
    std::string_view bytes;
    IniEncoding encoding;
    std::size_t begin;

    bool wide() const { return encoding == IniEncoding::Utf16Little || encoding == IniEncoding::Utf16Big; }
    // A UTF-16 file of an odd length ends in a byte the reader shows as a character of its own.
    std::size_t next(std::size_t at) const { return wide() && at + 2 <= bytes.size() ? at + 2 : at + 1; }
    char32_t at(std::size_t at) const {
        const auto first = static_cast<unsigned char>(bytes[at]);
        if (!wide() || at + 2 > bytes.size())
            return first;
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return encoding == IniEncoding::Utf16Big ? (char32_t{first} << 8) | second : (char32_t{second} << 8) | first;
    }
    std::size_t advance(std::size_t at, std::size_t count) const {
        while (count-- > 0 && at < bytes.size())
            at = next(at);
        return at;
    }
    // Where text added at the end goes: before a UTF-16 file's odd last byte,
    // so that every unit added stays whole.
    std::size_t appendPoint() const {
        return wide() && (bytes.size() - begin) % 2 != 0 ? bytes.size() - 1 : bytes.size();
    }
    std::string encoded(std::string_view ascii) const {
        if (!wide())
            return std::string(ascii);
        std::string out;
        for (const char c : ascii) {
            if (encoding == IniEncoding::Utf16Big)
                out += '\0';
            out += c;
            if (encoding == IniEncoding::Utf16Little)
                out += '\0';
        }
        return out;
    }
};

Units unitsOf(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return {bytes, IniEncoding::Utf8, 3};
    if (bytes.starts_with("\xFF\xFE"))
        return {bytes, IniEncoding::Utf16Little, 2};
    if (bytes.starts_with("\xFE\xFF"))
        return {bytes, IniEncoding::Utf16Big, 2};
    return {bytes, IniEncoding::Ansi, 0};
}

// A line as the reader counts it: its text [start, end), then its line end
// up to `next`, spelt `ending` ("" for the last line without one).
struct LineSpan {
    std::size_t start, end, next;
    std::string_view ending;
};

// Every CR and every LF ends a line, CR LF once; what follows the last line
// end is a line too, empty or not, as the reader's line numbers have it.
std::vector<LineSpan> splitLines(const Units& units) {
    std::vector<LineSpan> lines;
    std::size_t start = units.begin;
    std::size_t at = start;
    while (at < units.bytes.size()) {
        const char32_t c = units.at(at);
        const std::size_t after = units.next(at);
        if (c != '\r' && c != '\n') {
            at = after;
            continue;
        }
        const bool pair = c == '\r' && after < units.bytes.size() && units.at(after) == '\n';
        const std::size_t next = pair ? units.next(after) : after;
        lines.push_back({start, at, next, pair ? "\r\n" : c == '\r' ? "\r" : "\n"});
        start = at = next;
    }
    lines.push_back({start, units.bytes.size(), units.bytes.size(), ""});
    return lines;
}

// The parts of a key line the edit may touch, as the reader splits it.
struct KeyLineParts {
    std::size_t nameEnd;     // where "=value" goes on a line without '='
    std::size_t valueStart;  // after '=' and the spaces that follow it
    std::size_t valueEnd;    // before the spaces at the end and any NUL
};

KeyLineParts keyLineParts(const Units& units, const LineSpan& line) {
    std::size_t start = line.start;
    while (start < line.end && isIniSpace(units.at(start)))
        start = units.next(start);
    std::size_t end = start;  // after the last unit that is no space
    std::size_t equals = std::string_view::npos;
    for (std::size_t at = start; at < line.end; at = units.next(at)) {
        if (!isIniSpace(units.at(at)))
            end = units.next(at);
        if (equals == std::string_view::npos && units.at(at) == '=')
            equals = at;
    }
    const auto firstNul = [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; at = units.next(at))
            if (units.at(at) == 0)
                return at;
        return to;
    };
    KeyLineParts parts{firstNul(start, end), end, end};
    if (equals != std::string_view::npos && equals < end) {
        std::size_t value = units.next(equals);
        while (value < end && isIniSpace(units.at(value)))
            value = units.next(value);
        parts.valueStart = value;
        parts.valueEnd = firstNul(value, end);
    }
    return parts;
}

// The number the reader takes from a value, as offsets into the value's text.
struct NumberSpan {
    std::size_t start, end;  // from the sign to the last digit; start == end where there is none
    std::size_t after;       // the end of the text the reader looks at
    unsigned base;
    bool upperCase;  // the player writes hexadecimal digits in upper case
};

NumberSpan numberSpan(const IniKeyLine& key) {
    const std::string_view text = iniIntegerText(key);
    const std::size_t offset = static_cast<std::size_t>(text.data() - key.value.data());
    const IniNumberPlace place = iniNumberPlace(text);
    const std::string_view digits = text.substr(place.digits, place.end - place.digits);
    const bool upperCase = std::any_of(digits.begin(), digits.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    return {offset + place.start, offset + place.end, offset + text.size(), place.base, upperCase};
}

// The value in the base the player chose, so that what followed the old
// digits still ends the new ones: "0b10 2" stays binary, "0x1F" hexadecimal.
std::string numberText(std::int32_t value, unsigned base, bool upperCase) {
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0)
        magnitude = 0u - magnitude;
    std::string digits;
    do {
        const auto digit = static_cast<char>(magnitude % base);
        digits.insert(digits.begin(),
                      static_cast<char>(digit < 10 ? '0' + digit : (upperCase ? 'A' : 'a') + digit - 10));
        magnitude /= base;
    } while (magnitude != 0);
    const char* prefix = base == 16 ? "0x" : base == 8 ? "0o" : base == 2 ? "0b" : "";
    return (value < 0 ? "-" : "") + std::string(prefix) + digits;
}

std::string decimal(std::int32_t value) { return std::to_string(value); }

bool sameAsHeld(const SettingRow& row, std::int32_t read, std::int32_t wanted) {
    return row.number != nullptr ? read == wanted : (read != 0) == (wanted != 0);
}

// How far a value is rewritten, each key for itself: its number alone, as
// far as the reader looks, keeping the rest of the value; or, where that
// would not read back (a quoted value that would grow past the reader's 29
// characters, digits that run on past them), from the value's start (inside
// its quotes) to the end of the word the number begins, in decimal, keeping
// what follows it (a comment, a closing quote); or, last, the whole value. A key goes
// further only when its own value does not read back, never because another
// key's did not.
enum class ValueEdit { InPlace, WholeWord, WholeValue };

bool isWordCharacter(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-';
}

struct Plan {
    std::vector<SettingsSpan> spans;
    std::vector<const SettingRow*> changed;
};

// The line end an added line takes: that of the line it follows, or of the
// nearest line above with one. Following a lone CR with the file's first LF
// would join the two into one CR LF and lose a line; a line in the ending of
// the line above it is never joined to it.
std::string_view endingAbove(const std::vector<LineSpan>& lines, std::size_t index) {
    for (std::size_t at = index + 1; at-- > 0;)
        if (!lines[at].ending.empty())
            return lines[at].ending;
    return "\r\n";  // Windows' own, for a file that has none
}

// A line for each key of `section` the reader does not find, after the
// section's last key line (or its header): comments and blank lines after it
// belong to what follows.
void addKeysToSection(const Units& units, const std::vector<LineSpan>& lines, const IniSection& section,
                      const std::vector<std::pair<const SettingRow*, std::int32_t>>& keys, Plan& plan) {
    const auto lastLine = static_cast<std::size_t>(section.keys.empty() ? section.line : section.keys.back().line);
    const LineSpan& after = lines[lastLine - 1];
    const std::string_view ending = endingAbove(lines, lastLine - 1);
    std::string text;
    for (const auto& [row, value] : keys)
        text += std::string(row->key) + "=" + decimal(value) + std::string(ending);
    if (!after.ending.empty()) {
        plan.spans.push_back({after.next, 0, units.encoded(text)});
        return;
    }
    // The file's last line: its own end first, none after the new lines, as the file had none.
    text.insert(0, ending);
    text.resize(text.size() - ending.size());
    if (units.appendPoint() != units.bytes.size())
        text += ending;
    plan.spans.push_back({units.appendPoint(), 0, units.encoded(text)});
}

// The sections the reader finds nowhere, at the end, after a blank line.
void addSections(const Units& units, const std::vector<LineSpan>& lines,
                 const std::vector<std::pair<const SettingRow*, std::int32_t>>& keys, Plan& plan) {
    if (keys.empty())
        return;
    const std::string_view fileEnding = endingAbove(lines, lines.size() - 1);
    const bool endsInLineEnd = lines.back().start == lines.back().end;
    const bool emptyFile = units.bytes.size() == units.begin;
    std::string text;
    if (!endsInLineEnd)
        text += std::string(fileEnding) + std::string(fileEnding);
    else if (!emptyFile && lines.size() >= 2) {
        const LineSpan& last = lines[lines.size() - 2];
        bool blank = true;
        for (std::size_t at = last.start; blank && at < last.end; at = units.next(at))
            blank = isIniSpace(units.at(at));
        if (!blank)
            text += fileEnding;
    }
    const char* section = nullptr;
    for (const auto& [row, value] : keys) {
        if (section == nullptr || std::string_view(section) != row->section) {
            if (section != nullptr)
                text += fileEnding;
            section = row->section;
            text += "[" + std::string(section) + "]" + std::string(fileEnding);
        }
        text += std::string(row->key) + "=" + decimal(value) + std::string(fileEnding);
    }
    if (!endsInLineEnd && units.appendPoint() == units.bytes.size())
        text.resize(text.size() - fileEnding.size());
    plan.spans.push_back({units.appendPoint(), 0, units.encoded(text)});
}

Plan planEdit(std::string_view original, const IniDocument& document, const SettingsRecord& values,
              const std::vector<ValueEdit>& how) {
    const Units units = unitsOf(original);
    const std::vector<LineSpan> lines = splitLines(units);
    Plan plan;
    std::vector<std::pair<const IniSection*, std::vector<std::pair<const SettingRow*, std::int32_t>>>> toSections;
    std::vector<std::pair<const SettingRow*, std::int32_t>> newSections;
    for (const SettingRow& row : SETTING_ROWS) {
        const std::int32_t wanted = settingValue(values, row);
        const IniIntRead read = readIniIntFrom(document, row.section, row.key, row.defaultValue);
        if (sameAsHeld(row, read.value, wanted))
            continue;
        plan.changed.push_back(&row);
        if (read.section == nullptr) {
            newSections.emplace_back(&row, wanted);
            continue;
        }
        if (read.key == nullptr) {
            auto group = std::find_if(toSections.begin(), toSections.end(),
                                      [&](const auto& entry) { return entry.first == read.section; });
            if (group == toSections.end())
                group = toSections.insert(toSections.end(), {read.section, {}});
            group->second.emplace_back(&row, wanted);
            continue;
        }
        const auto index = static_cast<std::size_t>(read.key->line - 1);
        if (index >= lines.size())
            continue;  // lines counted otherwise than the reader's: the read-back refuses the edit
        const KeyLineParts parts = keyLineParts(units, lines[index]);
        if (!read.key->hasEquals) {
            // A bare "KEY" hides every line of the key below it: it takes the value.
            plan.spans.push_back({parts.nameEnd, 0, units.encoded("=" + decimal(wanted))});
            continue;
        }
        const ValueEdit keyEdit = how[static_cast<std::size_t>(&row - SETTING_ROWS)];
        if (keyEdit == ValueEdit::WholeValue) {
            plan.spans.push_back({parts.valueStart, parts.valueEnd - parts.valueStart, units.encoded(decimal(wanted))});
            continue;
        }
        const NumberSpan number = numberSpan(*read.key);
        const bool quoted = parts.valueStart < parts.valueEnd && units.at(parts.valueStart) == '"';
        std::size_t start = units.advance(parts.valueStart, number.start);
        std::size_t end = units.advance(parts.valueStart, number.end);
        if (keyEdit == ValueEdit::WholeWord) {
            start = quoted ? units.next(parts.valueStart) : parts.valueStart;
            while (end < parts.valueEnd && isWordCharacter(units.at(end)))
                end = units.next(end);
        }
        // The whole word in decimal, which no base's digits outgrow: 0b and
        // 32 digits would run past the reader's cut themselves.
        std::string text =
            keyEdit == ValueEdit::WholeWord ? decimal(wanted) : numberText(wanted, number.base, number.upperCase);
        // Text that was no number ("abc", "; lower blinks") stays, after a space.
        if (number.start == number.end && number.end < number.after)
            text += ' ';
        plan.spans.push_back({start, end - start, units.encoded(text)});
    }
    for (const auto& [section, keys] : toSections)
        addKeysToSection(units, lines, *section, keys, plan);
    addSections(units, lines, newSections, plan);
    std::stable_sort(plan.spans.begin(), plan.spans.end(),
                     [](const SettingsSpan& a, const SettingsSpan& b) { return a.at < b.at; });
    return plan;
}

std::string applied(std::string_view original, const std::vector<SettingsSpan>& spans) {
    std::string out;
    std::size_t at = 0;
    for (const SettingsSpan& span : spans) {
        out.append(original.substr(at, span.at - at));
        out += span.inserted;
        at = span.at + span.removed;
    }
    out.append(original.substr(at));
    return out;
}

// The changes as the edited file holds them, or false when it does not read
// back as asked, in every key and in its encoding; `astray` then names the
// keys read otherwise than asked.
bool readBack(const std::string& bytes, IniEncoding encoding, const SettingsRecord& values,
              const std::vector<const SettingRow*>& changed, const IniDocument& before, SettingsEdit& edit,
              std::vector<const SettingRow*>& astray) {
    const IniDocument document = parseIniText(bytes);
    if (document.encoding != encoding)
        return false;
    for (const SettingRow& row : SETTING_ROWS) {
        const IniIntRead read = readIniIntFrom(document, row.section, row.key, row.defaultValue);
        if (!sameAsHeld(row, read.value, settingValue(values, row)))
            astray.push_back(&row);
    }
    if (!astray.empty())
        return false;
    edit.changes.clear();
    for (const SettingRow* row : changed) {
        const IniIntRead was = readIniIntFrom(before, row->section, row->key, row->defaultValue);
        const IniIntRead now = readIniIntFrom(document, row->section, row->key, row->defaultValue);
        edit.changes.push_back({row, was.value, now.value, was.usedFallback, was.key == nullptr, was.section == nullptr,
                                now.key != nullptr ? now.key->line : 0});
    }
    return true;
}

}  // namespace

std::int32_t settingValue(const SettingsRecord& values, const SettingRow& row) {
    return row.number != nullptr ? values.*row.number : (values.*row.onOff ? 1 : 0);
}

SettingsEdit editSettingsFile(std::string_view original, const SettingsRecord& values) {
    const IniDocument document = parseIniText(original);
    std::vector<ValueEdit> how(SETTING_COUNT, ValueEdit::InPlace);
    // Each round takes only the keys that did not read back one step
    // further; a round that can take none further ends the edit unmade.
    for (;;) {
        Plan plan = planEdit(original, document, values, how);
        SettingsEdit edit;
        edit.bytes = applied(original, plan.spans);
        std::vector<const SettingRow*> astray;
        if (readBack(edit.bytes, document.encoding, values, plan.changed, document, edit, astray)) {
            edit.done = true;
            edit.spans = std::move(plan.spans);
            return edit;
        }
        bool further = false;
        for (const SettingRow* row : astray) {
            ValueEdit& keyEdit = how[static_cast<std::size_t>(row - SETTING_ROWS)];
            if (keyEdit != ValueEdit::WholeValue) {
                keyEdit = keyEdit == ValueEdit::InPlace ? ValueEdit::WholeWord : ValueEdit::WholeValue;
                further = true;
            }
        }
        if (!further)
            return {};
    }
}

SettingsEdit settingsFileFromNothing(const SettingsRecord& values) {
    SettingsEdit edit;
    edit.bytes = settingsFileText(values);
    const IniDocument document = parseIniText(edit.bytes);
    for (const SettingRow& row : SETTING_ROWS) {
        const std::int32_t wanted = settingValue(values, row);
        if (sameAsHeld(row, row.defaultValue, wanted))
            continue;
        const IniIntRead now = readIniIntFrom(document, row.section, row.key, row.defaultValue);
        edit.changes.push_back(
            {&row, row.defaultValue, now.value, true, false, false, now.key != nullptr ? now.key->line : 0});
    }
    edit.spans.push_back({0, 0, edit.bytes});
    edit.done = true;
    return edit;
}

}  // namespace sim
