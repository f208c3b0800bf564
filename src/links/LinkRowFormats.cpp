#include "links/LinkRowFormats.h"

#include <array>

namespace links {
namespace {

std::u32string number(size_t n) {
    const std::string digits = std::to_string(n);
    return std::u32string(digits.begin(), digits.end());
}

std::array<std::u32string_view, 6> fields(const std::u32string& index, const LinkRecord& r, std::u32string_view file) {
    return {index, r.link, r.code, r.remark, r.type, file};
}

void appendTsvField(std::u32string& out, std::u32string_view field) {
    for (char32_t c : field) {
        switch (c) {
        case U'\\':
            out += U"\\\\";
            break;
        case U'\t':
            out += U"\\t";
            break;
        case U'\n':
            out += U"\\n";
            break;
        case U'\r':
            out += U"\\r";
            break;
        default:
            out.push_back(c);
        }
    }
}

void appendCsvField(std::u32string& out, std::u32string_view field) {
    if (field.find_first_of(U",\"\r\n") == std::u32string_view::npos) {
        out += field;
        return;
    }
    out.push_back(U'"');
    for (char32_t c : field) {
        if (c == U'"') out.push_back(U'"');
        out.push_back(c);
    }
    out.push_back(U'"');
}

template <class Append>
std::u32string line(const std::array<std::u32string_view, 6>& cells, char32_t separator, std::u32string_view end,
                    Append append) {
    std::u32string out;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) out.push_back(separator);
        append(out, cells[i]);
    }
    out += end;
    return out;
}

const std::array<std::u32string_view, 6>& titles() {
    return kRowTitles;
}

} // namespace

std::u32string tsvRow(size_t index, const LinkRecord& record, std::u32string_view file) {
    const std::u32string n = number(index);
    return line(fields(n, record, file), U'\t', U"\n", appendTsvField);
}

std::u32string tsvTitles() {
    return line(titles(), U'\t', U"\n", appendTsvField);
}

std::u32string csvRow(size_t index, const LinkRecord& record, std::u32string_view file) {
    const std::u32string n = number(index);
    return line(fields(n, record, file), U',', U"\r\n", appendCsvField);
}

std::u32string csvTitles() {
    return line(titles(), U',', U"\r\n", appendCsvField);
}

std::u32string jsonString(std::u32string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::u32string out = U"\"";
    for (char32_t c : text) {
        switch (c) {
        case U'"':
            out += U"\\\"";
            break;
        case U'\\':
            out += U"\\\\";
            break;
        case U'\n':
            out += U"\\n";
            break;
        case U'\r':
            out += U"\\r";
            break;
        case U'\t':
            out += U"\\t";
            break;
        default:
            // Control characters and the two line separators JavaScript does not allow in strings.
            if (c < 0x20 || c == 0x2028 || c == 0x2029) {
                out += U"\\u";
                for (int shift = 12; shift >= 0; shift -= 4)
                    out.push_back(static_cast<char32_t>(hex[(c >> shift) & 0xF]));
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back(U'"');
    return out;
}

std::u32string jsonRecord(size_t index, const LinkRecord& record, std::u32string_view file) {
    std::u32string out = U"{\"index\": " + number(index);
    out += U", \"link\": " + jsonString(record.link);
    out += U", \"code\": " + jsonString(record.code);
    out += U", \"remark\": " + jsonString(record.remark);
    out += U", \"type\": " + jsonString(record.type);
    out += U", \"file\": " + jsonString(file);
    out += U"}";
    return out;
}

} // namespace links
