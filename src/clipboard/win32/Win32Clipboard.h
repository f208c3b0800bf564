#pragma once
// The Windows clipboard backend: the Win32 calls themselves, with no owner window.

#include "clipboard/ClipboardBackend.h"

namespace clipboard {

class Win32Clipboard final : public ClipboardBackend {
public:
    bool open() override;
    bool close() override;
    bool empty() override;
    /// CF_UNICODETEXT ends at its zero unit and "HTML Format" at its zero byte; other formats come whole.
    std::optional<std::string> getData(unsigned format) override;
    /// Adds the zero terminator that text formats need.
    bool setData(unsigned format, std::string_view bytes) override;
    unsigned enumFormats(unsigned previous) override;
    unsigned registerFormat(std::string_view name) override;
    unsigned long lastError() const override { return lastError_; }
    /// GetClipboardSequenceNumber.
    std::uint64_t changeCount() override;
    /// Polls the sequence number, which costs next to nothing, in short sleeps.
    bool waitForChange(std::chrono::milliseconds timeout) override;
    /// The formats password managers use to keep content out of monitors and the clipboard history.
    std::optional<bool> isSecret() override;

private:
    bool failed();
    bool isTextFormat(unsigned format);

    unsigned long lastError_ = 0;
    unsigned htmlFormat_ = 0;
    bool open_ = false;
    std::uint64_t seen_ = 0; // what changeCount() last returned
};

} // namespace clipboard
