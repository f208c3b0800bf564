#include "clipboard/MemoryClipboard.h"

#include "clipboard/ClipboardFormats.h"
#include "common/constant.h"

#include <algorithm>

namespace clipboard {
namespace {

constexpr unsigned long kNotOpen = 1418;
constexpr unsigned long kInvalidParameter = 87;

} // namespace

bool MemoryClipboard::scriptedFailure(Call call) {
    ++calls_[call];
    if (hook_) hook_(call);
    auto it = failures_.find(call);
    if (it == failures_.end() || it->second.empty()) return false;
    lastError_ = it->second.front();
    it->second.pop_front();
    return true;
}

bool MemoryClipboard::fail(unsigned long code) {
    lastError_ = code;
    return false;
}

bool MemoryClipboard::open() {
    if (scriptedFailure(Call::Open)) return false;
    // As on Windows, the holder may open again; the open stays one open.
    open_ = true;
    ++opens_;
    return true;
}

bool MemoryClipboard::close() {
    if (scriptedFailure(Call::Close)) {
        if (open_) ++closes_;
        open_ = false;
        return false;
    }
    if (!open_) return fail(kNotOpen);
    open_ = false;
    ++closes_;
    return true;
}

std::optional<bool> MemoryClipboard::isSecret() {
    if (scriptedFailure(Call::IsSecret)) return std::nullopt;
    return secret_;
}

bool MemoryClipboard::empty() {
    if (scriptedFailure(Call::Empty)) return false;
    if (!open_) return fail(kNotOpen);
    formats_.clear();
    secret_ = false;
    ++changes_;
    return true;
}

std::optional<std::string> MemoryClipboard::getData(unsigned format) {
    if (scriptedFailure(Call::GetData)) return std::nullopt;
    if (!open_) return fail(kNotOpen), std::nullopt;
    for (const auto& [id, bytes] : formats_)
        if (id == format) return bytes;
    lastError_ = 0;
    return std::nullopt;
}

bool MemoryClipboard::setData(unsigned format, std::string_view bytes) {
    if (scriptedFailure(Call::SetData)) return false;
    if (!open_) return fail(kNotOpen);
    if (format == 0) return fail(kInvalidParameter);
    addFormat(format, std::string(bytes));
    return true;
}

unsigned MemoryClipboard::enumFormats(unsigned previous) {
    if (scriptedFailure(Call::EnumFormats)) return 0;
    if (!open_) return fail(kNotOpen), 0;
    lastError_ = 0;
    if (previous == 0) return formats_.empty() ? 0 : formats_.front().first;
    for (size_t i = 0; i < formats_.size(); ++i)
        if (formats_[i].first == previous) return i + 1 < formats_.size() ? formats_[i + 1].first : 0;
    return 0;
}

unsigned MemoryClipboard::registerFormat(std::string_view name) {
    if (name.empty()) return fail(kInvalidParameter), 0;
    return registeredFormatId(name);
}

bool MemoryClipboard::waitForChange(std::chrono::milliseconds) {
    const bool moved = changes_ != waitSeen_;
    waitSeen_ = changes_;
    return moved;
}

void MemoryClipboard::failNext(Call call, unsigned long code, int times) {
    for (int i = 0; i < times; ++i)
        failures_[call].push_back(code);
}

size_t MemoryClipboard::pendingFailures(Call call) const {
    auto it = failures_.find(call);
    return it == failures_.end() ? 0 : it->second.size();
}

void MemoryClipboard::putFormat(unsigned format, std::string bytes) {
    formats_.clear();
    secret_ = false;
    addFormat(format, std::move(bytes));
}

void MemoryClipboard::addFormat(unsigned format, std::string bytes) {
    auto it = std::find_if(formats_.begin(), formats_.end(), [&](const auto& f) { return f.first == format; });
    if (it != formats_.end())
        it->second = std::move(bytes);
    else
        formats_.emplace_back(format, std::move(bytes));
    ++changes_;
}

void MemoryClipboard::putText(std::u32string_view text) {
    putFormat(CF_UNICODETEXT, toUnicodeTextBytes(text));
}

void MemoryClipboard::addHtml(std::string bytes) {
    addFormat(registeredFormatId(constant::STR_HTML_FORMAT_NAME), std::move(bytes));
}

void MemoryClipboard::clear() {
    formats_.clear();
    secret_ = false;
    ++changes_;
}

int MemoryClipboard::calls(Call call) const {
    auto it = calls_.find(call);
    return it == calls_.end() ? 0 : it->second;
}

bool MemoryClipboard::hasFormat(unsigned format) const {
    return std::any_of(formats_.begin(), formats_.end(), [&](const auto& f) { return f.first == format; });
}

std::u32string MemoryClipboard::text() const {
    for (const auto& [id, bytes] : formats_)
        if (id == CF_UNICODETEXT) return fromUnicodeTextBytes(bytes);
    return {};
}

std::vector<unsigned> MemoryClipboard::formats() const {
    std::vector<unsigned> ids;
    for (const auto& f : formats_)
        ids.push_back(f.first);
    return ids;
}

} // namespace clipboard
