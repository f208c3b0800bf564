#include "common/TextLines.h"

#include <gtest/gtest.h>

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
