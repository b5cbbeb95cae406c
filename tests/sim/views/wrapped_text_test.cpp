// Lines broken to fit the console: at the last space that fits, the rest
// indented, a word longer than a line broken where the line ends, a
// character never split, the first line's own indent never a break.
#include <gtest/gtest.h>

#include "views/wrapped_text.h"

namespace {

TEST(WrappedText, BreaksAtTheLastSpaceThatFits) {
    struct Row {
        const char* line;
        std::size_t indent;
        std::size_t width;
        const char* wrapped;
    };
    const Row rows[] = {
        {"short", 2, 10, "short\n"},
        {"exactly ten", 2, 11, "exactly ten\n"},
        {"one two three", 2, 8, "one two\n  three\n"},
        {"  line 4: a b c d", 4, 12, "  line 4: a\n    b c d\n"},
        // The leading spaces are no place to break, even where nothing else is.
        {"    abcdefghij", 2, 8, "    abcd\n  efghij\n"},
        {"abcdefghijkl", 0, 5, "abcde\nfghij\nkl\n"},
        {"a  b", 0, 1, "a\nb\n"},
        {"trailing    ", 0, 8, "trailing\n"},
        // Columns are characters, not bytes: four two-byte letters fit four columns.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 0, 4, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\n\xC3\xA9\n"},
        // A Han character takes two columns, as the console shows it: three
        // fit seven columns, and a path of them breaks at its space.
        {"\xE5\xB0\x8F\xE6\x9E\x97\xE7\xBE\x8E\xE5\x92\xB2", 0, 7,
         "\xE5\xB0\x8F\xE6\x9E\x97\xE7\xBE\x8E\n\xE5\x92\xB2\n"},
        {"C:\\Users\\\xE5\xB0\x8F\xE6\x9E\x97 \xE7\xBE\x8E\xE5\x92\xB2", 2, 14,
         "C:\\Users\\\xE5\xB0\x8F\xE6\x9E\x97\n  \xE7\xBE\x8E\xE5\x92\xB2\n"},
        // Cyrillic and Greek letters are one column each, as Latin ones are.
        {"\xD0\x94\xD0\xBC\xCE\x96\xCF\x89", 0, 4, "\xD0\x94\xD0\xBC\xCE\x96\xCF\x89\n"},
        {"", 0, 5, "\n"},
    };
    for (const Row& row : rows) {
        std::string out;
        sim::appendWrapped(out, row.line, row.indent, row.width);
        EXPECT_EQ(out, row.wrapped) << "'" << row.line << "' in " << row.width;
    }
    EXPECT_EQ(sim::columnsOf("Zo\xC3\xAB \xE5\xB0\x8F\xE6\x9E\x97"), 8u);
}

TEST(WrappedText, ALongLineEndsInLinesThatAllFit) {
    std::string line;
    for (int i = 0; i < 5000; ++i)
        line += "word" + std::to_string(i) + " ";
    std::string out;
    sim::appendWrapped(out, line, 4);
    std::size_t start = 0, lines = 0;
    while (start < out.size()) {
        const std::size_t end = out.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, sim::CONSOLE_COLUMNS);
        start = end + 1;
        ++lines;
    }
    EXPECT_GT(lines, 300u);
}

}  // namespace
