#include "common/ui/Status.h"

#include "common/ui/Ucs4.h"

#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QUrl>

namespace publicMethods {
namespace {

const char* const kEmbeddedProperty = "quarrionEmbedded";
const char* const kPlaceholderName = "quarrion-embedded-placeholder";

// The embedded control sits on the viewport over a transparent image of its own size, so the
// text flows around it like the inline window it stands for.
void placeEmbedded(QTextEdit* area) {
    QWidget* embedded = statusEmbedded(area);
    if (!embedded) return;
    const int position = area->property("quarrionEmbeddedPos").toInt();
    QTextCursor cursor(area->document());
    cursor.setPosition(position);
    const QRect rect = area->cursorRect(cursor);
    embedded->move(rect.left(), rect.bottom() - embedded->height() + 1);
    embedded->show();
    embedded->raise();
}

} // namespace

void insertEmphasisText(QTextCursor& cursor, const QString& text, emphasis::Mode mode, const QTextCharFormat& base) {
    for (const emphasis::Span& span : emphasis::parseEmphasis(toU32(text), mode)) {
        QTextCharFormat format = base;
        if (span.tag == 1) format.setForeground(QColor(Qt::red));
        if (span.tag == 2) format.setForeground(QColor(Qt::blue));
        cursor.insertText(fromU32(span.text), format);
    }
}

QWidget* statusEmbedded(QTextEdit* area) {
    return qobject_cast<QWidget*>(area->property(kEmbeddedProperty).value<QObject*>());
}

void setStatusContent(QTextEdit* area, const QString& text, QWidget* embedded, bool cleare) {
    // Programmatic edits work on a read-only QTextEdit, so the area never has to be made
    // writable in between, and the user can never type into it.
    if (cleare) {
        if (QWidget* old = statusEmbedded(area)) {
            old->hide();
            old->deleteLater();
        }
        area->setProperty(kEmbeddedProperty, QVariant());
        area->document()->clear();
    }
    QTextCursor cursor(area->document());
    cursor.movePosition(QTextCursor::End);
    insertEmphasisText(cursor, text, emphasis::Mode::Status, QTextCharFormat());
    if (embedded) {
        if (QWidget* old = statusEmbedded(area); old && old != embedded) old->deleteLater();
        embedded->setParent(area->viewport());
        embedded->adjustSize();
        QPixmap blank(embedded->size());
        blank.fill(Qt::transparent);
        area->document()->addResource(QTextDocument::ImageResource, QUrl(kPlaceholderName), blank);
        QTextImageFormat placeholder;
        placeholder.setName(kPlaceholderName);
        placeholder.setWidth(embedded->width());
        placeholder.setHeight(embedded->height());
        // Standing on the line's bottom instead of its baseline, a control no taller than the
        // line leaves the line's height alone, so the message keeps its two lines.
        placeholder.setVerticalAlignment(QTextCharFormat::AlignBottom);
        area->setProperty("quarrionEmbeddedPos", cursor.position());
        cursor.insertImage(placeholder);
        area->setProperty(kEmbeddedProperty, QVariant::fromValue(static_cast<QObject*>(embedded)));
        placeEmbedded(area);
        if (!area->property("quarrionEmbeddedHooked").toBool()) {
            area->setProperty("quarrionEmbeddedHooked", true);
            QPointer<QTextEdit> guard(area);
            QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, area, [guard] {
                if (guard) placeEmbedded(guard);
            });
        }
    }
}

bool statusOverflows(QTextEdit* area) {
    const int room = area->viewport()->height();
    if (area->document()->size().height() > room) return true;
    const QWidget* embedded = statusEmbedded(area);
    return embedded && (embedded->geometry().bottom() >= room || embedded->geometry().top() < 0);
}

} // namespace publicMethods
