// The text pipeline on a text the caller gives up gives what it gives on a borrowed one.

#include "text/TextCleanup.h"

#include <gtest/gtest.h>

namespace {

using text::CleanupOptions;
using text::IndexOptions;
using text::InterceptOptions;

TEST(TakenTextContent, EqualsTheBorrowedPipeline) {
    const std::u32string inputs[] = {
        U"  标题\n\n\u3000\u3000正文 1<2\r\n\n  尾行",
        U"<p>前言</p><p>标题：正文</p>\n<p>第二段</p>",
        U"aaK1bbK2cc\nK1dd\n\n",
        U"",
    };
    const auto intercept = [](int mode, std::u32string key1, std::u32string key2) {
        InterceptOptions o;
        o.mode = mode;
        o.key1 = std::move(key1);
        o.key2 = std::move(key2);
        return o;
    };
    // no cut, cuts by keywords, and keywords that do not compile (the text is passed back uncut)
    const InterceptOptions cuts[] = {intercept(0, U"", U""), intercept(1, U"标题：", U""), intercept(3, U"K1", U"K2"),
                                     intercept(3, U"K1", U"(unclosed"), intercept(5, U"正文", U"")};
    CleanupOptions keepAll;
    keepAll.cleanHtml = false;
    keepAll.blankLink = false;
    keepAll.blankIndent = false;
    IndexOptions numbered;
    numbered.style = U"第1章";
    for (const std::u32string& in : inputs) {
        for (const InterceptOptions& cut : cuts) {
            for (const CleanupOptions& cleanup : {CleanupOptions{}, keepAll}) {
                for (const IndexOptions& index : {IndexOptions{}, numbered}) {
                    const text::TextContent borrowed = text::getTextContent(in, cleanup, cut, index);
                    std::u32string given = in;
                    const text::TextContent taken = text::takeTextContent(std::move(given), cleanup, cut, index);
                    EXPECT_EQ(taken.text, borrowed.text) << cut.mode;
                    EXPECT_EQ(taken.error, borrowed.error) << cut.mode;
                }
            }
        }
    }
}

} // namespace
