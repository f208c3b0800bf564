#pragma once
// The serving side of the X11 clipboard: its own connection and hidden window, and a thread that
// owns the CLIPBOARD selection for our writes and answers other programs' SelectionRequest events
// (TARGETS, TIMESTAMP, the data, INCR for large data) until one of them takes the selection over.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

struct xcb_connection_t;

namespace clipboard {

class X11SelectionOwner final {
public:
    /// The bytes offered for one target, with the type they are sent as.
    struct Served {
        std::uint32_t type;
        std::shared_ptr<const std::string> bytes;
    };
    /// The atoms serving needs; they are the same on every connection to one server.
    struct Atoms {
        std::uint32_t clipboard, targets, timestamp, incr;
    };

    /// Connects to `display` (empty: $DISPLAY) and starts the serving thread; nothing on failure.
    static std::unique_ptr<X11SelectionOwner> start(const std::string& display, const Atoms& atoms);
    ~X11SelectionOwner();
    X11SelectionOwner(const X11SelectionOwner&) = delete;
    X11SelectionOwner& operator=(const X11SelectionOwner&) = delete;

    /// Takes the selection as of the server time `time`; false when the server gave it to someone else.
    bool claim(std::uint32_t time);
    /// True while our data is the clipboard's content.
    bool owning() const;
    /// Offers exactly `data` from now on.
    void replaceData(std::map<std::uint32_t, Served> data);
    /// Adds (or replaces) the offer of each target in `add`.
    void addData(std::map<std::uint32_t, Served> add);

private:
    struct Transfer {
        Served data;
        size_t offset = 0;
        std::chrono::steady_clock::time_point lastActivity;
    };
    explicit X11SelectionOwner(const Atoms& atoms) : atoms_(atoms) {}

    void poke() const;
    void run();
    // Events are xcb_generic_event_t, which cannot be declared ahead.
    void handle(const void* event);
    void continueTransfer(std::uint32_t requestor, std::uint32_t property);
    void serve(const void* request);

    xcb_connection_t* conn_ = nullptr;
    std::uint32_t window_ = 0;
    const Atoms atoms_;
    int wake_[2] = {-1, -1};
    std::thread thread_;
    std::atomic<bool> stop_{false};

    mutable std::mutex mutex_;
    std::map<std::uint32_t, Served> data_; // by target
    bool owning_ = false;
    std::uint32_t time_ = 0; // XCB_CURRENT_TIME until claimed

    std::map<std::pair<std::uint32_t, std::uint32_t>, Transfer> transfers_; // serving thread only
};

} // namespace clipboard
