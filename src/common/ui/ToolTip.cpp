#include "common/ui/ToolTip.h"

#include "common/ui/Status.h"

#include <QEvent>
#include <QFont>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

namespace {

const char* const kToolTipObjectName = "quarrionToolTip";

std::u32string toU32(const QString& text) {
    const QList<uint> ucs4 = text.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

QFont tipFont() {
    QFont font(QStringLiteral("宋体"), 9);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

ToolTip::ToolTip(QWidget* widget, QWidget* parent, int time)
    : QObject(widget), widget(widget), parent(parent), time(time) {
    setObjectName(kToolTipObjectName);
}

ToolTip::~ToolTip() {
    hidetip();
}

tooltip::TextInfo ToolTip::getTextInfo(const QString& text) {
    return tooltip::getTextInfo(toU32(text));
}

void ToolTip::showtip(const QString& newText) {
    text = newText;
    if (tipwindow || newText.isEmpty()) return;
    // Tooltips switched off: the tip would close as soon as it opened, so it is never shown.
    if (time <= 0) return;
    const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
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

} // namespace publicMethods
