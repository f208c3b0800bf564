#pragma once
// The clipboard poller: a thread of its own that reads only the clipboard and a copy of the
// formatted-text flag, and hands every changed text over. A stopped poller is not reused.

#include "clipboard/ClipboardBackend.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class captureClipboard final {
public:
    using BackendFactory = std::function<std::unique_ptr<clipboard::ClipboardBackend>()>;
    /// Called on the poller thread with each changed text; it must only queue the text.
    using Handover = std::function<void(std::u32string text)>;

    /// `captureTtem` is the polling period in seconds. The backend is created on the poller's thread.
    captureClipboard(double captureTtem, BackendFactory factory, std::shared_ptr<const std::atomic<bool>> formatText,
                     Handover handover);
    /// Stops and joins: at most one poll.
    ~captureClipboard();
    captureClipboard(const captureClipboard&) = delete;
    captureClipboard& operator=(const captureClipboard&) = delete;

    void start();
    /// Clears the run flag and returns at once; the thread ends after its current poll, and a
    /// read in progress gives up waiting for the clipboard's owner.
    void stop();
    /// The formatted-text flag changed: look again now rather than at the next change.
    void wake();
    bool isFinished() const { return finished_; }
    /// Waits for the thread to end (call after stop).
    void join();

    const double captureTtem;
    std::atomic<bool> isRunTag{true};

private:
    void run();
    void setLive(clipboard::ClipboardBackend* backend);

    BackendFactory factory_;
    std::shared_ptr<const std::atomic<bool>> formatText_;
    Handover handover_;
    std::atomic<bool> finished_{false};
    std::mutex liveMutex_;
    clipboard::ClipboardBackend* live_ = nullptr; // the thread's backend while it exists; guarded by liveMutex_
    std::thread thread_;
};
