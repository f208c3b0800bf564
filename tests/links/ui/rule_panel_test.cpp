#include "app/MainWindow.h"
#include "links/PresetRules.h"
#include "links/ui/LinkTableModel.h"
#include "links/ui/LinkTablePanel.h"
#include "links/ui/RulePanel.h"
#include "store/Database.h"

#include "../../app/ui/SharedClipboard.h"
#include "../../common/ui/FixedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class RulePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        store = std::make_shared<testing_clipboard::Store>();
        window = std::make_unique<MainWindow>(folder.path(), testing_clipboard::backendsOf(store), &dialogs);
        window->show(); // creates system.db with the preset rules and loads them
        panel = window->rulePanel();
        table = window->linkTablePanel();
    }
    void TearDown() override { window.reset(); }

    template <class T> T* find(const char* name) { return window->findChild<T*>(QString::fromLatin1(name)); }
    QString status() { return window->statusArea()->toPlainText(); }
    void pick(const QString& entry) {
        auto* list = find<QComboBox>("ctrl_comScreen");
        const int at = list->findText(entry);
        ASSERT_GE(at, 0) << entry.toStdString();
        list->setCurrentIndex(at);
        panel->onChangeScreen();
    }
    int idOf(const QString& name) {
        const auto& names = window->appState().listScreenNames;
        return window->appState().listIds[names.indexOf(name)];
    }
    void capture(const QString& text) { window->handleMethod(text); }
    QString cell(int row, int column) { return table->model()->index(row, column).data().toString(); }
    // Until the poller has looked at the clipboard as it is now and the window took in its hand-over.
    void caughtUp() { EXPECT_TRUE(testing_clipboard::caughtUp(*store, *window)) << "the poller did not get to the copy"; }

    QTemporaryDir folder;
    std::shared_ptr<testing_clipboard::Store> store;
    FixedDialogs dialogs{Dialogs::Answer::Yes};
    std::unique_ptr<MainWindow> window;
    RulePanel* panel = nullptr;
    LinkTablePanel* table = nullptr;
};

} // namespace

TEST_F(RulePanelTest, StoredRuleIsLoadedAndTemporaryEditsAreUsed) {
    // the first rule of the list is selected at start and its fields are filled
    EXPECT_EQ(find<QComboBox>("ctrl_comScreen")->currentText(), QStringLiteral("百度网盘"));
    EXPECT_EQ(find<QLineEdit>("ctrl_textDomain")->text(), QStringLiteral("https://pan.baidu.com"));
    EXPECT_FALSE(find<QLabel>("ctrl_labelNote")->text().isEmpty());

    capture(QStringLiteral("链接: https://pan.baidu.com/s/1abc 提取码: x1y2"));
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(cell(0, 2), "x1y2");
    EXPECT_EQ(cell(0, 4), QStringLiteral("百度网盘"));
    EXPECT_EQ(status(), QStringLiteral("已成功捕获到1条链接！双击链接可修改信息。"));

    find<QLineEdit>("ctrl_textExpression")->setText("/t/*");
    capture(QStringLiteral("pan.baidu.com/t/zz"));
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(cell(1, 1), "https://pan.baidu.com/t/zz");
    EXPECT_EQ(cell(1, 0), "2");
    pick(QStringLiteral("百度网盘"));
    EXPECT_EQ(find<QLineEdit>("ctrl_textExpression")->text(),
              QString::fromStdU32String(links::presetRules().front().rule.expression)); // the stored one again
    // a loaded value is shown from its start, however long it is
    for (const char* name : {"ctrl_textExpression", "ctrl_textDomain", "ctrl_textExtractionCode", "ctrl_textPassword"})
        EXPECT_EQ(find<QLineEdit>(name)->cursorPosition(), 0) << name;
}

TEST_F(RulePanelTest, CustomRuleIsTypedCustom) {
    pick(QStringLiteral("【自定义规则】"));
    for (const char* name : {"ctrl_textExpression", "ctrl_textDomain", "ctrl_textExtractionCode", "ctrl_textPassword"})
        EXPECT_TRUE(find<QLineEdit>(name)->text().isEmpty()) << name;
    for (const char* name : {"ctrl_comLocatCode", "ctrl_comLocatWord", "ctrl_comRemarks"})
        EXPECT_EQ(find<QComboBox>(name)->currentIndex(), 0) << name;
    EXPECT_TRUE(find<QLabel>("ctrl_labelNote")->text().contains(QStringLiteral("[^\\s]+")));

    // an empty expression is refused: no rows and no auto-save
    capture(QStringLiteral("https://h.test/s/1"));
    EXPECT_EQ(status(), QStringLiteral("表达式为空或填写不正确！"));
    find<QLineEdit>("ctrl_textExpression")->setText("https://h.test/(*");
    capture(QStringLiteral("https://h.test/s/1"));
    EXPECT_EQ(status(), QStringLiteral("表达式为空或填写不正确！"));
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_FALSE(QFile::exists(folder.filePath("record.xlsx")));

    find<QLineEdit>("ctrl_textExpression")->setText("https://h.test/s/*");
    find<QLineEdit>("ctrl_textExtractionCode")->setText(QStringLiteral("提取码"));
    capture(QStringLiteral("https://h.test/s/1 提取码：abcd"));
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(cell(0, 2), "abcd");
    EXPECT_EQ(cell(0, 4), QStringLiteral("自定义"));
    EXPECT_TRUE(QFile::exists(folder.filePath("record.xlsx")));
}

TEST_F(RulePanelTest, CompositeCaptureOrdersByPositionAfterExistingRows) {
    table->appendRecords({{U"old1", U"", U"", U"x"}, {U"old2", U"", U"", U"x"}});
    ASSERT_TRUE(publicMethods::setDatabFromSQL(
        "INSERT INTO screen (name,expression,extraction,password,excLocat,pwLocat,domain,remarks,sort,note) "
        "VALUES ('坏规则','(*','','',0,0,'',0,99,'')"));
    panel->refreshMultipleScreen();
    const int broken = static_cast<int>(*publicMethods::getDataTableLastId("screen"));
    const auto& boxes = panel->listChkVariable();
    ASSERT_GE(boxes.size(), 3u);
    // tick 磁力链接, then 坏规则, then 百度网盘 by clicking their boxes
    for (const QString& name : {QStringLiteral("磁力链接"), QStringLiteral("坏规则"), QStringLiteral("百度网盘")}) {
        auto it = std::find_if(boxes.begin(), boxes.end(), [&](QCheckBox* b) { return b->text() == name; });
        ASSERT_NE(it, boxes.end()) << name.toStdString();
        (*it)->click();
    }
    EXPECT_EQ(window->appState().stored.listChkValue,
              (std::vector<int>{idOf(QStringLiteral("磁力链接")), broken, idOf(QStringLiteral("百度网盘"))}));
    find<QTabWidget>("ctrl_multiScreen")->setCurrentIndex(1);
    EXPECT_EQ(window->appState().intScreenModel, 1);

    capture(QStringLiteral("https://pan.baidu.com/s/1one 提取码：aaaa\n"
                           "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567\n"
                           "https://pan.baidu.com/s/1two 提取码：bbbb"));
    ASSERT_EQ(table->rowCount(), 5);
    EXPECT_EQ(cell(2, 0), "3");
    EXPECT_EQ(cell(2, 1), "https://pan.baidu.com/s/1one");
    EXPECT_EQ(cell(2, 2), "aaaa");
    EXPECT_EQ(cell(3, 4), QStringLiteral("磁力链接"));
    EXPECT_EQ(cell(4, 2), "bbbb");
    EXPECT_EQ(status(),
              QStringLiteral("已成功捕获到3条链接！双击链接可修改信息。规则“坏规则”的表达式不正确，已跳过。"));

    // unticking removes the id; nothing ticked drops the capture silently
    for (QCheckBox* b : boxes)
        if (b->isChecked()) b->click();
    EXPECT_TRUE(window->appState().stored.listChkValue.empty());
    window->setStatusContent("marker");
    capture(QStringLiteral("https://pan.baidu.com/s/1three"));
    EXPECT_EQ(table->rowCount(), 5);
    EXPECT_EQ(status(), "marker");
}

TEST_F(RulePanelTest, UnreadableRuleTableIsReported) {
    window->appState().stored.listChkValue = {window->appState().listIds.front()};
    find<QTabWidget>("ctrl_multiScreen")->setCurrentIndex(1);
    {
        QFile db(folder.filePath("system.db"));
        ASSERT_TRUE(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
        db.write("not a database");
    }
    capture(QStringLiteral("https://pan.baidu.com/s/1abc"));
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_TRUE(status().startsWith(QStringLiteral("已成功捕获到0条链接！双击链接可修改信息。无法读取筛选规则：")))
        << status().toStdString();
}

TEST_F(RulePanelTest, FocusChecksOnlyReport) {
    auto* expression = find<QLineEdit>("ctrl_textExpression");
    expression->setText("ab");
    panel->onCheckExpression();
    EXPECT_EQ(status(), QStringLiteral("表达式太短，请参考正则表达式格式！"));
    expression->setText("(abc");
    panel->onCheckExpression();
    EXPECT_TRUE(status().startsWith(QStringLiteral("表达式填写不正确")));
    expression->setText("abc*");
    panel->onCheckExpression();
    EXPECT_EQ(status(), QStringLiteral("表达式填写无语法问题"));

    auto* domain = find<QLineEdit>("ctrl_textDomain");
    domain->setText("xxx");
    panel->onCheckDomain();
    EXPECT_EQ(status(), QStringLiteral("域名填写格式不正确！例：https://xxx.xxx.xxx"));
    window->setStatusContent("marker");
    domain->setText("https://xxx.xxx.xxx");
    panel->onCheckDomain();
    EXPECT_EQ(status(), "marker");

    find<QLineEdit>("ctrl_textPassword")->setText(QStringLiteral("解压(密码"));
    panel->onCheckCode(find<QLineEdit>("ctrl_textPassword"));
    EXPECT_TRUE(status().startsWith(QStringLiteral("提取码/解压密码填写格式不正确")));
    EXPECT_EQ(expression->text(), "abc*"); // wrong input stays

    // a short expression still captures
    expression->setText("ab");
    capture(QStringLiteral("xx ab yy"));
    EXPECT_EQ(table->rowCount(), 1);
}

TEST_F(RulePanelTest, DeletedRuleKeepsTheFieldsUsable) {
    pick(QStringLiteral("阿里云盘"));
    const QString expression = find<QLineEdit>("ctrl_textExpression")->text();
    ASSERT_TRUE(publicMethods::setDatabFromSQL("DELETE FROM screen WHERE name=?", {std::string("阿里云盘")}));
    pick(QStringLiteral("阿里云盘"));
    EXPECT_TRUE(find<QLabel>("ctrl_labelNote")->text().contains(QStringLiteral("已不存在")));
    EXPECT_EQ(find<QLineEdit>("ctrl_textExpression")->text(), expression);
    capture(QStringLiteral("https://www.alipan.com/s/Zz9 提取码：q1w2"));
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(cell(0, 2), "q1w2");
    // its composite box is gone after a rebuild
    panel->refreshMultipleScreen();
    for (QCheckBox* b : panel->listChkVariable())
        EXPECT_NE(b->text(), QStringLiteral("阿里云盘"));
}

TEST_F(RulePanelTest, CopiedCodeDoesNotComeBackAsACapture) {
    window->appState().stored.isAutoCapture = 1;
    pick(QStringLiteral("【自定义规则】"));
    find<QLineEdit>("ctrl_textExpression")->setText("*"); // any text would become a row
    table->appendRecords({{U"https://h.test/s/1", U"abcd", U"", U"t"}});
    window->start(0);
    caughtUp();
    table->table()->selectRow(0);
    window->findChild<QToolButton*>("ctrl_butCopy")->click();
    EXPECT_TRUE(window->appState().isListening);
    caughtUp();
    EXPECT_EQ(table->rowCount(), 1);
    {
        std::lock_guard lock(store->mutex);
        EXPECT_EQ(store->text, u"abcd");
    }
    // a text the user copies afterwards is captured as usual
    store->put(u"新文本");
    caughtUp();
    EXPECT_EQ(table->rowCount(), 2);
    window->stop(0);
}
