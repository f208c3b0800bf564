#include "text/TextCapture.h"

namespace text {

TextContent captureText(std::u32string text, const CleanupOptions& cleanup, const InterceptOptions& intercept,
                        const IndexOptions& index, const TextCaptureSteps& steps) {
    if (steps.before) text = steps.before(std::move(text));
    if (steps.prepare) text = steps.prepare(std::move(text));
    TextContent content = takeTextContent(std::move(text), cleanup, intercept, index);
    if (steps.after) content.text = steps.after(std::move(content.text));
    return content;
}

} // namespace text
