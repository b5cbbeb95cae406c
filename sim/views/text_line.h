// Text built by hand into one buffer that is kept from line to line: the
// play command prints a line per minute step, hundreds of thousands a second,
// and printf's format parsing and a string per field would cost more than
// the step itself. Each number comes out exactly as the printf format named
// beside its function would write it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace sim {

// "00" to "99", the two digits of each number below 100 at twice its value:
// numbers are written two digits at a time from their back.
inline constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A number's magnitude, the count of its decimal digits (from the powers of
// ten) and the digits themselves, ending just before `end`, two at a time
// from the back. Templates so that the usual numbers have theirs worked out
// in 32 bits; the digits inline wherever they are written, since in the fast
// paths a call and its saved registers would cost as much as the digits.
template <typename Signed>
inline std::make_unsigned_t<Signed> magnitudeOf(Signed value) {
    // Unsigned, so that the lowest number of its width has a magnitude too.
    using Magnitude = std::make_unsigned_t<Signed>;
    return value < 0 ? Magnitude{0} - static_cast<Magnitude>(value) : static_cast<Magnitude>(value);
}

template <typename Magnitude>
inline std::size_t digitCount(Magnitude magnitude) {
    constexpr std::size_t most = std::numeric_limits<Magnitude>::digits10 + 1;
    std::size_t count = 1;
    for (Magnitude power = 10; count < most && magnitude >= power; power *= 10)
        ++count;
    return count;
}

template <typename Magnitude>
[[gnu::always_inline]] inline void putDigits(char* end, Magnitude magnitude) {
    while (magnitude >= 100) {
        const std::size_t pair = static_cast<std::size_t>(magnitude % 100) * 2;
        magnitude /= 100;
        end -= 2;
        end[0] = DIGIT_PAIRS[pair];
        end[1] = DIGIT_PAIRS[pair + 1];
    }
    if (magnitude >= 10) {
        const std::size_t pair = static_cast<std::size_t>(magnitude) * 2;
        end[-2] = DIGIT_PAIRS[pair];
        end[-1] = DIGIT_PAIRS[pair + 1];
    } else {
        end[-1] = static_cast<char>('0' + magnitude);
    }
}

struct TextLine {
    // Grown when a line needs more, never shrunk: after the first lines of a
    // session nothing is allocated.
    std::unique_ptr<char[]> storage;
    std::size_t capacity = 0;
    std::size_t length = 0;

    void clear() { length = 0; }
    std::string_view view() const { return {storage.get(), length}; }
    std::string text() const { return std::string(view()); }

    // Space for `count` more characters at the end, to write straight into.
    char* room(std::size_t count) {
        if (capacity - length < count)
            grow(count);
        return storage.get() + length;
    }
    void add(char c) {
        *room(1) = c;
        ++length;
    }
    void add(std::string_view part) {
        std::memcpy(room(part.size()), part.data(), part.size());
        length += part.size();
    }
    // "%lld"
    void addNumber(std::int64_t value) {
        // A digit alone, a line's most usual number (a drain's points), here
        // where the call would cost more than the digit.
        if (value >= 0 && value < 10)
            add(static_cast<char>('0' + value));
        else
            addLongerNumber(value);
    }
    // "%*lld": right-aligned in `width` columns, wider numbers as they are
    void addNumberRight(std::int64_t value, std::size_t width);
    // "%-*lld": left-aligned, the rest of `width` filled with spaces
    void addNumberLeft(std::int64_t value, std::size_t width);
    // "%02lld:%02lld:%02lld" of seconds / 3600, seconds / 60 % 60, seconds % 60
    void addClock(std::int64_t seconds);
    // "%*s" of addClock's text: right-aligned in `width` columns
    void addClockRight(std::int64_t seconds, std::size_t width);
    // "%.1f" of ms / 1000.0: tenths of a second, rounded as printf rounds the double
    void addSeconds(std::int64_t ms);

  private:
    void grow(std::size_t count);
    void addLongerNumber(std::int64_t value);
};

}  // namespace sim
