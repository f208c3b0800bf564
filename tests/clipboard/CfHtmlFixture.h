#pragma once
// Builds "HTML Format" data the way real producers lay it out: offset width, line ends, field set.

#include <cstdio>
#include <string>

namespace cfhtml {

struct Style {
    std::string version = "0.9";
    int digits = 10; // offsets are zero-padded to this width
    std::string eol = "\r\n";
    bool selection = false;                             // StartSelection/EndSelection after EndFragment
    std::string sourceUrl = "https://example.com/page"; // empty: no SourceURL field
};

struct Data {
    std::string bytes;
    std::string fragment; // exactly what lies between StartFragment and EndFragment
};

inline std::string pad(size_t value, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*zu", digits, value);
    return buf;
}

// header + before + "<!--StartFragment-->" + fragment + "<!--EndFragment-->" + after, with offsets
// that point at the html and the fragment (the selection, when present, equals the fragment).
inline Data make(const Style& s, const std::string& fragment, const std::string& before = "<html><body>",
                 const std::string& after = "</body></html>") {
    auto header = [&](size_t sh, size_t eh, size_t sf, size_t ef) {
        std::string h = "Version:" + s.version + s.eol + "StartHTML:" + pad(sh, s.digits) + s.eol +
                        "EndHTML:" + pad(eh, s.digits) + s.eol + "StartFragment:" + pad(sf, s.digits) + s.eol +
                        "EndFragment:" + pad(ef, s.digits) + s.eol;
        if (s.selection)
            h += "StartSelection:" + pad(sf, s.digits) + s.eol + "EndSelection:" + pad(ef, s.digits) + s.eol;
        if (!s.sourceUrl.empty()) h += "SourceURL:" + s.sourceUrl + s.eol;
        return h;
    };
    const std::string open = before + s.eol + "<!--StartFragment-->";
    const std::string close = "<!--EndFragment-->" + s.eol + after;
    const size_t headerLen = header(0, 0, 0, 0).size(); // fixed-width offsets: the length does not depend on them
    const size_t sh = headerLen, sf = sh + open.size(), ef = sf + fragment.size(), eh = ef + close.size();
    return {header(sh, eh, sf, ef) + open + fragment + close, fragment};
}

} // namespace cfhtml
