// The row editor as the user reaches it: a double click on a row of the listening window's link
// table, with captures arriving while the editor is open.
#include "app/MainWindow.h"
#include "links/ui/LinkTableModel.h"
#include "links/ui/LinkTablePanel.h"

#include "../../app/ui/SharedClipboard.h"
#include "../../common/ui/FixedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

class RowEditorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QFile::link(QString::fromUtf8(QUARRION_PROGRAM_DIR) + "/images", folder.filePath("images"));
        store = std::make_shared<testing_clipboard::Store>();
        window = std::make_unique<MainWindow>(folder.path(), testing_clipboard::backendsOf(store), &dialogs);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        table = window->linkTablePanel(); // the preset rule for Baidu's links is selected
    }
    void TearDown() override { window.reset(); }

    std::vector<std::u32string> links() const {
        std::vector<std::u32string> out;
        for (const auto& r : table->records())
            out.push_back(r.link);
        return out;
    }
    QString cell(int row, int column) const { return table->model()->index(row, column).data().toString(); }
    /// Double-clicks the point of the table's viewport and runs `inEditor` in the editor the click
    /// opens, if it opens one; `inEditor` must close it.
    void doubleClick(QPoint at, const std::function<void(QDialog*)>& inEditor) {
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!editor) return;
            driver.stop();
            inEditor(editor);
        });
        driver.start();
        // A double click as the system delivers one: press, release, double click, release. The
        // editor is modal: the double click returns once it has closed.
        QWidget* viewport = table->table()->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    }

    QTemporaryDir folder;
    std::shared_ptr<testing_clipboard::Store> store;
    FixedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    LinkTablePanel* table = nullptr;
};

} // namespace

TEST_F(RowEditorWindow, DoubleClickEditsTheRowUnderThePointerWhileCapturesArrive) {
    table->appendRecords({{U"https://h.test/s/1", U"c1", U"", U"t"},
                          {U"https://h.test/s/2", U"c2", U"旧", U"t"},
                          {U"https://h.test/s/3", U"c3", U"", U"t"}});
    window->start(0);
    ASSERT_TRUE(testing_clipboard::caughtUp(*store, *window));
    table->table()->selectRow(0); // the row under the pointer is edited, not the selected one

    // Below the last row there is no row to edit.
    bool opened = false;
    const QRect last = table->table()->visualRect(table->model()->index(2, 1));
    ASSERT_LT(last.bottom() + 10, table->table()->viewport()->height());
    doubleClick(QPoint(last.center().x(), last.bottom() + 10), [&](QDialog* editor) {
        opened = true;
        editor->reject();
    });
    EXPECT_FALSE(opened);

    bool edited = false;
    doubleClick(table->table()->visualRect(table->model()->index(1, 1)).center(), [&](QDialog* editor) {
        auto* link = editor->findChild<QLineEdit*>("str_hyperlink");
        auto* code = editor->findChild<QLineEdit*>("str_Code");
        auto* remark = editor->findChild<QPlainTextEdit*>("ctrl_textRematk");
        auto* ok = editor->findChild<QPushButton*>("ctrl_butOk");
        if (!link || !code || !remark || !ok) {
            ADD_FAILURE() << "the editor lacks its fields";
            editor->reject();
            return;
        }
        EXPECT_EQ(link->text(), QStringLiteral("https://h.test/s/2"));
        EXPECT_EQ(code->text(), QStringLiteral("c2"));
        EXPECT_EQ(remark->toPlainText(), QStringLiteral("旧"));

        // Two copies are captured while the editor is open; their rows go after the others.
        for (const char16_t* copied : {u"链接：https://pan.baidu.com/s/4AbCd 提取码：aa44",
                                       u"链接：https://pan.baidu.com/s/5EfGh 提取码：bb55"}) {
            const int before = table->rowCount();
            store->put(copied);
            EXPECT_TRUE(QTest::qWaitFor([&] { return table->rowCount() > before; }, 10000)) << "no capture arrived";
        }

        // Two characters are too short: the error box, and the editor stays open on its row.
        link->setText(QStringLiteral("ab"));
        ok->click();
        EXPECT_EQ(dialogs.errors, QStringList{QStringLiteral("链接不正确|链接太短，请检查是否正确！")});
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(table->records()[1].link, U"https://h.test/s/2");

        link->setText(QStringLiteral("https://h.test/s/22"));
        code->setText(QStringLiteral("n2"));
        remark->setPlainText(QStringLiteral("新\n"));
        edited = true;
        ok->click();
    });
    ASSERT_TRUE(edited) << "the double click opened no editor";
    EXPECT_EQ(links(), (std::vector<std::u32string>{U"https://h.test/s/1", U"https://h.test/s/22", U"https://h.test/s/3",
                                                    U"https://pan.baidu.com/s/4AbCd", U"https://pan.baidu.com/s/5EfGh"}));
    const auto& row = table->records()[1];
    EXPECT_EQ(row.code, U"n2");
    EXPECT_EQ(row.remark, U"新");
    EXPECT_EQ(row.type, U"t");
    EXPECT_EQ(table->records()[0].code, U"c1");
    EXPECT_EQ(table->records()[2].code, U"c3");
    EXPECT_EQ(table->records()[3].code, U"aa44");
    EXPECT_EQ(table->records()[4].code, U"bb55");
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(cell(r, 0), QString::number(r + 1));
    EXPECT_EQ(window->statusArea()->toPlainText(), QStringLiteral("链接信息已修改！"));
    EXPECT_EQ(dialogs.errors.size(), 1);
}
