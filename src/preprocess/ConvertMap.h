#pragma once
// A conversion table turned into a prefix map: one entry for every key and for every proper
// prefix of a key. Internally a trie whose node ids let the converter extend a pending phrase by
// one character without building strings.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace preprocess {

/// The result of looking a string up in a ConvertMap.
struct Node {
    std::u32string from_word;
    std::u32string to_word; ///< the key's value, or from_word when there is none
    bool is_tail = true;
    bool have_child = false;
    bool is_original = false; ///< the string has no entry

    bool is_original_long_word() const { return is_original && from_word.size() > 1; }
};

class ConvertMap final {
public:
    using Mapping = std::vector<std::pair<std::u32string, std::u32string>>;
    using NodeId = std::uint32_t;
    static constexpr NodeId kRoot = 0;           ///< the empty string
    static constexpr NodeId kNone = 0xFFFFFFFFu; ///< no entry

    struct Entry {
        bool is_tail = false;
        bool have_child = false;
        std::uint32_t valueOffset = 0; ///< into the value store: the key's value, or the string itself
        std::uint32_t valueLength = 0;
    };

    /// Builds the map; a later row with the same key replaces an earlier one; empty keys are ignored.
    explicit ConvertMap(const Mapping& mapping);

    Node operator[](std::u32string_view word) const;
    bool contains(std::u32string_view word) const { return find(word) != kNone; }
    /// Number of entries (keys and proper prefixes).
    std::size_t size() const { return entries_.size() - 1; }

    /// The entry for the string of `node` followed by `c`, or kNone.
    NodeId child(NodeId node, char32_t c) const {
        if (node == kRoot && c < kDirect) return direct_[c];
        return lookup(node, c);
    }
    const Entry& entry(NodeId node) const { return entries_[node]; }
    /// What the string of `node` converts to (its value, or the string itself).
    std::u32string_view value(NodeId node) const {
        const Entry& e = entries_[node];
        return std::u32string_view(values_).substr(e.valueOffset, e.valueLength);
    }
    NodeId find(std::u32string_view word) const;

private:
    static constexpr char32_t kDirect = 0x10000; // the Basic Multilingual Plane is looked up directly at the root

    static std::uint64_t slotKey(NodeId parent, char32_t c) { return (std::uint64_t(parent) << 21) | c; }
    NodeId lookup(NodeId parent, char32_t c) const;
    NodeId insert(NodeId parent, char32_t c);
    void grow();

    struct Slot {
        std::uint64_t key = ~std::uint64_t(0);
        NodeId node = kNone;
    };
    std::vector<Entry> entries_;
    std::vector<std::u32string> pending_; // strings of the nodes while building
    std::u32string values_;
    std::vector<NodeId> direct_;
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

} // namespace preprocess
