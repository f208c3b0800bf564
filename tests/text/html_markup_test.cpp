// Which texts are HTML: real-world plain texts that use angle brackets stay plain text, sources
// and fragments of pages are HTML.
#include "text/HtmlMarkup.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    std::u32string text;
};

TEST(LooksLikeHtml, PlainTextsWithAngleBrackets) {
    const Case plain[] = {
        {"C", U"#include <stdio.h>\nint main(void) {\n    if (a < b && c > d) return 0;\n}"},
        {"C++ headers named like elements", U"#include <map>\n#include <span>\n  #include <time.h>\nimport <span>;"},
        {"C++ templates", U"std::vector<std::map<int, int>> v; // see <map>\ntemplate <typename T> T max(T a, T b);"},
        {"Rust", U"fn first<T: Clone>(v: &Vec<T>) -> Option<T> { v.first().cloned() }"},
        {"Java", U"List<String> names = new ArrayList<>();\nMap<String, List<Data>> index;"},
        {"C# generic named like an element", U"public Task<IEnumerable<Option>> LoadAsync()"},
        {"Java generics named like elements", U"Optional<Time> t; Set<Option> s; Box<B> b; Pair<A, S> p;"},
        {"TypeScript", U"const m = new Map<string, number>();\nfunction id<T>(x: T): T { return x; }"},
        {"Kotlin", U"val x: Map<String, List<Int>> = emptyMap()"},
        {"Swift", U"func f<T: Equatable>(_ a: T) -> Array<T>"},
        {"Objective-C", U"#import <Foundation/Foundation.h>\n@interface Foo : NSObject <NSCopying>"},
        {"Python reprs", U"<object object at 0x7f3a2c1b0e70>\n<class 'int'>\n<function main at 0x7f3a2c1b0e70>"},
        {"Python comparisons", U"if x<y and y>z:\n    print(x)"},
        {"Go channels", U"ch := make(chan<- int)\nx := <-ch"},
        {"Haskell", U"f <$> xs <*> ys"},
        {"Perl", U"while (<STDIN>) { print if /<b>/ }"},
        {"PHP", U"<?php echo $a <=> $b; ?>"},
        {"SQL", U"SELECT * FROM t WHERE a<>b AND c<d"},
        {"regular expression groups", U"(?<year>\\d{4})-(?<a>\\d{2})"},
        {"Jinja", U"{{ user.name }} <{{ user.email }}>"},
        {"shell usage with element-named placeholders", U"usage: cp [-r] <source> <dest>\n       tar -xf <file>"},
        {"more placeholders", U"usage: convert <input> <output> [--quality <n>]\ngit push <remote> <branch>"},
        {"a placeholder with a space", U"usage: tool <input file> <a number>"},
        {"shell redirects", U"sort <input.txt >output.txt 2>/dev/null\ncat </dev/null"},
        {"a manual page", U"SYNOPSIS\n     ls [OPTION]... [FILE]...\n     <file> may be -"},
        {"mail headers", U"From: Neil Brown <neil@example.org>\nTo: <list@lists.example.org>\n"
                         U"Message-ID: <20240101.abc@mail.example.org>\nSubject: Re: patch"},
        {"a quoted mail", U"> On Mon, Neil <neil@example.org> wrote:\n>> it works"},
        {"a signature", U"-- \nNeil <neil@example.org>\n<https://neil.example.org>"},
        {"chat with hearts", U"love you <3\n<3 <3\nbrb <g>"},
        {"chat with an emote", U"*hug* <sigh> ok <b>"},
        {"math", U"if 0 < x < 1 then x^2 < x\na<b>c means a<b and b>c"},
        {"inequalities", U"3 <= x <= 5, x <> y, a -> b <- c"},
        {"Markdown with an HTML comment", U"# Title\n\n<!-- TODO: badges -->\nSome *text* and `code`.\n- item"},
        {"Markdown autolinks", U"See <https://example.org> and <mailto:a@b.org>"},
        {"XML", U"<?xml version=\"1.0\"?>\n<note><to>Tove</to><from>Jani</from></note>"},
        {"an XML doctype", U"<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>"},
        {"doc placeholders", U"Replace <your-name> with your name and <token> with the key."},
        {"Chinese with brackets", U"《三体》和<三体>都是书名\n价格<100元，数量>5件"},
        {"a log line", U"2024-01-01 <INFO> server started <pid=42>"},
        {"references alone", U"AT&amp;T and R&amp;D &lt;tm&gt;"},
        {"a tag never closed", U"a\nb <i"},
        {"a bad attribute", U"if (a<b && c>d)"},
        {"a code sample that writes HTML",
         U"const server = http2.createSecureServer(options);\nserver.on('stream', (stream, headers) => {\n"
         U"  stream.respond({\n    'content-type': 'text/html; charset=utf-8',\n    ':status': 200,\n  });\n"
         U"  stream.end('<h1>Hello World</h1>');\n});\n\nserver.listen(8443);"},
        {"a changelog that names an element",
         U"Release 3.19.0\n~~~~~~~~~~~~~~\n* Fixed bugs:\n230407  == 202315\n231076  == 202315\n"
         U"232509  Docs build fails with formatting inside <title></title> elements\n232793  == 202315\n"
         U"233015  valgrind fails on startup\n"},
    };
    for (const Case& c : plain)
        EXPECT_FALSE(html::looksLikeHtml(c.text)) << c.what;
}

TEST(LooksLikeHtml, HtmlSourcesAndFragments) {
    const Case sources[] = {
        {"a page's source",
         U"<!DOCTYPE html>\n<html lang=\"en\">\n<head><title>x</title></head>\n<body><p>Hi</p></body>\n</html>"},
        {"a doctype in any case", U"<!doctype HTML>\ntext"},
        {"an old doctype",
         U"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\ntext\nmore\nmore\nmore\nmore\nmore\nmore\nend"},
        {"a fragment copied as text", U"<div class=\"post\"><p>第一段</p><p>第二段</p></div>"},
        {"one line break in a sentence", U"第一句<br>第二句"},
        {"a self-closing line break after a word", U"line one<br/>line two"},
        {"a line break with a blank before the slash", U"a <br /> b"},
        {"old upper-case HTML", U"<P>Para<BR>\n<A HREF=\"x.html\">link</A>"},
        {"an end tag alone", U"text</span> more"},
        {"a link with its code", U"<a href=\"https://pan.example.com/s/1\">链接</a> 提取码：abcd"},
        {"an image", U"<img src=\"a.png\" alt=\"a\">"},
        {"a table", U"<table>\n<tr><td>1</td><td>2</td></tr>\n</table>"},
        {"fragment comments around a tag", U"<!--StartFragment--><b>bold</b><!--EndFragment-->"},
        {"a reference next to tags", U"<p>Tom &amp; Jerry</p>"},
        {"a horizontal rule", U"上文<hr>下文"},
        {"a styled span", U"<span style='color:red'>红</span>"},
        {"a paragraph tag after a word", U"para one<p>para two"},
        {"an unquoted attribute value", U"<font color=red>x"},
        {"a hand-written page with wrapped paragraphs",
         U"<h1>Notes</h1>\n<p>The first paragraph runs\nover several lines\nof plain text\nuntil it ends.\n"
         U"<p>The second one\ndoes the same\nfor a while.\n"},
        {"a copied code block",
         U"<pre style=\"white-space: pre-wrap\">int main() {\n  a();\n  b();\n  c();\n  d();\n  e();\n  f();\n"
         U"  g();\n  return 0;\n}</pre>\n"},
        {"a page's start alone",
         U"<html>\nsome text\nmore text\nand more\nand more\nand more\nand more\nand more\nend"},
    };
    for (const Case& c : sources)
        EXPECT_TRUE(html::looksLikeHtml(c.text)) << c.what;
}

TEST(IsHtmlElementName, KnownNamesOnly) {
    for (const char32_t* name : {U"a", U"br", U"h6", U"blockquote", U"svg", U"xmp", U"marquee"})
        EXPECT_TRUE(html::isHtmlElementName(name));
    for (const char32_t* name : {U"", U"h7", U"stdio.h", U"file", U"brr", U"BR"})
        EXPECT_FALSE(html::isHtmlElementName(name));
}

} // namespace
