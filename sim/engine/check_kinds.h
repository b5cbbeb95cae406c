// Every kind of finding the check can make, in one table: its stable name (the
// JSON's `kind`), its grade, and the words a player reads, with {fields} that
// the judging function fills. Adding a finding is a row here and the function
// that judges it; a judge names its row with findingKind("name"), which the
// compiler resolves, so a misspelt name does not build.
//
// The words: what is wrong and what the plug-in will do with it, then, as the
// fix, what to write instead. {key}, {section} and {suggestion} are the
// finding's own fields; {suggestion} reads "A or B" when names tie. A command
// to type stands between backquotes in a fix: the words shown leave them out,
// and a view keeps each command on one line, so that it can be copied whole.
#pragma once

#include <string_view>

#include "engine/check.h"

namespace sim {

inline constexpr Severity PROBLEM = Severity::Problem;
// The milder grade, used where the words say that the value is still taken as meant or has a plain
// consequence, such as comment-after-value or drain-empties-core.
inline constexpr Severity NOTE = Severity::Note;

inline constexpr FindingKind FINDING_KINDS[] = {
    // A value the plug-in reads (engine/check_values.cpp).
    {"no-value", PROBLEM, "{key} has no '=' and so no value: the plug-in uses the default, {default}",
     "write {suggestion}, or another value after the '='"},
    {"empty-value", PROBLEM, "{key} is empty: the plug-in uses the default, {default}", "after the '=', write {hint}"},
    {"empty-quotes", PROBLEM, "{key} holds only empty quotes: the plug-in uses the default, {default}",
     "after the '=', write {hint}, without quotes"},
    {"not-a-number", PROBLEM, "{key}={value} is not a number: the plug-in reads {read}{effect}", "write {hint}"},
    {"not-whole", PROBLEM, "{key}={value} is not a whole number: the plug-in reads {read}{effect}", "write {hint}"},
    {"too-large", PROBLEM, "{key}={value} is too large: the plug-in reads {read}{effect}", "write {range}"},
    {"too-small", PROBLEM, "{key}={value} is too small: the plug-in reads {read}{effect}", "write {range}"},
    {"too-long", PROBLEM,
     "{key}={value} is too long for the plug-in, which reads only its first 29 characters: it reads {read}{effect}",
     "write {suggestion}"},
    {"switch-word", PROBLEM, "{key}={value} is a word, which the plug-in reads as 0: {outcome}", "write 1 {toOn}"},
    {"switch-word-as-meant", NOTE, "{key}={value} is a word, which the plug-in reads as 0: {outcome}, as meant",
     "write 0 {toOff}, which every reader takes the same way"},
    {"switch-value", PROBLEM, "{key}={value}: a switch is on for any value but 0, so {outcome}", "write {hint}"},
    {"comment-after-value", NOTE, "{key}={value}: the plug-in reads {read} and ignores what follows the number",
     "write {suggestion}, and keep the note on a line of its own above it: {note}"},
    {"unit-after-value", NOTE, "{key}={value}: the plug-in reads {read} and ignores the word after the number",
     "write just the number: {read}"},
    {"prefixed-number", NOTE, "{key}={value} is read as a {base} number: the plug-in reads {read}",
     "write {suggestion} to make it plain"},

    // A line the plug-in does not read, and section headers (engine/check_lines.cpp).
    {"wrong-section", PROBLEM, "{key} {where}, where the plug-in does not look for it: {applies}",
     "move it under [{home}]{homeNote}"},
    {"duplicate-key", PROBLEM, "{key} is given again (first on line {first}): the plug-in reads only the first",
     "delete the line you do not want, keeping the value you want on line {first}"},
    {"no-equals", PROBLEM, "'{text}' has no '=': the plug-in uses the default of {key}, {default}",
     "write {suggestion}"},
    {"not-a-header", PROBLEM, "'{text}' is no section header, having no closing ']': the lines below it stay {stay}",
     "write {suggestion}"},
    // Told under the header that causes it, whose fix mends it.
    {"under-unclosed-header", PROBLEM, "{key} is not read: {applies}", ""},
    {"unknown-key", PROBLEM, "'{text}' {where} names no key the plug-in knows, so it is not read",
     "write {suggestion} if that is the key you mean"},
    {"unknown-key-unlike-any", PROBLEM, "'{text}' {where} names no key the plug-in knows, so it is not read",
     "delete it, or use a key the shipped Torporline.ini lists"},
    {"unknown-section", PROBLEM, "[{section}] is no section the plug-in knows, so nothing under it is read",
     "write [{suggestion}] if that is the section you mean"},
    {"unknown-section-unlike-any", PROBLEM, "[{section}] is no section the plug-in knows, so nothing under it is read",
     "move the keys under it to TIMERS, TIRED_CORE_DRAIN, VERY_TIRED_CORE_DRAIN or SETTINGS, each under its own, "
     "and delete this header"},
    {"repeated-section", PROBLEM,
     "[{section}] is here a second time (first on line {first}): the plug-in reads only the first, so nothing "
     "under this header is read",
     "move the lines below it under the [{section}] on line {first}, and delete this header{twice}"},
    {"repeated-section-of-other-keys", PROBLEM,
     "[{section}] is here a second time (first on line {first}), and the keys under it belong under [{home}], "
     "which the file has not: the plug-in reads none of them",
     "write [{home}]"},
    // Told under the repeated or unknown header, whose fix mends it.
    {"under-repeated-section", PROBLEM, "{key} is not read: {applies}", ""},
    {"under-unknown-section", PROBLEM, "{key} is not read: {applies}", ""},

    // The file as a whole (engine/check_lines.cpp).
    {"byte-order-mark-before-header", PROBLEM,
     "the file starts with a UTF-8 byte-order mark: this check, the preview and some Windows versions skip "
     "it, but others read it as part of line 1, and then [{section}] is no header and nothing under it is read",
     "save the file without the mark, as ANSI or as UTF-8 (Notepad: File > Save as, Encoding: not \"UTF-8 "
     "with BOM\"), and every Windows reads it as shown"},
    // Told under the mark, whose fix mends it.
    {"under-marked-header", PROBLEM,
     "{key}={value} is taken here; where the mark is read as text, the default, {default}", ""},
    {"byte-order-mark", NOTE,
     "the file starts with a UTF-8 byte-order mark, which Windows may read as part of the first line; here that "
     "changes nothing",
     "to be safe, save the file as ANSI, or as UTF-8 without a byte-order mark (BOM)"},
    {"utf-16", NOTE, "the file is UTF-16 ({order}): the plug-in reads it right, but some editors and tools do not",
     "save it as ANSI or UTF-8 if another tool shows it wrong"},
    {"nul-bytes", PROBLEM,
     "the file holds NUL bytes, as UTF-16 without a byte-order mark does: the plug-in reads it byte by byte, and "
     "each name and value ends at its first NUL",
     "save the file as ANSI or UTF-8"},

    // Files beside the settings file whose names look like it (engine/check_lookalikes.cpp).
    {"lookalike-differs", PROBLEM,
     "{name} is here too, which the game never reads, and it holds other values than {settings}: "
     "{differences}",
     "to keep {settings} as it is, delete the other; to keep what {name} holds, replace {settings} with it. At a "
     "command prompt in this folder (type cmd in Explorer's address bar), type the one you want: "
     "`del \"{name}\"` or `move /y \"{name}\" {settings}`"},
    {"lookalike-alone", PROBLEM,
     "{name} is here, but no {settings}: the game reads only {settings}, so it takes the built-in defaults{lost}",
     "turn on file name extensions first (in Explorer, View > Show > File name extensions: it hides the end of "
     "a name), then rename {name} to {settings}; or, at a command prompt in this folder (type cmd in Explorer's "
     "address bar), type `ren \"{name}\" {settings}`"},
    {"lookalike-same", NOTE,
     "{name} is here too, which the game never reads; it holds the same values as {settings}, so nothing is lost",
     "delete it, so that your next edits go to {settings}: at a command prompt in this folder, type "
     "`del \"{name}\"`"},

    // Settings that work against each other or against what they seem to say
    // (engine/check_combinations.cpp).
    {"tired-not-below-very-tired", PROBLEM,
     "MINUTES_UNTIL_TIRED={tired} is not below MINUTES_UNTIL_VERY_TIRED={veryTired}: the very-tired drain "
     "comes first, so the tired amounts never apply",
     "{lowerTired}"},
    {"pass-out-again-soon", PROBLEM,
     "MINUTES_UNTIL_PASS_OUT={passOut} is below MINUTES_UNTIL_VERY_TIRED={veryTired}: a pass-out sets the count "
     "to {after}, so the next may come {apart} after the last, before the player is even very tired again",
     "write a MINUTES_UNTIL_PASS_OUT of {veryTired} or more"},
    {"drain-timer-below-one", PROBLEM, "CORE_DRAIN_TIMER={value} acts as 1: the cores are drained every minute",
     "write 1 for a drain every minute, or more for fewer drains; to stop the drain, set its amounts to 0"},
    {"negative-drain", PROBLEM,
     "{key}={value} is negative: each drain gives the {core} core {points} instead of taking them",
     "write 0 for no drain, or the points to take"},
    {"drain-empties-core", NOTE, "{key}={value}: one drain empties the {core} core, which holds at most 100 points",
     "write less than 100 for a drain that leaves something"},
    {"blink-chance-above-100", NOTE,
     "CHANCE_TO_BLINK={value} is above 100: every very-tired minute brings a heavy blink while the player is "
     "not busy",
     "write 100 or less to leave the blinks to chance"},
    {"blink-chance-below-0", PROBLEM,
     "CHANCE_TO_BLINK={value} is below 0: no heavy blink comes before {from} awake, {later} after the "
     "player is very tired",
     "write a number from 0 to 100: the chance in 100 of a blink at MINUTES_UNTIL_VERY_TIRED"},

    // The state file (engine/check_state.cpp).
    {"state-no-number", PROBLEM, "{name} holds {text}, with no number at its start: the count starts at 0",
     "write a whole number of minutes awake, such as 0, or delete the file"},
    {"state-byte-order-mark", PROBLEM,
     "{name} starts with a byte-order mark, so the plug-in finds no number in it: the count starts at 0",
     "save it as ANSI, without a byte-order mark (BOM), or delete it"},
    {"state-out-of-range", PROBLEM, "{name} holds {text}, beyond what the count can hold: it is read as {count}",
     "write a whole number of minutes awake, such as 0, or delete the file"},
    {"state-read-only", PROBLEM,
     "{name} is read-only: the plug-in reads it but never updates it, so every game starts again at {count}",
     "untick Read-only in its Properties (right-click it in Explorer), or at a command prompt in its folder "
     "type `attrib -r \"{name}\"`"},
    {"state-folder-not-writable", PROBLEM,
     "the folder {folder} cannot be written: every save fails, so the count is not kept from one game to the next",
     "let the game write in that folder, or install the game outside a protected folder such as Program Files"},
    {"effect-holds-over-a-minute", PROBLEM,
     "at {count} minutes awake {effect} can last {duration}, and while it lasts nothing else of Torporline "
     "happens and no minute counts",
     "write a smaller count in {name}, such as 0, or delete it"},
};

// Being consteval, it needs a name that is constant at the call, so a judge with two outcomes
// writes two calls, as in closest.empty() ? findingKind("unknown-key-unlike-any") :
// findingKind("unknown-key"), instead of picking the string first. It returns a reference into the
// table, which lives as long as the program. That is what lets a finding keep the address of its
// kind after the judge has returned; a returned copy would leave that pointer dangling.
consteval const FindingKind& findingKind(std::string_view name) {
    // Row order has no effect on the result as long as names are unique: the search compares whole
    // names, letter case included, and stops at the first match. Two rows with the same name would
    // still build, and the later one could never be reached by name, so check for the name before
    // adding a row. The loop variable must stay a reference, since returning a by-value copy would
    // refer to an object that ends with the loop. The search costs nothing when the check runs.
    for (const FindingKind& kind : FINDING_KINDS)
        if (kind.name == name)
            return kind;
    // A throw cannot be part of a constant evaluation, so reaching it makes the call itself
    // ill-formed. findingKind("duplicate-keys"), for example, matches no row, falls out of the
    // loop and stops the build at that call. Renaming a row therefore breaks each judge that still
    // uses the old name, but a row that no judge names passes without complaint. With constexpr in
    // place of consteval, a call outside a constant expression could compile and throw while the
    // check runs.
    throw "no finding kind of that name";  // reached only at compile time: a build error
}

}  // namespace sim
