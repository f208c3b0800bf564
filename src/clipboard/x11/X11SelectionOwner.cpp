#include "clipboard/x11/X11SelectionOwner.h"

#include "clipboard/x11/X11Xcb.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace clipboard {
namespace {

using x11::kChunk;

// An INCR transfer whose requestor stopped asking is dropped after this long.
constexpr auto kTransferIdle = std::chrono::seconds(10);

} // namespace

std::unique_ptr<X11SelectionOwner> X11SelectionOwner::start(const std::string& display, const Atoms& atoms) {
    std::unique_ptr<X11SelectionOwner> owner(new X11SelectionOwner(atoms));
    owner->conn_ = xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr);
    if (!owner->conn_ || xcb_connection_has_error(owner->conn_) || ::pipe(owner->wake_) != 0) return nullptr;
    owner->window_ = x11::createHiddenWindow(owner->conn_);
    xcb_flush(owner->conn_);
    X11SelectionOwner* raw = owner.get();
    owner->thread_ = std::thread([raw] { raw->run(); });
    return owner;
}

X11SelectionOwner::~X11SelectionOwner() {
    stop_ = true;
    poke();
    if (thread_.joinable()) thread_.join();
    if (conn_) xcb_disconnect(conn_);
    for (int fd : wake_)
        if (fd >= 0) ::close(fd);
}

void X11SelectionOwner::poke() const {
    if (wake_[1] >= 0) [[maybe_unused]]
        auto n = ::write(wake_[1], "x", 1);
}

bool X11SelectionOwner::claim(std::uint32_t time) {
    {
        std::lock_guard lock(mutex_);
        owning_ = true;
        time_ = time;
    }
    xcb_set_selection_owner(conn_, window_, atoms_.clipboard, time);
    x11::Reply<xcb_get_selection_owner_reply_t> r(
        xcb_get_selection_owner_reply(conn_, xcb_get_selection_owner(conn_, atoms_.clipboard), nullptr));
    poke(); // events this thread read off the serving connection must not wait for the next one
    if (!r || r->owner != window_) {
        std::lock_guard lock(mutex_);
        owning_ = false;
        return false;
    }
    return true;
}

bool X11SelectionOwner::owning() const {
    std::lock_guard lock(mutex_);
    return owning_;
}

void X11SelectionOwner::replaceData(std::map<std::uint32_t, Served> data) {
    std::lock_guard lock(mutex_);
    data_ = std::move(data);
}

void X11SelectionOwner::addData(std::map<std::uint32_t, Served> add) {
    std::lock_guard lock(mutex_);
    for (auto& [target, served] : add)
        data_[target] = std::move(served);
}

void X11SelectionOwner::run() {
    const int fd = xcb_get_file_descriptor(conn_);
    while (!stop_) {
        xcb_flush(conn_);
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        ::poll(fds, 2, 1000);
        if (fds[1].revents & POLLIN) {
            char buf[64];
            [[maybe_unused]] auto n = ::read(wake_[0], buf, sizeof buf);
        }
        while (xcb_generic_event_t* ev = xcb_poll_for_event(conn_)) {
            handle(ev);
            std::free(ev);
        }
        if (xcb_connection_has_error(conn_)) break;
        const auto now = std::chrono::steady_clock::now();
        std::erase_if(transfers_, [&](const auto& t) { return now - t.second.lastActivity > kTransferIdle; });
    }
}

void X11SelectionOwner::handle(const void* event) {
    const auto* ev = static_cast<const xcb_generic_event_t*>(event);
    switch (ev->response_type & ~0x80) {
    case XCB_SELECTION_REQUEST:
        serve(ev);
        break;
    case XCB_SELECTION_CLEAR: {
        const auto& e = *reinterpret_cast<const xcb_selection_clear_event_t*>(ev);
        std::lock_guard lock(mutex_);
        // A clear for an ownership older than the present one is stale.
        if (e.selection == atoms_.clipboard && e.owner == window_ && (time_ == XCB_CURRENT_TIME || e.time >= time_)) {
            owning_ = false;
            data_.clear();
        }
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& e = *reinterpret_cast<const xcb_property_notify_event_t*>(ev);
        if (e.state == XCB_PROPERTY_DELETE) continueTransfer(e.window, e.atom);
        break;
    }
    default:
        break;
    }
}

void X11SelectionOwner::continueTransfer(std::uint32_t requestor, std::uint32_t property) {
    auto it = transfers_.find({requestor, property});
    if (it == transfers_.end()) return;
    Transfer& t = it->second;
    const std::string& bytes = *t.data.bytes;
    const size_t n = std::min(kChunk, bytes.size() - t.offset);
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, requestor, property, t.data.type, 8, static_cast<uint32_t>(n),
                        bytes.data() + t.offset);
    t.offset += n;
    t.lastActivity = std::chrono::steady_clock::now();
    if (n == 0) { // the zero-length piece ends the transfer
        const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(conn_, requestor, XCB_CW_EVENT_MASK, &none);
        transfers_.erase(it);
    }
    xcb_flush(conn_);
}

void X11SelectionOwner::serve(const void* request) {
    const auto& r = *static_cast<const xcb_selection_request_event_t*>(request);
    // Obsolete clients leave the property None and expect the target's name to be used.
    xcb_atom_t property = r.property != XCB_ATOM_NONE ? r.property : r.target;
    std::optional<Served> served;
    xcb_timestamp_t ownedSince;
    std::vector<std::uint32_t> list;
    {
        std::lock_guard lock(mutex_);
        ownedSince = time_;
        const bool valid = owning_ && r.selection == atoms_.clipboard &&
                           (r.time == XCB_CURRENT_TIME || time_ == XCB_CURRENT_TIME || r.time >= time_);
        if (!valid) {
            property = XCB_ATOM_NONE;
        } else if (r.target == atoms_.targets) {
            list = {atoms_.targets, atoms_.timestamp};
            for (const auto& d : data_)
                list.push_back(d.first);
        } else if (auto it = data_.find(r.target); it != data_.end() && r.target != atoms_.timestamp) {
            served = it->second;
        } else if (r.target != atoms_.timestamp) {
            property = XCB_ATOM_NONE;
        }
    }
    if (property != XCB_ATOM_NONE) {
        if (r.target == atoms_.targets) {
            xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_ATOM, 32,
                                static_cast<uint32_t>(list.size()), list.data());
        } else if (r.target == atoms_.timestamp) {
            xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_INTEGER, 32, 1,
                                &ownedSince);
        } else if (served->bytes->size() > kChunk) {
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(conn_, r.requestor, XCB_CW_EVENT_MASK, &mask);
            const auto size = static_cast<uint32_t>(served->bytes->size());
            xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, r.requestor, property, atoms_.incr, 32, 1, &size);
            transfers_[{r.requestor, property}] = Transfer{*served, 0, std::chrono::steady_clock::now()};
        } else {
            xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, r.requestor, property, served->type, 8,
                                static_cast<uint32_t>(served->bytes->size()), served->bytes->data());
        }
    }
    xcb_selection_notify_event_t n{};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.time = r.time;
    n.requestor = r.requestor;
    n.selection = r.selection;
    n.target = r.target;
    n.property = property;
    xcb_send_event(conn_, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
    xcb_flush(conn_);
}

} // namespace clipboard
