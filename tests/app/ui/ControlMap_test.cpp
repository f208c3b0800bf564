#include "app/ControlMap.h"

#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QStringList names(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QStringList out;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty()) out << QString::fromUtf8(line.left(line.indexOf(' ')));
    return out;
}

struct TwoTabs {
    QWidget window;
    QTabWidget* tabs = new QTabWidget(&window);
    TwoTabs() {
        window.setObjectName("main");
        tabs->setObjectName("ctrl_multiSource");
        for (const char* name : {"linkControl", "textControl"}) {
            auto* page = new QWidget;
            auto* label = new QLabel(QString::fromLatin1(name), page);
            label->setObjectName(name);
            (new QVBoxLayout(page))->addWidget(label);
            tabs->addTab(page, QString::fromLatin1(name));
        }
        (new QVBoxLayout(&window))->addWidget(tabs);
        window.resize(400, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST(ControlMap, ListsOnlyVisibleControlsWithEveryTab) {
    TwoTabs ui;
    QTemporaryDir dir;
    const QString path = dir.filePath("map.txt");
    ASSERT_TRUE(app::writeControlMap(&ui.window, path));
    const QStringList listed = names(path);
    EXPECT_TRUE(listed.contains("ctrl_multiSource"));
    EXPECT_TRUE(listed.contains("ctrl_multiSource#0"));
    EXPECT_TRUE(listed.contains("ctrl_multiSource#1"));
    EXPECT_TRUE(listed.contains("linkControl"));
    EXPECT_FALSE(listed.contains("textControl"));
}

TEST(ControlMap, IsWrittenAgainWhenAnotherTabShows) {
    TwoTabs ui;
    QTemporaryDir dir;
    const QString path = dir.filePath("map.txt");
    app::watchWindow(&ui.window, path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return names(path).contains("linkControl"); }, 3000));
    EXPECT_FALSE(names(path).contains("textControl"));

    ui.tabs->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return names(path).contains("textControl"); }, 3000));
    EXPECT_FALSE(names(path).contains("linkControl"));
}

} // namespace
