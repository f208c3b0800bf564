#include "text/HtmlTokenizer.h"

#include "text/HtmlEntities.h"

#include <algorithm>
#include <array>
#include <optional>

namespace html {
namespace {

constexpr std::array<std::u32string_view, 18> kVoid = {
    U"area", U"base", U"basefont", U"bgsound", U"br",    U"col",    U"embed", U"frame",  U"hr",
    U"img",  U"input", U"keygen",  U"link",    U"meta", U"param", U"source", U"track", U"wbr",
};
constexpr std::array<std::u32string_view, 6> kRawText = {U"script", U"style",  U"xmp",
                                                          U"iframe", U"noembed", U"noframes"};
constexpr std::array<std::u32string_view, 2> kRcData = {U"textarea", U"title"};

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\f' || c == U'\r'; }
bool isAsciiAlpha(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
char32_t lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

template <size_t N> bool contains(const std::array<std::u32string_view, N>& set, std::u32string_view name) {
    return std::find(set.begin(), set.end(), name) != set.end();
}

} // namespace

bool isVoidElement(std::u32string_view name) { return contains(kVoid, name); }
bool isRawTextElement(std::u32string_view name) { return contains(kRawText, name) || name == U"plaintext"; }

Token Tokenizer::next() {
    while (pos_ < in_.size()) {
        std::optional<Token> t;
        if (content_ != Content::Data) t = rawContent();
        else if (in_[pos_] == U'<') t = tagOpen();
        else {
            const size_t lt = std::min(in_.find(U'<', pos_ + 1), in_.size());
            t = text(pos_, lt, true);
            pos_ = lt;
        }
        if (t) return std::move(*t);
    }
    return Token{};
}

Token Tokenizer::text(size_t from, size_t to, bool decode) const {
    Token t;
    t.type = Token::Type::Text;
    const auto part = in_.substr(from, to - from);
    t.text = decode ? decodeCharacterReferences(part) : std::u32string(part);
    return t;
}

size_t Tokenizer::readName(size_t from, std::u32string& name) const {
    size_t i = from;
    while (i < in_.size() && !isSpace(in_[i]) && in_[i] != U'/' && in_[i] != U'>') name.push_back(lower(in_[i++]));
    return i;
}

std::optional<Token> Tokenizer::tagOpen() {
    const size_t lt = pos_;
    const char32_t c = lt + 1 < in_.size() ? in_[lt + 1] : 0;
    Token token;
    if (isAsciiAlpha(c) || (c == U'/' && lt + 2 < in_.size() && isAsciiAlpha(in_[lt + 2]))) {
        if (c == U'/' ? endTag(token) : startTag(token)) return token;
        // A tag cut off by the end of the input: the rest is text, so nothing copied is lost
        // (and no later "<" has to look for a ">" that is not there).
        pos_ = in_.size();
        return text(lt, in_.size(), true);
    }
    if (c == U'/') {
        const char32_t d = lt + 2 < in_.size() ? in_[lt + 2] : 0;
        if (d == U'>') { // "</>" is dropped
            pos_ = lt + 3;
            return std::nullopt;
        } else if (d != 0) {
            return bogusComment(lt + 2);
        }
    } else if (c == U'!') {
        return markupDeclaration();
    } else if (c == U'?') {
        return bogusComment(lt + 1);
    }
    // Not markup: the "<" is text, and so is what follows it up to the next "<".
    const size_t nextLt = std::min(in_.find(U'<', lt + 1), in_.size());
    pos_ = nextLt;
    return text(lt, nextLt, true);
}

bool Tokenizer::startTag(Token& token) {
    token.type = Token::Type::StartTag;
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
        while (i < in_.size() && isSpace(in_[i])) ++i;
        if (i < in_.size() && in_[i] == U'=') {
            ++i;
            while (i < in_.size() && isSpace(in_[i])) ++i;
            if (i >= in_.size()) return false;
            size_t from = i, to = i;
            if (in_[i] == U'"' || in_[i] == U'\'') {
                const size_t close = in_.find(in_[i], i + 1);
                if (close == std::u32string_view::npos) return false;
                from = i + 1;
                to = close;
                i = close + 1;
            } else {
                while (i < in_.size() && !isSpace(in_[i]) && in_[i] != U'>') ++i;
                to = i;
            }
            attr.value = decodeCharacterReferences(in_.substr(from, to - from), true);
        }
        const bool seen = std::any_of(token.attributes.begin(), token.attributes.end(),
                                      [&](const Attribute& a) { return a.name == attr.name; });
        if (!seen) token.attributes.push_back(std::move(attr));
    }
    pos_ = i + 1;
    if (!token.selfClosing) {
        if (contains(kRawText, token.name)) content_ = Content::RawText;
        else if (contains(kRcData, token.name)) content_ = Content::RcData;
        else if (token.name == U"plaintext") content_ = Content::PlainText;
        if (content_ != Content::Data) rawName_ = token.name;
    }
    return true;
}

bool Tokenizer::endTag(Token& token) {
    token.type = Token::Type::EndTag;
    const size_t i = readName(pos_ + 2, token.name);
    // Whatever an end tag carries after its name is ignored, quotes included.
    const size_t gt = in_.find(U'>', i);
    if (gt == std::u32string_view::npos) return false;
    pos_ = gt + 1;
    return true;
}

Token Tokenizer::markupDeclaration() {
    const size_t lt = pos_;
    if (in_.substr(lt, 4) == U"<!--") {
        Token t;
        t.type = Token::Type::Comment;
        size_t bodyStart = lt + 4;
        // "<!-->" and "<!--->" are empty comments.
        if (in_.substr(bodyStart, 1) == U">") {
            pos_ = bodyStart + 1;
            return t;
        }
        if (in_.substr(bodyStart, 2) == U"->") {
            pos_ = bodyStart + 2;
            return t;
        }
        const size_t close = in_.find(U"-->", bodyStart);
        const size_t end = close == std::u32string_view::npos ? in_.size() : close;
        t.text = std::u32string(in_.substr(bodyStart, end - bodyStart));
        pos_ = close == std::u32string_view::npos ? in_.size() : close + 3;
        return t;
    }
    const size_t gt = in_.find(U'>', lt + 2);
    const size_t end = gt == std::u32string_view::npos ? in_.size() : gt;
    Token t;
    t.type = Token::Type::Declaration;
    t.text = std::u32string(in_.substr(lt + 2, end - lt - 2));
    pos_ = gt == std::u32string_view::npos ? in_.size() : gt + 1;
    return t;
}

Token Tokenizer::bogusComment(size_t from) {
    const size_t gt = in_.find(U'>', from);
    const size_t end = gt == std::u32string_view::npos ? in_.size() : gt;
    Token t;
    t.type = Token::Type::Comment;
    t.text = std::u32string(in_.substr(from, end - from));
    pos_ = gt == std::u32string_view::npos ? in_.size() : gt + 1;
    return t;
}

std::optional<Token> Tokenizer::rawContent() {
    const bool decode = content_ == Content::RcData;
    size_t end = in_.size();
    if (content_ != Content::PlainText) {
        // The content ends at "</name" followed by white space, "/", ">" or the end of the input.
        for (size_t at = in_.find(U"</", pos_); at != std::u32string_view::npos; at = in_.find(U"</", at + 1)) {
            size_t k = 0;
            while (k < rawName_.size() && at + 2 + k < in_.size() && lower(in_[at + 2 + k]) == rawName_[k]) ++k;
            if (k != rawName_.size()) continue;
            const size_t after = at + 2 + k;
            if (after == in_.size() || isSpace(in_[after]) || in_[after] == U'/' || in_[after] == U'>') {
                end = at;
                break;
            }
        }
    }
    content_ = Content::Data;
    if (end == pos_) return std::nullopt;
    Token t = text(pos_, end, decode);
    pos_ = end;
    return t;
}

} // namespace html
