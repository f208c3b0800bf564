#include "app/CaptureClipboard.h"

#include "clipboard/Clipboard.h"

#include <chrono>
#include <optional>

captureClipboard::captureClipboard(double captureTtem, BackendFactory factory,
                                   std::shared_ptr<const std::atomic<bool>> formatText, Handover handover)
    : captureTtem(captureTtem), factory_(std::move(factory)), formatText_(std::move(formatText)),
      handover_(std::move(handover)) {}

captureClipboard::~captureClipboard() {
    stop();
    join();
}

void captureClipboard::start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
}

void captureClipboard::join() {
    if (thread_.joinable()) thread_.join();
}

void captureClipboard::run() {
    using namespace std::chrono;
    const auto period = duration_cast<milliseconds>(duration<double>(captureTtem));
    std::unique_ptr<clipboard::ClipboardBackend> backend = factory_ ? factory_() : nullptr;

    // The text on the clipboard at the start is the starting point and is not handed over. A
    // first read that fails counts as an empty clipboard, so the user's first copy is not lost.
    std::u32string last;
    std::optional<std::uint64_t> seenCount;
    bool seenFormat = formatText_->load();
    if (backend) {
        const std::uint64_t count = backend->changeCount();
        const clipboard::ClipboardRead read = clipboard::getClipboardText(*backend, seenFormat);
        if (read.ok && !read.secret) {
            last = read.text;
            seenCount = count;
        }
    }

    while (isRunTag) {
        const auto pollStart = steady_clock::now();
        if (backend) {
            const bool format = formatText_->load();
            const std::uint64_t count = backend->changeCount();
            // An unchanged clipboard costs no data transfer: only a moved counter (or a switch of
            // the formatted-text flag, which changes what a read gives) leads to a read.
            if (!seenCount || *seenCount != count || format != seenFormat) {
                const clipboard::ClipboardRead read = clipboard::getClipboardText(*backend, format);
                // A failed read is tried again at the next poll; secret content is never captured.
                if (read.ok) {
                    seenCount = count;
                    seenFormat = format;
                    if (!read.secret && read.text != last) {
                        last = read.text;
                        if (isRunTag) handover_(read.text);
                    }
                }
            }
        }
        if (!isRunTag) break;
        if (!backend) {
            std::this_thread::sleep_for(period);
            continue;
        }
        // Between polls: the period, or less when the backend sees a change first. A backend that
        // returns early without a change, or keeps reporting changes, still gets no busy loop.
        const bool changed = backend->waitForChange(period);
        const auto floor = changed ? milliseconds(5) : period;
        const auto spent = steady_clock::now() - pollStart;
        if (spent < floor) std::this_thread::sleep_for(floor - spent);
    }
    finished_ = true;
}
