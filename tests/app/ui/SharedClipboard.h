#pragma once
// A clipboard that several backend objects share, one per thread, as the real system clipboard is
// shared by the poller's and the window's connections. Counts data reads so tests can tell that
// an unchanged clipboard is not read; can act as a backend told of every change, and as an owner
// that does not answer (a read waits until `hang` is cleared or the reader is woken). Tells when
// the poller is done with the clipboard as it is now, so a test waits for that instead of a time.

#include "clipboard/ClipboardBackend.h"

#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace testing_clipboard {

struct Store {
    std::mutex mutex;
    std::condition_variable changed;
    std::u16string text;
    bool hasText = false;
    bool secret = false;
    int undecided = 0; ///< this many isSecret() calls answer "cannot tell", as a busy clipboard does
    std::uint64_t count = 0;
    int dataReads = 0;
    bool notifies = false;   // backends say they learn of every change by themselves
    bool hang = false;       // reads wait for the owner's answer until cleared
    int waits = 0;           // waitForChange calls
    int abandonedReads = 0;  // reads a wake-up ended while hanging
    std::u16string copiedDuringRead; // put by the next isSecret() call, in the middle of a read
    // The change count of the last read the poller finished, what it handed over included: the
    // poller looks at the count again only after the hand-over. -1 before its first read.
    std::int64_t pollerDone = -1;
    std::condition_variable pollerMoved;

    void setHang(bool on) {
        {
            std::lock_guard lock(mutex);
            hang = on;
        }
        changed.notify_all();
    }
    template <typename T> T get(T Store::*field) {
        std::lock_guard lock(mutex);
        return this->*field;
    }

    void put(std::u16string value, bool isSecret = false) {
        {
            std::lock_guard lock(mutex);
            text = std::move(value);
            hasText = true;
            secret = isSecret;
            ++count;
        }
        changed.notify_all();
    }
    int reads() {
        std::lock_guard lock(mutex);
        return dataReads;
    }
    /// Whether the poller has read the clipboard as it is now and handed over what it found.
    bool pollerCaughtUp() {
        std::lock_guard lock(mutex);
        return pollerDone == static_cast<std::int64_t>(count);
    }
    /// Blocks (no events run) until pollerCaughtUp(); false after `timeout`.
    bool waitPollerCaughtUp(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::unique_lock lock(mutex);
        return pollerMoved.wait_for(lock, timeout, [&] { return pollerDone == static_cast<std::int64_t>(count); });
    }
};

class Backend final : public clipboard::ClipboardBackend {
public:
    explicit Backend(std::shared_ptr<Store> store) : store_(std::move(store)) {}
    bool open() override { return true; }
    bool close() override { return true; }
    bool empty() override { return true; }
    std::optional<std::string> getData(unsigned format) override {
        std::unique_lock lock(store_->mutex);
        ++store_->dataReads;
        store_->changed.wait(lock, [&] { return !store_->hang || woken_; });
        if (store_->hang) {
            ++store_->abandonedReads;
            lastError_ = 1460;
            return std::nullopt;
        }
        lastError_ = 0;
        if (!readAt_) readAt_ = store_->count;
        if (format != clipboard::CF_UNICODETEXT || !store_->hasText) return std::nullopt;
        std::string bytes(store_->text.size() * 2, '\0');
        std::memcpy(bytes.data(), store_->text.data(), bytes.size());
        return bytes;
    }
    bool setData(unsigned format, std::string_view bytes) override {
        if (format != clipboard::CF_UNICODETEXT) return false;
        std::u16string value(bytes.size() / 2, u'\0');
        std::memcpy(value.data(), bytes.data(), value.size() * 2);
        store_->put(std::move(value));
        return true;
    }
    unsigned enumFormats(unsigned previous) override {
        std::lock_guard lock(store_->mutex);
        return previous == 0 && store_->hasText ? clipboard::CF_UNICODETEXT : 0;
    }
    unsigned registerFormat(std::string_view) override { return 0xC100; }
    unsigned long lastError() const override { return lastError_; }
    std::uint64_t changeCount() override {
        std::lock_guard lock(store_->mutex);
        // Only the poller asks for the count, and after a read it asks once its hand-over is done.
        if (readAt_ && readDecided_) {
            store_->pollerDone = static_cast<std::int64_t>(*readAt_);
            store_->pollerMoved.notify_all();
        }
        readAt_.reset();
        readDecided_ = false;
        lastCount_ = store_->count;
        return lastCount_;
    }
    bool waitForChange(std::chrono::milliseconds timeout) override {
        std::unique_lock lock(store_->mutex);
        ++store_->waits;
        // As a backend told of changes: one since the last changeCount() is still to be seen.
        const std::uint64_t seen = lastCount_;
        const bool changed = store_->changed.wait_for(lock, timeout, [&] { return store_->count != seen || woken_; });
        woken_ = false;
        return changed && store_->count != seen;
    }
    bool notifiesChanges() const override {
        std::lock_guard lock(store_->mutex);
        return store_->notifies;
    }
    void wake() override {
        {
            std::lock_guard lock(store_->mutex);
            woken_ = true;
        }
        store_->changed.notify_all();
    }
    std::optional<bool> isSecret() override {
        std::lock_guard lock(store_->mutex);
        if (!store_->copiedDuringRead.empty()) {
            store_->text = std::exchange(store_->copiedDuringRead, {});
            ++store_->count;
            store_->changed.notify_all();
        }
        if (store_->undecided > 0) {
            --store_->undecided;
            return std::nullopt;
        }
        readDecided_ = true;
        return store_->secret;
    }

private:
    std::shared_ptr<Store> store_;
    bool woken_ = false; // guarded by the store's mutex
    // This connection's read since it last asked for the change count: the count it read at, and
    // whether its secrecy could be told (a read that could not is tried again). Guarded likewise.
    std::optional<std::uint64_t> readAt_;
    bool readDecided_ = false;
    std::uint64_t lastCount_ = 0; // what changeCount() last returned; guarded likewise
    unsigned long lastError_ = 0;
};

/// Runs the events until the poller has read the clipboard as it is now and `window` has taken in
/// what it handed over; false after `timeoutMs`.
template <typename Window> bool caughtUp(Store& store, Window& window, int timeoutMs = 10000) {
    return QTest::qWaitFor([&] { return store.pollerCaughtUp() && window.polledWaiting() == 0; }, timeoutMs);
}

/// What a window under test calls to make each thread's backend: all of them share `store`.
inline auto backendsOf(std::shared_ptr<Store> store) {
    return [store = std::move(store)]() -> std::unique_ptr<clipboard::ClipboardBackend> {
        return std::make_unique<Backend>(store);
    };
}

} // namespace testing_clipboard
