#include "app/SessionMirror.h"

#include "common/constant.h"
#include "common/ui/AppContext.h"
#include "links/ui/LinkTableModel.h"
#include "settings/SessionWriter.h"

#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A shaded run is one the box shows with the "ODD" background.
bool isShaded(const QTextCharFormat& format) {
    return format.hasProperty(QTextFormat::BackgroundBrush);
}

/// The box's text from position `from` to its end as runs of shaded and plain text; a line ends
/// in "\n", as the box's own insertion takes it, and belongs to the run it closes.
std::vector<session::TextPiece> piecesFrom(QTextDocument* document, int from) {
    // The text comes in one piece, and the fragments are looked at only for their formats: a
    // fragment's own text or position costs a copy or a search, which a capture of many lines
    // would pay on every line.
    QTextCursor cursor(document);
    cursor.setPosition(from);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    std::vector<session::TextPiece> pieces;
    if (text.isEmpty()) return pieces;
    std::replace(text.begin(), text.end(), QChar(QChar::ParagraphSeparator), QChar(u'\n'));

    const auto piece = [&](qsizetype begin, qsizetype end, bool shaded) {
        const QByteArray utf8 = QStringView(text).sliced(begin, end - begin).toUtf8();
        pieces.push_back({std::string(utf8.constData(), static_cast<size_t>(utf8.size())), shaded});
    };
    qsizetype runStart = 0;
    bool runShaded = false;
    int lastFormat = -1;
    bool lastShaded = false;
    QTextBlock block = document->findBlock(from);
    for (int blockStart = block.position(); block.isValid(); blockStart += block.length(), block = block.next()) {
        int at = blockStart;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int length = fragment.length();
            if (at + length > from) {
                if (fragment.charFormatIndex() != lastFormat) {
                    lastFormat = fragment.charFormatIndex();
                    lastShaded = isShaded(fragment.charFormat());
                }
                if (lastShaded != runShaded) {
                    const qsizetype offset = std::max(at, from) - from;
                    if (offset > runStart) piece(runStart, offset, runShaded);
                    runStart = offset;
                    runShaded = lastShaded;
                }
            }
            at += length;
        }
    }
    piece(runStart, text.size(), runShaded);
    return pieces;
}

} // namespace

SessionMirror::SessionMirror(LinkTableModel* links, QTextDocument* text, AppState& state,
                             std::function<void(QString)> report, QObject* parent)
    : QObject(parent), links_(links), text_(text), state_(state), report_(std::move(report)) {
    flushTimer_.setSingleShot(true);
    connect(&flushTimer_, &QTimer::timeout, this, &SessionMirror::postEdits);
    // Appends are a capture's; everything else the table does is an edit.
    connect(links_, &QAbstractItemModel::rowsRemoved, this, &SessionMirror::linksEdited);
    connect(links_, &QAbstractItemModel::rowsMoved, this, &SessionMirror::linksEdited);
    connect(links_, &QAbstractItemModel::dataChanged, this, &SessionMirror::linksEdited);
    connect(links_, &QAbstractItemModel::layoutChanged, this, &SessionMirror::linksEdited);
    connect(links_, &QAbstractItemModel::modelReset, this, &SessionMirror::linksEdited);
    connect(text_, &QTextDocument::contentsChange, this, &SessionMirror::textEdited);
}

SessionMirror::~SessionMirror() {
    // The writes still waiting are made before the mirror goes.
    writer_.reset();
}

QString SessionMirror::restore(const std::filesystem::path& file, QTabWidget* screenTabs,
                               std::vector<session::JournalEntry>& left) {
    std::string error;
    std::unique_ptr<session::SessionStore> store = session::SessionStore::open(file, &error);
    std::optional<session::SavedSession> saved;
    if (store) saved = store->load(&error);
    if (saved) journal_ = session::SessionJournal::open(file, &error);
    if (!saved || !journal_) {
        journal_.reset();
        reported_ = true;
        return qs(constant::STR_SESSION_DB_FAILED).replace(QStringLiteral("{}"), QString::fromStdString(error));
    }

    links_->append(std::move(saved->links));
    if (!saved->text.empty()) {
        QTextCursor cursor(text_);
        cursor.movePosition(QTextCursor::End);
        cursor.beginEditBlock();
        QTextCharFormat shaded;
        shaded.setBackground(QColor(qs(constant::STR_COLOR_BACKGROUP_TABLE)));
        for (const session::TextPiece& piece : saved->text)
            cursor.insertText(qs(piece.text), piece.odd ? shaded : QTextCharFormat());
        cursor.endEditBlock();
        // The restored text is where the box starts: 撤消 does not take it apart.
        text_->clearUndoRedoStacks();
    }
    state_.intTextCounter = std::max(0, saved->textCounter);
    if (screenTabs && saved->screenModel >= 0 && saved->screenModel < screenTabs->count()) {
        // Shown as it was left, without the message a switch by the user writes.
        const QSignalBlocker blocker(screenTabs);
        screenTabs->setCurrentIndex(saved->screenModel);
        state_.intScreenModel = saved->screenModel;
    }
    writer_ = std::make_unique<session::SessionWriter>(std::move(store), [this](const std::string& message) {
        // On the writer's thread: the status line is the window's.
        QMetaObject::invokeMethod(
            this, [this, message] { failed(message); }, Qt::QueuedConnection);
    });
    if (screenTabs)
        connect(screenTabs, &QTabWidget::currentChanged, this, [this](int index) {
            if (writer_) writer_->post([index](session::SessionStore& store) { return store.setScreenModel(index); });
        });
    left = std::move(saved->journal);
    quiet_ = false;
    return {};
}

void SessionMirror::linksEdited() {
    if (quiet_ || !writer_) return;
    linksDirty_ = true;
    flushTimer_.start(0);
}

void SessionMirror::textEdited() {
    if (quiet_ || !writer_) return;
    textDirty_ = true;
    if (!flushTimer_.isActive()) flushTimer_.start(500);
}

void SessionMirror::flush() {
    postEdits();
    if (writer_) writer_->drain();
}

void SessionMirror::postEdits() {
    flushTimer_.stop();
    if (!writer_) return;
    if (linksDirty_) {
        linksDirty_ = false;
        const auto records = links_->records();
        writer_->post([rows = std::vector<links::LinkRecord>(records.begin(), records.end())](
                          session::SessionStore& store) { return store.replaceLinks(rows); });
    }
    if (textDirty_) {
        textDirty_ = false;
        writer_->post([pieces = piecesFrom(text_, 0), counter = state_.intTextCounter](session::SessionStore& store) {
            return store.replaceText(pieces, counter);
        });
    }
}

void SessionMirror::beginCapture() {
    if (!writer_) return;
    // An edit not yet written goes first, so the capture appends to what the user left.
    postEdits();
    quiet_ = true;
    rowsBefore_ = links_->rowCount();
    textEndBefore_ = text_->characterCount() - 1;
    counterBefore_ = state_.intTextCounter;
    appended_.clear();
    appendedLength_ = 0;
}

void SessionMirror::textAppended(const QString& text, bool odd) {
    if (!writer_ || !quiet_ || text.isEmpty()) return;
    // The text as the box holds it: each of the characters the box makes a line break of (a CR LF
    // once) is one line feed, as reading the box back gives it. Most texts have none to change,
    // and are kept as they are (a shared copy).
    const auto breaksLine = [](QChar c) {
        return c == u'\r' || c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1;
    };
    QString held = text;
    if (std::any_of(text.begin(), text.end(), breaksLine)) {
        held.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        std::replace_if(held.begin(), held.end(), breaksLine, QChar(u'\n'));
    }
    appendedLength_ += held.size();
    appended_.push_back({std::move(held), odd});
}

void SessionMirror::endCapture(std::int64_t journalId) {
    if (!writer_) return;
    quiet_ = false;
    const auto records = links_->records();
    std::vector<links::LinkRecord> rows;
    if (records.size() > static_cast<size_t>(rowsBefore_)) rows.assign(records.begin() + rowsBefore_, records.end());
    // What the box was given, when it grew by just that; otherwise the box read back.
    std::vector<Appended> given;
    std::vector<session::TextPiece> read;
    const qsizetype grown = text_->characterCount() - 1 - textEndBefore_;
    if (grown > 0 && grown == appendedLength_)
        given = std::move(appended_);
    else if (grown > 0)
        read = piecesFrom(text_, textEndBefore_);
    appended_.clear();
    appendedLength_ = 0;
    const std::optional<int> counter =
        state_.intTextCounter != counterBefore_ ? std::optional<int>(state_.intTextCounter) : std::nullopt;
    if (rows.empty() && given.empty() && read.empty() && !counter && journalId == 0) return;
    writer_->post([rows = std::move(rows), given = std::move(given), pieces = std::move(read), counter,
                   journalId](session::SessionStore& store) mutable {
        for (const Appended& piece : given) {
            const QByteArray utf8 = piece.text.toUtf8();
            if (pieces.empty() || pieces.back().odd != piece.odd) pieces.push_back({std::string(), piece.odd});
            pieces.back().text.append(utf8.constData(), static_cast<size_t>(utf8.size()));
        }
        return store.appendCapture(rows, pieces, counter, journalId);
    });
}

void SessionMirror::dropJournal(std::int64_t journalId) {
    if (!writer_ || journalId == 0) return;
    writer_->post([journalId](session::SessionStore& store) {
        return store.dropJournal(std::span<const std::int64_t>(&journalId, 1));
    });
}

void SessionMirror::failed(const std::string& message) {
    if (reported_) return;
    reported_ = true;
    if (report_)
        report_(qs(constant::STR_SESSION_DB_FAILED).replace(QStringLiteral("{}"), QString::fromStdString(message)));
}
