// One capture in text mode as the window and the batch command both run it: the caller's steps
// around the cleanup, interception and chapter number.
#include "text/TextCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextCapture, StepsRunAroundCleanupInOrder) {
    std::vector<std::u32string> seen;
    text::TextCaptureSteps steps;
    steps.before = [&](std::u32string&& t) {
        seen.push_back(U"before:" + t);
        return t + U"\n\n正文";
    };
    steps.prepare = [&](std::u32string&& t) {
        seen.push_back(U"prepare:" + t);
        return t;
    };
    steps.after = [&](std::u32string&& t) {
        seen.push_back(U"after:" + t);
        return t + U"。";
    };
    text::CleanupOptions cleanup;
    const text::TextContent content = text::captureText(U"标题", cleanup, {}, {}, steps);
    EXPECT_EQ(seen, (std::vector<std::u32string>{U"before:标题", U"prepare:标题\n\n正文", U"after:标题\n正文"}));
    EXPECT_EQ(content.text, U"标题\n正文。");
    EXPECT_EQ(content.error, text::InterceptError::None);
}

// Without steps the capture is the cleanup's own result, an interception error included.
TEST(TextCapture, WithoutStepsIsTheCleanup) {
    text::InterceptOptions cut;
    cut.mode = 1;
    cut.key1 = U"(";
    const text::TextContent content = text::captureText(U"keep all of this", {}, cut, {}, {});
    const text::TextContent direct = text::getTextContent(U"keep all of this", {}, cut, {});
    EXPECT_EQ(content.text, direct.text);
    EXPECT_EQ(content.error, direct.error);
    EXPECT_NE(content.error, text::InterceptError::None);
}

} // namespace
