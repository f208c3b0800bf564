#include "text/HtmlDocument.h"
#include "text/HtmlEntities.h"

#include <gtest/gtest.h>

using html::Document;
using html::NodeKind;

namespace {

std::u32string names(const Document& doc, const std::vector<size_t>& ids) {
    std::u32string out;
    for (size_t id : ids) {
        if (!out.empty()) out += U",";
        const auto& n = doc.node(id);
        out += n.kind == NodeKind::Element ? n.name : n.kind == NodeKind::Text ? U"#" + n.text : U"!";
    }
    return out;
}

std::u32string roundTrip(std::u32string_view in) {
    const auto doc = Document::parse(in);
    std::u32string out;
    for (size_t id : doc.topLevel())
        out += doc.outerHtml(id);
    return out;
}

} // namespace

TEST(HtmlEntities, TableIsTheCompleteStandardList) {
    const auto table = html::namedReferences();
    EXPECT_EQ(table.size(), 2231u);
    for (size_t i = 1; i < table.size(); ++i)
        ASSERT_LT(table[i - 1].name, table[i].name);
    ASSERT_NE(html::findNamedReference("CounterClockwiseContourIntegral;"), nullptr);
    EXPECT_EQ(html::findNamedReference("CounterClockwiseContourIntegral;")->first, 0x2233u);
    const auto* nvlt = html::findNamedReference("nvlt;"); // two code points
    ASSERT_NE(nvlt, nullptr);
    EXPECT_EQ(nvlt->first, U'<');
    EXPECT_EQ(nvlt->second, 0x20D2u);
    EXPECT_EQ(html::findNamedReference("ampx;"), nullptr);
}

TEST(HtmlEntities, DecodesLikeBrowsers) {
    struct Case {
        std::u32string in;
        bool attribute;
        std::u32string out;
    };
    const Case cases[] = {
        {U"a &amp; b &lt;&gt;&quot;&nbsp;", false, U"a & b <>\"\u00A0"},
        {U"&notin; &notit; &not", false, U"\u2209 \u00ACit; \u00AC"}, // longest name, legacy without ";"
        {U"&copy2024 &hellip;", false, U"\u00A92024 \u2026"},
        {U"&#65;&#x4e2d;&#X4E2D&#0;&#128;&#x110000;&#xD800;", false, U"A中中\uFFFD\u20AC\uFFFD\uFFFD"},
        {U"&#; &#x; &; &unknown; & x", false, U"&#; &#x; &; &unknown; & x"},
        {U"&AMP &Amp;", false, U"& &Amp;"},             // names are case-sensitive
        {U"?a=1&copy=2&amp;b", true, U"?a=1&copy=2&b"}, // legacy name before "=" stays
        {U"&copyx &copy;x", true, U"&copyx \u00A9x"},
        {U"&nvlt;", false, U"<\u20D2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(html::decodeCharacterReferences(c.in, c.attribute), c.out) << std::string(c.in.begin(), c.in.end());
}

TEST(HtmlParser, BuildsOnlyTheTagsPresent) {
    const auto doc = Document::parse(U"loose <b>bold</b> text<p>para");
    EXPECT_EQ(names(doc, doc.topLevel()), U"#loose ,b,# text,p");
    EXPECT_EQ(doc.findElement(U"body"), Document::npos);
    EXPECT_EQ(doc.findElement(U"html"), Document::npos);
    const size_t p = doc.findElement(U"p");
    EXPECT_EQ(names(doc, doc.children(p)), U"#para");
    EXPECT_EQ(doc.textContent(doc.findElement(U"b")), U"bold");
}

TEST(HtmlParser, EndTagsCloseTheNearestOpenElementOfTheirName) {
    // </b> closes b and the i inside it; the stray </u> and </div> are ignored.
    const auto doc = Document::parse(U"<div><b>1<i>2</b>3</u></div></div>4");
    EXPECT_EQ(names(doc, doc.topLevel()), U"div,#4");
    const size_t div = doc.findElement(U"div");
    EXPECT_EQ(names(doc, doc.children(div)), U"b,#3");
    EXPECT_EQ(names(doc, doc.children(doc.findElement(U"b"))), U"#1,i");
}

TEST(HtmlParser, VoidAndSelfClosingElementsHoldNothing) {
    const auto doc = Document::parse(U"<P>a<BR>b<img src=x>c<div/>d</br>e</P>");
    const size_t p = doc.findElement(U"p");
    EXPECT_EQ(names(doc, doc.children(p)), U"#a,br,#b,img,#c,div,#d,br,#e");
}

TEST(HtmlParser, AttributesAreLowerCaseDecodedAndFirstWins) {
    const auto doc = Document::parse(U"<font NAME='宋体' size=14 color=\"a&amp;b\" bold name=x>t</font>");
    const auto& font = doc.node(doc.findElement(U"font"));
    ASSERT_EQ(font.attributes.size(), 4u);
    EXPECT_EQ(*font.attribute(U"name"), U"宋体");
    EXPECT_EQ(*font.attribute(U"size"), U"14");
    EXPECT_EQ(*font.attribute(U"color"), U"a&b");
    ASSERT_NE(font.attribute(U"bold"), nullptr);
    EXPECT_EQ(*font.attribute(U"bold"), U"");
    EXPECT_EQ(font.attribute(U"missing"), nullptr);
}

TEST(HtmlParser, RawTextAndCommentsAreNotParsed) {
    const auto doc = Document::parse(U"<script>if (a<b && c>d) x='</p>';</SCRIPT ><!-- <b>not</b> -->"
                                     U"<title>a &amp; <b></title><?php echo ?>");
    EXPECT_EQ(names(doc, doc.topLevel()), U"script,!,title,!");
    EXPECT_EQ(doc.textContent(doc.findElement(U"script")), U"if (a<b && c>d) x='</p>';");
    EXPECT_EQ(doc.textContent(doc.findElement(U"title")), U"a & <b>");
    EXPECT_EQ(doc.node(2).text, U" <b>not</b> ");
}

TEST(HtmlParser, MalformedMarkupKeepsItsText) {
    struct Case {
        std::u32string in, out;
    };
    const Case cases[] = {
        {U"a < b > c", U"a &lt; b &gt; c"},
        // A tag cut off by the end runs to the end and is dropped.
        {U"x <b class=\"y", U"x "},
        {U"<p>a</p><p class=\"x>yyy</p>\n<p>more</p>", U"<p>a</p>"},
        {U"x </b", U"x "},
        // "--!>" closes a comment as "-->" does; "--!" alone does not.
        {U"<!-- note --!>after<!--x-->", U"<!-- note -->after<!--x-->"},
        {U"<!--a--!b-->c", U"<!--a--!b-->c"},
        {U"1 </> 2", U"1  2"},
        {U"<p>a<p>b", U"<p>a<p>b</p></p>"}, // nothing implied: p nests
        {U"<br/><hr>", U"<br><hr>"},
        {U"<a href=x?a=1&amp;b=2>&lt;&amp;&gt;</a>", U"<a href=\"x?a=1&amp;b=2\">&lt;&amp;&gt;</a>"},
        {U"<!DOCTYPE html><!--c-->", U"<!DOCTYPE html><!--c-->"},
        {U"<!--->x", U"<!---->x"},
        {U"<script>a<b", U"<script>a<b</script>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundTrip(c.in), c.out) << std::string(c.in.begin(), c.in.end());
}

TEST(HtmlParser, DeepNestingNeedsNoRecursion) {
    std::u32string in;
    for (int i = 0; i < 200000; ++i)
        in += U"<div>";
    in += U"x";
    const auto doc = Document::parse(in);
    EXPECT_EQ(doc.size(), 200001u);
    EXPECT_EQ(doc.textContent(0), U"x");
    EXPECT_EQ(doc.outerHtml(0).size(), 200000u * 11 + 1);
}
