#include "links/HitList.h"

#include "common/SideBySide.h"

#include <functional>

namespace links {
namespace {

// UTF-8's scheme, taken as far as any 32-bit value needs (surrogates and values past U+10FFFF
// included, so nothing is replaced), with 0xF8 and six continuation bytes above 0x1FFFFF.
// Leads grow with the value, so bytes compare as the code points do.
void encode(std::string& out, std::u32string_view text) {
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x200000) {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF8);
            for (int shift = 30; shift >= 0; shift -= 6)
                out += static_cast<char>(0x80 | ((c >> shift) & 0x3F));
        }
    }
}

std::u32string decode(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const auto more = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[i + k]) & 0x3F); };
        if (lead < 0x80) {
            out += lead;
            i += 1;
        } else if (lead < 0xE0) {
            out += (static_cast<char32_t>(lead & 0x1F) << 6) | more(1);
            i += 2;
        } else if (lead < 0xF0) {
            out += (static_cast<char32_t>(lead & 0x0F) << 12) | (more(1) << 6) | more(2);
            i += 3;
        } else if (lead < 0xF8) {
            out += (static_cast<char32_t>(lead & 0x07) << 18) | (more(1) << 12) | (more(2) << 6) | more(3);
            i += 4;
        } else {
            char32_t c = 0;
            for (size_t k = 1; k <= 6; ++k)
                c = (c << 6) | more(k);
            out += c;
            i += 7;
        }
    }
    return out;
}

} // namespace

HitList::Text HitList::put(std::string& block, uint32_t index, std::u32string_view text) {
    Text t;
    t.block = index;
    t.offset = block.size();
    encode(block, text);
    t.size = static_cast<uint32_t>(block.size() - t.offset);
    return t;
}

std::u32string HitList::text(const Text& t) const {
    return decode(bytes(t));
}

HitList::Entry HitList::entryOf(const LinkHit& hit, uint32_t rule, std::string& block, uint32_t index) {
    Entry e;
    e.position = hit.position;
    e.link = put(block, index, hit.link);
    e.code = put(block, index, hit.code);
    e.remark = put(block, index, hit.remark);
    e.rule = rule;
    return e;
}

LinkHit HitList::hit(size_t i) const {
    const Entry& e = entries[i];
    return {e.position, text(e.link), text(e.code), text(e.remark), ruleNames[e.rule]};
}

std::vector<LinkHit> HitList::release(bool together) {
    std::vector<LinkHit> hits(entries.size());
    const size_t threads = together && hits.size() >= 4096 ? common::sideBySideThreads() : 1;
    std::vector<std::function<void()>> jobs;
    for (size_t t = 0; t < threads; ++t)
        jobs.push_back([&, from = hits.size() * t / threads, to = hits.size() * (t + 1) / threads] {
            for (size_t i = from; i < to; ++i)
                hits[i] = hit(i);
        });
    common::runSideBySide(jobs, threads);
    *this = {};
    return hits;
}

} // namespace links
