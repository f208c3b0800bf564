#include "preprocess/ConvertMap.h"

namespace preprocess {
namespace {

std::uint64_t mix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return k;
}

} // namespace

ConvertMap::ConvertMap(const Mapping& mapping) : direct_(kDirect, kNone), slots_(1024) {
    entries_.emplace_back(); // the root
    std::vector<std::u32string> keyValue(1);
    std::vector<bool> hasValue(1, false);
    for (const auto& [key, value] : mapping) {
        if (key.empty()) continue;
        NodeId node = kRoot;
        for (size_t i = 0; i < key.size(); ++i) {
            NodeId next = child(node, key[i]);
            if (next == kNone) {
                next = insert(node, key[i]);
                keyValue.emplace_back();
                hasValue.push_back(false);
            }
            if (i + 1 < key.size()) entries_[next].have_child = true;
            node = next;
        }
        entries_[node].is_tail = true;
        keyValue[node] = value;
        hasValue[node] = !value.empty();
    }
    // Every entry stores what it converts to: the key's value, or its own string.
    for (NodeId n = 1; n < entries_.size(); ++n) {
        const std::u32string& text = hasValue[n] ? keyValue[n] : pending_[n];
        entries_[n].valueOffset = static_cast<std::uint32_t>(values_.size());
        entries_[n].valueLength = static_cast<std::uint32_t>(text.size());
        values_ += text;
    }
    pending_.clear();
    pending_.shrink_to_fit();
}

Node ConvertMap::operator[](std::u32string_view word) const {
    Node node;
    node.from_word = std::u32string(word);
    const NodeId id = find(word);
    if (id == kNone || id == kRoot) {
        node.to_word = node.from_word;
        node.is_original = true;
        return node;
    }
    node.to_word = std::u32string(value(id));
    node.is_tail = entries_[id].is_tail;
    node.have_child = entries_[id].have_child;
    return node;
}

ConvertMap::NodeId ConvertMap::find(std::u32string_view word) const {
    if (word.empty()) return kNone;
    NodeId node = kRoot;
    for (char32_t c : word) {
        node = child(node, c);
        if (node == kNone) return kNone;
    }
    return node;
}

ConvertMap::NodeId ConvertMap::lookup(NodeId parent, char32_t c) const {
    const std::uint64_t key = slotKey(parent, c);
    const size_t mask = slots_.size() - 1;
    for (size_t i = mix(key) & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.key == key) return s.node;
        if (s.node == kNone) return kNone;
    }
}

ConvertMap::NodeId ConvertMap::insert(NodeId parent, char32_t c) {
    const NodeId id = static_cast<NodeId>(entries_.size());
    entries_.emplace_back();
    pending_.resize(entries_.size());
    pending_[id] = pending_[parent];
    pending_[id].push_back(c);
    if (parent == kRoot && c < kDirect) {
        direct_[c] = id;
        return id;
    }
    if ((used_ + 1) * 2 > slots_.size()) grow();
    const std::uint64_t key = slotKey(parent, c);
    const size_t mask = slots_.size() - 1;
    size_t i = mix(key) & mask;
    while (slots_[i].node != kNone)
        i = (i + 1) & mask;
    slots_[i] = Slot{key, id};
    ++used_;
    return id;
}

void ConvertMap::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.node == kNone) continue;
        size_t i = mix(s.key) & mask;
        while (slots_[i].node != kNone)
            i = (i + 1) & mask;
        slots_[i] = s;
    }
}

} // namespace preprocess
