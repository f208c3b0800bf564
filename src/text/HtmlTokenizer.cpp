#include "text/HtmlTokenizer.h"

#include "text/HtmlEntities.h"

#include <algorithm>
#include <array>

namespace html {
namespace {

constexpr std::array<std::u32string_view, 2> kRcData = {U"textarea", U"title"};

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\f' || c == U'\r';
}
bool isAsciiAlpha(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
char32_t lower(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

template <size_t N> bool contains(const std::array<std::u32string_view, N>& set, std::u32string_view name) {
    return std::find(set.begin(), set.end(), name) != set.end();
}

void reset(Token& t, Token::Type type) {
    t.type = type;
    t.name.clear();
    t.attributes.clear();
    t.selfClosing = t.isVoid = t.isRawText = false;
    t.text.clear();
}

void classify(Token& t) {
    t.isVoid = isVoidElement(t.name);
    t.isRawText = isRawTextElement(t.name);
}

} // namespace

// Called for every tag of a page: the first letter narrows the names to compare.
bool isVoidElement(std::u32string_view name) {
    if (name.empty() || name.size() > 8) return false;
    switch (name[0]) {
    case U'a':
        return name == U"area";
    case U'b':
        return name == U"br" || name == U"base" || name == U"basefont" || name == U"bgsound";
    case U'c':
        return name == U"col";
    case U'e':
        return name == U"embed";
    case U'f':
        return name == U"frame";
    case U'h':
        return name == U"hr";
    case U'i':
        return name == U"img" || name == U"input";
    case U'k':
        return name == U"keygen";
    case U'l':
        return name == U"link";
    case U'm':
        return name == U"meta";
    case U'p':
        return name == U"param";
    case U's':
        return name == U"source";
    case U't':
        return name == U"track";
    case U'w':
        return name == U"wbr";
    default:
        return false;
    }
}

bool isRawTextElement(std::u32string_view name) {
    if (name.size() < 3 || name.size() > 9) return false;
    switch (name[0]) {
    case U's':
        return name == U"script" || name == U"style";
    case U'x':
        return name == U"xmp";
    case U'i':
        return name == U"iframe";
    case U'n':
        return name == U"noembed" || name == U"noframes";
    case U'p':
        return name == U"plaintext";
    default:
        return false;
    }
}

bool Tokenizer::next(Token& token) {
    while (pos_ < in_.size()) {
        if (content_ != Content::Data) {
            if (rawContent(token)) return true;
        } else if (in_[pos_] == U'<') {
            if (tagOpen(token)) return true;
        } else {
            const size_t lt = std::min(in_.find(U'<', pos_ + 1), in_.size());
            const size_t from = pos_;
            pos_ = lt;
            return text(token, from, lt, true);
        }
    }
    reset(token, Token::Type::End);
    return false;
}

bool Tokenizer::text(Token& token, size_t from, size_t to, bool decode) const {
    reset(token, Token::Type::Text);
    const auto part = in_.substr(from, to - from);
    if (decode)
        appendDecoded(token.text, part);
    else
        token.text.assign(part);
    return true;
}

size_t Tokenizer::readName(size_t from, std::u32string& name) const {
    size_t i = from;
    while (i < in_.size() && !isSpace(in_[i]) && in_[i] != U'/' && in_[i] != U'>')
        name.push_back(lower(in_[i++]));
    return i;
}

bool Tokenizer::tagOpen(Token& token) {
    const size_t lt = pos_;
    const char32_t c = lt + 1 < in_.size() ? in_[lt + 1] : 0;
    if (isAsciiAlpha(c) || (c == U'/' && lt + 2 < in_.size() && isAsciiAlpha(in_[lt + 2]))) {
        if (c == U'/' ? endTag(token) : startTag(token)) return true;
        // A tag cut off by the end of the input (an attribute quote never closed, say) runs to
        // the end and is dropped, as browsers do, rather than showing the rest as markup.
        pos_ = in_.size();
        return false;
    }
    if (c == U'/') {
        const char32_t d = lt + 2 < in_.size() ? in_[lt + 2] : 0;
        if (d == U'>') { // "</>" is dropped
            pos_ = lt + 3;
            return false;
        }
        if (d != 0) return bogusComment(token, lt + 2);
    } else if (c == U'!') {
        return markupDeclaration(token);
    } else if (c == U'?') {
        return bogusComment(token, lt + 1);
    }
    // Not markup: the "<" is text, and so is what follows it up to the next "<".
    const size_t nextLt = std::min(in_.find(U'<', lt + 1), in_.size());
    pos_ = nextLt;
    return text(token, lt, nextLt, true);
}

bool Tokenizer::startTag(Token& token) {
    reset(token, Token::Type::StartTag);
    size_t i = readName(pos_ + 1, token.name);
    for (;;) {
        while (i < in_.size() && (isSpace(in_[i]) || in_[i] == U'/')) {
            if (in_[i] == U'/' && i + 1 < in_.size() && in_[i + 1] == U'>') token.selfClosing = true;
            ++i;
        }
        if (i >= in_.size()) return false;
        if (in_[i] == U'>') break;
        token.selfClosing = false;
        Attribute attr;
        // A "=" at the start of a name belongs to the name.
        if (in_[i] == U'=') attr.name.push_back(in_[i++]);
        while (i < in_.size() && !isSpace(in_[i]) && in_[i] != U'/' && in_[i] != U'>' && in_[i] != U'=')
            attr.name.push_back(lower(in_[i++]));
        while (i < in_.size() && isSpace(in_[i]))
            ++i;
        if (i < in_.size() && in_[i] == U'=') {
            ++i;
            while (i < in_.size() && isSpace(in_[i]))
                ++i;
            if (i >= in_.size()) return false;
            size_t from = i, to = i;
            if (in_[i] == U'"' || in_[i] == U'\'') {
                const size_t close = in_.find(in_[i], i + 1);
                if (close == std::u32string_view::npos) return false;
                from = i + 1;
                to = close;
                i = close + 1;
            } else {
                while (i < in_.size() && !isSpace(in_[i]) && in_[i] != U'>')
                    ++i;
                to = i;
            }
            appendDecoded(attr.value, in_.substr(from, to - from), true);
        }
        const bool seen = std::any_of(token.attributes.begin(), token.attributes.end(),
                                      [&](const Attribute& a) { return a.name == attr.name; });
        if (!seen) token.attributes.push_back(std::move(attr));
    }
    pos_ = i + 1;
    classify(token);
    if (!token.selfClosing) {
        if (token.name == U"plaintext")
            content_ = Content::PlainText;
        else if (token.isRawText)
            content_ = Content::RawText;
        else if ((token.name.size() == 5 || token.name.size() == 8) && contains(kRcData, token.name))
            content_ = Content::RcData;
        if (content_ != Content::Data) rawName_ = token.name;
    }
    return true;
}

bool Tokenizer::endTag(Token& token) {
    reset(token, Token::Type::EndTag);
    const size_t i = readName(pos_ + 2, token.name);
    // Whatever an end tag carries after its name is ignored, quotes included.
    const size_t gt = in_.find(U'>', i);
    if (gt == std::u32string_view::npos) return false;
    pos_ = gt + 1;
    classify(token);
    return true;
}

bool Tokenizer::markupDeclaration(Token& token) {
    const size_t lt = pos_;
    if (in_.substr(lt, 4) == U"<!--") {
        reset(token, Token::Type::Comment);
        const size_t bodyStart = lt + 4;
        // "<!-->" and "<!--->" are empty comments.
        if (in_.substr(bodyStart, 1) == U">") {
            pos_ = bodyStart + 1;
            return true;
        }
        if (in_.substr(bodyStart, 2) == U"->") {
            pos_ = bodyStart + 2;
            return true;
        }
        // "-->" ends a comment, and so does "--!>" (an error browsers forgive).
        size_t close = in_.find(U"--", bodyStart), closeLength = 0;
        for (; close != std::u32string_view::npos; close = in_.find(U"--", close + 1)) {
            if (in_.substr(close + 2, 1) == U">") {
                closeLength = 3;
                break;
            }
            if (in_.substr(close + 2, 2) == U"!>") {
                closeLength = 4;
                break;
            }
        }
        const size_t end = close == std::u32string_view::npos ? in_.size() : close;
        token.text.assign(in_.substr(bodyStart, end - bodyStart));
        pos_ = close == std::u32string_view::npos ? in_.size() : close + closeLength;
        return true;
    }
    const size_t gt = in_.find(U'>', lt + 2);
    const size_t end = gt == std::u32string_view::npos ? in_.size() : gt;
    reset(token, Token::Type::Declaration);
    token.text.assign(in_.substr(lt + 2, end - lt - 2));
    pos_ = gt == std::u32string_view::npos ? in_.size() : gt + 1;
    return true;
}

bool Tokenizer::bogusComment(Token& token, size_t from) {
    const size_t gt = in_.find(U'>', from);
    const size_t end = gt == std::u32string_view::npos ? in_.size() : gt;
    reset(token, Token::Type::Comment);
    token.text.assign(in_.substr(from, end - from));
    pos_ = gt == std::u32string_view::npos ? in_.size() : gt + 1;
    return true;
}

bool Tokenizer::rawContent(Token& token) {
    const bool decode = content_ == Content::RcData;
    size_t end = in_.size();
    if (content_ != Content::PlainText) {
        // The content ends at "</name" followed by white space, "/", ">" or the end of the input.
        for (size_t at = in_.find(U"</", pos_); at != std::u32string_view::npos; at = in_.find(U"</", at + 1)) {
            size_t k = 0;
            while (k < rawName_.size() && at + 2 + k < in_.size() && lower(in_[at + 2 + k]) == rawName_[k])
                ++k;
            if (k != rawName_.size()) continue;
            const size_t after = at + 2 + k;
            if (after == in_.size() || isSpace(in_[after]) || in_[after] == U'/' || in_[after] == U'>') {
                end = at;
                break;
            }
        }
    }
    content_ = Content::Data;
    if (end == pos_) return false;
    const size_t from = pos_;
    pos_ = end;
    return text(token, from, end, decode);
}

} // namespace html
