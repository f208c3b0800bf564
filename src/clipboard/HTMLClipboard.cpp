#include "clipboard/HTMLClipboard.h"

#include "common/Regex.h"
#include "common/Utf.h"
#include "common/constant.h"

#include <unicode/uchar.h>

#include <cstdio>
#include <limits>
#include <random>
#include <thread>

namespace clipboard {
namespace {

constexpr unsigned long kAccessDenied = 5;
constexpr unsigned long kNotOpen = 1418;
// A broken backend must not make the format listing loop for ever.
constexpr size_t kMaxFormats = 4096;

// Compiled once and shared: reads run on the user-interface and the poller thread at once, and a
// pattern may be matched from several threads. (Not thread_local: with MinGW-w64 such an object's
// storage can be gone before its destructor runs when its thread ends.)
const regex::Regex& longForm() {
    static const regex::Regex re(MARKER_BLOCK_EX);
    return re;
}
const regex::Regex& shortForm() {
    static const regex::Regex re(MARKER_BLOCK);
    return re;
}

// "\d" is Unicode, so an offset may be written in any decimal digits; values past any real size saturate.
std::optional<size_t> offsetValue(std::u32string_view digits) {
    size_t value = 0;
    for (char32_t c : digits) {
        const int d = u_charDigitValue(static_cast<UChar32>(c));
        if (d < 0) return std::nullopt;
        if (value > (std::numeric_limits<size_t>::max() - static_cast<size_t>(d)) / 10)
            value = std::numeric_limits<size_t>::max();
        else
            value = value * 10 + static_cast<size_t>(d);
    }
    return value;
}

// The bytes [start, end) of the data; an end past the data stops at its end, start >= end gives "".
std::optional<std::u32string> piece(std::string_view data, const regex::Match& m, size_t startGroup, size_t endGroup) {
    const auto start = offsetValue(m.view(startGroup));
    auto end = offsetValue(m.view(endGroup));
    if (!start || !end) return std::nullopt;
    if (*end > data.size()) end = data.size();
    if (*start >= *end) return std::u32string();
    // The whole data is valid UTF-8, so the piece is too unless a bound cuts a character.
    auto continuation = [&](size_t at) {
        return at < data.size() && (static_cast<unsigned char>(data[at]) & 0xC0) == 0x80;
    };
    if (continuation(*start) || continuation(*end)) return std::nullopt;
    return utf::toU32(data.substr(*start, *end - *start));
}

// The header is matched on the start of the data only. A match that ends inside that window is
// the match on the whole data too: every run in the patterns stops at a change of character class
// that the window holds. Anything else is decided on the whole data.
constexpr size_t kHeaderWindow = 16 * 1024;

std::string_view headerWindow(std::string_view data) {
    if (data.size() <= kHeaderWindow) return data;
    size_t n = kHeaderWindow;
    while (n > 0 && (static_cast<unsigned char>(data[n]) & 0xC0) == 0x80)
        --n;
    return data.substr(0, n);
}

std::optional<regex::Match> matchHeader(const std::u32string& text, bool whole, bool& isLong) {
    for (const regex::Regex* re : {&longForm(), &shortForm()}) {
        std::optional<regex::Match> m = re->matchAt(text, 0);
        if (m && (whole || m->end(0) < text.size())) {
            isLong = re == &longForm();
            return m;
        }
        if (m) return std::nullopt; // touches the window's end: decide on the whole data
    }
    return std::nullopt;
}

double randomFraction() {
    thread_local std::mt19937 rng{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng);
}

} // namespace

RetryPolicy RetryPolicy::standard() {
    return {constant::INT_HTML_READ_ATTEMPTS, std::chrono::milliseconds(constant::INT_HTML_READ_BUDGET_MS),
            [](std::chrono::duration<double> d) { std::this_thread::sleep_for(d); }};
}

HtmlClipboard::HtmlClipboard(ClipboardBackend& backend, RetryPolicy policy)
    : backend_(backend), policy_(std::move(policy)) {}

unsigned HtmlClipboard::GetCfHtml() {
    if (cfHtml_ == 0) cfHtml_ = backend_.registerFormat(constant::STR_HTML_FORMAT_NAME);
    return cfHtml_;
}

std::vector<unsigned> HtmlClipboard::GetAvailableFormats() {
    std::vector<unsigned> formats;
    if (!backend_.open()) return formats;
    for (unsigned f = backend_.enumFormats(0); f != 0 && formats.size() < kMaxFormats; f = backend_.enumFormats(f))
        formats.push_back(f);
    backend_.close();
    return formats;
}

bool HtmlClipboard::HasHtmlFormat() {
    const unsigned id = GetCfHtml();
    if (id == 0) return false;
    for (unsigned f : GetAvailableFormats())
        if (f == id) return true;
    return false;
}

void HtmlClipboard::onFailure(unsigned long code, const char* call) {
    if (code == kAccessDenied) {
        const double seconds = randomFraction() / constant::INT_HTML_RETRY_DIVISOR;
        if (policy_.pause) policy_.pause(std::chrono::duration<double>(seconds));
        return;
    }
    if (code == kNotOpen || code == 0) return;
    char error[96];
    std::snprintf(error, sizeof error, "(%lu, '%s')", code, call);
    const std::string_view tmpl = constant::STR_CLIPBOARD_ERROR_LINE;
    const size_t at = tmpl.find("%s");
    std::fprintf(stdout, "%.*s%s%.*s\n", static_cast<int>(at), tmpl.data(), error,
                 static_cast<int>(tmpl.size() - at - 2), tmpl.data() + at + 2);
    std::fflush(stdout);
}

bool HtmlClipboard::GetFromClipboard() {
    const unsigned id = GetCfHtml();
    const auto started = std::chrono::steady_clock::now();
    for (int attempt = 0; attempt < policy_.maxAttempts; ++attempt) {
        if (attempt > 0 && std::chrono::steady_clock::now() - started >= policy_.budget) break;
        if (!backend_.open()) {
            onFailure(backend_.lastError(), "OpenClipboard");
            continue;
        }
        std::optional<std::string> data = backend_.getData(id);
        if (!data) {
            const unsigned long code = backend_.lastError();
            backend_.close();
            onFailure(code, "GetClipboardData");
            continue;
        }
        // Decoding happens after the close so that the clipboard is held only for the transfer.
        if (!backend_.close()) {
            onFailure(backend_.lastError(), "CloseClipboard");
            continue;
        }
        DecodeClipboardSource(*data);
        return true;
    }
    return false;
}

void HtmlClipboard::clearPieces() {
    htmlClipboardVersion.reset();
    prefix.reset();
    html.reset();
    fragment.reset();
    selection.reset();
    source.reset();
}

bool HtmlClipboard::DecodeClipboardSource(std::string_view data) {
    clearPieces();
    if (!utf::isValidUtf8(data)) return false;

    bool isLong = false;
    const std::string_view window = headerWindow(data);
    std::u32string text = utf::toU32(window);
    std::optional<regex::Match> m = matchHeader(text, window.size() == data.size(), isLong);
    if (!m && window.size() < data.size()) {
        text = utf::toU32(data);
        m = matchHeader(text, true, isLong);
    }
    if (!m) return false;

    auto htmlPiece = piece(data, *m, 2, 3);
    auto fragmentPiece = piece(data, *m, 4, 5);
    auto selectionPiece = isLong ? piece(data, *m, 6, 7) : fragmentPiece;
    if (!htmlPiece || !fragmentPiece || !selectionPiece) return false;

    prefix = m->str(0);
    htmlClipboardVersion = m->str(1);
    html = std::move(htmlPiece);
    fragment = std::move(fragmentPiece);
    selection = std::move(selectionPiece);
    source = m->str(isLong ? 8 : 6);
    return true;
}

std::optional<std::u32string> HtmlClipboard::GetFragment(bool refresh) {
    if (!fragment || fragment->empty() || refresh) GetFromClipboard();
    return fragment;
}

bool HasHtml(ClipboardBackend& backend) {
    return HtmlClipboard(backend).HasHtmlFormat();
}

std::optional<std::u32string> GetHtml(ClipboardBackend& backend, RetryPolicy policy) {
    HtmlClipboard reader(backend, std::move(policy));
    if (!reader.HasHtmlFormat()) return std::nullopt;
    return reader.GetFragment();
}

} // namespace clipboard
