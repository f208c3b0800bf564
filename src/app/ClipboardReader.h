#pragma once
// Reads the clipboard for the manual capture on a thread of its own, so a clipboard owner that
// never answers cannot freeze the window. Requests are read one after the other, in order.

#include "clipboard/Clipboard.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class ClipboardReader final {
public:
    using BackendFactory = std::function<std::unique_ptr<clipboard::ClipboardBackend>()>;
    /// Called on the reader's thread with each read, in the order of the requests.
    using Done = std::function<void(clipboard::ClipboardRead read)>;

    /// The backend is made on the reader's thread at its first request.
    explicit ClipboardReader(BackendFactory factory);
    /// Drops the requests not yet read, ends a read in progress without waiting for the owner, joins.
    ~ClipboardReader();
    ClipboardReader(const ClipboardReader&) = delete;
    ClipboardReader& operator=(const ClipboardReader&) = delete;

    /// Reads the capture text (formatted text preferred when `formatText`) and hands it to `done`.
    void request(bool formatText, Done done);

private:
    struct Request {
        bool formatText = false;
        Done done;
    };
    void run();

    BackendFactory factory_;
    std::mutex mutex_;
    std::condition_variable wakeUp_;
    std::deque<Request> requests_;                // guarded by mutex_
    bool stopping_ = false;                       // guarded by mutex_
    clipboard::ClipboardBackend* live_ = nullptr; // guarded by mutex_
    std::thread thread_;
};
