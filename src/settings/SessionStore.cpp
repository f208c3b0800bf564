#include "settings/SessionStore.h"

#include "common/Utf.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <exception>

namespace session {
namespace {

// The poller's connection and the window's take turns at writing; either waits for the other.
constexpr int kBusyTimeoutMs = 5000;

std::unique_ptr<SQLite::Database> openDatabase(const std::filesystem::path& file, bool poller = false) {
    auto db = std::make_unique<SQLite::Database>(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, kBusyTimeoutMs);
    // A commit is in the write-ahead log when it returns, so a killed program loses nothing it
    // committed; NORMAL spares the flush to the disk per commit, which only a power cut needs.
    db->exec("PRAGMA journal_mode=WAL");
    db->exec("PRAGMA synchronous=NORMAL");
    // The log is folded back into the file (with its flush to the disk) by the window's commits
    // only, which its session writer makes on a thread of its own: a poller held up by the fold
    // would miss the clipboard texts of a fast series.
    if (poller) db->exec("PRAGMA wal_autocheckpoint=0");
    db->exec("CREATE TABLE IF NOT EXISTS journal (id INTEGER PRIMARY KEY, mode INTEGER NOT NULL, text TEXT NOT NULL)");
    db->exec("CREATE TABLE IF NOT EXISTS links (id INTEGER PRIMARY KEY, link TEXT NOT NULL, code TEXT NOT NULL, "
             "remark TEXT NOT NULL, type TEXT NOT NULL)");
    db->exec("CREATE TABLE IF NOT EXISTS text (id INTEGER PRIMARY KEY, piece TEXT NOT NULL, odd INTEGER NOT NULL)");
    db->exec("CREATE TABLE IF NOT EXISTS state (name TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    return db;
}

void reuse(SQLite::Statement& statement) {
    statement.reset();
    statement.clearBindings();
}

} // namespace

struct SessionStore::Impl {
    explicit Impl(std::unique_ptr<SQLite::Database> database)
        : db(std::move(database)), insertLink(*db, "INSERT INTO links (link,code,remark,type) VALUES (?,?,?,?)"),
          insertPiece(*db, "INSERT INTO text (piece,odd) VALUES (?,?)"),
          setState(*db, "INSERT OR REPLACE INTO state (name,value) VALUES (?,?)"),
          dropEntry(*db, "DELETE FROM journal WHERE id=?") {}

    void appendLinks(std::span<const links::LinkRecord> rows) {
        for (const links::LinkRecord& row : rows) {
            reuse(insertLink);
            insertLink.bind(1, utf::toU8(row.link));
            insertLink.bind(2, utf::toU8(row.code));
            insertLink.bind(3, utf::toU8(row.remark));
            insertLink.bind(4, utf::toU8(row.type));
            insertLink.exec();
        }
    }
    void appendPieces(std::span<const TextPiece> pieces) {
        for (const TextPiece& piece : pieces) {
            reuse(insertPiece);
            insertPiece.bindNoCopy(1, piece.text);
            insertPiece.bind(2, piece.odd ? 1 : 0);
            insertPiece.exec();
        }
    }
    void state(const char* name, int value) {
        reuse(setState);
        setState.bind(1, name);
        setState.bind(2, value);
        setState.exec();
    }
    void drop(std::int64_t id) {
        reuse(dropEntry);
        dropEntry.bind(1, id);
        dropEntry.exec();
    }

    std::unique_ptr<SQLite::Database> db;
    SQLite::Statement insertLink;
    SQLite::Statement insertPiece;
    SQLite::Statement setState;
    SQLite::Statement dropEntry;
};

SessionStore::SessionStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SessionStore::~SessionStore() = default;

std::unique_ptr<SessionStore> SessionStore::open(const std::filesystem::path& file, std::string* error) {
    try {
        return std::unique_ptr<SessionStore>(new SessionStore(std::make_unique<Impl>(openDatabase(file))));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

std::optional<SavedSession> SessionStore::load(std::string* error) {
    try {
        SavedSession saved;
        SQLite::Database& db = *impl_->db;
        SQLite::Statement links(db, "SELECT link,code,remark,type FROM links ORDER BY id");
        while (links.executeStep())
            saved.links.push_back(
                {utf::toU32(links.getColumn(0).getString()), utf::toU32(links.getColumn(1).getString()),
                 utf::toU32(links.getColumn(2).getString()), utf::toU32(links.getColumn(3).getString())});
        SQLite::Statement text(db, "SELECT piece,odd FROM text ORDER BY id");
        while (text.executeStep())
            saved.text.push_back({text.getColumn(0).getString(), text.getColumn(1).getInt() != 0});
        SQLite::Statement state(db, "SELECT name,value FROM state");
        while (state.executeStep()) {
            const std::string name = state.getColumn(0).getString();
            if (name == "TextCounter") saved.textCounter = state.getColumn(1).getInt();
            if (name == "ScreenModel") saved.screenModel = state.getColumn(1).getInt();
        }
        SQLite::Statement journal(db, "SELECT id,mode,text FROM journal ORDER BY id");
        while (journal.executeStep())
            saved.journal.push_back({journal.getColumn(0).getInt64(), journal.getColumn(1).getInt(),
                                     utf::toU32(journal.getColumn(2).getString())});
        return saved;
    } catch (const std::exception& e) {
        error_ = e.what();
        if (error) *error = error_;
        return std::nullopt;
    }
}

bool SessionStore::appendCapture(std::span<const links::LinkRecord> rows, std::span<const TextPiece> pieces,
                                 std::optional<int> textCounter, std::int64_t journalId) {
    try {
        SQLite::Transaction transaction(*impl_->db);
        impl_->appendLinks(rows);
        impl_->appendPieces(pieces);
        if (textCounter) impl_->state("TextCounter", *textCounter);
        if (journalId != 0) impl_->drop(journalId);
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
}

bool SessionStore::replaceLinks(std::span<const links::LinkRecord> rows) {
    try {
        SQLite::Transaction transaction(*impl_->db);
        impl_->db->exec("DELETE FROM links");
        impl_->appendLinks(rows);
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
}

bool SessionStore::replaceText(std::span<const TextPiece> pieces, int textCounter) {
    try {
        SQLite::Transaction transaction(*impl_->db);
        impl_->db->exec("DELETE FROM text");
        impl_->appendPieces(pieces);
        impl_->state("TextCounter", textCounter);
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
}

bool SessionStore::setScreenModel(int model) {
    try {
        impl_->state("ScreenModel", model);
        return true;
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
}

bool SessionStore::dropJournal(std::span<const std::int64_t> ids) {
    if (ids.empty()) return true;
    try {
        SQLite::Transaction transaction(*impl_->db);
        for (const std::int64_t id : ids)
            impl_->drop(id);
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
}

struct SessionJournal::Impl {
    explicit Impl(std::unique_ptr<SQLite::Database> database)
        : db(std::move(database)), insert(*db, "INSERT INTO journal (mode,text) VALUES (?,?)") {}
    std::unique_ptr<SQLite::Database> db;
    SQLite::Statement insert;
};

SessionJournal::SessionJournal(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SessionJournal::~SessionJournal() = default;

std::shared_ptr<SessionJournal> SessionJournal::open(const std::filesystem::path& file, std::string* error) {
    try {
        return std::shared_ptr<SessionJournal>(new SessionJournal(std::make_unique<Impl>(openDatabase(file, true))));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

std::int64_t SessionJournal::append(std::u32string_view text, int mode) {
    std::lock_guard lock(mutex_);
    try {
        reuse(impl_->insert);
        impl_->insert.bind(1, mode);
        impl_->insert.bind(2, utf::toU8(text));
        impl_->insert.exec();
        return impl_->db->getLastInsertRowid();
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace session
