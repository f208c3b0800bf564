#include "links/LinkTableOps.h"

#include <gtest/gtest.h>

using namespace links;

namespace {

// Rows 1..n by their old numbers after a move.
std::vector<size_t> rowsAfter(const MoveResult& r) {
    std::vector<size_t> out;
    for (size_t from : r.order)
        out.push_back(from + 1);
    return out;
}

std::vector<size_t> zeroBased(std::vector<size_t> oneBased) {
    for (auto& p : oneBased)
        --p;
    return oneBased;
}

} // namespace

TEST(TableMoves, Examples) {
    using Move = MoveResult (*)(size_t, std::vector<size_t>);
    struct Case {
        const char* what;
        Move move;
        std::vector<size_t> selected; // 1-based
        std::vector<size_t> rows;
        std::vector<size_t> selection; // 1-based, after the move
    };
    const Case cases[] = {
        {"up 2,4,5", moveUp, {2, 4, 5}, {2, 1, 4, 5, 3}, {1, 3, 4}},
        {"up 1,3,4", moveUp, {1, 3, 4}, {1, 3, 4, 2, 5}, {1, 2, 3}},
        {"up 1,2 stays", moveUp, {1, 2}, {1, 2, 3, 4, 5}, {1, 2}},
        {"up adjacent pair", moveUp, {3, 4}, {1, 3, 4, 2, 5}, {2, 3}},
        {"up nothing selected", moveUp, {}, {1, 2, 3, 4, 5}, {}},
        {"down 1,2,5", moveDown, {1, 2, 5}, {3, 1, 2, 4, 5}, {2, 3, 5}},
        {"down 4,5 stays", moveDown, {4, 5}, {1, 2, 3, 4, 5}, {4, 5}},
        {"down 2", moveDown, {2}, {1, 3, 2, 4, 5}, {3}},
        {"top 3,5", moveTop, {5, 3}, {3, 5, 1, 2, 4}, {1, 2}},
        {"top 1,2 stays", moveTop, {1, 2}, {1, 2, 3, 4, 5}, {1, 2}},
        {"bottom 4,5 stays", moveBottom, {4, 5}, {1, 2, 3, 4, 5}, {4, 5}},
        {"bottom 1,2", moveBottom, {1, 2}, {3, 4, 5, 1, 2}, {4, 5}},
        {"bottom all", moveBottom, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        const MoveResult r = c.move(5, zeroBased(c.selected));
        EXPECT_EQ(rowsAfter(r), c.rows) << c.what;
        EXPECT_EQ(r.selection, zeroBased(c.selection)) << c.what;
    }
    // positions past the end and repeats are ignored
    EXPECT_EQ(rowsAfter(moveUp(3, {2, 2, 9})), (std::vector<size_t>{1, 3, 2}));
    EXPECT_TRUE(moveDown(0, {0}).order.empty());
}

TEST(TableMoves, ApplyAndRemove) {
    std::vector<std::string> rows{"a", "b", "c", "d"};
    applyOrder(rows, moveBottom(4, {0}).order);
    EXPECT_EQ(rows, (std::vector<std::string>{"b", "c", "d", "a"}));
    removeRows(rows, {0, 2});
    EXPECT_EQ(rows, (std::vector<std::string>{"c", "a"}));
}

TEST(DuplicateRows, KeepsTheRowThatCarriesMost) {
    const auto duplicateRows = [](const std::vector<LinkRecord>& rows) { return removeDuplicates(rows).removed; };
    auto row = [](std::u32string link, std::u32string code, std::u32string remark = U"") {
        return LinkRecord{std::move(link), std::move(code), std::move(remark), U"规则"};
    };
    // the longest code wins, whatever its place
    EXPECT_EQ(duplicateRows({row(U"L", U""), row(U"L", U"abcd"), row(U"L", U"ab")}), (std::vector<size_t>{0, 2}));
    // equal code and remark: the later row stays
    EXPECT_EQ(duplicateRows({row(U"L", U"ab", U"r"), row(U"L", U"ab", U"r")}), (std::vector<size_t>{0}));
    // equal codes: the longer remark stays, even when it comes first
    EXPECT_EQ(duplicateRows({row(U"L", U"ab", U"长备注"), row(U"L", U"cd", U"短")}), (std::vector<size_t>{1}));
    // letter case matters; other links are untouched
    EXPECT_TRUE(duplicateRows({row(U"https://h.test/A", U""), row(U"https://h.test/a", U""), row(U"x", U"")}).empty());
    EXPECT_EQ(duplicateRows({row(U"a", U""), row(U"b", U"1"), row(U"a", U"1"), row(U"b", U"")}),
              (std::vector<size_t>{0, 3}));
    EXPECT_TRUE(duplicateRows({}).empty());
}

TEST(DuplicateRows, FormsOfOneShareAreOneLink) {
    const auto row = [](std::u32string link, std::u32string code, std::u32string remark, std::u32string type) {
        return LinkRecord{std::move(link), std::move(code), std::move(remark), std::move(type)};
    };
    const std::u32string address(kAddressRule);
    // the drive rule's row stays, with the code and password the address rule's row found
    const std::vector<LinkRecord> rows = {
        row(U"http://pan.baidu.com/s/1Ab", U"ab12", U"解压密码：x1", address),
        row(U"https://pan.baidu.com/s/1Ab", U"", U"", U"百度网盘"),
        row(U"https://pan.quark.cn/s/7c6d#/list/share", U"", U"", address),
        row(U"https://pan.quark.cn/s/7c6d", U"", U"", U"夸克网盘"),
        row(U"https://pan.xunlei.com/s/VNx?pwd=mx04#", U"mx04", U"", address),
        row(U"https://pan.xunlei.com/s/VNx?pwd=mx04", U"mx04", U"解压密码：p", U"迅雷云盘"),
        row(U"https://pan.baidu.com/s/1AB", U"", U"", U"百度网盘"), // another share: case matters
    };
    const Deduplication d = removeDuplicates(rows);
    EXPECT_EQ(d.removed, (std::vector<size_t>{0, 2, 4}));
    ASSERT_EQ(d.changed.size(), 1u);
    EXPECT_EQ(d.changed[0].first, 1u);
    EXPECT_EQ(d.changed[0].second, row(U"https://pan.baidu.com/s/1Ab", U"ab12", U"解压密码：x1", U"百度网盘"));

    EXPECT_EQ(shareKey(U"HTTP://pan.quark.cn/s/7c6d#/list/share/123"), U"https://pan.quark.cn/s/7c6d");
    EXPECT_EQ(shareKey(U"https://h.test/a#b"), U"https://h.test/a#b");
}
