#pragma once
// The window's collections between runs: session.db beside system.db (SQLite, WAL).
//
// The store mirrors the link table and the text box. A capture only ever appends to them, so a
// dispatched capture appends its rows and text pieces (a cost that does not grow with the
// session); an edit of the user's (row editor, delete, moves, 删重, typing, 撤消, 清空, 新建)
// rewrites the collection it changed. The journal holds the captures the poller has read and the
// window has not dispatched yet: the poller appends to it on its own connection, and a capture's
// results go in the same transaction that takes its entry out, so a crash at any point leaves
// each capture either in the journal or in the collections, never in both or neither.
//
// Texts at this edge are UTF-8 (the text box's pieces) or UTF-32 (link records, captures).
// Errors are values: nothing here throws.

#include "links/LinkRecord.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace session {

/// A run of the text box's text that is shaded (a capture in alternation) or not.
struct TextPiece {
    std::string text; // UTF-8; "\n" ends a line
    bool odd = false;

    bool operator==(const TextPiece&) const = default;
};

/// A capture read by the poller and not dispatched yet, with the mode it was read in.
struct JournalEntry {
    std::int64_t id = 0;
    int mode = 0;
    std::u32string text;
};

struct SavedSession {
    std::vector<links::LinkRecord> links;
    std::vector<TextPiece> text;
    int textCounter = 0;
    int screenModel = 0;
    std::vector<JournalEntry> journal; // in the order they were read
};

class SessionStore final {
public:
    /// Opens (creating when missing) the store; nothing, with the reason in `error`, on failure.
    static std::unique_ptr<SessionStore> open(const std::filesystem::path& file, std::string* error = nullptr);
    ~SessionStore();

    /// Everything the store holds.
    std::optional<SavedSession> load(std::string* error = nullptr);

    /// One dispatched capture: `rows` appended to the links, `pieces` to the text with the counter
    /// (when given), and journal entry `journalId` (0: none) removed, all in one transaction.
    bool appendCapture(std::span<const links::LinkRecord> rows, std::span<const TextPiece> pieces,
                       std::optional<int> textCounter, std::int64_t journalId);
    bool replaceLinks(std::span<const links::LinkRecord> rows);
    bool replaceText(std::span<const TextPiece> pieces, int textCounter);
    bool setScreenModel(int model);
    /// Removes journal entries that will never be dispatched (a stopped poller's).
    bool dropJournal(std::span<const std::int64_t> ids);

    /// SQLite's message for the last failure.
    const std::string& lastError() const { return error_; }

private:
    struct Impl;
    explicit SessionStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

/// The poller's side of the store: appends read captures to the journal. Safe to share between
/// pollers on different threads.
class SessionJournal final {
public:
    static std::shared_ptr<SessionJournal> open(const std::filesystem::path& file, std::string* error = nullptr);
    ~SessionJournal();

    /// The entry's id, or 0 when it could not be written (the capture still goes on to dispatch).
    std::int64_t append(std::u32string_view text, int mode);

private:
    struct Impl;
    explicit SessionJournal(std::unique_ptr<Impl> impl);
    std::mutex mutex_;
    std::unique_ptr<Impl> impl_;
};

} // namespace session
