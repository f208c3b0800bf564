#include "links/HitList.h"

#include "common/SideBySide.h"

#include <functional>

namespace links {
namespace {

// UTF-8's scheme, taken as far as any 32-bit value needs (surrogates and values past U+10FFFF
// included, so nothing is replaced), with 0xF8 and six continuation bytes above 0x1FFFFF.
// Leads grow with the value, so bytes compare as the code points do.
void encode(std::string& out, std::u32string_view text) {
    size_t need = 0;
    for (const char32_t c : text)
        need += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : c < 0x200000 ? 4 : 7;
    const size_t at = out.size();
    out.resize(at + need); // grows as appending does
    auto* p = reinterpret_cast<unsigned char*>(out.data() + at);
    for (const char32_t c : text) {
        if (c < 0x80) {
            *p++ = static_cast<unsigned char>(c);
        } else if (c < 0x800) {
            *p++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *p++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *p++ = static_cast<unsigned char>(0xE0 | (c >> 12));
            *p++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else if (c < 0x200000) {
            *p++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *p++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *p++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            *p++ = 0xF8;
            for (int shift = 30; shift >= 0; shift -= 6)
                *p++ = static_cast<unsigned char>(0x80 | ((c >> shift) & 0x3F));
        }
    }
}

void decode(std::string_view bytes, std::u32string& out) {
    size_t count = 0; // a character per byte that continues none
    for (const char b : bytes)
        count += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
    out.resize(count);
    char32_t* p = out.data();
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const auto more = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[i + k]) & 0x3F); };
        if (lead < 0x80) {
            *p++ = lead;
            i += 1;
        } else if (lead < 0xE0) {
            *p++ = (static_cast<char32_t>(lead & 0x1F) << 6) | more(1);
            i += 2;
        } else if (lead < 0xF0) {
            *p++ = (static_cast<char32_t>(lead & 0x0F) << 12) | (more(1) << 6) | more(2);
            i += 3;
        } else if (lead < 0xF8) {
            *p++ = (static_cast<char32_t>(lead & 0x07) << 18) | (more(1) << 12) | (more(2) << 6) | more(3);
            i += 4;
        } else {
            char32_t c = 0;
            for (size_t k = 1; k <= 6; ++k)
                c = (c << 6) | more(k);
            *p++ = c;
            i += 7;
        }
    }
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
    std::u32string out;
    decode(bytes(t), out);
    return out;
}

void HitList::textInto(const Text& t, std::u32string& out) const {
    decode(bytes(t), out);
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

void HitList::recordInto(size_t i, LinkRecord& out) const {
    const Entry& e = entries[i];
    textInto(e.link, out.link);
    textInto(e.code, out.code);
    textInto(e.remark, out.remark);
    out.type = ruleNames[e.rule];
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
