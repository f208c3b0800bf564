#include "links/HostPathPattern.h"

#include "common/Regex.h"
#include "common/Utf.h"

#include <gtest/gtest.h>

#include <random>

using links::HostPathPattern;
using links::Span;

namespace {

// What the engine gives for the whole pattern: the reference the linear search must equal.
std::vector<Span> reference(const regex::Regex& whole, std::u32string_view text) {
    std::vector<Span> out;
    for (const auto& m : whole.findAll(text))
        if (m.length() > 0) out.push_back({m.start(), m.end()});
    return out;
}

std::string show(const std::vector<Span>& spans) {
    std::string out;
    for (const Span& s : spans)
        out += "[" + std::to_string(s.start) + "," + std::to_string(s.end) + ")";
    return out;
}

const char32_t kAlphabet[] = U"aaas/./hHtTpPS:资 ?=x1_\n";

std::u32string randomText(std::mt19937& rng, size_t length) {
    std::uniform_int_distribution<size_t> pick(0, std::size(kAlphabet) - 2);
    std::u32string out;
    for (size_t i = 0; i < length; ++i)
        out.push_back(kAlphabet[pick(rng)]);
    return out;
}

// Paths as rules produce them (the expression's path with an optional first slash), and a few
// that start with host characters or match in several ways.
const std::u32string kPaths[] = {
    U"(?=s)s/?",
    U"s/.*?x",
    U"[a.]/",
    U"(?i)H/",
    U"(?:a|/s)+?",
    U"\\w/",
    U"(?<![a-z])s",
    U"(s)(?=/)",
    U"/?s/[^\\s]+",
    U"/?s/[-0-9A-Za-z_]+(?:\\?pwd=[0-9A-Za-z]+)?",
    U"/?s/[a-z]",
    U"s",
    U"[^\\s]+",
    U"a/",
    U"as?",
    U"\\.s",
    U"(?:s|ss/)x?",
    U"(?<=a)s/",
    U"/?(?:t/[0-9a-z]+|s\\?x=[a-z]+)",
    U"^a",
    U"s$",
    U"\\bs",
};
const std::u32string kSchemes[] = {U"https", U"http", U"s"};

} // namespace

TEST(HostPathPattern, EqualsTheEngineOnRandomTexts) {
    std::mt19937 rng(20261224);
    const unsigned flags = regex::IgnoreCase | regex::MultiLine;
    for (const auto& scheme : kSchemes) {
        for (const auto& path : kPaths) {
            const HostPathPattern linear(scheme, path, flags, false);
            ASSERT_TRUE(linear.linear()) << utf::toU8(path);
            const regex::Regex whole(U"(" + regex::escape(scheme) + U"://)?([\\w\\.]*)" + path, flags);
            const HostPathPattern check(U"", path, regex::IgnoreCase, true);
            const regex::Regex checkWhole(U"([\\w\\.])+" + path, regex::IgnoreCase);
            for (int round = 0; round < 300; ++round) {
                const std::u32string text = randomText(rng, 1 + round % 40);
                ASSERT_EQ(show(linear.findAll(text)), show(reference(whole, text)))
                    << utf::toU8(path) << " in '" << utf::toU8(text) << "'";
                const auto want = checkWhole.search(text);
                const auto got = check.search(text, 0);
                ASSERT_EQ(got.has_value(), want.has_value()) << utf::toU8(path) << " in '" << utf::toU8(text) << "'";
                if (want) {
                    EXPECT_EQ(got->start, want->start()) << utf::toU8(path) << " in '" << utf::toU8(text) << "'";
                    EXPECT_EQ(got->end, want->end()) << utf::toU8(path) << " in '" << utf::toU8(text) << "'";
                }
            }
        }
    }
}

TEST(HostPathPattern, FallsBackWhereThePathNeedsTheWholePattern) {
    const unsigned flags = regex::IgnoreCase | regex::MultiLine;
    // a back reference into the scheme group, a verb, a path that can match nothing, an
    // alternative of the whole pattern, a quantifier that would repeat the host group
    for (const std::u32string path :
         {U"/s/(\\1)?x", U"/s/(*COMMIT)x", U"x*", U"\\Gs", U"/s/x|h", U"{2}/s/x", U"\\Q/s/\\Ex"}) {
        const HostPathPattern p(U"https", path, flags, false);
        EXPECT_FALSE(p.linear()) << utf::toU8(path);
        const regex::Regex whole(U"(https://)?([\\w\\.]*)" + path, flags);
        for (const std::u32string text : {U"https://a.b/s/x h/s/x", U"s/x /s/ x", U"ab.c/s/x hh h"})
            EXPECT_EQ(show(p.findAll(text)), show(reference(whole, text))) << utf::toU8(path);
    }
    EXPECT_FALSE(HostPathPattern(U"https", U"(", flags, false).valid());
}

TEST(HostPathPattern, KnowsTheHostCharacters) {
    for (char32_t c : std::u32string(U"aZ09_.资ÉŉⅫ"))
        EXPECT_TRUE(links::isHostChar(c)) << static_cast<unsigned>(c);
    for (char32_t c : std::u32string(U"/:?-# \n。，"))
        EXPECT_FALSE(links::isHostChar(c)) << static_cast<unsigned>(c);
    // Every code point, as the engine reads the class in one scan of all of them; asked in an
    // order that starts blocks in their middle and ends them at their edges.
    std::u32string all;
    for (char32_t c = 1; c <= 0x10FFFF; ++c)
        if (c < 0xD800 || c > 0xDFFF) all.push_back(c);
    std::vector<bool> engine(0x110000, false);
    const regex::Regex run(U"[\\w\\.]+", regex::IgnoreCase);
    regex::Regex::Cursor cursor;
    while (auto m = run.next(all, cursor))
        for (size_t i = m->start(); i < m->end(); ++i)
            engine[all[i]] = true;
    size_t wrong = 0;
    for (size_t k = 0; k < all.size(); ++k) {
        const char32_t c = all[(k * 7919 + 128) % all.size()];
        if (links::isHostChar(c) != engine[c] && ++wrong < 5) ADD_FAILURE() << "U+" << std::hex << unsigned(c);
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_FALSE(links::isHostChar(0x110000));
}
