#include "common/TextLines.h"

#include "common/Regex.h"
#include "common/Utf.h"

#include <gtest/gtest.h>

#include <random>

using publicMethods::deleteBlankLine;

TEST(TextLines, DeleteBlankLineDropsWhiteLines) {
    EXPECT_EQ(deleteBlankLine(U"a\n\n  \n\u3000\t\nb\n"), U"a\nb\n");
    EXPECT_EQ(deleteBlankLine(U"\n\na\n  b  \n"), U"a\n  b  \n");
    EXPECT_EQ(deleteBlankLine(U"a\r\n\r\nb"), U"a\r\nb");
}

TEST(TextLines, DeleteBlankLineOp1DropsIndentsAndBlankLines) {
    EXPECT_EQ(deleteBlankLine(U"  a\n\n\u3000\u3000b\n\t \n c d", 1), U"a\nb\nc d");
    EXPECT_EQ(deleteBlankLine(U"a\n", 1), U"a\n");
    EXPECT_EQ(deleteBlankLine(U"", 1), U"");
}

TEST(TextLines, DeleteBlankLineRemovesWhatItsPatternsMatch) {
    // Against the patterns it stands for, over many short texts of white space, line breaks and
    // letters in every order.
    const regex::Regex blankLines(U"^\\s*$\\n", regex::MultiLine);
    const regex::Regex indents(U"^[ \u3000\\s]+", regex::MultiLine);
    const regex::Regex lineStarts(U"^\\s+", regex::MultiLine); // the same set: text mode's 清行首空格
    const std::u32string alphabet = U"a \n\r\t\u3000\u0085\u2028\u00a0b";
    std::mt19937 random(26);
    for (int round = 0; round < 20000; ++round) {
        std::u32string text(random() % 12, U' ');
        for (char32_t& c : text)
            c = alphabet[random() % alphabet.size()];
        EXPECT_EQ(deleteBlankLine(text, 0), *blankLines.substitute(text, U"")) << utf::toU8(text);
        EXPECT_EQ(deleteBlankLine(text, 1), *indents.substitute(text, U"")) << utf::toU8(text);
        EXPECT_EQ(deleteBlankLine(text, 1), *lineStarts.substitute(text, U"")) << utf::toU8(text);
    }
}

// A text large enough to be worked on in stretches side by side, full of blank runs that the
// stretches' cuts fall into, gives what the patterns give.
TEST(TextLines, DeleteBlankLineInStretchesRemovesWhatItsPatternsMatch) {
    const regex::Regex blankLines(U"^\\s*$\\n", regex::MultiLine);
    const regex::Regex indents(U"^[ \u3000\\s]+", regex::MultiLine);
    const std::u32string alphabet = U"a \n\n\n\r\t\u3000b";
    std::mt19937 random(27);
    std::u32string text;
    while (text.size() < 1'200'000) {
        text += alphabet[random() % alphabet.size()];
        if (random() % 50 == 0) text += std::u32string(random() % 4000, random() % 2 ? U'\n' : U' ');
    }
    EXPECT_EQ(deleteBlankLine(text, 0), *blankLines.substitute(text, U""));
    EXPECT_EQ(deleteBlankLine(text, 1), *indents.substitute(text, U""));
}
