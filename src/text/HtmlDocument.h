#pragma once
// A tolerant HTML parser: the tree holds exactly the tags present in the input and adds no
// implied elements (no html, head or body that the input does not have, no paragraphs around
// loose text). An end tag closes the nearest open element of its name and is ignored when none
// is open; void elements never hold content; whatever is still open at the end is closed there.
//
// Nodes live in one array in document order, so a node's subtree is the run of nodes from the
// node up to its `end`; walking the tree needs no recursion, however deep the nesting.

#include "text/HtmlTokenizer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace html {

enum class NodeKind { Element, Text, Comment, Declaration };

struct Node {
    NodeKind kind = NodeKind::Text;
    std::u32string name;               ///< elements: lower-case tag name
    std::vector<Attribute> attributes; ///< elements: lower-case names, decoded values, in order
    std::u32string text;               ///< text (references decoded), comment or declaration content
    size_t parent = static_cast<size_t>(-1);
    size_t end = 0; ///< one past the last node of this node's subtree

    /// The value of an attribute, or nullptr when the element has none of that name.
    const std::u32string* attribute(std::u32string_view attributeName) const;
};

class Document final {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    /// Parses any input; never fails.
    static Document parse(std::u32string_view html);

    size_t size() const { return nodes_.size(); }
    const Node& node(size_t id) const { return nodes_[id]; }
    /// The nodes at the top level, in order (text, comments and declarations included).
    std::vector<size_t> topLevel() const;
    std::vector<size_t> children(size_t id) const;
    /// The first element of that lower-case name in document order, or npos.
    size_t findElement(std::u32string_view name) const;

    /// The node written back as HTML: "&", "<" and ">" in text as "&amp;", "&lt;", "&gt;" (raw-text
    /// elements such as script as they were), attribute values in double quotes, an end tag for
    /// every element that is not void.
    std::u32string outerHtml(size_t id) const;
    /// The text of a node and everything inside it, without any markup or comments.
    std::u32string textContent(size_t id) const;

private:
    std::vector<Node> nodes_;
};

/// Document::parse(html) then outerHtml() of the first element of that lower-case name, written
/// while the input is read, without building the tree (for large pages); nothing when the input
/// has no such element.
std::optional<std::u32string> firstElementHtml(std::u32string_view html, std::u32string_view name);

} // namespace html
