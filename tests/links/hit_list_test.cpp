// A capture's hits held compactly: every text comes back as it went in, whatever its code points,
// and texts compare as their code points do (the hits are sorted by them).
#include "links/HitList.h"
#include "links/LinkCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using links::HitList;

// Each kind of code point the byte form has a length for, and values no text should hold but a
// capture could (surrogates, values past U+10FFFF), which must not be replaced.
const std::vector<std::u32string> kTexts = {
    U"",
    U"https://pan.baidu.com/s/1Ab",
    U"\u00e9\u07ff",
    U"提取码：\u0800\uffff",
    U"\U00010000\U0010ffff",
    std::u32string{char32_t{0xD800}, char32_t{0xDFFF}},
    std::u32string{char32_t{0x110000}, char32_t{0x1FFFFF}},
    std::u32string{char32_t{0x200000}, char32_t{0x7FFFFFFF}, char32_t{0xFFFFFFFF}},
    std::u32string{U'a', char32_t{0}, U'b'},
};

// Every text of kTexts put into one block of `list`, in order.
std::vector<HitList::Text> putAll(HitList& list) {
    list.blocks.resize(1);
    std::vector<HitList::Text> put;
    for (const std::u32string& t : kTexts)
        put.push_back(HitList::put(list.blocks[0], 0, t));
    return put;
}

TEST(HitList, TextsComeBackAsTheyWentIn) {
    HitList list;
    const std::vector<HitList::Text> put = putAll(list);
    for (size_t i = 0; i < kTexts.size(); ++i)
        EXPECT_EQ(list.text(put[i]), kTexts[i]) << i;
}

TEST(HitList, TextsCompareAsTheirCodePoints) {
    HitList list;
    const std::vector<HitList::Text> put = putAll(list);
    for (size_t i = 0; i < kTexts.size(); ++i)
        for (size_t j = 0; j < kTexts.size(); ++j)
            EXPECT_EQ(list.bytes(put[i]) < list.bytes(put[j]), kTexts[i] < kTexts[j]) << i << " " << j;
}

// The batch command takes the list, the window the LinkHits: both are the same hits.
TEST(HitList, AListHoldsTheHitsTheCaptureGives) {
    const links::LinkRule share{U"分享", U"https://h.test/s/[0-9a-z]+", U"", U"提取码", U"", 0, 0, 8};
    const links::LinkRule other{U"别处", U"https://o.test/[0-9a-z]+", U"", U"提取码", U"", 0, 0, 0};
    const std::u32string text = U"看这里 https://o.test/q1 提取码：ab12\n"
                                U"https://h.test/s/x9 提取码：cd34 \U00010437说明\n"
                                U"再发一次 https://h.test/s/x9\n";
    links::LinkCaptureSteps steps;
    const links::LinkCapture hits = links::captureLinks(text, links::RuleChoice::Composite, {share, other}, steps);
    steps.asList = true;
    links::LinkCapture listed = links::captureLinks(text, links::RuleChoice::Composite, {share, other}, steps);
    ASSERT_EQ(hits.hits.size(), 3u);
    EXPECT_TRUE(listed.hits.empty());
    EXPECT_EQ(hits.hits[2].code, U"cd34"); // the repeated link takes its code
    ASSERT_EQ(listed.list.size(), hits.hits.size());
    for (size_t i = 0; i < hits.hits.size(); ++i)
        EXPECT_EQ(listed.list.hit(i), hits.hits[i]) << i;
}

} // namespace
