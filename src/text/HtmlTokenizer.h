#pragma once
// A tolerant HTML tokenizer: it takes any input and never fails. Tag and attribute names come out
// in lower case; character references in text and attribute values are decoded. The content of
// script, style and the other raw-text elements is passed through as written.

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
    bool isVoid = false;               ///< tags: a void element (br, img…)
    bool isRawText = false;            ///< tags: an element whose content is not escaped (script…)
    std::u32string text;               ///< text, comment or declaration content
};

class Tokenizer final {
public:
    explicit Tokenizer(std::u32string_view input) : in_(input) {}

    /// Fills `token` with the next token (reusing its storage); false, with Type::End, once the
    /// input is used up.
    bool next(Token& token);

private:
    enum class Content { Data, RawText, RcData, PlainText };

    // Each returns false when the markup yields no token.
    bool text(Token& token, size_t from, size_t to, bool decode) const;
    bool tagOpen(Token& token);
    bool startTag(Token& token);
    bool endTag(Token& token);
    bool markupDeclaration(Token& token);
    bool bogusComment(Token& token, size_t from);
    bool rawContent(Token& token);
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
