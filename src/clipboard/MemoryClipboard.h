#pragma once
// The clipboard backend of the tests: an in-memory clipboard that behaves like the Windows one
// (open/close pairing, error codes) and can fail on cue, so the retry and "never left open"
// rules can be exercised without a display.

#include "clipboard/ClipboardBackend.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace clipboard {

class MemoryClipboard final : public ClipboardBackend {
public:
    /// The calls that can be scripted to fail.
    enum class Call { Open, Close, Empty, GetData, SetData, EnumFormats, IsSecret };

    bool open() override;
    bool close() override;
    bool empty() override;
    std::optional<std::string> getData(unsigned format) override;
    bool setData(unsigned format, std::string_view bytes) override;
    unsigned enumFormats(unsigned previous) override;
    unsigned registerFormat(std::string_view name) override;
    unsigned long lastError() const override { return lastError_; }
    std::uint64_t changeCount() override { return changes_; }
    /// Never blocks: true when the content changed since the previous call.
    bool waitForChange(std::chrono::milliseconds timeout) override;
    /// A scripted IsSecret failure answers nothing (undecided), as a busy clipboard does on Windows.
    std::optional<bool> isSecret() override;

    // ---- scripting -------------------------------------------------------------------------
    /// The next `times` calls of this kind fail with `code` (queued after earlier scripted failures).
    /// A failed close still closes, so a scripted close failure never strands the clipboard.
    void failNext(Call call, unsigned long code, int times = 1);
    /// Pending scripted failures of this kind.
    size_t pendingFailures(Call call) const;
    /// Runs before every call of the interface (after the counters moved), e.g. to change the
    /// content between two opens as another program would.
    void setHook(std::function<void(Call)> hook) { hook_ = std::move(hook); }

    // ---- content, as another program would put it (no open needed) -------------------------
    /// Replaces the whole content with one format.
    void putFormat(unsigned format, std::string bytes);
    /// Adds a format to the present content.
    void addFormat(unsigned format, std::string bytes);
    /// Replaces the content with CF_UNICODETEXT holding `text`.
    void putText(std::u32string_view text);
    /// Adds "HTML Format" data (bytes as given) to the present content.
    void addHtml(std::string bytes);
    void clear();
    void setSecret(bool secret) { secret_ = secret; }

    // ---- inspection ------------------------------------------------------------------------
    int opens() const { return opens_; }   ///< successful opens
    int closes() const { return closes_; } ///< successful closes
    int calls(Call call) const;            ///< every call of this kind, failed ones included
    bool isOpen() const { return open_; }
    bool hasFormat(unsigned format) const;
    /// The CF_UNICODETEXT content decoded, empty when there is none.
    std::u32string text() const;
    std::vector<unsigned> formats() const;

private:
    bool scriptedFailure(Call call);
    bool fail(unsigned long code);

    std::vector<std::pair<unsigned, std::string>> formats_; // in the order they were set
    std::map<Call, std::deque<unsigned long>> failures_;
    std::map<Call, int> calls_;
    std::function<void(Call)> hook_;
    unsigned long lastError_ = 0;
    std::uint64_t changes_ = 0;
    std::uint64_t waitSeen_ = 0;
    int opens_ = 0;
    int closes_ = 0;
    bool open_ = false;
    bool secret_ = false;
};

} // namespace clipboard
