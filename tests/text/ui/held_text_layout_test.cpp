#include "text/ui/HeldTextLayout.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A shown box whose document has the held layout, and a plain box of the same size to compare with.
struct Boxes {
    QPlainTextEdit held;
    QPlainTextEdit plain;
    HeldTextLayout* layout = nullptr;
    int updates = 0;

    Boxes() {
        auto* document = new QTextDocument(&held);
        layout = new HeldTextLayout(document);
        document->setDocumentLayout(layout);
        held.setDocument(document);
        QObject::connect(layout, &QAbstractTextDocumentLayout::update, [this] { ++updates; });
        QObject::connect(layout, &QAbstractTextDocumentLayout::updateBlock, [this] { ++updates; });
        for (QPlainTextEdit* box : {&held, &plain}) {
            box->resize(220, 160);
            box->show();
        }
        QApplication::processEvents();
    }

    void append(const QString& text) {
        QTextCursor cursor(held.document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }

    // Every paragraph of the held box has the lines and the place it has in a box that was
    // never held; a paragraph left with its old line count would show here.
    void expectLaidOutAsPlain() {
        plain.setPlainText(held.toPlainText());
        auto* plainLayout = plain.document()->documentLayout();
        ASSERT_EQ(held.document()->blockCount(), plain.document()->blockCount());
        for (QTextBlock a = held.document()->firstBlock(), b = plain.document()->firstBlock(); a.isValid();
             a = a.next(), b = b.next()) {
            EXPECT_EQ(layout->blockBoundingRect(a), plainLayout->blockBoundingRect(b)) << a.blockNumber();
            EXPECT_EQ(a.lineCount(), b.lineCount()) << a.blockNumber();
        }
        EXPECT_EQ(held.document()->lineCount(), plain.document()->lineCount());
        EXPECT_EQ(layout->documentSize(), plainLayout->documentSize());
    }
};

const QString kLong = QStringLiteral("第一段很长的文字 flood-mark 文字，一次捕获接着一次捕获。");

} // namespace

TEST(HeldTextLayoutTest, HeldChangesAreLaidOutOnceAtTheLastRelease) {
    // Not held, each change is laid out (and the box told to repaint) at once.
    Boxes boxes;
    for (int i = 0; i < 5; ++i)
        boxes.append(kLong);
    EXPECT_GE(boxes.updates, 5);

    boxes.updates = 0;
    boxes.layout->hold();
    boxes.layout->hold();
    for (int i = 0; i < 5; ++i)
        boxes.append(kLong);
    boxes.layout->release();
    EXPECT_EQ(boxes.updates, 0) << "an inner release lays nothing out";
    boxes.layout->release();
    EXPECT_GE(boxes.updates, 1);
    EXPECT_LE(boxes.updates, 2);
    boxes.expectLaidOutAsPlain();

    // Released for good: a change is laid out at once again, and a stray release does nothing.
    boxes.layout->release();
    boxes.updates = 0;
    boxes.append(kLong);
    EXPECT_GE(boxes.updates, 1);
    boxes.expectLaidOutAsPlain();
}

TEST(HeldTextLayoutTest, MixedChangesDuringAHoldEndLaidOutAsAPlainBox) {
    struct Case {
        const char* name;
        void (*change)(QTextDocument&);
    };
    const Case cases[] = {
        {"appends to one paragraph",
         [](QTextDocument& d) {
             for (int i = 0; i < 8; ++i)
                 QTextCursor(&d).insertText(kLong);
         }},
        {"new paragraphs at the end",
         [](QTextDocument& d) {
             QTextCursor c(&d);
             c.movePosition(QTextCursor::End);
             c.insertText(QStringLiteral("\n") + kLong + QStringLiteral("\n\n") + kLong);
         }},
        {"removal at the start, then an insertion in the middle",
         [](QTextDocument& d) {
             QTextCursor c(&d);
             c.setPosition(0);
             c.setPosition(kLong.size() + 3, QTextCursor::KeepAnchor);
             c.removeSelectedText();
             c.setPosition(d.characterCount() / 2);
             c.insertText(kLong + QStringLiteral("\n") + kLong);
         }},
        {"the last paragraphs removed",
         [](QTextDocument& d) {
             QTextCursor c(&d);
             c.setPosition(d.firstBlock().next().position());
             c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
             c.removeSelectedText();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boxes boxes;
        boxes.held.setPlainText(kLong + kLong + QStringLiteral("\n") + kLong + QStringLiteral("\nend"));
        boxes.expectLaidOutAsPlain();
        boxes.layout->hold();
        c.change(*boxes.held.document());
        // Geometry asked for during the hold is already that of the changed text.
        const QTextBlock last = boxes.held.document()->lastBlock();
        EXPECT_EQ(boxes.layout->blockBoundingRect(last).height(),
                  [&] {
                      QPlainTextEdit alone;
                      alone.resize(220, 160);
                      alone.show();
                      alone.setPlainText(last.text());
                      return alone.document()->documentLayout()->blockBoundingRect(alone.document()->firstBlock()).height();
                  }());
        boxes.layout->release();
        boxes.expectLaidOutAsPlain();
    }
}
