// Numbers are written straight into the line: their length first, from the
// powers of ten, then the digits two at a time from the back. No format to
// parse, no locale, no string made per field.
#include "views/text_line.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sim {
namespace {

// `count` of `fill` from `at`, with room there for at least FILL_RUN: the
// columns of a line are narrower than that, and a fixed run is one store
// where a count of them would be a call to memset.
constexpr std::size_t FILL_RUN = 8;

void putFill(char* at, std::size_t count, char fill) {
    if (count <= FILL_RUN)
        std::memset(at, fill, FILL_RUN);
    else
        std::memset(at, fill, count);
}

// A number as printf writes it with a field width: `pad` spaces on the left
// or the right, or zeros after the sign, up to `width` columns in all.
enum class Fill { SpacesBefore, SpacesAfter, ZerosAfterSign };

void putNumber(TextLine& line, std::int64_t value, std::size_t width, Fill fill) {
    const std::uint64_t magnitude = magnitudeOf(value);
    const std::size_t sign = value < 0 ? 1 : 0;
    const std::size_t digits = digitCount(magnitude);
    const std::size_t pad = sign + digits < width ? width - sign - digits : 0;
    // Room for a whole fill run past the number too, however little of it counts.
    char* at = line.room(pad + sign + digits + FILL_RUN);
    line.length += pad + sign + digits;
    if (fill == Fill::SpacesBefore && pad != 0) {
        putFill(at, pad, ' ');
        at += pad;
    }
    if (sign != 0)
        *at++ = '-';
    if (fill == Fill::ZerosAfterSign && pad != 0) {
        putFill(at, pad, '0');
        at += pad;
    }
    putDigits(at + digits, magnitude);
    at += digits;
    if (fill == Fill::SpacesAfter && pad != 0)
        putFill(at, pad, ' ');
}

// The clock's text, "%02lld:%02lld:%02lld", and its length.
std::size_t clockLength(std::int64_t seconds) {
    std::size_t length = 2;  // the colons
    for (const std::int64_t part : {seconds / 3600, seconds / 60 % 60, seconds % 60})
        length += std::max<std::size_t>(2, digitCount(magnitudeOf(part)) + (part < 0 ? 1 : 0));
    return length;
}

}  // namespace

void TextLine::grow(std::size_t count) {
    const std::size_t wanted = std::max({capacity * 2, length + count, std::size_t{256}});
    std::unique_ptr<char[]> larger(new char[wanted]);
    if (length != 0)
        std::memcpy(larger.get(), storage.get(), length);
    storage = std::move(larger);
    capacity = wanted;
}

// The numbers that fit a column of each width up to a fill run.
constexpr std::uint64_t FITS_BELOW[FILL_RUN + 1] = {0, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The usual number of a line, a count, a core or a time in milliseconds:
// not negative and at most FILL_RUN digits, so that the fast paths below can
// write their column's whole fill run in one store.
constexpr std::uint64_t USUAL_BELOW = FITS_BELOW[FILL_RUN];

bool isUsual(std::int64_t value) { return value >= 0 && value < static_cast<std::int64_t>(USUAL_BELOW); }

void TextLine::addLongerNumber(std::int64_t value) {
    if (isUsual(value)) {
        const std::size_t digits = digitCount(static_cast<std::uint64_t>(value));
        putDigits(room(digits) + digits, static_cast<std::uint32_t>(value));
        length += digits;
        return;
    }
    putNumber(*this, value, 0, Fill::SpacesBefore);
}

void TextLine::addNumberRight(std::int64_t value, std::size_t width) {
    // A usual number that fits its column (nothing fits a column of none):
    // the column filled with spaces, then the digits over its end.
    if (value >= 0 && width <= FILL_RUN && static_cast<std::uint64_t>(value) < FITS_BELOW[width]) {
        char* const start = room(FILL_RUN);
        std::memset(start, ' ', FILL_RUN);
        putDigits(start + width, static_cast<std::uint32_t>(value));
        length += width;
        return;
    }
    putNumber(*this, value, width, Fill::SpacesBefore);
}

void TextLine::addNumberLeft(std::int64_t value, std::size_t width) {
    // A usual number in a column of at most a fill run: the digits, then the
    // run of spaces after them, of which the column's rest counts.
    if (isUsual(value) && width <= FILL_RUN) {
        const std::size_t digits = digitCount(static_cast<std::uint64_t>(value));
        char* const start = room(digits + FILL_RUN);
        putDigits(start + digits, static_cast<std::uint32_t>(value));
        std::memset(start + digits, ' ', FILL_RUN);
        length += std::max(digits, width);
        return;
    }
    putNumber(*this, value, width, Fill::SpacesAfter);
}

void TextLine::addClock(std::int64_t seconds) {
    // The usual clock, every part 0 to 59 and the hours below 100, in one go
    // (in 32 bits, where dividing by a constant is cheaper).
    if (seconds >= 0 && seconds < std::int64_t{100} * 3600) {
        const std::uint32_t within = static_cast<std::uint32_t>(seconds);
        // NOLINTBEGIN(bugprone-implicit-widening-of-multiplication-result): 32 bits on purpose, at most 198
        const std::size_t hours = within / 3600 * 2;
        const std::size_t minutes = within / 60 % 60 * 2;
        const std::size_t rest = within % 60 * 2;
        // NOLINTEND(bugprone-implicit-widening-of-multiplication-result)
        char* at = room(8);
        length += 8;
        at[0] = DIGIT_PAIRS[hours];
        at[1] = DIGIT_PAIRS[hours + 1];
        at[2] = ':';
        at[3] = DIGIT_PAIRS[minutes];
        at[4] = DIGIT_PAIRS[minutes + 1];
        at[5] = ':';
        at[6] = DIGIT_PAIRS[rest];
        at[7] = DIGIT_PAIRS[rest + 1];
        return;
    }
    putNumber(*this, seconds / 3600, 2, Fill::ZerosAfterSign);
    add(':');
    putNumber(*this, seconds / 60 % 60, 2, Fill::ZerosAfterSign);
    add(':');
    putNumber(*this, seconds % 60, 2, Fill::ZerosAfterSign);
}

void TextLine::addClockRight(std::int64_t seconds, std::size_t width) {
    const std::size_t size = seconds >= 0 && seconds < std::int64_t{100} * 3600 ? 8 : clockLength(seconds);
    if (size < width) {
        putFill(room(width - size + FILL_RUN), width - size, ' ');
        length += width - size;
    }
    addClock(seconds);
}

void TextLine::addSeconds(std::int64_t ms) {
    // Beyond 2^53 ms (285,000 years) the double no longer holds every
    // millisecond, and only printf knows how it rounds what it holds.
    constexpr std::int64_t EXACT = std::int64_t{1} << 53;
    if (ms >= EXACT || ms <= -EXACT) {
        char buffer[48];
        const int size = std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(ms) / 1000.0);
        add(std::string_view(buffer, static_cast<std::size_t>(std::clamp(size, 0, 47))));
        return;
    }
    const std::uint64_t magnitude = magnitudeOf(ms);
    std::uint64_t tenths = magnitude / 100;
    const std::uint64_t rest = magnitude % 100;
    // printf rounds the double nearest ms / 1000, not the decimal. At half a
    // tenth the double mostly lies a little above or below, and the fused
    // multiply-add tells which side exactly; where it holds the half itself
    // (0.75 s, 2.25 s), printf rounds to the even tenth.
    bool up = rest > 50;
    if (rest == 50) {
        const double seconds = static_cast<double>(magnitude) / 1000.0;
        const double above = std::fma(seconds, 1000.0, -static_cast<double>(magnitude));
        up = above > 0 || (above == 0 && tenths % 2 == 1);
    }
    tenths += up ? 1 : 0;
    if (ms < 0)
        add('-');
    addNumber(static_cast<std::int64_t>(tenths / 10));
    add('.');
    add(static_cast<char>('0' + tenths % 10));
}

}  // namespace sim
