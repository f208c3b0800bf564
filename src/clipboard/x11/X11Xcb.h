#pragma once
// Small xcb helpers shared by the reading and the serving side of the X11 clipboard.

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace clipboard::x11 {

// Data above this size goes by INCR, in pieces of this size, and property values are read in
// pieces of it: safely below the smallest maximum request length (256 KiB without BIG-REQUESTS).
constexpr std::size_t kChunk = 192 * 1024;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
/// xcb replies and events are malloc'ed.
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

inline std::uint32_t intern(xcb_connection_t* c, std::string_view name) {
    auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data());
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, cookie, nullptr));
    return r ? r->atom : static_cast<std::uint32_t>(XCB_ATOM_NONE);
}

/// An input-only window on the first screen that reports property changes.
inline xcb_window_t createHiddenWindow(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    const xcb_window_t w = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, 0, w, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_EVENT_MASK, &mask);
    return w;
}

} // namespace clipboard::x11
