#include "text/TextAssembly.h"

#include <gtest/gtest.h>

using namespace text;

namespace {

using Plan = std::vector<InsertPiece>;
InsertPiece odd(std::u32string t) {
    return {std::move(t), true};
}
InsertPiece plain(std::u32string t) {
    return {std::move(t), false};
}

} // namespace

TEST(TextAssembly, PlansForEveryJoiner) {
    struct Case {
        const char* what;
        int joiner;
        char32_t lastChar; // 0: empty box
        int counter;
        std::u32string text;
        Plan plan;
    };
    const Case cases[] = {
        {"direct, empty box", JoinDirect, 0, 0, U"abc", {plain(U"abc")}},
        {"direct, second capture shaded", JoinDirect, U'c', 1, U"xyz", {odd(U"xyz")}},
        {"ensure break, empty box", JoinEnsureBreak, 0, 0, U"abc", {odd(U"\n"), plain(U"abc")}},
        {"ensure break, second capture", JoinEnsureBreak, U'c', 1, U"xyz", {plain(U"\n"), odd(U"xyz")}},
        {"ensure break, content ends in a line feed", JoinEnsureBreak, U'\n', 1, U"xyz", {odd(U"xyz")}},
        {"ensure break, text starts with a line feed", JoinEnsureBreak, U'c', 2, U"\nxyz", {plain(U"\nxyz")}},
        {"blank line, empty box", JoinBlankLine, 0, 0, U"abc", {odd(U"\n"), plain(U"\n"), plain(U"abc")}},
        {"blank line, second capture", JoinBlankLine, U'c', 1, U"xyz", {plain(U"\n"), odd(U"\n"), odd(U"xyz")}},
        {"blank line, content ends in a line feed", JoinBlankLine, U'\n', 2, U"x", {plain(U"\n"), plain(U"x")}},
        {"separator, empty box", JoinSeparator, 0, 0, U"a", {plain(U"---\na")}},
        {"separator, second capture", JoinSeparator, U'a', 1, U"b", {odd(U"---\nb")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(planInsertTextContent(c.text, c.joiner, U"---\\n", c.lastChar, c.counter), c.plan) << c.what;
}

TEST(TextAssembly, EmptyTextAppendsNothing) {
    for (int joiner = 0; joiner < 4; ++joiner)
        EXPECT_TRUE(planInsertTextContent(U"", joiner, U"-", U'x', 1).empty());
}

TEST(TextAssembly, SeparatorEscapes) {
    EXPECT_EQ(expandSeparator(U"\\n\\n\\n"), U"\n\n\n");
    EXPECT_EQ(expandSeparator(U"a\\tb\\"), U"a\\tb\\");
    EXPECT_EQ(expandSeparator(U"\\\\n"), U"\\\n");
    EXPECT_EQ(expandSeparator(U""), U"");
}

TEST(TextAssembly, CarriageReturnsBecomeLineFeedsInTheBox) {
    EXPECT_EQ(boxLineBreaks(U"a\r\nb\rc\n\r\nd\r"), U"a\nb\nc\n\nd\n");
    EXPECT_EQ(boxLineBreaks(U"no breaks"), U"no breaks");
}
