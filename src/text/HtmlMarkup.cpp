#include "text/HtmlMarkup.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace html {
namespace {

// Sorted: the elements of the HTML standard, the obsolete ones browsers still parse, svg, math.
constexpr std::u32string_view kElements[] = {
    U"a",        U"abbr",       U"acronym",    U"address",  U"applet",   U"area",     U"article", U"aside",
    U"audio",    U"b",          U"base",       U"basefont", U"bdi",      U"bdo",      U"bgsound", U"big",
    U"blink",    U"blockquote", U"body",       U"br",       U"button",   U"canvas",   U"caption", U"center",
    U"cite",     U"code",       U"col",        U"colgroup", U"data",     U"datalist", U"dd",      U"del",
    U"details",  U"dfn",        U"dialog",     U"dir",      U"div",      U"dl",       U"dt",      U"em",
    U"embed",    U"fieldset",   U"figcaption", U"figure",   U"font",     U"footer",   U"form",    U"frame",
    U"frameset", U"h1",         U"h2",         U"h3",       U"h4",       U"h5",       U"h6",      U"head",
    U"header",   U"hgroup",     U"hr",         U"html",     U"i",        U"iframe",   U"image",   U"img",
    U"input",    U"ins",        U"isindex",    U"kbd",      U"keygen",   U"label",    U"legend",  U"li",
    U"link",     U"listing",    U"main",       U"map",      U"mark",     U"marquee",  U"math",    U"menu",
    U"menuitem", U"meta",       U"meter",      U"multicol", U"nav",      U"nextid",   U"nobr",    U"noembed",
    U"noframes", U"noscript",   U"object",     U"ol",       U"optgroup", U"option",   U"output",  U"p",
    U"param",    U"picture",    U"plaintext",  U"pre",      U"progress", U"q",        U"rb",      U"rp",
    U"rt",       U"rtc",        U"ruby",       U"s",        U"samp",     U"script",   U"search",  U"section",
    U"select",   U"slot",       U"small",      U"source",   U"spacer",   U"span",     U"strike",  U"strong",
    U"style",    U"sub",        U"summary",    U"sup",      U"svg",      U"table",    U"tbody",   U"td",
    U"template", U"textarea",   U"tfoot",      U"th",       U"thead",    U"time",     U"title",   U"tr",
    U"track",    U"tt",         U"u",          U"ul",       U"var",      U"video",    U"wbr",     U"xmp"};
static_assert(std::is_sorted(std::begin(kElements), std::end(kElements)));

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\f' || c == U'\r';
}
bool isAsciiAlpha(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
bool isAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool isUpper(char32_t c) {
    return c >= U'A' && c <= U'Z';
}
char32_t lower(char32_t c) {
    return isUpper(c) ? c + (U'a' - U'A') : c;
}

// An attribute name as markup writes one (browsers take more, but code and prose rarely write this).
bool isAttributeNameStart(char32_t c) {
    return isAsciiAlpha(c) || c == U'_' || c == U':' || c == U'@';
}
bool isAttributeNameChar(char32_t c) {
    return isAttributeNameStart(c) || isAsciiDigit(c) || c == U'-' || c == U'.';
}

struct Tag {
    std::u32string name; // lower case
    bool end = false;
    bool hasValue = false; // some attribute has "=" and a value
    bool mixedCase = false;
};

// Reads a well-formed tag at `lt`: "<name", attributes "name" or "name=value" (quoted or not),
// an optional "/", then ">"; an end tag "</name>" with nothing but white space before ">".
bool readTag(std::u32string_view text, size_t lt, Tag& tag) {
    size_t i = lt + 1;
    tag.end = i < text.size() && text[i] == U'/';
    if (tag.end) ++i;
    const size_t nameStart = i;
    while (i < text.size() && (isAsciiAlpha(text[i]) || (i > nameStart && isAsciiDigit(text[i]))))
        tag.name.push_back(lower(text[i++]));
    if (tag.name.empty() || !isHtmlElementName(tag.name)) return false;
    const std::u32string_view written = text.substr(nameStart, i - nameStart);
    const bool allUpper =
        std::all_of(written.begin(), written.end(), [](char32_t c) { return !isAsciiAlpha(c) || isUpper(c); });
    const bool allLower = std::none_of(written.begin(), written.end(), isUpper);
    tag.mixedCase = !allLower && (!allUpper || written.size() == 1);
    const auto skipSpace = [&] {
        while (i < text.size() && isSpace(text[i]))
            ++i;
    };
    if (tag.end) {
        skipSpace();
        return i < text.size() && text[i] == U'>';
    }
    for (;;) {
        const size_t before = i;
        skipSpace();
        if (i >= text.size()) return false;
        if (text[i] == U'>') return true;
        if (text[i] == U'/') {
            ++i;
            skipSpace();
            return i < text.size() && text[i] == U'>';
        }
        if (i == before || !isAttributeNameStart(text[i])) return false; // "<b&&c>", "<input2>"
        while (i < text.size() && isAttributeNameChar(text[i]))
            ++i;
        skipSpace();
        if (i < text.size() && text[i] == U'=') {
            ++i;
            skipSpace();
            if (i >= text.size()) return false;
            if (text[i] == U'"' || text[i] == U'\'') {
                const size_t close = text.find(text[i], i + 1);
                if (close == std::u32string_view::npos) return false;
                i = close + 1;
            } else {
                const size_t from = i;
                while (i < text.size() && !isSpace(text[i]) && text[i] != U'>' && text[i] != U'"' && text[i] != U'\'' &&
                       text[i] != U'<' && text[i] != U'=' && text[i] != U'`')
                    ++i;
                if (i == from) return false;
            }
            tag.hasValue = true;
        }
    }
}

bool isBareTagElement(std::u32string_view name) {
    return name == U"br" || name == U"hr" || name == U"p" || name == U"wbr";
}

// "#include <map>", "#import <span>": a header name, however much it looks like an element.
bool onIncludeLine(std::u32string_view text, size_t at) {
    const size_t lineStart = text.rfind(U'\n', at);
    size_t i = lineStart == std::u32string_view::npos ? 0 : lineStart + 1;
    while (i < at && isSpace(text[i]))
        ++i;
    const std::u32string_view line = text.substr(i, at - i);
    return line.starts_with(U"#include") || line.starts_with(U"#import") || line.starts_with(U"import ");
}

bool isIdentifierChar(char32_t c) {
    return isAsciiAlpha(c) || isAsciiDigit(c) || c == U'_';
}

// A fragment of a page as a browser's copy gives it: a start tag of an element first and an end
// tag last, however many lines of preformatted text lie between ("<pre …>…</pre>").
bool isWrappedInTags(std::u32string_view text) {
    const size_t first = text.find_first_not_of(U" \t\n\r\f");
    const size_t last = text.find_last_not_of(U" \t\n\r\f");
    if (first == std::u32string_view::npos || text[first] != U'<' || text[last] != U'>') return false;
    Tag open;
    if (!readTag(text, first, open) || open.end) return false;
    const size_t lt = text.rfind(U'<', last);
    Tag close;
    return lt != first && readTag(text, lt, close) && close.end;
}

} // namespace

bool isHtmlElementName(std::u32string_view lowerName) {
    return std::binary_search(std::begin(kElements), std::end(kElements), lowerName);
}

bool looksLikeHtml(std::u32string_view text) {
    size_t markupLines = 0;
    size_t lastMarkupLine = static_cast<size_t>(-1);
    size_t line = 0;    // the line of the current "<"
    size_t counted = 0; // line feeds are counted up to here
    for (size_t at = text.find(U'<'); at != std::u32string_view::npos; at = text.find(U'<', at + 1)) {
        const char32_t next = at + 1 < text.size() ? text[at + 1] : 0;
        if (next == U'!') {
            // "<!DOCTYPE html", in any case; an XML document's doctype names its own root.
            std::u32string word;
            for (char32_t c : text.substr(at + 2, 7))
                word.push_back(lower(c));
            if (word != U"doctype") continue;
            size_t i = at + 9;
            while (i < text.size() && isSpace(text[i]))
                ++i;
            std::u32string root;
            for (char32_t c : text.substr(i, 4))
                root.push_back(lower(c));
            const char32_t after = i + 4 < text.size() ? text[i + 4] : U'>';
            if (i > at + 9 && root == U"html" && (isSpace(after) || after == U'>')) return true;
            continue;
        }
        if (!isAsciiAlpha(next) && next != U'/') continue;
        Tag tag;
        if (!readTag(text, at, tag)) continue;
        // "Vec<T>", "List<Data>", "Set<Option>": a type argument right after a name.
        if (!tag.end && at > 0 && isIdentifierChar(text[at - 1]) && tag.mixedCase) continue;
        if (!tag.end && onIncludeLine(text, at)) continue;
        // The start of a page is HTML however little of it there is.
        if (!tag.end && (tag.name == U"html" || tag.name == U"head" || tag.name == U"body")) return true;
        if (!tag.end && !tag.hasValue && !isBareTagElement(tag.name)) continue;
        line += static_cast<size_t>(std::count(text.begin() + counted, text.begin() + at, U'\n'));
        counted = at;
        if (line != lastMarkupLine) {
            ++markupLines;
            lastMarkupLine = line;
        }
    }
    if (markupLines == 0) return false;
    if (isWrappedInTags(text)) return true;
    // A source or a fragment has markup on many of its lines; a document that quotes a tag or
    // two in its code samples or prose ("res.end('<h1>Hi</h1>')") is text about HTML.
    size_t lines = 0;
    bool blank = true;
    for (char32_t c : text) {
        if (c == U'\n') {
            if (!blank) ++lines;
            blank = true;
        } else if (!isSpace(c)) {
            blank = false;
        }
    }
    if (!blank) ++lines;
    return markupLines * 8 > lines;
}

} // namespace html
