#include "common/ui/Fonts.h"
#include "common/ui/Status.h"
#include "common/ui/ToolTip.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <functional>

#include <gtest/gtest.h>

namespace {

// Foreground colour of the character at a position of the area's plain text.
QColor colourAt(QTextEdit& area, int position) {
    QTextCursor cursor(area.document());
    cursor.setPosition(position + 1);
    return cursor.charFormat().foreground().color();
}

bool hasForeground(QTextEdit& area, int position) {
    QTextCursor cursor(area.document());
    cursor.setPosition(position + 1);
    return cursor.charFormat().hasProperty(QTextFormat::ForegroundBrush);
}

TEST(StatusContent, RendersSpansWithoutMarkers) {
    QTextEdit area;
    area.setReadOnly(true);
    publicMethods::setStatusContent(&area, QStringLiteral("已对系统剪切板@1停止监听@1！"));
    EXPECT_EQ(area.toPlainText(), QStringLiteral("已对系统剪切板停止监听！"));
    EXPECT_FALSE(hasForeground(area, 0));
    EXPECT_EQ(colourAt(area, 7), QColor(Qt::red));
    EXPECT_EQ(colourAt(area, 10), QColor(Qt::red));
    EXPECT_FALSE(hasForeground(area, 11));
    EXPECT_TRUE(area.isReadOnly());

    publicMethods::setStatusContent(&area, QStringLiteral("切换到【@2文本@2】"));
    EXPECT_EQ(area.toPlainText(), QStringLiteral("切换到【文本】"));
    EXPECT_EQ(colourAt(area, 4), QColor(Qt::blue));
}

TEST(StatusContent, SpanMayCrossALineBreak) {
    QTextEdit area;
    publicMethods::setStatusContent(&area, QStringLiteral("a@1b\nc@1d"));
    EXPECT_EQ(area.toPlainText(), QStringLiteral("ab\ncd"));
    EXPECT_EQ(colourAt(area, 1), QColor(Qt::red));
    EXPECT_EQ(colourAt(area, 3), QColor(Qt::red));
}

TEST(StatusContent, AppendingFollowsThePreviousTextAndEmptyMessageOnlyClears) {
    QTextEdit area;
    publicMethods::setStatusContent(&area, QStringLiteral("已打开。"));
    publicMethods::setStatusContent(&area, QStringLiteral("已@1复制@1。"), nullptr, false);
    EXPECT_EQ(area.toPlainText(), QStringLiteral("已打开。已复制。"));
    EXPECT_EQ(area.document()->blockCount(), 1);
    publicMethods::setStatusContent(&area, QString());
    EXPECT_TRUE(area.toPlainText().isEmpty());
}

TEST(StatusContent, EmbeddedButtonSitsAfterTheTextUntilTheNextClear) {
    QTextEdit area;
    area.resize(600, 60);
    area.show();
    auto* open = new QPushButton(QStringLiteral(" 打开 "));
    QPointer<QPushButton> guard(open);
    publicMethods::setStatusContent(&area, QStringLiteral("已导出到文件"), open);
    EXPECT_EQ(publicMethods::statusEmbedded(&area), open);
    EXPECT_EQ(open->parentWidget(), area.viewport());
    EXPECT_TRUE(open->isVisible());
    // It stands right of the text, not over it.
    QTextCursor end(area.document());
    end.setPosition(6);
    EXPECT_GE(open->x(), area.cursorRect(end).left());

    publicMethods::setStatusContent(&area, QStringLiteral("next"), nullptr, false);
    EXPECT_EQ(publicMethods::statusEmbedded(&area), open);

    publicMethods::setStatusContent(&area, QStringLiteral("new message"));
    EXPECT_EQ(publicMethods::statusEmbedded(&area), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(area.toPlainText(), QStringLiteral("new message"));
}

TEST(ToolTipWindow, SizeAndPlaceFollowTheText) {
    QWidget owner;
    auto* control = new QPushButton(QStringLiteral("x"), &owner);
    control->move(40, 100);
    owner.show();
    ToolTip tip(control, &owner);
    EXPECT_EQ(tip.displayTime(), 8000);
    tip.showtip(QStringLiteral("abc\n0123456789\nxy"));
    ASSERT_NE(tip.tipWindow(), nullptr);
    EXPECT_EQ(tip.tipWindow()->size(), QSize(65, 41));
    const QPoint corner = control->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(tip.tipWindow()->geometry().bottomLeft() + QPoint(0, 1), corner);
    EXPECT_TRUE(tip.tipWindow()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(tip.tipWindow()->windowFlags() & Qt::FramelessWindowHint);

    auto* text = tip.tipWindow()->findChild<QTextEdit*>("tipText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("abc\n0123456789\nxy"));

    // Already open: a second showing does nothing.
    QWidget* first = tip.tipWindow();
    tip.showtip(QStringLiteral("other"));
    EXPECT_EQ(tip.tipWindow(), first);
    tip.hidetip();
    EXPECT_EQ(tip.tipWindow(), nullptr);
    tip.showtip(QString());
    EXPECT_EQ(tip.tipWindow(), nullptr);
}

// The tip's size is worked out for a font whose ASCII characters are half as wide as Chinese
// ones; with the program's font substitutions every line must fit inside the tip's text area.
TEST(ToolTipWindow, EveryLineFitsTheWindowWorkedOutForIt) {
    publicMethods::installFontSubstitutions();
    QWidget owner;
    owner.show();
    for (const QString& text : {QStringLiteral("可手动输入，必须有@11、一、壹、1@1其一\n可用@1\\n@1 表示换行符"),
                                QStringLiteral("https://pan.baidu.com/s/1AbCdEfGhIjKlMnOpQrStUvWxYz"),
                                QStringLiteral("MMMMWWWW mmmm 0123456789 @2{}@2 [@INDEX]")}) {
        ToolTip tip(&owner, &owner);
        tip.showtip(text);
        ASSERT_NE(tip.tipWindow(), nullptr);
        auto* area = tip.tipWindow()->findChild<QTextEdit*>("tipText");
        ASSERT_NE(area, nullptr);
        area->document()->adjustSize();
        EXPECT_LE(area->document()->idealWidth(), area->viewport()->width()) << text.toStdString();
    }
}

TEST(ToolTipWindow, TipMarkupBreaksAtLineFeeds) {
    QWidget owner;
    ToolTip tip(&owner, &owner);
    tip.showtip(QStringLiteral("a@1b\nc@1d"));
    ASSERT_NE(tip.tipWindow(), nullptr);
    auto* text = tip.tipWindow()->findChild<QTextEdit*>("tipText");
    EXPECT_EQ(text->toPlainText(), QStringLiteral("a@1b\nc@1d"));
}

TEST(ToolTipWindow, TimeOutClosesOnlyItsOwnTip) {
    QWidget owner;
    ToolTip tip(&owner, &owner);
    tip.setTime(50);
    tip.showtip(QStringLiteral("first"));
    ASSERT_NE(tip.tipWindow(), nullptr);
    tip.hidetip();
    tip.setTime(60000);
    tip.showtip(QStringLiteral("second"));
    QWidget* second = tip.tipWindow();
    ASSERT_NE(second, nullptr);
    // Past the first tip's time-out, the second is still open: a timer started after that
    // time-out and running longer fires after it.
    bool past = false;
    QTimer::singleShot(300, [&] { past = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return past; }, 10000));
    EXPECT_EQ(tip.tipWindow(), second);

    tip.hidetip();
    tip.setTime(50);
    tip.showtip(QStringLiteral("third"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip.tipWindow() == nullptr; }, 5000));
}

TEST(ToolTipBinding, EnterShowsLeaveHidesAndASecondTipReplacesTheFirst) {
    QWidget owner;
    auto* control = new QPushButton(QStringLiteral("x"), &owner);
    int seconds = 5;
    publicMethods::createToolTip(control, QStringLiteral("first"), &owner, [&] { return seconds; });
    ToolTip* tip = publicMethods::createToolTip(control, QStringLiteral("@1second@1"), &owner, 2);
    EXPECT_EQ(control->findChildren<ToolTip*>().size(), 1);
    EXPECT_EQ(publicMethods::toolTipOf(control), tip);

    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QCoreApplication::sendEvent(control, &enter);
    ASSERT_NE(tip->tipWindow(), nullptr);
    EXPECT_EQ(tip->displayTime(), 2000);
    EXPECT_EQ(tip->tipWindow()->findChild<QTextEdit*>("tipText")->toPlainText(), QStringLiteral("second"));
    QCoreApplication::sendEvent(control, &leave);
    EXPECT_EQ(tip->tipWindow(), nullptr);

    publicMethods::createToolTip(control, QStringLiteral("off"), &owner, 0);
    QCoreApplication::sendEvent(control, &enter);
    EXPECT_EQ(publicMethods::toolTipOf(control)->tipWindow(), nullptr);
}

TEST(ToolTipBinding, OneTipAtATimeClosedByAPressAPopupOrAHiddenWindow) {
    QWidget owner;
    auto* first = new QPushButton(QStringLiteral("a"), &owner);
    auto* second = new QPushButton(QStringLiteral("b"), &owner);
    ToolTip* a = publicMethods::createToolTip(first, QStringLiteral("first"), &owner, 5);
    ToolTip* b = publicMethods::createToolTip(second, QStringLiteral("second"), &owner, 5);
    owner.show();
    QEvent enter(QEvent::Enter);

    // A drop-down's popup keeps the pointer from ever leaving the first control.
    QCoreApplication::sendEvent(first, &enter);
    ASSERT_NE(a->tipWindow(), nullptr);
    QCoreApplication::sendEvent(second, &enter);
    EXPECT_EQ(a->tipWindow(), nullptr);
    ASSERT_NE(b->tipWindow(), nullptr);
    EXPECT_EQ(publicMethods::openToolTip(), b);

    struct Ender {
        const char* what;
        std::function<void()> happen;
    };
    QWidget popup(nullptr, Qt::Popup);
    popup.resize(20, 20);
    const Ender enders[] = {
        {"a mouse press anywhere",
         [&] {
             QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                               Qt::NoModifier);
             QCoreApplication::sendEvent(&owner, &press);
         }},
        {"a popup opening", [&] { popup.show(); }},
        {"the window hidden", [&] { owner.hide(); }},
    };
    for (const Ender& e : enders) {
        owner.show();
        popup.hide();
        QCoreApplication::sendEvent(second, &enter);
        ASSERT_NE(b->tipWindow(), nullptr) << e.what;
        e.happen();
        EXPECT_EQ(b->tipWindow(), nullptr) << e.what;
        EXPECT_EQ(publicMethods::openToolTip(), nullptr) << e.what;
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(second, &leave);
    }
}

} // namespace
