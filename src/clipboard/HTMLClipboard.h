#pragma once
// HTMLClipboard: the reader of the Windows "HTML Format" clipboard format. A reader object is
// used for one read only; it opens and closes the clipboard within each operation.

#include "clipboard/ClipboardBackend.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace clipboard {

/// The header forms, matched from the first byte of the data. The long form is tried first.
inline constexpr std::u32string_view MARKER_BLOCK_EX =
    U"Version:(\\S+)\\s+StartHTML:(\\d+)\\s+EndHTML:(\\d+)\\s+StartFragment:(\\d+)\\s+EndFragment:(\\d+)\\s+"
    U"StartSelection:(\\d+)\\s+EndSelection:(\\d+)\\s+SourceURL:(\\S+)";
inline constexpr std::u32string_view MARKER_BLOCK =
    U"Version:(\\S+)\\s+StartHTML:(\\d+)\\s+EndHTML:(\\d+)\\s+StartFragment:(\\d+)\\s+EndFragment:(\\d+)\\s+"
    U"SourceURL:(\\S+)";

/// How GetFromClipboard retries a busy clipboard.
struct RetryPolicy {
    int maxAttempts;                  ///< attempts in all, the first included
    std::chrono::milliseconds budget; ///< no new attempt starts once this much time has gone by
    /// Sleeps after an access-denied failure; the default really sleeps. Tests record the pauses.
    std::function<void(std::chrono::duration<double>)> pause;

    static RetryPolicy standard();
};

class HtmlClipboard final {
public:
    explicit HtmlClipboard(ClipboardBackend& backend, RetryPolicy policy = RetryPolicy::standard());

    /// The id of "HTML Format", registered on first use and kept.
    unsigned GetCfHtml();
    /// The formats on offer; empty when the clipboard cannot be opened, the formats found so far
    /// when listing fails. Always closes what it opened.
    std::vector<unsigned> GetAvailableFormats();
    bool HasHtmlFormat();
    /// Reads and decodes the HTML data, retrying a busy clipboard. True when the data was read
    /// (whether or not a header matched); false when the read gave up.
    bool GetFromClipboard();
    /// Matches the header and cuts the pieces. False, with every piece absent, when the data or a
    /// piece is not UTF-8 or no header form matches.
    bool DecodeClipboardSource(std::string_view data);
    /// The fragment, reading the clipboard first when none is held yet or `refresh` is set.
    std::optional<std::u32string> GetFragment(bool refresh = false);

    std::optional<std::u32string> htmlClipboardVersion;
    std::optional<std::u32string> prefix;
    std::optional<std::u32string> html;
    std::optional<std::u32string> fragment;
    std::optional<std::u32string> selection;
    std::optional<std::u32string> source;

private:
    void clearPieces();
    /// The retry table: pauses, reports unexpected codes.
    void onFailure(unsigned long code, const char* call);

    ClipboardBackend& backend_;
    RetryPolicy policy_;
    unsigned cfHtml_ = 0;
};

/// True when a fresh reader's HasHtmlFormat is true.
bool HasHtml(ClipboardBackend& backend);
/// With a fresh reader: the fragment when the clipboard offers HTML, otherwise nothing.
std::optional<std::u32string> GetHtml(ClipboardBackend& backend, RetryPolicy policy = RetryPolicy::standard());

} // namespace clipboard
