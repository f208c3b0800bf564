#include "preprocess/CharConvert.h"

#include "common/constant.h"

#include <array>
#include <utility>

namespace preprocess {
namespace {

constexpr char32_t kIdeographicSpace = U'\u3000';
constexpr char32_t kWidthOffset = 0xFEE0;

bool allowed(std::u32string_view collection, char32_t c) {
    return collection.empty() || collection.find(c) != std::u32string_view::npos;
}

int htmlRow(char32_t c) {
    for (size_t i = 0; i < constant::LIST_STR_HTML_CHARS.size(); ++i)
        if (constant::LIST_STR_HTML_CHARS[i] == c) return static_cast<int>(i);
    return -1;
}

} // namespace

std::u32string convertQ2B(std::u32string_view text, std::u32string_view collection) {
    std::u32string out(text);
    for (char32_t& c : out) {
        if (c == kIdeographicSpace) {
            if (allowed(collection, c)) c = U' ';
        } else if (c >= 0xFF01 && c <= 0xFF5E && allowed(collection, c)) {
            c -= kWidthOffset;
        }
    }
    return out;
}

std::u32string convertB2Q(std::u32string_view text, std::u32string_view collection) {
    std::u32string out(text);
    for (char32_t& c : out) {
        if (c == U' ') {
            if (allowed(collection, c)) c = kIdeographicSpace;
        } else if (c >= 0x21 && c <= 0x7E && allowed(collection, c)) {
            c += kWidthOffset;
        }
    }
    return out;
}

std::u32string convertHtmlChar(std::u32string_view text, int model) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        const int row = htmlRow(c);
        if (row < 0) {
            out.push_back(c);
            continue;
        }
        const std::u32string_view entity =
            model == 0 ? constant::LIST_STR_HTML_ESCAPE_NAMES[row] : constant::LIST_STR_HTML_ESCAPE_CODES[row];
        if (entity.empty())
            out.push_back(c);
        else
            out.append(entity);
    }
    return out;
}

std::u32string convertHtmlEscape(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == U'&') {
            const std::u32string_view rest = text.substr(i);
            bool decoded = false;
            for (size_t row = 0; row < constant::LIST_STR_HTML_CHARS.size() && !decoded; ++row) {
                for (std::u32string_view entity :
                     {constant::LIST_STR_HTML_ESCAPE_NAMES[row], constant::LIST_STR_HTML_ESCAPE_CODES[row]}) {
                    if (!entity.empty() && rest.starts_with(entity)) {
                        out.push_back(constant::LIST_STR_HTML_CHARS[row]);
                        i += entity.size();
                        decoded = true;
                        break;
                    }
                }
            }
            if (decoded) continue;
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

} // namespace preprocess
