#include "common/ui/ToolTip.h"

#include "common/ui/Status.h"
#include "common/ui/Ucs4.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QStyle>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

using publicMethods::fromU32;
using publicMethods::toU32;

namespace {

const char* const kToolTipObjectName = "quarrionToolTip";

QFont tipFont() {
    QFont font(QStringLiteral("宋体"), 9);
    font.setWeight(QFont::Normal);
    return font;
}

QPointer<ToolTip>& openTip() {
    static QPointer<ToolTip> tip;
    return tip;
}

void closeOpenTip() {
    if (ToolTip* tip = openTip()) tip->hidetip();
}

// Closes the open tip on whatever ends its purpose anywhere in the program. A drop-down list
// grabs the pointer, so its control never sees the pointer leave: without this a tip would stay
// over other controls for its whole time, and the next control's tip would open beside it.
class TipCloser final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!openTip()) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::Wheel:
            closeOpenTip();
            break;
        case QEvent::Show:     // another window (a popup list, a question, a dialog) covers what the tip explains
        case QEvent::Hide:     // or the tip's own window goes away
        case QEvent::WindowDeactivate:
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && widget->isWindow() && widget->windowType() != Qt::ToolTip)
                closeOpenTip();
            break;
        case QEvent::ApplicationStateChange:
            if (QGuiApplication::applicationState() != Qt::ApplicationActive) closeOpenTip();
            break;
        default:
            break;
        }
        return false;
    }
};

void watchForTipEnds() {
    static bool installed = false;
    if (installed || !qApp) return;
    installed = true;
    qApp->installEventFilter(new TipCloser(qApp));
}

} // namespace

ToolTip::ToolTip(QWidget* widget, QWidget* parent, int time)
    : QObject(widget), widget(widget), parent(parent), time(time) {
    setObjectName(kToolTipObjectName);
    watchForTipEnds();
}

ToolTip::~ToolTip() {
    hidetip();
}

tooltip::TextInfo ToolTip::getTextInfo(const QString& text) {
    return tooltip::getTextInfo(toU32(text));
}

void ToolTip::showtip(const QString& newText) {
    showtipAt(newText, widget->rect());
}

void ToolTip::showtipAt(const QString& newText, const QRect& anchor) {
    text = newText;
    if (tipwindow || newText.isEmpty()) return;
    // Tooltips switched off: the tip would close as soon as it opened, so it is never shown.
    if (time <= 0) return;
    // Never two tips at once: the one of another control goes first.
    if (openTip() && openTip() != this) openTip()->hidetip();
    const QPoint topLeft = widget->mapToGlobal(anchor.topLeft());
    const tooltip::Size size = tooltip::tipSize(toU32(newText));

    auto* window = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window->setObjectName("tipwindow");
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setFixedSize(size.width, size.height);
    window->move(topLeft.x(), topLeft.y() - size.height);

    tipText = new QTextEdit(window);
    tipText->setObjectName("tipText");
    tipText->setReadOnly(true);
    tipText->setFrameShape(QFrame::NoFrame);
    tipText->setLineWrapMode(QTextEdit::NoWrap);
    tipText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tipText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tipText->setFont(tipFont());
    tipText->document()->setDocumentMargin(0);
    // The width allows 4 pixels of inner space and 1 of border beside the text: 2 on the left,
    // the border's 2 and 1 on the right, so that a full line is never cut.
    tipText->setStyleSheet(
        QStringLiteral("QTextEdit { background: #ffffe0; border: 1px solid black; padding: 1px 1px 0 2px; }"));
    tipText->setGeometry(0, 0, size.width, size.height);
    tipwindow = window;
    insertTipText(newText);
    window->show();
    openTip() = this;

    // The time-out belongs to this window: it dies with it and so never closes a later tip.
    QTimer::singleShot(time, window, [this, window] {
        if (tipwindow == window) hidetip();
    });
}

void ToolTip::hidetip() {
    if (!tipwindow) return;
    QWidget* window = tipwindow;
    tipwindow = nullptr;
    tipText = nullptr;
    if (openTip() == this) openTip() = nullptr;
    window->hide();
    window->deleteLater();
}

void ToolTip::insertTipText(const QString& newText) {
    if (!tipText) return;
    tipText->clear();
    QTextCursor cursor(tipText->document());
    QTextCharFormat base;
    base.setFont(tipFont());
    publicMethods::insertEmphasisText(cursor, newText, emphasis::Mode::Tooltip, base);
    // The tip's height allows 12 pixels a line; CJK fonts other than 宋体 have taller natural
    // lines, which would push the first line out of the window, so each line gets exactly 12.
    QTextBlockFormat lines;
    lines.setLineHeight(tooltip::kLineHeight, QTextBlockFormat::FixedHeight);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(lines);
}

bool ToolTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget && tipSeconds) {
        if (event->type() == QEvent::Enter) {
            setTime(tipSeconds() * 1000);
            showtip(boundText);
        } else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) {
            hidetip();
        }
    }
    return QObject::eventFilter(watched, event);
}

void createToolTipBinding(ToolTip* tip, const QString& text, std::function<int()> tipSeconds) {
    tip->boundText = text;
    tip->tipSeconds = std::move(tipSeconds);
    tip->widget->installEventFilter(tip);
}

namespace publicMethods {

ToolTip* toolTipOf(QWidget* control) {
    return control ? control->findChild<ToolTip*>(kToolTipObjectName, Qt::FindDirectChildrenOnly) : nullptr;
}

ToolTip* createToolTip(QWidget* control, const QString& text, QWidget* owner, std::function<int()> tipSeconds) {
    delete toolTipOf(control);
    auto* tip = new ToolTip(control, owner);
    createToolTipBinding(tip, text, std::move(tipSeconds));
    return tip;
}

ToolTip* createToolTip(QWidget* control, const QString& text, QWidget* owner, int tipSeconds) {
    return createToolTip(control, text, owner, [tipSeconds] { return tipSeconds; });
}

ToolTip* openToolTip() {
    return openTip();
}

void setOverflowTip(QWidget* control, bool overflows, const QString& plainText, QWidget* owner,
                    std::function<int()> tipSeconds, int maxUnits) {
    if (!overflows) {
        delete toolTipOf(control);
        return;
    }
    const std::u32string wrapped = tooltip::wrapLines(toU32(plainText), static_cast<size_t>(std::max(2, maxUnits)));
    createToolTip(control, fromU32(wrapped), owner, std::move(tipSeconds));
}

bool cellTextCut(const QAbstractItemView* view, const QModelIndex& index) {
    if (!index.isValid()) return false;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) return false;
    // The delegate keeps the focus frame's margin and one pixel free on each side of the text.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QFont font = index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : view->font();
    return QFontMetrics(font).horizontalAdvance(text) > view->visualRect(index).width() - 2 * margin;
}

namespace {

// One tip for the cells of a view, moved from cell to cell with the pointer.
class CellTips final : public QObject {
public:
    CellTips(QAbstractItemView* view, QWidget* owner, std::function<int()> tipSeconds)
        : QObject(view->viewport()), view_(view), tip_(new ToolTip(view->viewport(), owner)),
          tipSeconds_(std::move(tipSeconds)) {
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove:
            follow(view_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
            break;
        case QEvent::Leave:
        case QEvent::Hide:
            tip_->hidetip();
            shown_ = QPersistentModelIndex();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void follow(const QModelIndex& index) {
        if (index == shown_ && tip_->tipWindow()) return;
        tip_->hidetip();
        shown_ = QPersistentModelIndex();
        if (!cellTextCut(view_, index)) return;
        const std::u32string wrapped = tooltip::wrapLines(toU32(index.data(Qt::DisplayRole).toString()), 100);
        tip_->setTime(tipSeconds_() * 1000);
        tip_->showtipAt(fromU32(wrapped), view_->visualRect(index));
        shown_ = index;
    }

    QAbstractItemView* view_;
    ToolTip* tip_;
    std::function<int()> tipSeconds_;
    QPersistentModelIndex shown_;
};

} // namespace

void attachCellTips(QAbstractItemView* view, QWidget* owner, std::function<int()> tipSeconds) {
    new CellTips(view, owner, std::move(tipSeconds));
}

} // namespace publicMethods
