#include "links/LinkExport.h"

#include "common/constant.h"

#include <array>

namespace links {
namespace {

constexpr std::u32string_view kRuleLine = U"————————————————————";
constexpr std::u32string_view kCodeLabel = U"提取码：";
constexpr std::u32string_view kRemarkLabel = U"备注：";

std::u32string number(size_t index) {
    std::u32string out;
    for (char c : std::to_string(index + 1))
        out.push_back(static_cast<char32_t>(c));
    return out;
}

char32_t asciiLower(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

size_t findNoCase(std::u32string_view text, std::u32string_view needle, size_t from = 0) {
    if (needle.size() > text.size()) return std::u32string_view::npos;
    for (size_t i = from; i + needle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && asciiLower(text[i + k]) == needle[k])
            ++k;
        if (k == needle.size()) return i;
    }
    return std::u32string_view::npos;
}

void appendHex(std::u32string& out, char32_t c, int digits) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out.push_back(static_cast<char32_t>(hex[(c >> shift) & 0xF]));
}

} // namespace

std::u32string buildTextExport(std::span<const LinkRecord> records) {
    std::u32string out;
    for (size_t i = 0; i < records.size(); ++i) {
        const LinkRecord& r = records[i];
        if (i > 0) out += U'\n';
        out += number(i);
        out += U".【";
        out += r.type;
        out += U"】\n";
        out += r.link;
        if (!r.code.empty()) {
            out += U'\n';
            out += kCodeLabel;
            out += r.code;
        }
        if (!r.remark.empty()) {
            out += U'\n';
            out += kRemarkLabel;
            out += r.remark;
        }
        out += U'\n';
        out += kRuleLine;
    }
    return out;
}

HtmlTemplate splitHtmlTemplate(std::u32string_view page) {
    const std::u32string_view start = constant::LIST_STR_HTML_INFOS[5];
    const std::u32string_view end = constant::LIST_STR_HTML_INFOS[6];
    HtmlTemplate parts;
    const size_t s = page.find(start);
    if (s == std::u32string_view::npos) {
        parts.head = page;
        return parts;
    }
    parts.head = page.substr(0, s);
    const size_t rowBegin = s + start.size();
    const size_t e = page.find(end, rowBegin);
    if (e == std::u32string_view::npos) {
        parts.row = page.substr(rowBegin);
        return parts;
    }
    parts.row = page.substr(rowBegin, e - rowBegin);
    parts.tail = page.substr(e + end.size());
    return parts;
}

std::u32string escapeHtml(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        switch (c) {
        case U'&':
            out += U"&amp;";
            break;
        case U'<':
            out += U"&lt;";
            break;
        case U'>':
            out += U"&gt;";
            break;
        case U'"':
            out += U"&quot;";
            break;
        case U'\'':
            out += U"&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::u32string escapeJsInAttribute(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        switch (c) {
        case U'\\':
            out += U"\\\\";
            break;
        case U'\'':
        case U'"':
        case U'&':
        case U'<':
        case U'>':
        case U'`':
            out += U"\\x";
            appendHex(out, c, 2);
            break;
        default:
            if (c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029) {
                out += U"\\u";
                appendHex(out, c, 4);
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::u32string codeCell(std::u32string_view code) {
    if (code.empty()) return {};
    std::u32string out = U"<span class=\"STYLE2\">";
    out += escapeHtml(code);
    out += U" <input type=\"button\" value=\"复制\" onClick=\"copyToClip('";
    // The JavaScript escape leaves nothing that HTML would read inside the attribute.
    out += escapeJsInAttribute(code);
    // Closed here, so a template whose cell holds more than the mark does not end up inside the span.
    out += U"')\"></span>";
    return out;
}

std::u32string fillRow(std::u32string_view rowTemplate, size_t index, const LinkRecord& record) {
    const auto& marks = constant::LIST_STR_HTML_INFOS;
    std::u32string out;
    out.reserve(rowTemplate.size() + record.link.size() * 2 + record.remark.size() + 64);
    size_t pos = 0;
    while (pos < rowTemplate.size()) {
        const size_t open = rowTemplate.find(U"[@", pos);
        if (open == std::u32string_view::npos) break;
        size_t which = 0;
        while (which < 5 && rowTemplate.compare(open, marks[which].size(), marks[which]) != 0)
            ++which;
        if (which == 5) {
            out.append(rowTemplate.substr(pos, open + 2 - pos));
            pos = open + 2;
            continue;
        }
        out.append(rowTemplate.substr(pos, open - pos));
        switch (which) {
        case 0:
            out += number(index);
            break;
        case 1:
            out += escapeHtml(record.link);
            break;
        case 2:
            out += codeCell(record.code);
            break;
        case 3:
            out += escapeHtml(record.remark);
            break;
        case 4:
            out += escapeHtml(record.type);
            break;
        }
        pos = open + marks[which].size();
    }
    out.append(rowTemplate.substr(std::min(pos, rowTemplate.size())));
    return out;
}

std::u32string buildHtmlExport(std::u32string_view page, std::span<const LinkRecord> records) {
    return buildHtmlExport(splitHtmlTemplate(page), records);
}

std::u32string buildHtmlExport(const HtmlTemplate& parts, std::span<const LinkRecord> records) {
    std::u32string out = parts.head;
    for (size_t i = 0; i < records.size(); ++i) {
        out += U'\n';
        out += fillRow(parts.row, i, records[i]);
    }
    out += parts.tail;
    return out;
}

std::u32string declareCharset(std::u32string_view head, std::u32string_view encoding) {
    static constexpr std::u32string_view tag = U"<meta charset=\"";
    std::u32string out(head);
    const size_t at = findNoCase(out, tag);
    if (at == std::u32string::npos) return out;
    const size_t begin = at + tag.size();
    const size_t end = out.find(U'"', begin);
    if (end == std::u32string::npos) return out;
    out.replace(begin, end - begin, escapeHtml(encoding));
    return out;
}

} // namespace links
