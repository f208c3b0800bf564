// UTF-8 into code points: valid text exactly, invalid bytes as U+FFFD each (or left out), however many there are.

#include "common/Utf.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Decode, EveryByteSequenceGivesItsCharacters) {
    struct Case {
        std::string bytes;
        std::u32string text;
    };
    const std::vector<Case> cases = {
        {"", U""},
        {"abc", U"abc"},
        {"上海 😀", U"上海 😀"},
        // stray continuation bytes outnumber the bytes that open a character
        {"\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"a\xBF\xBF\xBF\xBF", U"a\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xE4\xB8", U"\uFFFD\uFFFD"}, // a cut-off character
        {"\xC0\xAF"
         "b",
         U"\uFFFD\uFFFDb"},                      // an overlong form
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf::toU32(c.bytes), c.text) << c.bytes.size();
        // the dropping form leaves out exactly the bytes that become U+FFFD
        std::u32string kept = c.text;
        std::erase(kept, U'\uFFFD');
        EXPECT_EQ(utf::toU32Dropping(c.bytes), kept) << c.bytes.size();
    }
}

} // namespace
