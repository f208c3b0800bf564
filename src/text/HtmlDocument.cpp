#include "text/HtmlDocument.h"

namespace html {
namespace {

void appendEscaped(std::u32string& out, std::u32string_view text, bool attribute) {
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const char32_t* entity = nullptr;
        if (c == U'&')
            entity = U"&amp;";
        else if (attribute ? c == U'"' : (c == U'<' || c == U'>'))
            entity = c == U'"' ? U"&quot;" : c == U'<' ? U"&lt;" : U"&gt;";
        if (!entity) continue;
        out.append(text.substr(from, i - from));
        out += entity;
        from = i + 1;
    }
    out.append(text.substr(from));
}

void appendStartTag(std::u32string& out, std::u32string_view name, const std::vector<Attribute>& attributes) {
    out += U"<";
    out += name;
    for (const auto& a : attributes) {
        out += U" ";
        out += a.name;
        out += U"=\"";
        appendEscaped(out, a.value, true);
        out += U"\"";
    }
    out += U">";
}

void appendEndTag(std::u32string& out, std::u32string_view name) {
    out += U"</";
    out += name;
    out += U">";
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
    Token token;
    while (tokenizer.next(token)) {
        switch (token.type) {
        case Token::Type::StartTag: {
            Node node;
            node.kind = NodeKind::Element;
            node.name = token.name;
            node.attributes = token.attributes;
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
                node.text = token.text;
                add(std::move(node));
            }
            break;
        }
        case Token::Type::Comment:
        case Token::Type::Declaration: {
            Node node;
            node.kind = token.type == Token::Type::Comment ? NodeKind::Comment : NodeKind::Declaration;
            node.text = token.text;
            add(std::move(node));
            break;
        }
        case Token::Type::End:
            break;
        }
    }
    closeTo(0);
    return doc;
}

std::vector<size_t> Document::topLevel() const {
    std::vector<size_t> ids;
    for (size_t id = 0; id < nodes_.size(); id = nodes_[id].end)
        ids.push_back(id);
    return ids;
}

std::vector<size_t> Document::children(size_t id) const {
    std::vector<size_t> ids;
    for (size_t c = id + 1; c < nodes_[id].end; c = nodes_[c].end)
        ids.push_back(c);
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
            appendEndTag(out, nodes_[open.back()].name);
            open.pop_back();
        }
    };
    const size_t last = nodes_[id].end;
    for (size_t i = id; i < last; ++i) {
        closeUntil(i);
        const Node& n = nodes_[i];
        switch (n.kind) {
        case NodeKind::Element:
            appendStartTag(out, n.name, n.attributes);
            if (!isVoidElement(n.name)) open.push_back(i);
            break;
        case NodeKind::Text:
            if (n.parent != npos && isRawTextElement(nodes_[n.parent].name))
                out += n.text;
            else
                appendEscaped(out, n.text, false);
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

std::optional<std::u32string> firstElementHtml(std::u32string_view html, std::u32string_view name) {
    // The same open-element rules as Document::parse, on a stack of names; output starts at the
    // element's start tag and ends when it is closed.
    struct Open {
        std::u32string name;
        bool raw;
    };
    // Entries past `size` are kept so their names' storage is reused by the next elements.
    std::vector<Open> open;
    size_t size = 0;
    size_t depth = 0; // the element's place in the stack plus one while it is open, else 0
    bool found = false;
    std::u32string out;
    const auto closeTo = [&](size_t keep) {
        while (size > keep) {
            if (depth) appendEndTag(out, open[size - 1].name);
            if (size == depth) depth = 0;
            --size;
        }
    };

    Tokenizer tokenizer(html);
    Token token;
    while (tokenizer.next(token)) {
        switch (token.type) {
        case Token::Type::StartTag: {
            const bool empty = token.selfClosing || token.isVoid;
            const bool first = !found && token.name == name;
            if (first) {
                found = true;
                out.reserve(html.size()); // about what the element writes back; saves regrowing a large text
            }
            if (depth || first) {
                appendStartTag(out, token.name, token.attributes);
                if (empty && !token.isVoid) appendEndTag(out, token.name);
            }
            if (!empty) {
                if (size == open.size()) open.emplace_back();
                open[size].name.assign(token.name);
                open[size].raw = token.isRawText;
                ++size;
                if (first) depth = size;
            }
            if (first && empty) return out;
            break;
        }
        case Token::Type::EndTag:
            if (token.isVoid) { // "</br>" is a br element, as in the tree
                if (token.name != U"br") break;
                if (!found && name == U"br") return std::u32string(U"<br>");
                if (depth) out += U"<br>";
                break;
            }
            for (size_t d = size; d-- > 0;) {
                if (open[d].name == token.name) {
                    const bool closesIt = depth && d < depth;
                    closeTo(d);
                    if (closesIt) return out;
                    break;
                }
            }
            break;
        case Token::Type::Text:
            if (!depth) break;
            if (open[size - 1].raw)
                out += token.text;
            else
                appendEscaped(out, token.text, false);
            break;
        case Token::Type::Comment:
            if (!depth) break;
            out += U"<!--";
            out += token.text;
            out += U"-->";
            break;
        case Token::Type::Declaration:
            if (!depth) break;
            out += U"<!";
            out += token.text;
            out += U">";
            break;
        case Token::Type::End:
            break;
        }
    }
    if (!found) return std::nullopt;
    closeTo(0);
    return out;
}

} // namespace html
