#include "app/ClipboardReader.h"

ClipboardReader::ClipboardReader(BackendFactory factory) : factory_(std::move(factory)) {}

ClipboardReader::~ClipboardReader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        requests_.clear();
        if (live_) live_->wake();
    }
    wakeUp_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ClipboardReader::request(bool formatText, Done done) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back({formatText, std::move(done)});
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wakeUp_.notify_one();
}

void ClipboardReader::run() {
    std::unique_ptr<clipboard::ClipboardBackend> backend = factory_ ? factory_() : nullptr;
    {
        std::lock_guard lock(mutex_);
        live_ = backend.get();
        if (stopping_ && live_) live_->wake();
    }
    for (;;) {
        Request next;
        {
            std::unique_lock lock(mutex_);
            wakeUp_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            if (stopping_) break;
            next = std::move(requests_.front());
            requests_.pop_front();
        }
        // Without a clipboard connection the read fails, which the capture takes as the empty text.
        clipboard::ClipboardRead read;
        if (backend) read = clipboard::getClipboardText(*backend, next.formatText);
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
        }
        next.done(std::move(read));
    }
    std::lock_guard lock(mutex_);
    live_ = nullptr;
}
