#include "links/CompositeLayout.h"

#include <gtest/gtest.h>

TEST(CompositeLayout, ThreeToARowPaddedByDisplayLength) {
    const auto boxes = links::compositeLayout({U"百度网盘", U"abc", U"磁力链接", U"十一个汉字的规则名称啊", U"x"});
    ASSERT_EQ(boxes.size(), 5u);
    const size_t rows[] = {0, 0, 0, 1, 1}, columns[] = {0, 1, 2, 0, 1};
    const size_t blanks[] = {22 - 8, 22 - 3, 0, 0, 21}; // last of a row: none; 11 CJK = 22 units: none
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].row, rows[i]) << i;
        EXPECT_EQ(boxes[i].column, columns[i]) << i;
        EXPECT_EQ(boxes[i].blanksAfter, blanks[i]) << i;
    }
    EXPECT_EQ(links::compositeLayout({U"一个非常非常非常非常长的规则名称"})[0].blanksAfter, 0u);
    EXPECT_TRUE(links::compositeLayout({}).empty());
}
