#include "text/HtmlDocument.h"

namespace html {
namespace {

void appendEscaped(std::u32string& out, std::u32string_view text, bool attribute) {
    for (const char32_t c : text) {
        switch (c) {
        case U'&': out += U"&amp;"; break;
        case U'<': out += attribute ? U"<" : U"&lt;"; break;
        case U'>': out += attribute ? U">" : U"&gt;"; break;
        case U'"': out += attribute ? U"&quot;" : U"\""; break;
        default: out.push_back(c);
        }
    }
}

} // namespace

const std::u32string* Node::attribute(std::u32string_view attributeName) const {
    for (const auto& a : attributes)
        if (a.name == attributeName) return &a.value;
    return nullptr;
}

Document Document::parse(std::u32string_view html) {
    Document doc;
    auto& nodes = doc.nodes_;
    std::vector<size_t> open; // the open elements, innermost last
    const auto current = [&] { return open.empty() ? npos : open.back(); };
    const auto add = [&](Node node) {
        node.parent = current();
        node.end = nodes.size() + 1;
        nodes.push_back(std::move(node));
        return nodes.size() - 1;
    };
    const auto closeTo = [&](size_t depth) { // closes the open elements from `depth` inward
        while (open.size() > depth) {
            nodes[open.back()].end = nodes.size();
            open.pop_back();
        }
    };

    Tokenizer tokenizer(html);
    for (Token token = tokenizer.next(); token.type != Token::Type::End; token = tokenizer.next()) {
        switch (token.type) {
        case Token::Type::StartTag: {
            Node node;
            node.kind = NodeKind::Element;
            node.name = std::move(token.name);
            node.attributes = std::move(token.attributes);
            const bool empty = token.selfClosing || isVoidElement(node.name);
            const size_t id = add(std::move(node));
            if (!empty) open.push_back(id);
            break;
        }
        case Token::Type::EndTag: {
            if (isVoidElement(token.name)) {
                // "</br>" is a line break in every browser; other void end tags mean nothing.
                if (token.name == U"br") {
                    Node node;
                    node.kind = NodeKind::Element;
                    node.name = U"br";
                    add(std::move(node));
                }
                break;
            }
            for (size_t depth = open.size(); depth-- > 0;) {
                if (nodes[open[depth]].name == token.name) {
                    closeTo(depth);
                    break;
                }
            }
            break;
        }
        case Token::Type::Text: {
            // Text next to text (a "<" that was not a tag) joins the same node.
            if (!nodes.empty() && nodes.back().kind == NodeKind::Text && nodes.back().parent == current())
                nodes.back().text += token.text;
            else {
                Node node;
                node.text = std::move(token.text);
                add(std::move(node));
            }
            break;
        }
        case Token::Type::Comment:
        case Token::Type::Declaration: {
            Node node;
            node.kind = token.type == Token::Type::Comment ? NodeKind::Comment : NodeKind::Declaration;
            node.text = std::move(token.text);
            add(std::move(node));
            break;
        }
        case Token::Type::End: break;
        }
    }
    closeTo(0);
    return doc;
}

std::vector<size_t> Document::topLevel() const {
    std::vector<size_t> ids;
    for (size_t id = 0; id < nodes_.size(); id = nodes_[id].end) ids.push_back(id);
    return ids;
}

std::vector<size_t> Document::children(size_t id) const {
    std::vector<size_t> ids;
    for (size_t c = id + 1; c < nodes_[id].end; c = nodes_[c].end) ids.push_back(c);
    return ids;
}

size_t Document::findElement(std::u32string_view name) const {
    for (size_t id = 0; id < nodes_.size(); ++id)
        if (nodes_[id].kind == NodeKind::Element && nodes_[id].name == name) return id;
    return npos;
}

std::u32string Document::outerHtml(size_t id) const {
    std::u32string out;
    std::vector<size_t> open;
    const auto closeUntil = [&](size_t next) {
        while (!open.empty() && nodes_[open.back()].end <= next) {
            out += U"</";
            out += nodes_[open.back()].name;
            out += U">";
            open.pop_back();
        }
    };
    const size_t last = nodes_[id].end;
    for (size_t i = id; i < last; ++i) {
        closeUntil(i);
        const Node& n = nodes_[i];
        switch (n.kind) {
        case NodeKind::Element:
            out += U"<";
            out += n.name;
            for (const auto& a : n.attributes) {
                out += U" ";
                out += a.name;
                out += U"=\"";
                appendEscaped(out, a.value, true);
                out += U"\"";
            }
            out += U">";
            if (!isVoidElement(n.name)) open.push_back(i);
            break;
        case NodeKind::Text:
            if (n.parent != npos && isRawTextElement(nodes_[n.parent].name)) out += n.text;
            else appendEscaped(out, n.text, false);
            break;
        case NodeKind::Comment:
            out += U"<!--";
            out += n.text;
            out += U"-->";
            break;
        case NodeKind::Declaration:
            out += U"<!";
            out += n.text;
            out += U">";
            break;
        }
    }
    closeUntil(nodes_.size());
    return out;
}

std::u32string Document::textContent(size_t id) const {
    std::u32string out;
    for (size_t i = id; i < nodes_[id].end; ++i)
        if (nodes_[i].kind == NodeKind::Text) out += nodes_[i].text;
    return out;
}

} // namespace html
