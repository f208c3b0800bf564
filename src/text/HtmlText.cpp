#include "text/HtmlText.h"

#include "text/HtmlTokenizer.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace html {
namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

enum class Display { Inline, Block, Paragraph, Row, Cell, None };
enum class Space { Collapse, Preserve, PreserveBreaks };

bool isCollapsible(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f';
}
char32_t lower(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

template <size_t N> bool oneOf(std::u32string_view name, const std::u32string_view (&names)[N]) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Elements a browser does not render (display:none in its own style sheet, or content it
// replaces: the fallback of media and frames, the value of a text area).
constexpr std::u32string_view kNotRendered[] = {
    U"head",  U"title",    U"script", U"style",    U"template", U"noscript", U"meta",    U"link",
    U"base",  U"datalist", U"param",  U"rp",       U"area",     U"iframe",   U"noembed", U"noframes",
    U"audio", U"video",    U"canvas", U"textarea", U"frameset", U"frame",    U"desc",    U"metadata"};

// Block-level boxes of a browser's own style sheet.
constexpr std::u32string_view kBlocks[] = {
    U"address", U"article", U"aside",   U"blockquote", U"body",     U"caption", U"center",    U"dd",
    U"details", U"dialog",  U"dir",     U"div",        U"dl",       U"dt",      U"fieldset",  U"figcaption",
    U"figure",  U"footer",  U"form",    U"h1",         U"h2",       U"h3",      U"h4",        U"h5",
    U"h6",      U"header",  U"hgroup",  U"hr",         U"html",     U"legend",  U"li",        U"listing",
    U"main",    U"menu",    U"nav",     U"ol",         U"optgroup", U"option",  U"plaintext", U"pre",
    U"search",  U"section", U"summary", U"table",      U"ul",       U"xmp",     U"text"}; // SVG text is laid out as a
                                                                                          // block of its own

// Elements a page's head holds; anything else before the body starts the body in a browser.
constexpr std::u32string_view kHeadContent[] = {U"base",     U"basefont", U"bgsound", U"link",  U"meta",
                                                U"noframes", U"noscript", U"script",  U"style", U"template",
                                                U"title",    U"html",     U"head",    U"body"};

Display defaultDisplay(std::u32string_view name) {
    if (name == U"p") return Display::Paragraph;
    if (name == U"tr") return Display::Row;
    if (name == U"td" || name == U"th") return Display::Cell;
    if (oneOf(name, kNotRendered)) return Display::None;
    if (oneOf(name, kBlocks)) return Display::Block;
    return Display::Inline;
}

// The value of the last declaration of a property in a style attribute, lower case, without
// "!important"; empty when there is none.
std::u32string styleValue(std::u32string_view style, std::u32string_view property) {
    std::u32string found;
    size_t at = 0;
    while (at <= style.size()) {
        size_t semi = style.find(U';', at);
        if (semi == std::u32string_view::npos) semi = style.size();
        const std::u32string_view decl = style.substr(at, semi - at);
        at = semi + 1;
        const size_t colon = decl.find(U':');
        if (colon == std::u32string_view::npos) continue;
        std::u32string name;
        for (char32_t c : decl.substr(0, colon))
            if (!isCollapsible(c)) name.push_back(lower(c));
        if (name != property) continue;
        std::u32string value;
        for (char32_t c : decl.substr(colon + 1))
            value.push_back(lower(c));
        if (const size_t bang = value.find(U'!'); bang != std::u32string::npos) value.erase(bang);
        while (!value.empty() && isCollapsible(value.back()))
            value.pop_back();
        size_t lead = 0;
        while (lead < value.size() && isCollapsible(value[lead]))
            ++lead;
        found = value.substr(lead);
    }
    return found;
}

struct Open {
    std::u32string name;
    Display display = Display::Inline;
    Space space = Space::Collapse;
    bool hidden = false;        // neither it nor anything inside it is rendered
    bool closedDetails = false; // a details element without "open": only its summary shows
    size_t row = kNone;         // the stack index of the nearest open table row
    size_t table = kNone;       // the stack index of the nearest open table
    int cells = 0;              // rows: cells begun so far
    int rows = 0;               // tables: rows begun so far
};

class Renderer {
public:
    std::u32string run(std::u32string_view html) {
        out_.reserve(html.size() / 2);
        Tokenizer tokenizer(html);
        Token token;
        while (tokenizer.next(token)) {
            const bool afterPre = freshPre_;
            freshPre_ = false;
            switch (token.type) {
            case Token::Type::StartTag:
                startTag(token);
                break;
            case Token::Type::EndTag:
                endTag(token.name);
                break;
            case Token::Type::Text:
                text(token.text, afterPre);
                break;
            default: // comments and declarations show nothing
                break;
            }
        }
        closeTo(0); // what is still open ends with the input
        if (breaks_ > 0 && !out_.empty() && out_.back() != U'\n') out_.push_back(U'\n');
        return std::move(out_);
    }

private:
    const Open* top() const { return stack_.empty() ? nullptr : &stack_.back(); }

    bool rendering() const {
        const Open* t = top();
        return !t || (!t->hidden && !t->closedDetails);
    }

    // Pending line breaks and the pending blank go out before the next visible content.
    void beginContent() {
        if (breaks_ > 0) {
            if (!out_.empty()) out_.append(static_cast<size_t>(breaks_), U'\n');
            breaks_ = 0;
        }
        if (blank_ && lineHasContent_) out_.push_back(U' ');
        blank_ = false;
    }

    void requireBreaks(int n) {
        breaks_ = std::max(breaks_, n);
        blank_ = false;
        lineHasContent_ = false;
    }

    // A line feed or tab that is content of its own (a line-break tag, a row or cell boundary).
    void literal(char32_t c) {
        blank_ = false;
        beginContent();
        out_.push_back(c);
        lineHasContent_ = false;
    }

    // Before the body: text or an element that has no place in the head opens the body, as in a
    // browser (what came before it, the head, stays hidden).
    void impliedBody() {
        if (bodySeen_) return;
        const Open* t = top();
        if (t && t->name != U"head" && t->name != U"html") return;
        bodySeen_ = true;
        if (t && t->name == U"head") closeTo(stack_.size() - 1);
    }

    void text(std::u32string_view text, bool afterPre) {
        if (!bodySeen_ && std::any_of(text.begin(), text.end(), [](char32_t c) { return !isCollapsible(c); }))
            impliedBody();
        if (!rendering()) return;
        const Space space = top() ? top()->space : Space::Collapse;
        // The parser drops a line feed right after a pre start tag.
        if (afterPre && space != Space::Collapse) {
            if (text.starts_with(U"\r\n"))
                text.remove_prefix(2);
            else if (text.starts_with(U"\n") || text.starts_with(U"\r"))
                text.remove_prefix(1);
        }
        for (size_t i = 0; i < text.size(); ++i) {
            char32_t c = text[i];
            const bool lineBreak = c == U'\n' || c == U'\r';
            if (lineBreak && c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
            if (space == Space::Preserve || (space == Space::PreserveBreaks && lineBreak)) {
                if (lineBreak) {
                    literal(U'\n');
                    continue;
                }
                beginContent();
                out_.push_back(c == U'\u00A0' ? U' ' : c);
                lineHasContent_ = true;
                continue;
            }
            if (isCollapsible(c)) {
                blank_ = true;
                continue;
            }
            beginContent();
            // A browser's copy writes a no-break space as a blank.
            if (c == U'\u00A0') c = U' ';
            out_.push_back(c);
            lineHasContent_ = true;
        }
    }

    // Start tags that end an open element of a kind that cannot nest this way.
    void closeImplied(std::u32string_view name) {
        const auto closeNearest = [&](std::initializer_list<std::u32string_view> targets,
                                      std::initializer_list<std::u32string_view> stops) {
            for (size_t i = stack_.size(); i-- > 0;) {
                const std::u32string& n = stack_[i].name;
                if (std::find(targets.begin(), targets.end(), n) != targets.end()) {
                    closeTo(i);
                    return;
                }
                if (std::find(stops.begin(), stops.end(), n) != stops.end()) return;
            }
        };
        if (name == U"li")
            closeNearest({U"li"}, {U"ul", U"ol", U"menu", U"table", U"div"});
        else if (name == U"dt" || name == U"dd")
            closeNearest({U"dt", U"dd"}, {U"dl", U"table", U"div"});
        else if (name == U"td" || name == U"th")
            closeNearest({U"td", U"th"}, {U"tr", U"table"});
        else if (name == U"tr")
            closeNearest({U"tr"}, {U"table"});
        else if (name == U"option")
            closeNearest({U"option"}, {U"select", U"datalist", U"optgroup"});
        if (top() && top()->name == U"p" && (name == U"p" || defaultDisplay(name) == Display::Block))
            closeTo(stack_.size() - 1);
    }

    void startTag(const Token& token) {
        const std::u32string& name = token.name;
        if (name == U"body") {
            // A second body start tag (or one after content that opened the body) is ignored.
            if (bodySeen_) return;
            // Only the body is shown: what came before it (the head, stray text) goes.
            bodySeen_ = true;
            out_.clear();
            breaks_ = 0;
            blank_ = lineHasContent_ = false;
        }
        if (!bodySeen_ && !oneOf(name, kHeadContent)) impliedBody();
        closeImplied(name);

        Open open;
        open.name = name;
        open.display = defaultDisplay(name);
        const Open* parent = top();
        if (parent) {
            open.space = parent->space;
            open.row = parent->row;
            open.table = parent->table;
            open.hidden = parent->hidden || (parent->closedDetails && name != U"summary");
        }
        if (name == U"pre" || name == U"listing" || name == U"xmp" || name == U"plaintext")
            open.space = Space::Preserve;
        const bool isOpen = std::any_of(token.attributes.begin(), token.attributes.end(),
                                        [](const Attribute& a) { return a.name == U"open"; });
        if (name == U"details") open.closedDetails = !isOpen;
        if (name == U"dialog" && !isOpen) open.display = Display::None;
        bool hiddenAttribute = false;
        const std::u32string* style = nullptr;
        for (const Attribute& a : token.attributes) {
            if (a.name == U"hidden") hiddenAttribute = true;
            if (a.name == U"style") style = &a.value;
            if (name == U"input" && a.name == U"type" && a.value == U"hidden") open.display = Display::None;
        }
        if (hiddenAttribute) open.display = Display::None;
        if (style) applyStyle(*style, open);
        if (open.display == Display::None) open.hidden = true;
        if (name == U"table") {
            open.table = stack_.size();
            open.row = kNone;
        }

        if (!open.hidden) {
            switch (open.display) {
            case Display::Block:
                requireBreaks(1);
                break;
            case Display::Paragraph:
                requireBreaks(2);
                break;
            case Display::Row: {
                int& rows = open.table == kNone ? looseRows_ : stack_[open.table].rows;
                if (rows++ > 0) literal(U'\n');
                blank_ = lineHasContent_ = false;
                break;
            }
            case Display::Cell: {
                int& cells = open.row == kNone ? looseCells_ : stack_[open.row].cells;
                if (cells++ > 0) literal(U'\t');
                blank_ = lineHasContent_ = false;
                break;
            }
            default:
                break;
            }
        }
        if (open.display == Display::Row) open.row = stack_.size();

        if (token.isVoid || token.selfClosing) {
            if (!open.hidden) {
                if (name == U"br") literal(U'\n');
                // A browser's copy writes an image as its alternative text.
                if (name == U"img")
                    for (const Attribute& a : token.attributes)
                        if (a.name == U"alt") text(a.value, false);
                endBox(open);
            }
            return;
        }
        freshPre_ = name == U"pre" || name == U"listing";
        ++openCount_[name];
        stack_.push_back(std::move(open));
    }

    static void applyStyle(std::u32string_view style, Open& open) {
        const std::u32string display = styleValue(style, U"display");
        if (display == U"none")
            open.display = Display::None;
        else if (display == U"block" || display == U"flow-root" || display == U"flex" || display == U"grid" ||
                 display == U"list-item" || display == U"table" || display == U"table-caption" ||
                 display == U"-webkit-box")
            open.display = Display::Block;
        else if (display == U"table-row")
            open.display = Display::Row;
        else if (display == U"table-cell")
            open.display = Display::Cell;
        else if (!display.empty())
            open.display = Display::Inline;
        if (styleValue(style, U"visibility") == U"hidden") open.display = Display::None;
        // A box taken out of the flow starts no line of its own.
        if (open.display == Display::Block || open.display == Display::Paragraph) {
            const std::u32string position = styleValue(style, U"position");
            if (position == U"absolute" || position == U"fixed") open.display = Display::Inline;
        }
        std::u32string space = styleValue(style, U"white-space-collapse");
        if (space.empty()) space = styleValue(style, U"white-space");
        if (space == U"pre" || space == U"pre-wrap" || space == U"break-spaces" || space == U"preserve")
            open.space = Space::Preserve;
        else if (space == U"pre-line" || space == U"preserve-breaks")
            open.space = Space::PreserveBreaks;
        else if (space == U"normal" || space == U"nowrap" || space == U"collapse")
            open.space = Space::Collapse;
    }

    void endBox(const Open& open) {
        if (open.hidden) return;
        if (open.display == Display::Block) requireBreaks(1);
        if (open.display == Display::Paragraph) requireBreaks(2);
    }

    // Closes the open elements from stack index `depth` inward.
    void closeTo(size_t depth) {
        while (stack_.size() > depth) {
            const Open& open = stack_.back();
            endBox(open);
            --openCount_[open.name];
            stack_.pop_back();
        }
    }

    void endTag(const std::u32string& name) {
        const auto count = openCount_.find(name);
        if (count == openCount_.end() || count->second == 0) {
            // "</br>" is a line break and "</p>" an empty paragraph in every browser.
            if (!rendering()) return;
            if (name == U"br") literal(U'\n');
            if (name == U"p") requireBreaks(2);
            return;
        }
        for (size_t i = stack_.size(); i-- > 0;) {
            if (stack_[i].name == name) {
                closeTo(i);
                return;
            }
        }
    }

    std::u32string out_;
    std::vector<Open> stack_;
    std::unordered_map<std::u32string, int> openCount_;
    int breaks_ = 0;              // required line breaks before the next content
    bool blank_ = false;          // collapsed white space waiting for content on the same line
    bool lineHasContent_ = false; // the current line holds content (a blank may follow it)
    bool bodySeen_ = false;
    bool freshPre_ = false;              // the last token was a pre start tag
    int looseRows_ = 0, looseCells_ = 0; // rows and cells outside any table or row
};

} // namespace

std::u32string renderedText(std::u32string_view html) {
    return Renderer().run(html);
}

} // namespace html
