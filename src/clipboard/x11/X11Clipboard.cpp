#include "clipboard/x11/X11Clipboard.h"

#include "clipboard/CfHtmlWrap.h"
#include "clipboard/ClipboardFormats.h"
#include "clipboard/x11/X11SelectionOwner.h"
#include "clipboard/x11/X11Xcb.h"
#include "common/Utf.h"
#include "common/constant.h"

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace clipboard {
namespace {

using x11::createHiddenWindow;
using x11::intern;
using x11::kChunk;
using x11::Reply;

constexpr unsigned long kAccessDenied = 5;
constexpr unsigned long kNotOpen = 1418;
// The object that holds the clipboard open for a write in this process, as Windows allows only one.
std::atomic<const void*> g_holder{nullptr};
// Held from a write's close until it is on offer.
std::mutex g_publishing;

std::string latin1(std::u32string_view text, bool& exact) {
    std::string out;
    exact = true;
    for (char32_t c : text) {
        if (c > 0xFF) exact = false;
        out.push_back(static_cast<char>(c > 0xFF ? '?' : c));
    }
    return out;
}

std::u32string fromLatin1(std::string_view bytes) {
    std::u32string out;
    for (char b : bytes)
        out.push_back(static_cast<unsigned char>(b));
    return out;
}

} // namespace

struct X11Clipboard::Atoms {
    std::uint32_t clipboard, targets, timestamp, multiple, incr, utf8, textPlainUtf8, text, html, secretHint, mozUrl,
        chromiumUrl, property, timeProperty;

    explicit Atoms(xcb_connection_t* c)
        : clipboard(intern(c, "CLIPBOARD")), targets(intern(c, "TARGETS")), timestamp(intern(c, "TIMESTAMP")),
          multiple(intern(c, "MULTIPLE")), incr(intern(c, "INCR")), utf8(intern(c, "UTF8_STRING")),
          textPlainUtf8(intern(c, "text/plain;charset=utf-8")), text(intern(c, "TEXT")), html(intern(c, "text/html")),
          secretHint(intern(c, "x-kde-passwordManagerHint")), mozUrl(intern(c, "text/x-moz-url-priv")),
          chromiumUrl(intern(c, "chromium/x-source-url")), property(intern(c, "QUARRION_SELECTION")),
          timeProperty(intern(c, "QUARRION_TIME")) {}
};

std::unique_ptr<X11Clipboard> X11Clipboard::create(const char* display) {
    int screen = 0;
    xcb_connection_t* c = xcb_connect(display, &screen);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return nullptr;
    }
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!ext || !ext->present) {
        xcb_disconnect(c);
        return nullptr;
    }
    Reply<xcb_xfixes_query_version_reply_t> version(
        xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    if (!version) {
        xcb_disconnect(c);
        return nullptr;
    }
    std::unique_ptr<X11Clipboard> cb(new X11Clipboard());
    cb->conn_ = c;
    cb->display_ = display ? display : "";
    cb->xfixesEvent_ = ext->first_event;
    cb->atoms_ = std::make_unique<Atoms>(c);
    cb->window_ = createHiddenWindow(c);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) == 0) {
        cb->wakeRead_ = pipeFds[0];
        cb->wakeWrite_ = pipeFds[1];
    }
    xcb_xfixes_select_selection_input(c, cb->window_, cb->atoms_->clipboard,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    return cb;
}

struct X11Clipboard::Staged {
    std::map<std::uint32_t, X11SelectionOwner::Served> data;
    bool replace = false; // after empty(): the new offer is this data alone
};

X11Clipboard::~X11Clipboard() {
    const void* self = this;
    g_holder.compare_exchange_strong(self, nullptr);
    owner_.reset();
    if (conn_) xcb_disconnect(conn_);
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

void X11Clipboard::wake() {
    if (wakeWrite_ < 0) return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite_, &byte, 1); // a full pipe is woken already
}

void X11Clipboard::consumeWake() {
    if (wakeRead_ < 0) return;
    char bytes[64];
    while (::read(wakeRead_, bytes, sizeof bytes) > 0) {
    }
}

bool X11Clipboard::pollConnection(int timeoutMs) {
    pollfd p[2] = {{xcb_get_file_descriptor(conn_), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    ::poll(p, wakeRead_ >= 0 ? 2 : 1, timeoutMs);
    return !(wakeRead_ >= 0 && (p[1].revents & POLLIN));
}

// ---- events ----------------------------------------------------------------------------------

void X11Clipboard::handleEvent(const void* event) {
    const auto* ev = static_cast<const xcb_generic_event_t*>(event);
    if ((ev->response_type & ~0x80) == xfixesEvent_ + XCB_XFIXES_SELECTION_NOTIFY) ++changes_;
}

void X11Clipboard::drainEvents() {
    xcb_flush(conn_);
    while (xcb_generic_event_t* ev = xcb_poll_for_event(conn_)) {
        handleEvent(ev);
        std::free(ev);
    }
}

void* X11Clipboard::waitFor(bool (*match)(const void*, const void*), const void* arg,
                            std::chrono::steady_clock::time_point deadline) {
    xcb_flush(conn_);
    for (;;) {
        while (xcb_generic_event_t* ev = xcb_poll_for_event(conn_)) {
            if (match(ev, arg)) return ev;
            handleEvent(ev);
            std::free(ev);
        }
        if (xcb_connection_has_error(conn_)) {
            lastError_ = ERROR_CONNECTION_LOST;
            return nullptr;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            lastError_ = ERROR_TIMEOUT;
            return nullptr;
        }
        if (!pollConnection(static_cast<int>(left.count()) + 1)) {
            lastError_ = ERROR_CANCELLED;
            return nullptr;
        }
    }
}

std::uint64_t X11Clipboard::changeCount() {
    drainEvents();
    return changes_;
}

bool X11Clipboard::waitForChange(std::chrono::milliseconds timeout) {
    const std::uint64_t before = changes_;
    drainEvents();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool woken = false;
    while (changes_ == before && !xcb_connection_has_error(conn_)) {
        const auto left = std::max<std::int64_t>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                   .count());
        woken = !pollConnection(static_cast<int>(std::min<std::int64_t>(left, INT32_MAX)));
        drainEvents();
        if (woken || left == 0) break;
    }
    // A wake-up is used up here: the reads after this wait go to the owner again.
    if (woken) consumeWake();
    return changes_ != before;
}

// ---- reading ---------------------------------------------------------------------------------

namespace {

struct SelectionKey {
    xcb_window_t window;
    xcb_atom_t selection, target;
};

bool isSelectionNotify(const void* event, const void* arg) {
    const auto* ev = static_cast<const xcb_generic_event_t*>(event);
    if ((ev->response_type & ~0x80) != XCB_SELECTION_NOTIFY) return false;
    const auto& e = *reinterpret_cast<const xcb_selection_notify_event_t*>(ev);
    const auto& k = *static_cast<const SelectionKey*>(arg);
    return e.requestor == k.window && e.selection == k.selection && e.target == k.target;
}

struct PropertyKey {
    xcb_window_t window;
    xcb_atom_t atom;
};

bool isNewValue(const void* event, const void* arg) {
    const auto* ev = static_cast<const xcb_generic_event_t*>(event);
    if ((ev->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
    const auto& e = *reinterpret_cast<const xcb_property_notify_event_t*>(ev);
    const auto& k = *static_cast<const PropertyKey*>(arg);
    return e.window == k.window && e.atom == k.atom && e.state == XCB_PROPERTY_NEW_VALUE;
}

} // namespace

std::optional<std::string> X11Clipboard::readProperty(std::uint32_t* type) {
    std::string bytes;
    uint32_t offset = 0; // in 32-bit units
    for (;;) {
        auto cookie =
            xcb_get_property(conn_, 0, window_, atoms_->property, XCB_GET_PROPERTY_TYPE_ANY, offset, kChunk / 4 * 4);
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(conn_, cookie, nullptr));
        if (!r) {
            lastError_ = ERROR_CONNECTION_LOST;
            return std::nullopt;
        }
        if (type) *type = r->type;
        const int len = xcb_get_property_value_length(r.get());
        bytes.append(static_cast<const char*>(xcb_get_property_value(r.get())), static_cast<size_t>(len));
        if (r->bytes_after == 0) break;
        offset += static_cast<uint32_t>(len) / 4;
    }
    xcb_delete_property(conn_, window_, atoms_->property);
    xcb_flush(conn_);
    return bytes;
}

std::optional<std::string> X11Clipboard::convert(std::uint32_t target, std::uint32_t* typeOut) {
    xcb_delete_property(conn_, window_, atoms_->property);
    xcb_convert_selection(conn_, window_, atoms_->clipboard, target, atoms_->property, XCB_CURRENT_TIME);
    const SelectionKey key{window_, atoms_->clipboard, target};
    auto deadline = std::chrono::steady_clock::now() + timeout_;
    Reply<xcb_generic_event_t> ev(static_cast<xcb_generic_event_t*>(waitFor(isSelectionNotify, &key, deadline)));
    if (!ev) return std::nullopt;
    if (reinterpret_cast<xcb_selection_notify_event_t*>(ev.get())->property == XCB_ATOM_NONE) {
        lastError_ = 0; // refused: the owner does not offer it
        return std::nullopt;
    }
    std::uint32_t type = 0;
    std::optional<std::string> bytes = readProperty(&type);
    if (!bytes || type != atoms_->incr) {
        if (typeOut) *typeOut = type;
        return bytes;
    }
    // INCR: deleting the property (done by readProperty) asks for each next piece; an empty piece ends it.
    std::string all;
    const PropertyKey pkey{window_, atoms_->property};
    for (;;) {
        deadline = std::chrono::steady_clock::now() + timeout_;
        Reply<xcb_generic_event_t> notify(static_cast<xcb_generic_event_t*>(waitFor(isNewValue, &pkey, deadline)));
        if (!notify) return std::nullopt;
        std::optional<std::string> piece = readProperty(&type);
        if (!piece) return std::nullopt;
        if (piece->empty()) break;
        all += *piece;
    }
    if (typeOut) *typeOut = type;
    return all;
}

const std::vector<std::uint32_t>& X11Clipboard::targets() {
    if (targets_) return *targets_;
    std::vector<std::uint32_t> list;
    std::uint32_t type = 0;
    if (std::optional<std::string> bytes = convert(atoms_->targets, &type); bytes && type == XCB_ATOM_ATOM) {
        list.resize(bytes->size() / 4);
        std::memcpy(list.data(), bytes->data(), list.size() * 4);
    }
    // Only cached while open, so that a later read sees the next owner's offer.
    if (!holdsOpen()) {
        scratch_ = std::move(list);
        return scratch_;
    }
    targets_ = std::move(list);
    return *targets_;
}

bool X11Clipboard::offers(std::uint32_t atom) {
    for (std::uint32_t t : targets())
        if (t == atom) return true;
    return false;
}

std::optional<std::string> X11Clipboard::readText() {
    std::u32string text;
    std::uint32_t type = 0;
    const bool known = !targets().empty();
    for (std::uint32_t target :
         {atoms_->utf8, atoms_->textPlainUtf8, static_cast<std::uint32_t>(XCB_ATOM_STRING), atoms_->text}) {
        if (known && !offers(target)) continue;
        std::optional<std::string> bytes = convert(target, &type);
        if (!bytes) {
            if (lastError_ != 0 || known) return std::nullopt;
            continue; // no TARGETS from this owner: try the next name
        }
        while (!bytes->empty() && bytes->back() == '\0')
            bytes->pop_back();
        text = type == XCB_ATOM_STRING ? fromLatin1(*bytes) : utf::toU32(*bytes);
        return toUnicodeTextBytes(text);
    }
    lastError_ = 0;
    return std::nullopt;
}

std::optional<std::string> X11Clipboard::readHtml() {
    if (!offers(atoms_->html)) {
        lastError_ = 0;
        return std::nullopt;
    }
    std::optional<std::string> bytes = convert(atoms_->html);
    if (!bytes) return std::nullopt;
    std::string source = "about:blank";
    for (std::uint32_t target : {atoms_->mozUrl, atoms_->chromiumUrl}) {
        if (!offers(target)) continue;
        if (std::optional<std::string> url = convert(target)) {
            source = sourceUrlFromTarget(*url);
            break;
        }
    }
    return wrapAsCfHtml(htmlTargetToUtf8(*bytes), source);
}

// ---- the Windows-shaped calls ----------------------------------------------------------------

bool X11Clipboard::open() {
    const void* holder = g_holder.load();
    if (holder != nullptr && holder != this) {
        lastError_ = kAccessDenied;
        return false;
    }
    open_ = true;
    targets_.reset();
    formats_.reset();
    return true;
}

bool X11Clipboard::close() {
    if (!open_) {
        lastError_ = kNotOpen;
        return false;
    }
    open_ = false;
    targets_.reset();
    formats_.reset();
    // The write goes on offer once the clipboard is closed, as Windows tells of a change only
    // then: a reader of this process told of it can open the clipboard. Writes go on offer in
    // the order they were closed, even when the next writer opens before this one is done.
    std::lock_guard order(g_publishing);
    const void* self = this;
    g_holder.compare_exchange_strong(self, nullptr);
    return publish();
}

bool X11Clipboard::publish() {
    if (!staged_) return true;
    const std::unique_ptr<Staged> staged = std::move(staged_);
    // A format added to what this object already offers changes no owner.
    if (!staged->replace && ownsClipboard()) {
        owner_->addData(std::move(staged->data));
        return true;
    }
    if (!owner_) {
        owner_ =
            X11SelectionOwner::start(display_, {atoms_->clipboard, atoms_->targets, atoms_->timestamp, atoms_->incr});
        if (!owner_) {
            lastError_ = ERROR_CONNECTION_LOST;
            return false;
        }
    }
    owner_->replaceData(std::move(staged->data));
    return takeOwnership();
}

bool X11Clipboard::lockForWrite() {
    const void* expected = nullptr;
    if (g_holder.compare_exchange_strong(expected, this) || expected == this) return true;
    lastError_ = kAccessDenied;
    return false;
}

std::optional<std::string> X11Clipboard::getData(unsigned format) {
    if (!holdsOpen()) {
        lastError_ = kNotOpen;
        return std::nullopt;
    }
    if (format == CF_UNICODETEXT) return readText();
    const std::optional<std::string> name = registeredFormatName(format);
    if (name && *name == constant::STR_HTML_FORMAT_NAME) return readHtml();
    if (name) {
        const std::uint32_t atom = atomFor(*name);
        if (offers(atom)) return convert(atom);
    }
    lastError_ = 0;
    return std::nullopt;
}

unsigned X11Clipboard::enumFormats(unsigned previous) {
    if (!holdsOpen()) {
        lastError_ = kNotOpen;
        return 0;
    }
    if (!formats_) {
        formats_.emplace();
        if (offers(atoms_->utf8) || offers(atoms_->textPlainUtf8) || offers(XCB_ATOM_STRING) || offers(atoms_->text))
            formats_->push_back(CF_UNICODETEXT);
        if (offers(atoms_->html)) formats_->push_back(registeredFormatId(constant::STR_HTML_FORMAT_NAME));
    }
    lastError_ = 0;
    if (previous == 0) return formats_->empty() ? 0 : formats_->front();
    for (size_t i = 0; i + 1 < formats_->size(); ++i)
        if ((*formats_)[i] == previous) return (*formats_)[i + 1];
    return 0;
}

unsigned X11Clipboard::registerFormat(std::string_view name) {
    if (name.empty()) {
        lastError_ = 87;
        return 0;
    }
    return registeredFormatId(name);
}

std::uint32_t X11Clipboard::atomFor(std::string_view name) {
    return intern(conn_, name);
}

std::optional<bool> X11Clipboard::isSecret() {
    if (!offers(atoms_->secretHint)) return false;
    std::optional<std::string> value = convert(atoms_->secretHint);
    if (!value) return false;
    while (!value->empty() && (value->back() == '\0' || value->back() == '\n'))
        value->pop_back();
    return *value == "secret";
}

// ---- writing ---------------------------------------------------------------------------------

std::optional<std::uint32_t> X11Clipboard::serverTime() {
    // A zero-length append changes nothing but brings back a PropertyNotify stamped with the server time.
    xcb_change_property(conn_, XCB_PROP_MODE_APPEND, window_, atoms_->timeProperty, XCB_ATOM_STRING, 8, 0, "");
    const PropertyKey key{window_, atoms_->timeProperty};
    Reply<xcb_generic_event_t> ev(
        static_cast<xcb_generic_event_t*>(waitFor(isNewValue, &key, std::chrono::steady_clock::now() + timeout_)));
    if (!ev) return std::nullopt;
    return reinterpret_cast<xcb_property_notify_event_t*>(ev.get())->time;
}

bool X11Clipboard::ownsClipboard() const {
    return owner_ && owner_->owning();
}

bool X11Clipboard::takeOwnership() {
    const std::optional<std::uint32_t> now = serverTime();
    if (!now) return false;
    if (!owner_->claim(*now)) {
        lastError_ = kAccessDenied;
        return false;
    }
    return true;
}

bool X11Clipboard::empty() {
    if (!holdsOpen()) {
        lastError_ = kNotOpen;
        return false;
    }
    if (!lockForWrite()) return false;
    // As EmptyClipboard makes the caller the owner, the clipboard will offer only what is set
    // from now on (at close).
    staged_ = std::make_unique<Staged>();
    staged_->replace = true;
    return true;
}

bool X11Clipboard::setData(unsigned format, std::string_view bytes) {
    if (!holdsOpen()) {
        lastError_ = kNotOpen;
        return false;
    }
    if (!lockForWrite()) return false;
    std::map<std::uint32_t, X11SelectionOwner::Served> add;
    if (format == CF_UNICODETEXT) {
        const std::u32string text = fromUnicodeTextBytes(bytes);
        auto utf8 = std::make_shared<const std::string>(utf::toU8(text));
        add[atoms_->utf8] = {atoms_->utf8, utf8};
        add[atoms_->textPlainUtf8] = {atoms_->textPlainUtf8, utf8};
        add[atoms_->text] = {atoms_->utf8, utf8};
        bool exact = false;
        std::string narrow = latin1(text, exact);
        if (exact) add[XCB_ATOM_STRING] = {XCB_ATOM_STRING, std::make_shared<const std::string>(std::move(narrow))};
    } else if (const std::optional<std::string> name = registeredFormatName(format)) {
        const std::uint32_t atom = *name == constant::STR_HTML_FORMAT_NAME ? atoms_->html : atomFor(*name);
        add[atom] = {atom, std::make_shared<const std::string>(bytes)};
    } else {
        lastError_ = 87;
        return false;
    }
    if (!staged_) staged_ = std::make_unique<Staged>();
    for (auto& [target, served] : add)
        staged_->data[target] = std::move(served);
    return true;
}

std::unique_ptr<ClipboardBackend> createPlatformBackend() {
    return X11Clipboard::create();
}

std::string platformBackendError() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return std::string(constant::STR_NO_X_DISPLAY);
    int screen = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screen);
    std::string reason;
    if (const int error = c ? xcb_connection_has_error(c) : -1; error != 0) {
        reason = "无法连接 X 显示“" + std::string(display) + "”（xcb 错误 " + std::to_string(error) + "）";
    } else if (const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xfixes_id);
               !ext || !ext->present) {
        reason = "X 显示“" + std::string(display) + "”没有 XFIXES 扩展";
    }
    if (c) xcb_disconnect(c);
    return reason;
}

} // namespace clipboard
