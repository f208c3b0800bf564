#include "app/SessionMirror.h"

#include "common/constant.h"
#include "common/ui/AppContext.h"
#include "links/ui/LinkTableModel.h"

#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QString qs(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A shaded run is one the box shows with the "ODD" background.
bool isShaded(const QTextCharFormat& format) {
    return format.hasProperty(QTextFormat::BackgroundBrush);
}

/// The box's text from position `from` to its end as runs of shaded and plain text; a line ends
/// in "\n", as the box's own insertion takes it.
std::vector<session::TextPiece> piecesFrom(const QTextDocument* document, int from) {
    std::vector<session::TextPiece> pieces;
    QString run;
    bool runShaded = false;
    const auto add = [&](const QString& text, bool shaded) {
        if (text.isEmpty()) return;
        if (!run.isEmpty() && shaded != runShaded) {
            pieces.push_back({run.toStdString(), runShaded});
            run.clear();
        }
        run += text;
        runShaded = shaded;
    };
    for (QTextBlock block = document->findBlock(from); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= from) continue;
            const int skip = std::max(0, from - fragment.position());
            add(fragment.text().mid(skip), isShaded(fragment.charFormat()));
        }
        // The line end belongs to the run it closes.
        if (block.next().isValid() && block.position() + block.length() - 1 >= from)
            add(QStringLiteral("\n"), runShaded);
    }
    if (!run.isEmpty()) pieces.push_back({run.toStdString(), runShaded});
    return pieces;
}

} // namespace

SessionMirror::SessionMirror(LinkTableModel* links, QTextDocument* text, AppState& state,
                             std::function<void(QString)> report, QObject* parent)
    : QObject(parent), links_(links), text_(text), state_(state), report_(std::move(report)) {
    flushTimer_.setSingleShot(true);
    connect(&flushTimer_, &QTimer::timeout, this, &SessionMirror::flush);
    // Appends are a capture's; everything else the table does is an edit.
    connect(links_, &QAbstractItemModel::rowsRemoved, this, &SessionMirror::linksEdited);
    connect(links_, &QAbstractItemModel::rowsMoved, this, &SessionMirror::linksEdited);
    connect(links_, &QAbstractItemModel::dataChanged, this, &SessionMirror::linksEdited);
    connect(links_, &QAbstractItemModel::layoutChanged, this, &SessionMirror::linksEdited);
    connect(links_, &QAbstractItemModel::modelReset, this, &SessionMirror::linksEdited);
    connect(text_, &QTextDocument::contentsChange, this, &SessionMirror::textEdited);
}

SessionMirror::~SessionMirror() = default;

QString SessionMirror::restore(const std::filesystem::path& file, QTabWidget* screenTabs,
                               std::vector<session::JournalEntry>& left) {
    std::string error;
    store_ = session::SessionStore::open(file, &error);
    std::optional<session::SavedSession> saved;
    if (store_) saved = store_->load(&error);
    if (saved) journal_ = session::SessionJournal::open(file, &error);
    if (!saved || !journal_) {
        store_.reset();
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
    if (screenTabs)
        connect(screenTabs, &QTabWidget::currentChanged, this, [this](int index) {
            if (store_ && !store_->setScreenModel(index)) failed();
        });
    left = std::move(saved->journal);
    quiet_ = false;
    return {};
}

void SessionMirror::linksEdited() {
    if (quiet_ || !store_) return;
    linksDirty_ = true;
    flushTimer_.start(0);
}

void SessionMirror::textEdited() {
    if (quiet_ || !store_) return;
    textDirty_ = true;
    if (!flushTimer_.isActive()) flushTimer_.start(500);
}

void SessionMirror::flush() {
    flushTimer_.stop();
    if (!store_) return;
    if (linksDirty_) {
        linksDirty_ = false;
        if (!store_->replaceLinks(links_->records())) failed();
    }
    if (textDirty_) {
        textDirty_ = false;
        if (!store_->replaceText(piecesFrom(text_, 0), state_.intTextCounter)) failed();
    }
}

void SessionMirror::beginCapture() {
    if (!store_) return;
    // An edit not yet written goes first, so the capture appends to what the user left.
    flush();
    quiet_ = true;
    rowsBefore_ = links_->rowCount();
    textEndBefore_ = text_->characterCount() - 1;
    counterBefore_ = state_.intTextCounter;
}

void SessionMirror::endCapture(std::int64_t journalId) {
    if (!store_) return;
    quiet_ = false;
    const auto records = links_->records();
    const std::span<const links::LinkRecord> rows = records.size() > static_cast<size_t>(rowsBefore_)
                                                        ? records.subspan(static_cast<size_t>(rowsBefore_))
                                                        : std::span<const links::LinkRecord>();
    std::vector<session::TextPiece> pieces;
    if (text_->characterCount() - 1 > textEndBefore_) pieces = piecesFrom(text_, textEndBefore_);
    const std::optional<int> counter =
        state_.intTextCounter != counterBefore_ ? std::optional<int>(state_.intTextCounter) : std::nullopt;
    if (rows.empty() && pieces.empty() && !counter && journalId == 0) return;
    if (!store_->appendCapture(rows, pieces, counter, journalId)) failed();
}

void SessionMirror::dropJournal(std::int64_t journalId) {
    if (!store_ || journalId == 0) return;
    if (!store_->dropJournal(std::span<const std::int64_t>(&journalId, 1))) failed();
}

void SessionMirror::failed() {
    if (reported_) return;
    reported_ = true;
    if (report_)
        report_(qs(constant::STR_SESSION_DB_FAILED)
                    .replace(QStringLiteral("{}"), QString::fromStdString(store_->lastError())));
}
