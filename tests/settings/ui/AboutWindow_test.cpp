#include "settings/ui/AboutWindow.h"

#include "common/constant.h"
#include "common/ui/SystemOpen.h"

#include <QDate>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class AboutWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        publicMethods::setUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override { publicMethods::setUrlOpener({}); }
    QList<QUrl> opened;
};

/// The middle of the link's first character in viewport coordinates.
QPoint linkPoint(QTextBrowser* text) {
    const QString address = QString::fromUtf8(constant::STR_DOWNLOAD_ADDRESS.data());
    const int at = text->toPlainText().indexOf(address);
    EXPECT_GE(at, 0);
    QTextCursor cursor(text->document());
    cursor.setPosition(at + 1);
    const QRect rect = text->cursorRect(cursor);
    return QPoint(rect.left() + 1, rect.center().y());
}

} // namespace

TEST_F(AboutWindowTest, ShowsNameVersionDateAndThePictures) {
    AboutWindow about;
    EXPECT_EQ(about.windowTitle(), "关于...");
    EXPECT_EQ(about.size(), QSize(550, 350));
    EXPECT_EQ(about.pos(), QPoint(0, 0));
    EXPECT_EQ(about.findChild<QLabel*>("ctrl_labName")->text(), "Quarrion");
    // The version and the release date the build was configured with: "V1.1.0", "2022年08月04日".
    EXPECT_EQ(about.findChild<QLabel*>("ctrl_labVersion")->text(), QStringLiteral("版本号：V" QUARRION_VERSION));
    EXPECT_EQ(about.findChild<QLabel*>("ctrl_labDate")->text(),
              QDate::fromString(QStringLiteral(QUARRION_RELEASE_DATE), Qt::ISODate).toString("yyyy年MM月dd日"));
    EXPECT_EQ(about.findChild<QLabel*>("ctrl_labLogo")->pixmap().size(), QSize(58, 64));
    EXPECT_EQ(about.findChild<QLabel*>("ctrl_labQrCode")->pixmap().size(), QSize(125, 125));
    EXPECT_FALSE(about.windowIcon().isNull());
    EXPECT_TRUE(about.supportText()->isReadOnly());
    EXPECT_TRUE(about.supportText()->toPlainText().contains("下载地址："));
}

TEST_F(AboutWindowTest, StandsBesideTheMainWindowsCorner) {
    QWidget owner;
    owner.move(120, 80);
    AboutWindow about(&owner);
    EXPECT_EQ(about.pos(), QPoint(170, 100));
}

TEST_F(AboutWindowTest, LinkIsBlueUnderlinedHandAndOpensInTheBrowser) {
    AboutWindow about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTextBrowser* text = about.supportText();
    QTextCursor cursor(text->document());
    cursor.setPosition(text->toPlainText().indexOf("下载地址：") + 7);
    const QTextCharFormat format = cursor.charFormat();
    EXPECT_TRUE(format.isAnchor());
    EXPECT_TRUE(format.fontUnderline());
    EXPECT_EQ(format.foreground().color(), QColor(Qt::blue));

    const QPoint point = linkPoint(text);
    QMouseEvent over(QEvent::MouseMove, point, text->viewport()->mapToGlobal(point), Qt::NoButton, {}, {});
    QApplication::sendEvent(text->viewport(), &over);
    EXPECT_EQ(text->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QMouseEvent away(QEvent::MouseMove, QPoint(2, 2), text->viewport()->mapToGlobal(QPoint(2, 2)), Qt::NoButton, {},
                     {});
    QApplication::sendEvent(text->viewport(), &away);
    EXPECT_EQ(text->viewport()->cursor().shape(), Qt::IBeamCursor);

    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, point);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), QUrl(QString::fromUtf8(constant::STR_DOWNLOAD_ADDRESS.data())));
}
