#include "text/DecimalText.h"

#include <algorithm>
#include <limits>

namespace text {
namespace {

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

int digitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= 0xFF10 && c <= 0xFF19) return static_cast<int>(c - 0xFF10);
    return -1;
}

// Both without leading zeros.
int compareDigits(const std::u32string& a, const std::u32string& b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::u32string addDigits(const std::u32string& a, const std::u32string& b) {
    std::u32string out;
    int carry = 0;
    for (size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
        int sum = carry;
        if (i < a.size()) sum += static_cast<int>(a[a.size() - 1 - i] - U'0');
        if (i < b.size()) sum += static_cast<int>(b[b.size() - 1 - i] - U'0');
        out.push_back(static_cast<char32_t>(U'0' + sum % 10));
        carry = sum / 10;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// a - b for a >= b.
std::u32string subtractDigits(const std::u32string& a, const std::u32string& b) {
    std::u32string out;
    int borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        int d = static_cast<int>(a[a.size() - 1 - i] - U'0') - borrow;
        if (i < b.size()) d -= static_cast<int>(b[b.size() - 1 - i] - U'0');
        borrow = d < 0;
        out.push_back(static_cast<char32_t>(U'0' + (d + 10) % 10));
    }
    while (out.size() > 1 && out.back() == U'0')
        out.pop_back();
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace

std::optional<DecimalNumber> parseDecimal(std::u32string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && isWhiteSpace(text[b]))
        ++b;
    while (e > b && isWhiteSpace(text[e - 1]))
        --e;
    DecimalNumber n;
    if (b < e && (text[b] == U'+' || text[b] == U'-')) n.negative = text[b++] == U'-';
    if (b == e) return std::nullopt;
    std::u32string digits;
    for (size_t i = b; i < e; ++i) {
        const int d = digitValue(text[i]);
        if (d < 0) return std::nullopt;
        if (d == 0 && digits.empty()) continue;
        digits.push_back(static_cast<char32_t>(U'0' + d));
    }
    if (digits.empty()) { // zero has no sign
        digits.push_back(U'0');
        n.negative = false;
    }
    n.digits = std::move(digits);
    return n;
}

std::optional<long long> parseInteger(std::u32string_view text) {
    const auto n = parseDecimal(text);
    if (!n) return std::nullopt;
    constexpr long long limit = std::numeric_limits<long long>::max();
    long long value = 0;
    for (const char32_t c : n->digits) {
        const int d = static_cast<int>(c - U'0');
        if (value > (limit - d) / 10) {
            value = limit;
            break;
        }
        value = value * 10 + d;
    }
    return n->negative ? -value : value;
}

DecimalNumber addDecimal(const DecimalNumber& number, std::uint64_t k) {
    const std::u32string kd = [k] {
        std::u32string s;
        std::uint64_t v = k;
        do {
            s.push_back(static_cast<char32_t>(U'0' + v % 10));
            v /= 10;
        } while (v);
        std::reverse(s.begin(), s.end());
        return s;
    }();
    DecimalNumber out;
    if (!number.negative) {
        out.digits = addDigits(number.digits, kd);
    } else if (compareDigits(number.digits, kd) > 0) {
        out.negative = true;
        out.digits = subtractDigits(number.digits, kd);
    } else {
        out.digits = subtractDigits(kd, number.digits);
    }
    return out;
}

} // namespace text
