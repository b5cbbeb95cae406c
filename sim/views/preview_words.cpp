// The preview's shared words. The thresholds and the count after a pass-out
// come from the plug-in's own rules, so the words follow the rules.
#include "views/preview_words.h"

#include <cmath>
#include <cstdio>

#include "host/printable.h"
#include "tiredness/rules.h"

namespace sim {

// The letter is the run's index counted on from 'A', so run 0 gives "A" and run 1 gives "B". With
// a single run the result is empty, and callers test for that to drop the "A: " prefix.
std::string runLetter(const PreviewReport& report, std::size_t run) {
    return report.runs.size() > 1 ? std::string(1, static_cast<char>('A' + run)) : "";
}

std::string fileText(const PreviewRun& run) {
    return printable(run.file) + (run.found ? "" : " (not found: the built-in defaults)");
}

std::string sessionsText(const PreviewOptions& options) {
    std::string text = thousands(options.sessions) + (options.sessions == 1 ? " session of " : " sessions of ") +
                       std::to_string(options.hours) + " h of play from " + std::to_string(options.startCount) +
                       " minutes awake";
    // The hours are widened before the multiplication, so the minutes are worked out in 64 bits:
    // 16 hours read "960 awake".
    if (options.sleepEveryHours > 0)
        text += ", a sleep of " + std::to_string(options.sleepMinutes) + " minute steps after every " +
                thousands(std::int64_t{options.sleepEveryHours} * 60) + " awake";
    if (options.busyFraction > 0)
        text += ", busy in " + asPercent(options.busyFraction) + " of the minute steps";
    return text;
}

std::string thresholdsText(const SettingsRecord& settings) {
    return "tired from " + std::to_string(settings.MINUTES_UNTIL_TIRED) + " minutes awake, very tired from " +
           std::to_string(settings.MINUTES_UNTIL_VERY_TIRED) + ", " +
           (settings.ENABLE_PASS_OUT ? "pass-outs above " + std::to_string(settings.MINUTES_UNTIL_PASS_OUT)
                                     : std::string("pass-outs off"));
}

// Widened before the 1 is added, so a count at the top of a 32-bit range still has a successor.
std::int64_t countAfterPassOutStep(const SettingsRecord& settings) {
    return std::int64_t{countAfterPassOut(settings)} + 1;
}

std::string afterPassOutText(const SettingsRecord& settings) {
    return "a pass-out sets the count to " + std::to_string(countAfterPassOut(settings)) +
           "; its own minute step then counts, so play goes on from " + std::to_string(countAfterPassOutStep(settings));
}

std::string asPercent(double share) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f%%", share * 100);
    return buffer;
}

// The magnitude is negated as unsigned, because the lowest long long has no positive counterpart
// and negating it directly would overflow.
std::string thousands(long long value) {
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    // Commas go in from the right, so an insertion never shifts a position still to come:
    // "1234567" gets one at 4, then at 1. Three digits start at 0 and get none; the index is
    // signed so that shorter numbers end the loop too.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return (value < 0 ? "-" : "") + digits;
}

std::string shortNumber(double value) {
    char buffer[32];
    // NaN fails this comparison and infinity is not below the limit, so both take the short %g
    // form.
    if (std::abs(value) < 1e6)
        std::snprintf(buffer, sizeof buffer, "%.1f", value);
    else
        std::snprintf(buffer, sizeof buffer, "%.3g", value);
    return buffer;
}

// Adjacent literals join into one sentence and only the comma ends an entry; dropping one would
// merge two bullets in printNotModelled.
const std::vector<std::string> NOT_MODELLED = {
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): each sentence spans two literals
    "The game refills the cores when the player eats, drinks, sleeps or takes a tonic; here they only fall, "
    "and stay at 0 once empty.",
    "The game's own limits on core values (0 to 100, more when fortified): here a core keeps what the drains "
    "leave, so a negative drain raises it without bound. The points per hour are what the drains take, "
    "before any limit.",
    "What the player does between minute steps: here he is only busy (in combat) in a random share of the "
    "steps, and asleep in a bedroll on the --sleep-every schedule.",
    "Saving and loading: Torporline.dat is kept out of the way and every session starts from --start minutes "
    "awake.",
    "The game's frame rate and day length: 33 ms frames, and 30 in-game seconds to a second of play.",
};

std::vector<std::string> wrapped(const std::string& text, std::size_t width, const std::string& indent) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        // After the last word find returns npos; clamping it to the size puts the next start past
        // the end. Unclamped, end + 1 would wrap to 0 and the loop would never finish.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        // Repeated and leading spaces give empty words, so they collapse here.
        if (word.empty())
            continue;
        if (!line.empty() && indent.size() + line.size() + 1 + word.size() > width) {
            lines.push_back(indent + line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    // Empty or all-space text yields no lines at all.
    if (!line.empty())
        lines.push_back(indent + line);
    return lines;
}

}  // namespace sim
