#pragma once
// A tolerant HTML tokenizer: it takes any input and never fails. Tag and attribute names come out
// in lower case; character references in text and attribute values are decoded. The content of
// script, style and the other raw-text elements is passed through as written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace html {

struct Attribute {
    std::u32string name;
    std::u32string value;
};

struct Token {
    enum class Type { StartTag, EndTag, Text, Comment, Declaration, End };
    Type type = Type::End;
    std::u32string name;               ///< tags: lower-case name
    std::vector<Attribute> attributes; ///< start tags: in order, first of each name only
    bool selfClosing = false;          ///< start tags written as <name ... />
    std::u32string text;               ///< text, comment or declaration content
};

class Tokenizer final {
public:
    explicit Tokenizer(std::u32string_view input) : in_(input) {}

    /// The next token; Type::End once the input is used up.
    Token next();

private:
    enum class Content { Data, RawText, RcData, PlainText };

    Token text(size_t from, size_t to, bool decode) const;
    std::optional<Token> tagOpen(); // nothing for markup that yields no token

    bool startTag(Token& token);
    bool endTag(Token& token);
    Token markupDeclaration();
    Token bogusComment(size_t from);
    std::optional<Token> rawContent();
    size_t readName(size_t from, std::u32string& name) const;

    std::u32string_view in_;
    size_t pos_ = 0;
    Content content_ = Content::Data;
    std::u32string rawName_; // the element whose end tag ends raw content
};

/// Void elements have no content and never get an end tag.
bool isVoidElement(std::u32string_view name);
/// Elements whose content is written out without escaping (script, style…).
bool isRawTextElement(std::u32string_view name);

} // namespace html
