// The check's text view. It only arranges the report's records: every value,
// chance and finding comes from the engine (engine/check.h).
#include "views/check_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/printable.h"
#include "views/game_folder_text.h"
#include "views/wrapped_text.h"

namespace sim {
namespace {

// A space of a command while its line is wrapped: a control character, which
// no text made printable holds.
constexpr char HELD_SPACE = '\x02';

// "with about 35 in 100"; a certain effect is told as such, and one short
// of certain never rounds up to it.
std::string chanceWords(double chance) {
    // The exact ends are settled before rounding: 1.0 and above returns here, so a 100 reached
    // further down can only come from a chance short of certain.
    if (chance >= 1.0)
        return "for certain";
    const long hundredths = std::lround(chance * 100.0);
    // Anything under 0.005 rounds to 0: a chance of 0.004 is told as less than 1 in 100, while an
    // exact 0 falls through to "about 0 in 100".
    if (hundredths == 0 && chance > 0.0)
        return "with less than 1 in 100";
    // From 0.995 up the rounding gives 100: 0.996 becomes 99.6, then 100, and is told as more than
    // 99 in 100.
    if (hundredths == 100)
        return "with more than 99 in 100";
    return "with about " + std::to_string(hundredths) + " in 100";
}

// Tells where a value came from. The null test has to stay first, since the other branches all
// read the key's line number.
std::string sourceOf(const CheckReport& report, const IniIntRead& read) {
    if (read.key == nullptr)
        return "built-in default";
    // The key stands in the file but gave no value, so its line is named along with the default.
    if (read.usedFallback)
        return "built-in default (line " + std::to_string(read.key->line) + " has no value)";
    if (readUnderMarkedHeader(report, read))
        return "line " + std::to_string(read.key->line) + ", or the default if the byte-order mark is read";
    return "line " + std::to_string(read.key->line);
}

// Writes one head line on the file, then a row for each entry of SETTING_ROWS. The rows are
// written even when no file was found, as the reads then still hold the values to show.
void appendSettings(std::string& out, const CheckReport& report) {
    const std::string name = printable(report.settingsName);
    if (!report.settingsFound) {
        appendWrapped(out, "Settings file " + name + ": not found, so every key has its built-in default", 2);
    } else {
        const IniDocument& document = report.document;
        std::size_t keyLines = 0;
        for (const IniSection& section : document.sections)
            keyLines += section.keys.size();
        // One entry of `sections` is not counted as a header, though any keys in it are in
        // `keyLines`. The cast to a signed type comes before the subtraction, so that it cannot
        // wrap round.
        appendWrapped(out,
                      "Settings file " + name + ": " + counted(document.lineCount, "line", "lines") + ", " +
                          counted(static_cast<std::int64_t>(document.sections.size()) - 1, "section header",
                                  "section headers") +
                          ", " + counted(static_cast<std::int64_t>(keyLines), "key line", "key lines") + ", " +
                          encodingWords(document.encoding),
                      2);
    }
    // The section heading is written whenever the name differs from the row before, so the rows of
    // one section must stand together in SETTING_ROWS, or its heading would appear twice.
    const char* lastSection = "";
    for (const SettingRow& row : SETTING_ROWS) {
        // `reads` runs parallel to SETTING_ROWS: the row's offset in the table is the index of its
        // read. The loop must therefore take the rows by reference, as a copy would have no such
        // offset.
        const IniIntRead& read = report.reads[static_cast<std::size_t>(&row - SETTING_ROWS)];
        if (std::strcmp(lastSection, row.section) != 0)
            out += "  [" + std::string(lastSection = row.section) + "]\n";
        const std::string value = shownValue(row, read.value);
        // The columns are 4 spaces, 26 for the key and 12 for the value, which puts the source at
        // column 42, the indent passed to appendWrapped below. A key may have at most 26
        // characters, since the unsigned subtraction would wrap on a longer one; a value of 12 or
        // more gets a single space instead.
        std::string line = "    " + std::string(row.key) + std::string(26 - std::strlen(row.key), ' ') + value +
                           std::string(value.size() < 12 ? 12 - value.size() : 1, ' ') + sourceOf(report, read);
        // The file's own text is added only where it differs from the number taken from it: "007"
        // read as 7 is shown, "7" is not. Testing `usedFallback` first also guards the pointer,
        // which relies on a read without a key being marked as a fallback. The cut at 60 is made
        // on the raw text, before printable() can change its length.
        if (!read.usedFallback && read.key->value != std::to_string(read.value))
            line +=
                ", written '" + printable(read.key->value.substr(0, 60)) + (read.key->value.size() > 60 ? "...'" : "'");
        appendWrapped(out, line, 42);
    }
}

// Writes two paragraphs: what the state file holds, then what its count means for the next minute.
// The tests go from the widest case to the narrowest, so the file's text is quoted only when it
// was used, found and held a count.
void appendState(std::string& out, const CheckReport& report) {
    const StateReport& state = report.state;
    std::string line = "State file " + printable(report.stateName) + ": ";
    if (!state.used)
        line += "not read or written, ENABLE_PERSISTENCE being off: every game starts at 0 minutes awake";
    else if (!state.found)
        line += std::any_of(report.findings.begin(), report.findings.end(),
                            [](const Finding& f) { return f.kind->name == "state-folder-not-writable"; })
                    ? "not found: the count starts at 0, and the file cannot be made there (see below)"
                    : "not found: the count starts at 0, and the first minute of play creates the file";
    else if (!state.holdsCount)
        line += "empty or white space only: the count starts at 0";
    else
        line += "holds '" + printable(state.text.substr(0, 40)) + (state.text.size() > 40 ? "...'" : "'") +
                ", read as " + counted(state.count, "minute", "minutes") + " awake";
    appendWrapped(out, line, 2);

    const SettingsRecord& s = report.settings;
    // The switch is tested before the draw, so a feature turned off is told as off and not as
    // something yet to come.
    const std::string passOut = !s.ENABLE_PASS_OUT    ? "pass-outs are off"
                                : state.passOut.draws ? "a pass-out comes " + chanceWords(state.passOut.chance)
                                                      : "no pass-out can come yet";
    // The pass-out's chance matters only when no blink is drawn: it tells a blink shut out by a
    // certain pass-out from one that is merely not due.
    const std::string blink = !s.ENABLE_HEAVY_BLINK    ? "heavy blinks are off"
                              : state.heavyBlink.draws ? "a heavy blink comes " + chanceWords(state.heavyBlink.chance)
                              : state.passOut.chance >= 1.0 ? "no heavy blink, the pass-out coming first"
                                                            : "no heavy blink can come yet";
    appendWrapped(out,
                  "  At " + counted(state.count, "minute", "minutes") + " awake the player is " +
                      levelName(state.level) + ". In the next minute of play, unless busy: " + passOut + "; " + blink +
                      ".",
                  4);
}

void appendFindings(std::string& out, const CheckReport& report, Severity severity, const char* title,
                    const char* after) {
    // Counted beforehand because the heading carries the number, and a grade without findings gets
    // no heading. Consequences nested in a finding are printed with it but not counted.
    std::size_t count = 0;
    for (const Finding& finding : report.findings)
        count += finding.kind->severity == severity ? 1 : 0;
    if (count == 0)
        return;
    out += std::string(title) + " (" + std::to_string(count) + ")" + after + ":\n";
    for (const Finding* finding : findingsByWeight(report))
        if (finding->kind->severity == severity)
            out += findingText(*finding);
}

// "line 4", "lines 2, 5 and 9"; past ten, the rest as a count.
std::string linesWords(const std::vector<int>& lines) {
    // With 12 lines, the first ten are joined by commas and " and 2 more" follows; the inner " and
    // " needs the last line to be among those named, so the two never meet. Callers check for an
    // empty list first, which would give "lines " with no number.
    constexpr std::size_t NAMED = 10;
    const std::size_t named = lines.size() > NAMED ? NAMED : lines.size();
    std::string text = lines.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < named; ++i)
        text += (i == 0 ? "" : i + 1 == lines.size() ? " and " : ", ") + std::to_string(lines[i]);
    if (named < lines.size())
        text += " and " + std::to_string(lines.size() - named) + " more";
    return text;
}

}  // namespace

// Gives an empty string when the finding has no "name" field, so callers need no null test.
std::string lookalikeName(const Finding& finding) {
    const std::string* name = findingField(finding, "name");
    return name != nullptr ? *name : "";
}

const char* encodingWords(IniEncoding encoding) {
    switch (encoding) {
    case IniEncoding::Ansi:
        return "ANSI";
    case IniEncoding::Utf8:
        return "UTF-8 with a byte-order mark";
    case IniEncoding::Utf16Little:
        return "UTF-16 little-endian";
    case IniEncoding::Utf16Big:
        return "UTF-16 big-endian";
    }
    return "";
}

// A row without `onOff` is a plain number. Otherwise any value but 0 counts as on, and one outside
// 0 and 1 is shown too: 2 gives "on (2)".
std::string shownValue(const SettingRow& row, std::int32_t value) {
    if (row.onOff == nullptr)
        return std::to_string(value);
    const bool voice = std::strcmp(row.key, "ARTHUR_OR_JOHN") == 0;
    std::string text = voice ? (value != 0 ? "Arthur" : "John") : (value != 0 ? "on" : "off");
    if (value != 0 && value != 1)
        text += " (" + std::to_string(value) + ")";
    return text;
}

std::string findingText(const Finding& finding, bool markNotes, bool consequenceLines) {
    std::string out;
    const bool mark = markNotes && finding.kind->severity == Severity::Note;
    const std::string line = finding.line > 0 ? "line " + std::to_string(finding.line) : "";
    const std::string where =
        mark ? (line.empty() ? "note: " : "note, " + line + ": ") : (line.empty() ? "" : line + ": ");
    appendWrapped(out, "  " + where + findingMessage(finding), 4);
    // What the mistake does to other lines, each under it, and its one fix for them all.
    std::vector<int> mended;
    for (const Finding& consequence : finding.consequences) {
        if (consequenceLines)
            appendWrapped(out, "    line " + std::to_string(consequence.line) + ": " + findingMessage(consequence), 6);
        // Collected even when the consequence lines are left out, so the shortened form still
        // names them in the fix.
        mended.push_back(consequence.line);
    }
    // A command to type is never broken across lines: its spaces are held
    // apart while the line is wrapped, so it moves whole to the next line.
    std::string fix =
        "    fix: " + findingFix(finding) + (mended.empty() ? "" : "; that mends " + linesWords(mended) + " too");
    for (const std::string& command : findingCommands(finding)) {
        std::string held = command;
        std::replace(held.begin(), held.end(), ' ', HELD_SPACE);
        if (const std::size_t at = fix.find(command); at != std::string::npos)
            fix.replace(at, command.size(), held);
    }
    // Wrapped into its own string, so that the held spaces are turned back only in the fix.
    std::string wrapped;
    appendWrapped(wrapped, fix, 9);
    std::replace(wrapped.begin(), wrapped.end(), HELD_SPACE, ' ');
    out += wrapped;
    return out;
}

std::string checkVerdict(const CheckReport& report) {
    const int problems = problemCount(report);
    const int notes = noteCount(report);
    if (problems == 0 && notes == 0)
        return "No findings.";
    const std::string noteWords = notes == 0 ? "" : counted(notes, "note", "notes");
    if (problems == 0)
        return "No problems; " + noteWords + ", nothing that needs fixing.";
    std::string verdict = counted(problems, "problem", "problems") + " to fix";
    const std::vector<int> lines = problemLines(report);
    bool inState = false;
    for (const Finding& finding : report.findings)
        inState = inState || (finding.file == FindingFile::State && finding.kind->severity == Severity::Problem);
    std::string places;
    if (!lines.empty())
        places = linesWords(lines) + " of " + printable(report.settingsName);
    // A look-alike's problem is in the choice of file, and is placed by its name.
    for (const Finding& finding : report.findings)
        if (finding.kind->severity == Severity::Problem && finding.kind->name.starts_with("lookalike-"))
            places += (places.empty() ? "" : ", ") + lookalikeName(finding);
    if (inState)
        places += (places.empty() ? "" : ", and ") + printable(report.stateName);
    // A problem may belong to none of these places, and then no empty brackets are written.
    if (!places.empty())
        verdict += " (" + places + ")";
    return verdict + (notes == 0 ? "." : "; " + noteWords + ".");
}

// Puts the whole text together. Errors end it early, with no values, state or findings, but the
// folder's verdict still comes last on both paths; a null `folder` adds nothing.
std::string checkText(const CheckReport& report, const GameFolderReport* folder) {
    std::string out;
    // Last, the one verdict every face ends on (views/game_folder_text.h).
    const auto verdict = [&] {
        if (folder != nullptr)
            for (const std::string& line : torporlineVerdictLines(*folder, report))
                out += line + '\n';
    };
    for (const CheckError& error : report.errors)
        appendWrapped(out, "torporline-sim check: " + error.message, 2);
    if (!report.errors.empty()) {
        verdict();
        return out;
    }
    appendSettings(out, report);
    appendState(out, report);
    appendFindings(out, report, Severity::Problem, "Problems", "");
    appendFindings(out, report, Severity::Note, "Notes", ", harmless as the files stand");
    appendWrapped(out, checkVerdict(report), 2);
    verdict();
    return out;
}

}  // namespace sim
