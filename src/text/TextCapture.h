#pragma once
// One capture in text mode, the same for the window and the batch command: the steps before
// capture, the cleanup, interception and chapter number, then the steps after capture. How the
// result is appended (the joiner, the box's line breaks) is the caller's.

#include "text/TextCleanup.h"
#include "text/TextOptions.h"

#include <functional>
#include <string>

namespace text {

/// The caller's preprocessing; an unset step leaves the text as it is.
struct TextCaptureSteps {
    /// The steps before capture.
    std::function<std::u32string(std::u32string&&)> before;
    /// What the caller makes of that text before the cleanup (the batch command: a page to text).
    std::function<std::u32string(std::u32string&&)> prepare;
    /// The steps after capture, on the result.
    std::function<std::u32string(std::u32string&&)> after;
};

/// The text is given up: each step replaces it, so a large text is held at most twice at once.
TextContent captureText(std::u32string text, const CleanupOptions& cleanup, const InterceptOptions& intercept,
                        const IndexOptions& index, const TextCaptureSteps& steps);

} // namespace text
