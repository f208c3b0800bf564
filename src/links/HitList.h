#pragma once
// The hits of one capture held compactly. A LinkHit costs some 330 bytes (the struct and its
// four strings in UTF-32, each its own allocation); a capture of a million links held that way
// outweighs its own text. Here a hit is a small entry whose texts lie, in a byte form of their
// own, in blocks that each thread fills without sharing, and whose rule is named by its place.

#include "links/LinkExtractor.h"
#include "links/LinkRecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace links {

class HitList {
public:
    /// Where one of a hit's texts lies.
    struct Text {
        uint64_t offset = 0;
        uint32_t size = 0;
        uint32_t block = 0;
    };
    struct Entry {
        size_t position = 0; // as LinkHit::position
        Text link, code, remark;
        uint32_t rule = 0;      // its name's place in ruleNames
        bool automatic = false; // its rule's code position is 自动 (what extraction asks of a hit)
    };

    std::vector<Entry> entries;
    /// The texts' bytes. Each thread that adds hits writes to a block of its own.
    std::vector<std::string> blocks;
    std::vector<std::u32string> ruleNames;

    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }

    /// Appends the text to the block and says where it lies. The byte form keeps every code
    /// point as it is and compares byte by byte as the code points do.
    static Text put(std::string& block, uint32_t index, std::u32string_view text);
    std::string_view bytes(const Text& t) const {
        return std::string_view(blocks[t.block]).substr(static_cast<size_t>(t.offset), t.size);
    }
    std::u32string text(const Text& t) const;
    /// The text into `out`, in place of what it held (its storage is reused).
    void textInto(const Text& t, std::u32string& out) const;
    bool isEmpty(const Text& t) const { return t.size == 0; }

    /// The entry made from a hit whose rule name stands at `rule`.
    static Entry entryOf(const LinkHit& hit, uint32_t rule, std::string& block, uint32_t index);
    LinkHit hit(size_t i) const;
    /// Hit i as a table row's record, made in the storage of `out` (a row's last).
    void recordInto(size_t i, LinkRecord& out) const;
    /// The hits in their order, the list given up; many are made side by side when `together`.
    std::vector<LinkHit> release(bool together);
};

struct CompositeList {
    HitList hits;
    std::vector<std::u32string> skippedRules;
    bool budgetExceeded = false;
};

/// getCompositeHits(), the hits held as a HitList.
CompositeList getCompositeList(std::u32string_view text, const std::vector<LinkRule>& rules,
                               const ExtractHooks& hooks = {});

} // namespace links
