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

TEST(Utf8Decode, ALargeTextIsReadInStretchesAsInOne) {
    // Large enough to be checked and decoded in stretches side by side: the characters are those
    // of its pieces decoded one by one, and a fault anywhere, at a cut or at the end, is found.
    const std::string piece = "abc 上海\n😀 défg ";
    std::string bytes;
    while (bytes.size() < (9u << 20))
        bytes += piece;
    std::u32string pieces;
    for (size_t at = 0; at < bytes.size(); at += piece.size())
        pieces += utf::toU32(std::string_view(bytes).substr(at, piece.size()));
    EXPECT_TRUE(utf::isValidUtf8(bytes));
    EXPECT_EQ(utf::toU32(bytes), pieces);
    for (const size_t at : {bytes.size() / 8 * 3, bytes.size() / 2, bytes.size() - 1}) {
        std::string broken = bytes;
        broken[at] = '\xFF';
        EXPECT_FALSE(utf::isValidUtf8(broken)) << at;
        const std::u32string text = utf::toU32(broken);
        EXPECT_NE(text.find(U'\uFFFD'), std::u32string::npos) << at;
    }
}

} // namespace
