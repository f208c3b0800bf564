// HTML to the text a browser shows: one small fixture per shape of markup, each checked against
// what Chromium gives for it: its innerText, with one line feed kept after a final block, and
// where its copy of a selection writes otherwise (images as their alternative text, no-break
// spaces as blanks, no line of their own for boxes out of the flow), as the copy writes it.
#include "text/HtmlText.h"

#include <gtest/gtest.h>

namespace {

std::string shown(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c == U'\n')
            out += "\\n";
        else if (c == U'\t')
            out += "\\t";
        else if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else
            out += "\\u{" + std::to_string(static_cast<unsigned>(c)) + "}";
    }
    return out;
}

struct Case {
    const char* what;
    std::u32string in, out;
};

void check(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(shown(html::renderedText(c.in)), shown(c.out)) << c.what;
}

TEST(RenderedText, CharacterReferencesAreDecodedOnce) {
    check({
        {"text", U"<p>&lt;b&gt; &amp;amp; &amp;lt; &#x4E2D;&#25991; &copy &notit;</p>",
         U"<b> &amp; &lt; 中文 © ¬it;\n"},
        {"a page's body", U"<html><body>Tom &amp; Jerry &lt;3</body></html>", U"Tom & Jerry <3\n"},
        {"a fragment without a body", U"a &amp; b <i>c</i>", U"a & b c"},
        {"a no-break space is a blank", U"<p>a&nbsp;&nbsp;b</p>", U"a  b\n"},
    });
}

TEST(RenderedText, TagsEndAtTheirOwnClose) {
    check({
        {"quoted > in an attribute", U"<body><a title=\"Vec&lt;T&gt;\" style=\"color:red\">Vec</a></body>", U"Vec\n"},
        {"raw > in an attribute", U"x<a title='a>b' href=\"c>d\">link</a>y", U"xlinky"},
        {"a tag over lines", U"a<span\nclass=x>b", U"ab"},
        {"a quote never closed drops the rest", U"<body><p>a</p><p class=\"x>yyy</p>\n</body>", U"a\n"},
        {"a < that starts no tag", U"<b>1 < 2</b> and 3<4", U"1 < 2 and 3<4"},
    });
}

TEST(RenderedText, HiddenElementsGoEachOnItsOwn) {
    check({
        {"two scripts keep what lies between", U"<script>x</script>keep<SCRIPT type=a>y</script>rest", U"keeprest"},
        {"script text that looks like tags",
         U"<body>a<script>if (x<y) z='</p>';</script>b<style>p{color:red}</style>c</body>", U"abc\n"},
        {"template, noscript, title", U"<title>T</title><template><p>t</p></template><noscript>n</noscript>v", U"v"},
        {"the head of a page", U"<html><head><title>T</title><style>b{}</style></head><body>x</body></html>", U"x\n"},
        {"hidden attribute and inline display:none",
         U"<p hidden>h</p><div style=\"display:none\">n</div><span style=\"DISPLAY: None !important\">s</span>v", U"v"},
        {"inside a hidden element nothing shows", U"<div hidden><p>a</p><div style='display:block'>b</div></div>c",
         U"c"},
        {"a closed details shows its summary", U"<details><summary>S</summary>body</details>x", U"S\nx"},
        {"an open details shows all", U"<details open><summary>S</summary>body</details>", U"S\nbody\n"},
        {"media fallback and form values", U"a<video>v</video><textarea>t</textarea><input value=i>b", U"ab"},
        {"an image is its alternative text, as a copy writes it", U"a<img alt=\"m n\"><img src=x.png>b", U"am nb"},
        {"an absolute block starts no line",
         U"<h3>Title<span style=\"position: absolute; display: block\">#</span></h3>", U"Title#\n"},
    });
}

TEST(RenderedText, BlocksBreakLinesAndInlineElementsDoNot) {
    check({
        {"paragraphs get a blank line between", U"<p>a</p><p>b</p>", U"a\n\nb\n"},
        {"table cells a tab, rows a line",
         U"<table><tr><th>h1</th> <th>h2</th></tr>\n<tr><td> c1 </td><td>c2</td></tr></table>", U"h1\th2\nc1\tc2\n"},
        {"rows across head and body",
         U"<table><thead><tr><td>a</td></tr></thead><tbody><tr><td>b</td></tr></tbody></table>", U"a\nb\n"},
        {"cells and rows without end tags", U"<table><tr><td>a<td>b<tr><td>c<td>d</table>", U"a\tb\nc\td\n"},
        {"definition lists", U"<dl><dt>term</dt><dd>def</dd></dl>", U"term\ndef\n"},
        {"list items", U"<ol><li>1</li><li>2</li></ol>x<ul><li>a<li>b</ul>", U"1\n2\nx\na\nb\n"},
        {"sections of a page",
         U"<h2>h</h2><blockquote>q</blockquote><section>s</section><article>a</article>"
         U"<figure>f<figcaption>c</figcaption></figure><table><caption>t</caption></table>",
         U"h\nq\ns\na\nf\nc\nt\n"},
        {"spans are inline", U"<span>a</span><span>b</span> <b>c</b>", U"ab c"},
        {"pre and path are not p", U"a<pre>x</pre>y<svg><path d=\"M0\"></path></svg>z", U"a\nx\nyz"},
        {"line-break tags", U"<BR>a<br/>b</br>c", U"\na\nb\nc"},
        {"white space at line starts and ends goes", U"<div>  a  \n  b  </div>  <div> c </div>", U"a b\nc\n"},
        {"a style attribute makes a block",
         U"<span style=\"display: block\">a</span>b<div style=display:inline>c</div>d", U"a\nbcd"},
        {"a horizontal rule", U"a<hr>b", U"a\nb"},
    });
}

TEST(RenderedText, PreformattedTextKeepsItsSpaces) {
    check({
        {"pre drops the line feed after its start tag", U"<pre>\n  int x;\n    y();</pre>", U"  int x;\n    y();\n"},
        {"pre with markup inside", U"<pre><b>a</b>  <i>b</i>\n\tc</pre>", U"a  b\n\tc\n"},
        {"white-space: pre", U"<div style=\"white-space: pre\">a  b\nc</div>", U"a  b\nc\n"},
        {"white-space: pre-wrap on a span", U"x<span style=\"white-space:pre-wrap\">  y  </span>z", U"x  y  z"},
        {"white-space: pre-line keeps breaks only", U"<div style=\"white-space:pre-line\">a   b\n c</div>",
         U"a b\nc\n"},
        {"normal inside pre collapses again", U"<pre>a  <span style=\"white-space:normal\">b   c</span></pre>",
         U"a  b c\n"},
    });
}

TEST(RenderedText, TheBodyIsWhatShows) {
    check({
        {"before the body tag", U"<html><head><title>t</title></head>\n<body><p>in</p></body></html>", U"in\n"},
        {"after the body ends", U"<body><p>in</p></body>after", U"in\n\nafter"},
        {"text in the head opens the body", U"<head><title>t</title>\">x</head><body>b</body>", U"\">xb"},
        {"an unclosed body", U"<body><div>a", U"a\n"},
        {"comments show nothing", U"<body><!-- note --!><p>a</p><!-- x --></body>", U"a\n"},
        {"empty input", U"", U""},
    });
}

} // namespace
