#pragma once
// Keeps session.db (settings/SessionStore.h) equal to what the window shows: the link table's
// rows, the text box's text with its shading, the text counter and the rule-mode tab.
//
// A dispatch is bracketed by beginCapture/endCapture: what it appended (rows at the table's end,
// text at the box's end) is written as one transaction together with the removal of the capture's
// journal entry. Every other change of the table or the box is an edit of the user's: it marks
// that collection for a rewrite, written on the next turn of the event loop (the box: within half
// a second, as typing changes it at every key), before the next capture, and at the close. The
// writes are made in that order on the writer's thread (settings/SessionWriter.h), so the window
// goes on while the disk takes them.

#include "settings/SessionStore.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class LinkTableModel;
class QTabWidget;
class QTextDocument;
namespace session {
class SessionWriter;
}
struct AppState;

class SessionMirror final : public QObject {
    Q_OBJECT
public:
    /// `report` shows a failure of the store in the status line (once a run).
    SessionMirror(LinkTableModel* links, QTextDocument* text, AppState& state, std::function<void(QString)> report,
                  QObject* parent = nullptr);
    ~SessionMirror() override;

    /// Opens the store and puts what it holds back into the table, the box, the counter and the
    /// rule-mode tab `screenTabs`; from then on the mirror follows them. The journal entries
    /// left for dispatch go to `left`. The reason when the store cannot be used, empty otherwise.
    QString restore(const std::filesystem::path& file, QTabWidget* screenTabs,
                    std::vector<session::JournalEntry>& left);
    bool isOpen() const { return writer_ != nullptr; }
    /// The pollers' connection to the journal; null without a store.
    std::shared_ptr<session::SessionJournal> journal() const { return journal_; }

    void beginCapture();
    /// A piece of text the dispatch appended to the box, as the box was given it. When the box
    /// grew by just these pieces, endCapture writes them as they are instead of reading the box
    /// back, which for a long capture costs more than the rest of the write.
    void textAppended(const QString& text, bool odd);
    /// Writes what the dispatch appended and removes journal entry `journalId` (0: none), in one
    /// transaction.
    void endCapture(std::int64_t journalId);
    /// Journal entries of captures that are dropped undispatched.
    void dropJournal(std::int64_t journalId);
    /// Writes any rewrite still due now, and returns once every write so far is made.
    void flush();

private:
    void linksEdited();
    void textEdited();
    /// Hands the rewrites that are due to the writer.
    void postEdits();
    void failed(const std::string& message);

    /// A piece of text a capture appended, as the box holds it.
    struct Appended {
        QString text;
        bool odd = false;
    };

    LinkTableModel* links_;
    QTextDocument* text_;
    AppState& state_;
    std::function<void(QString)> report_;
    std::unique_ptr<session::SessionWriter> writer_; // the store, written on a thread of its own
    std::shared_ptr<session::SessionJournal> journal_;
    QTimer flushTimer_;
    bool linksDirty_ = false;
    bool textDirty_ = false;
    bool quiet_ = true;     // changes are not edits: before the restore is done, and during a capture
    int rowsBefore_ = 0;    // the table's size at beginCapture
    int textEndBefore_ = 0; // the box's end position at beginCapture
    int counterBefore_ = 0;
    std::vector<Appended> appended_; // this capture's textAppended pieces
    qsizetype appendedLength_ = 0;   // their length in the box's positions
    bool reported_ = false;
};
