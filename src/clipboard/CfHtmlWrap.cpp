#include "clipboard/CfHtmlWrap.h"

#include "common/Utf.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace clipboard {
namespace {

constexpr std::string_view kStartMarker = "<!--StartFragment-->";
constexpr std::string_view kEndMarker = "<!--EndFragment-->";

std::string fromUtf16(std::string_view bytes, bool littleEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(littleEndian ? (a | b << 8) : (a << 8 | b)));
    }
    return utf::toU8(utf::fromU16(units));
}

// Some owners (older Firefox) send UTF-16LE without a BOM; ASCII markup then has a zero in every odd byte.
bool looksLikeUtf16Le(std::string_view bytes) {
    // Text in UTF-8 never has a zero byte in second place.
    return bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes[0] != '\0' && bytes[1] == '\0';
}

std::string toUtf8(std::string_view bytes) {
    std::string out;
    if (bytes.size() >= 2 && bytes[0] == '\xff' && bytes[1] == '\xfe')
        out = fromUtf16(bytes.substr(2), true);
    else if (bytes.size() >= 2 && bytes[0] == '\xfe' && bytes[1] == '\xff')
        out = fromUtf16(bytes.substr(2), false);
    else if (looksLikeUtf16Le(bytes))
        out = fromUtf16(bytes, true);
    else if (bytes.substr(0, 3) == "\xef\xbb\xbf")
        out = bytes.substr(3);
    else
        out = bytes;
    while (!out.empty() && out.back() == '\0')
        out.pop_back();
    return out;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

std::string offset(size_t value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%010zu", value);
    return buf;
}

} // namespace

std::string htmlTargetToUtf8(std::string_view bytes) {
    std::string html = toUtf8(bytes);
    if (startsWithNoCase(html, "<meta")) {
        const size_t close = html.find('>');
        if (close != std::string::npos) {
            std::string tag = html.substr(0, close);
            std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return std::tolower(c); });
            if (tag.find("charset") != std::string::npos) html.erase(0, close + 1);
        }
    }
    return html;
}

std::string sourceUrlFromTarget(std::string_view bytes) {
    const std::string text = toUtf8(bytes);
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return "about:blank";
    const size_t end = text.find_first_of("\r\n", begin);
    std::string line = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    if (line.empty() || line.find_first_of(" \t\v\f") != std::string::npos || !utf::isValidUtf8(line))
        return "about:blank";
    return line;
}

std::string wrapAsCfHtml(std::string_view htmlUtf8, std::string_view sourceUrl) {
    std::string body;
    size_t fragStart, fragEnd;
    const size_t s = htmlUtf8.find(kStartMarker);
    const size_t e = s == std::string_view::npos ? s : htmlUtf8.find(kEndMarker, s + kStartMarker.size());
    if (e != std::string_view::npos) {
        body = htmlUtf8;
        fragStart = s + kStartMarker.size();
        fragEnd = e;
    } else {
        body = "<html><body>\r\n";
        body += kStartMarker;
        fragStart = body.size();
        body += htmlUtf8;
        fragEnd = body.size();
        body += kEndMarker;
        body += "\r\n</body></html>";
    }
    const std::string url = sourceUrl.empty() ? std::string("about:blank") : std::string(sourceUrl);
    auto header = [&](size_t sh, size_t eh, size_t sf, size_t ef) {
        return "Version:0.9\r\nStartHTML:" + offset(sh) + "\r\nEndHTML:" + offset(eh) +
               "\r\nStartFragment:" + offset(sf) + "\r\nEndFragment:" + offset(ef) + "\r\nSourceURL:" + url + "\r\n";
    };
    const size_t h = header(0, 0, 0, 0).size();
    return header(h, h + body.size(), h + fragStart, h + fragEnd) + body;
}

} // namespace clipboard
