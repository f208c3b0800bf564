#include "common/ui/OpenFileButton.h"
#include "common/ui/SystemOpen.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(OpenFileButton, LooksLikeALinkAndOpensItsFile) {
    QList<QUrl> opened;
    publicMethods::setUrlOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    const QString path = QStringLiteral("/tmp/导出 1.txt");
    std::unique_ptr<QPushButton> button(publicMethods::openFileButton(path));
    EXPECT_EQ(button->text(), QStringLiteral(" 打开 "));
    EXPECT_EQ(button->objectName(), QStringLiteral("ctrl_butOpenFile"));
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button->font().pointSize(), 9);
    EXPECT_TRUE(button->styleSheet().contains(QStringLiteral("#0000EE")));
    EXPECT_TRUE(opened.isEmpty());
    button->click();
    button->click();
    publicMethods::setUrlOpener({});
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.front(), QUrl::fromLocalFile(path));
}

} // namespace
