#include "links/LinkRowFormats.h"

#include "common/Utf.h"

#include <gtest/gtest.h>

namespace {

const links::LinkRecord kPlain{U"https://h.test/s/1", U"ab12", U"备注", U"测试盘"};
const links::LinkRecord kAwkward{U"https://h.test/s/\"2\"", U"", U"解压密码：p,w\n第二行\t\\", U"规则"};

TEST(LinkRowFormats, EveryRecordIsOneLineOrOneRecord) {
    EXPECT_EQ(utf::toU8(links::tsvTitles()), "序号\t链接\t提取码\t备注\t类型\t文件\n");
    EXPECT_EQ(utf::toU8(links::tsvRow(3, kPlain, U"a.txt")), "3\thttps://h.test/s/1\tab12\t备注\t测试盘\ta.txt\n");
    EXPECT_EQ(utf::toU8(links::tsvRow(4, kAwkward, U"b\tc.txt")),
              "4\thttps://h.test/s/\"2\"\t\t解压密码：p,w\\n第二行\\t\\\\\t规则\tb\\tc.txt\n");

    EXPECT_EQ(utf::toU8(links::csvTitles()), "序号,链接,提取码,备注,类型,文件\r\n");
    EXPECT_EQ(utf::toU8(links::csvRow(4, kAwkward, U"b.txt")),
              "4,\"https://h.test/s/\"\"2\"\"\",,\"解压密码：p,w\n第二行\t\\\",规则,b.txt\r\n");

    EXPECT_EQ(utf::toU8(links::jsonRecord(4, kAwkward, U"b.txt")),
              "{\"index\": 4, \"link\": \"https://h.test/s/\\\"2\\\"\", \"code\": \"\", \"remark\": "
              "\"解压密码：p,w\\n第二行\\t\\\\\", \"type\": \"规则\", \"file\": \"b.txt\"}");
    EXPECT_EQ(utf::toU8(links::jsonString(U"\x01\u2028x")), "\"\\u0001\\u2028x\"");
}

} // namespace
