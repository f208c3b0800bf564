#include "text/Markup.h"

#include <gtest/gtest.h>

namespace {

TEST(Markup, TagsAreMarkupAndProseIsNot) {
    struct Case {
        std::u32string text;
        bool markup;
    };
    const Case cases[] = {
        {U"<p>a</p>", true},
        {U"text <br> more", true},
        {U"</div>", true},
        {U"<!DOCTYPE html>", true},
        {U"<!-- note -->", true},
        {U"<a href=\"x\">链接</a>", true},
        {U"", false},
        {U"a < b and c > d", false},
        {U"1<2 3>2", false},
        {U"<- back, -> forward", false},
        {U"<p never closed", false},
        {U"<b <i>", true},       // the second one is a tag
        {U"<b\n<x", false},      // a "<" opens before any ">"
        {U"提取码<abcd>", true}, // looks like a tag, so the cleanup is asked for
    };
    for (const Case& c : cases)
        EXPECT_EQ(text::hasMarkup(c.text), c.markup) << std::string(c.text.begin(), c.text.end());
}

} // namespace
