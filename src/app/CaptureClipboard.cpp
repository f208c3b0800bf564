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

void captureClipboard::stop() {
    isRunTag = false;
    wake();
}

void captureClipboard::wake() {
    std::lock_guard lock(liveMutex_);
    if (live_) live_->wake();
}

void captureClipboard::setLive(clipboard::ClipboardBackend* backend) {
    std::lock_guard lock(liveMutex_);
    live_ = backend;
    // A stop that came before the backend existed still ends its first read at once.
    if (backend && !isRunTag) backend->wake();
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
    setLive(backend.get());

    // The text on the clipboard at the start is the starting point and is not handed over. A
    // first read that fails counts as an empty clipboard, so the user's first copy is not lost.
    std::u32string last;
    std::optional<std::uint64_t> seenCount;
    bool seenFormat = formatText_->load();
    if (backend && isRunTag) {
        const std::uint64_t count = backend->changeCount();
        const clipboard::ClipboardRead read = clipboard::getClipboardText(*backend, seenFormat);
        if (read.ok && !read.secret) {
            last = read.text;
            seenCount = count;
        }
    }

    // The last read failed (or there was none yet): it is tried again after the period.
    bool retry = !seenCount;
    while (isRunTag) {
        const auto pollStart = steady_clock::now();
        if (backend) {
            const bool format = formatText_->load();
            const std::uint64_t count = backend->changeCount();
            // An unchanged clipboard costs no data transfer: only a moved counter (or a switch of
            // the formatted-text flag, which changes what a read gives) leads to a read.
            if (retry || *seenCount != count || format != seenFormat) {
                const clipboard::ClipboardRead read = clipboard::getClipboardText(*backend, format);
                // A failed read is tried again at the next poll; secret content is never captured.
                retry = !read.ok;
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
        // Between polls: the period, or less when the backend sees a change first. Once the
        // clipboard as it is has been read, a backend that is told of every change waits for one
        // (or a wake-up) however long it takes, so an idle program does not wake at all. A change
        // that came in during the read (or a switch of the flag) is read after the short pause:
        // waiting for yet another change would lose that copy to the one after it in a fast
        // series. A failed read waits for the period or a change. A backend that returns early
        // without a change, or keeps reporting changes, still gets no busy loop.
        const bool settled = !retry && formatText_->load() == seenFormat && backend->changeCount() == *seenCount;
        bool changed = !retry && !settled;
        if (!changed)
            changed = backend->waitForChange(settled && backend->notifiesChanges() ? milliseconds(hours(1)) : period);
        const auto floor = changed ? milliseconds(5) : period;
        const auto spent = steady_clock::now() - pollStart;
        if (spent < floor && isRunTag) std::this_thread::sleep_for(floor - spent);
    }
    setLive(nullptr);
    finished_ = true;
}
