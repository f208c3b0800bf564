#include "links/Patterns.h"

#include "common/Regex.h"
#include "common/constant.h"

#include <unicode/uchar.h>

namespace publicMethods {

std::u32string convertExpression(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c == U'*')
            out += constant::STR_WILDCARD_PATTERN;
        else
            out.push_back(c);
    }
    return out;
}

bool isCorrectRegular(std::u32string_view text) {
    return regex::isCorrectRegular(text);
}

std::u32string rectifyDomain(std::u32string_view domain) {
    static const regex::Regex whole(U"((http|https|ftp)://\\w+\\.[-\\.\\w]+)/?");
    static const regex::Regex bare(U"(\\w+\\.[-\\.\\w]+)/?");
    if (auto m = whole.fullMatch(domain)) return m->str(1);
    if (auto m = bare.matchAt(domain, 0)) return U"http://" + m->str(1);
    return {};
}

std::u32string supplementWhole(std::u32string_view url, std::u32string_view domain) {
    const links::DomainParts parts = links::splitDomain(domain);
    if (parts.host.empty()) return std::u32string(url);
    if (links::startsWithNoCase(url, parts.whole)) return std::u32string(url);
    if (links::startsWithNoCase(url, parts.host)) return parts.scheme + U"://" + std::u32string(url);
    if (!url.empty() && url.front() == U'/') url.remove_prefix(1);
    return parts.whole + U"/" + std::u32string(url);
}

std::u32string int_join(std::u32string_view symbol, const std::vector<int>& list) {
    std::u32string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += symbol;
        for (char c : std::to_string(list[i]))
            out.push_back(static_cast<char32_t>(c));
    }
    return out;
}

} // namespace publicMethods

namespace links {

DomainParts splitDomain(std::u32string_view domain) {
    const auto dropSlashes = [](std::u32string_view v) {
        while (!v.empty() && v.back() == U'/')
            v.remove_suffix(1);
        return v;
    };
    DomainParts parts;
    const size_t sep = domain.find(U"://");
    if (sep == std::u32string_view::npos) {
        parts.host = std::u32string(dropSlashes(domain));
        if (parts.host.empty()) return {};
        parts.scheme = U"http";
        parts.whole = U"http://" + parts.host;
        return parts;
    }
    const std::u32string_view rest = dropSlashes(domain.substr(sep + 3));
    const std::u32string_view host = rest.substr(0, rest.find(U"://"));
    if (host.empty()) return {}; // "https://" names no site: no domain at all
    parts.scheme = std::u32string(domain.substr(0, sep));
    parts.host = std::u32string(host);
    parts.whole = parts.scheme + U"://" + std::u32string(rest);
    return parts;
}

bool startsWithNoCase(std::u32string_view text, std::u32string_view prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (text[i] == prefix[i]) continue;
        if (u_foldCase(static_cast<UChar32>(text[i]), U_FOLD_CASE_DEFAULT) !=
            u_foldCase(static_cast<UChar32>(prefix[i]), U_FOLD_CASE_DEFAULT))
            return false;
    }
    return true;
}

} // namespace links
