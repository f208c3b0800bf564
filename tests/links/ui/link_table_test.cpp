#include "links/ui/LinkTablePanel.h"

#include "common/ui/AppContext.h"
#include "common/ui/Dialogs.h"
#include "common/ui/SystemOpen.h"
#include "links/ui/LinkTableModel.h"
#include "links/ui/TableHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

struct Recorder final : StatusLine, CaptureControl {
    QString text;
    QStringList calls;
    AppState* state = nullptr;
    void setStatusContent(const QString& t, QWidget*, bool cleare) override { text = cleare ? t : text + t; }
    void start(int info) override {
        calls << QStringLiteral("start(%1)").arg(info);
        state->isListening = true;
    }
    void stop(int info) override {
        calls << QStringLiteral("stop(%1)").arg(info);
        state->isListening = false;
    }
};

struct Answers final : Dialogs {
    bool yes = true;
    QStringList asked, errors;
    bool askYesNo(QWidget*, const QString& title, const QString& text) override {
        asked << title + QLatin1Char('|') + text;
        return yes;
    }
    Answer askYesNoCancel(QWidget*, const QString&, const QString&) override { return Answer::Cancel; }
    void info(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString& title, const QString& text) override { errors << title + "|" + text; }
    QString savePath(QWidget*, const QString&, const QString&, const QStringList&, const QString&) override {
        return {};
    }
};

class LinkTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder.state = &state;
        panel = std::make_unique<LinkTablePanel>(context);
        panel->setClipboardWriter([this](std::u32string_view text) {
            clipboard.push_back(std::u32string(text));
            return clipboardWorks;
        });
        publicMethods::setUrlOpener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override { publicMethods::setUrlOpener({}); }

    void rows(std::initializer_list<const char32_t*> links) {
        std::vector<links::LinkRecord> records;
        for (const char32_t* l : links)
            records.push_back({l, U"c", U"", U"规则"});
        panel->appendRecords(std::move(records));
    }
    QStringList links() const {
        QStringList out;
        for (const auto& r : panel->records())
            out << QString::fromStdU32String(r.link);
        return out;
    }
    void select(std::initializer_list<int> which) {
        QItemSelection selection;
        for (int r : which)
            selection.select(panel->model()->index(r, 0), panel->model()->index(r, 4));
        panel->table()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
    QString cell(int row, int column) const { return panel->model()->index(row, column).data().toString(); }
    bool striped(int row) const { return panel->model()->index(row, 1).data(Qt::BackgroundRole).isValid(); }
    void click(const char* name) { panel->findChild<QToolButton*>(QString::fromLatin1(name))->click(); }

    AppState state;
    Recorder recorder;
    Answers dialogs;
    AppContext context{state, recorder, dialogs, recorder, QString()};
    std::unique_ptr<LinkTablePanel> panel;
    std::vector<std::u32string> clipboard;
    bool clipboardWorks = true;
    QStringList opened;
};

} // namespace

TEST(TableColumns, TakeTheWidthsGivenWhateverTheHeaderFont) {
    // A header font whose widest glyph is wider than the narrow columns, as some CJK faces have.
    LinkTableModel model;
    QTableView table;
    table.setModel(&model);
    QFont wide = table.font();
    wide.setPixelSize(48);
    table.horizontalHeader()->setFont(wide);
    publicMethods::setColumns(&table, model.columnNames(), {30, 300, 40, 180, 80}, 18);
    for (auto [column, width] : {std::pair{0, 30}, {1, 300}, {2, 40}, {3, 180}})
        EXPECT_EQ(table.columnWidth(column), width) << column;
}

TEST_F(LinkTableTest, NumbersAndStripesFollowRowPositions) {
    rows({U"L1", U"L2", U"L3", U"L4"});
    select({1});
    click("ctrl_butDelete");
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("删除链接|是否确定要删除选中的链接？\n当前已选中1条链接！"));
    EXPECT_EQ(recorder.text, QStringLiteral("已成功删除@11@1条捕获到的链接信息！"));
    EXPECT_EQ(links(), (QStringList{"L1", "L3", "L4"}));
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(cell(r, 0), QString::number(r + 1));
        EXPECT_EQ(striped(r), r % 2 == 0) << r;
    }
    EXPECT_EQ(panel->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("提取码"));
    EXPECT_EQ(panel->table()->columnWidth(1), 300);

    dialogs.yes = false;
    select({0});
    click("ctrl_butDelete");
    EXPECT_EQ(panel->rowCount(), 3);
    panel->table()->clearSelection();
    click("ctrl_butDelete");
    EXPECT_EQ(recorder.text, QStringLiteral("请选择要删除的链接！"));
}

TEST_F(LinkTableTest, MovesReportTheSelectedCount) {
    rows({U"1", U"2", U"3", U"4", U"5"});
    struct Step {
        const char* button;
        std::initializer_list<int> selected;
        QStringList order;
        QString message;
    };
    const Step steps[] = {
        {"ctrl_butBottom", {3, 4}, {"1", "2", "3", "4", "5"}, "已成功将@22@2个链接置底！"},
        {"ctrl_butBottom", {0, 1}, {"3", "4", "5", "1", "2"}, "已成功将@22@2个链接置底！"},
        {"ctrl_butTop", {3, 4}, {"1", "2", "3", "4", "5"}, "已成功将@22@2个链接置顶！"},
        {"ctrl_butUp", {0, 1}, {"1", "2", "3", "4", "5"}, "已成功将@22@2个链接上移一格！"},
        {"ctrl_butUp", {1, 3, 4}, {"2", "1", "4", "5", "3"}, "已成功将@23@2个链接上移一格！"},
        {"ctrl_butDown", {0}, {"1", "2", "4", "5", "3"}, "已成功将@21@2个链接下移一格！"},
        {"ctrl_butUp", {}, {"1", "2", "4", "5", "3"}, "已成功将@20@2个链接上移一格！"},
    };
    for (const Step& s : steps) {
        select(s.selected);
        click(s.button);
        EXPECT_EQ(links(), s.order) << s.button;
        EXPECT_EQ(recorder.text, s.message) << s.button;
    }
    // the selection stays on the moved row
    select({4});
    click("ctrl_butTop");
    EXPECT_EQ(panel->table()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(panel->table()->selectionModel()->selectedRows().front().row(), 0);
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(cell(0, 1), "3");
}

TEST_F(LinkTableTest, DuplicatesAndClear) {
    panel->appendRecords(
        {{U"L", U"", U"", U"a"}, {U"L", U"abcd", U"", U"a"}, {U"L", U"ab", U"", U"a"}, {U"l", U"", U"", U"a"}});
    click("ctrl_butDelRep");
    EXPECT_EQ(recorder.text, QStringLiteral("已经删除@1 2 @1个重复的链接！"));
    ASSERT_EQ(panel->rowCount(), 2);
    EXPECT_EQ(cell(0, 2), "abcd");
    EXPECT_EQ(cell(1, 0), "2");
    click("ctrl_butDelRep");
    EXPECT_EQ(recorder.text, QStringLiteral("未发现存在重复的链接！"));

    click("ctrl_butCleanLink");
    EXPECT_EQ(recorder.text, QStringLiteral("已成功清空@12@1条捕获到的链接信息！"));
    EXPECT_EQ(panel->rowCount(), 0);
    recorder.text.clear();
    click("ctrl_butDelRep"); // nothing to do, nothing said
    EXPECT_TRUE(recorder.text.isEmpty());
    click("ctrl_butCleanLink"); // asked even when empty
    EXPECT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(recorder.text, QStringLiteral("已成功清空@10@1条捕获到的链接信息！"));
}

TEST_F(LinkTableTest, DuplicatesOfOneShareKeepTheDriveRowWithTheCodeFound) {
    panel->appendRecords({{U"http://pan.baidu.com/s/1Ab", U"ab12", U"解压密码：x1", U"网址链接"},
                          {U"https://pan.baidu.com/s/1Ab", U"", U"", U"百度网盘"},
                          {U"https://pan.quark.cn/s/7c6d", U"", U"", U"夸克网盘"},
                          {U"https://pan.quark.cn/s/7c6d#/list/share", U"", U"", U"网址链接"}});
    click("ctrl_butDelRep");
    EXPECT_EQ(recorder.text, QStringLiteral("已经删除@1 2 @1个重复的链接！"));
    ASSERT_EQ(panel->rowCount(), 2);
    EXPECT_EQ(links(), (QStringList{"https://pan.baidu.com/s/1Ab", "https://pan.quark.cn/s/7c6d"}));
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(cell(0, 2), "ab12");
    EXPECT_EQ(cell(0, 3), QStringLiteral("解压密码：x1"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("百度网盘"));
    EXPECT_EQ(cell(1, 4), QStringLiteral("夸克网盘"));
}

TEST_F(LinkTableTest, CopyCodeStopsAndRestartsQuietly) {
    panel->appendRecords({{U"https://h.test/1", U"abcd", U"", U"a"}, {U"https://h.test/2", U"", U"", U"a"}});
    click("ctrl_butCopy");
    EXPECT_EQ(recorder.text, QStringLiteral("请选择链接后再进行操作！"));
    EXPECT_TRUE(clipboard.empty());

    select({0});
    click("ctrl_butCopy"); // not listening: no stop or start
    EXPECT_TRUE(recorder.calls.isEmpty());
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(clipboard.back(), U"abcd");
    EXPECT_EQ(recorder.text, QStringLiteral("已将提取码：“@2abcd@2”复制到剪切板中。"));

    state.isListening = true;
    select({1});
    click("ctrl_butCopy"); // an empty code empties the clipboard
    EXPECT_EQ(recorder.calls, (QStringList{"stop(0)", "start(0)"}));
    EXPECT_EQ(clipboard.back(), U"");

    clipboardWorks = false;
    recorder.calls.clear();
    click("ctrl_butCopy");
    EXPECT_EQ(recorder.calls, (QStringList{"stop(0)", "start(0)"}));
    EXPECT_TRUE(state.isListening);
    EXPECT_TRUE(recorder.text.contains(QStringLiteral("无法写入剪切板")));
}

TEST_F(LinkTableTest, OpenAndCopyLeavesListeningOff) {
    panel->appendRecords({{U"https://h.test/s/1", U"wxyz", U"", U"a"}});
    select({0});
    click("ctrl_butOpen2");
    EXPECT_EQ(opened, (QStringList{"https://h.test/s/1"}));
    EXPECT_EQ(recorder.text, QStringLiteral("已在浏览器中打开“@1https://h.test/s/1@1”网址。"));
    EXPECT_TRUE(clipboard.empty());

    state.isListening = true;
    click("ctrl_butOpen");
    EXPECT_EQ(recorder.calls, (QStringList{"stop(1)"}));
    EXPECT_FALSE(state.isListening);
    EXPECT_EQ(clipboard.back(), U"wxyz");
    EXPECT_TRUE(recorder.text.endsWith(QStringLiteral("同时将提取码：“@2wxyz@2”复制到剪切板中。")));
}

TEST_F(LinkTableTest, DeleteKeyRemovesTheSelectedRowsAfterTheQuestion) {
    rows({U"L1", U"L2", U"L3"});
    select({0, 2});
    dialogs.yes = false;
    QTest::keyClick(panel->table(), Qt::Key_Delete);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0], QStringLiteral("删除链接|是否确定要删除选中的链接？\n当前已选中2条链接！"));
    EXPECT_EQ(panel->rowCount(), 3);
    dialogs.yes = true;
    QTest::keyClick(panel->table(), Qt::Key_Delete);
    EXPECT_EQ(links(), (QStringList{"L2"}));
    EXPECT_EQ(cell(0, 0), QStringLiteral("1"));
}

TEST_F(LinkTableTest, SelectAllAndEscape) {
    rows({U"1", U"2", U"3"});
    QTest::keyClick(panel->table(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(panel->table()->selectionModel()->selectedRows().size(), 3);
    QTest::keyRelease(panel->table(), Qt::Key_Escape);
    EXPECT_FALSE(panel->table()->selectionModel()->hasSelection());
}

TEST_F(LinkTableTest, RowEditorRefusesShortLinksAndKeepsInnerLineBreaks) {
    panel->appendRecords({{U"https://h.test/s/1", U"c1", U"旧", U"百度网盘"}, {U"x", U"", U"", U"t"}});
    int rounds = 0;
    std::function<void()> drive = [&] {
        auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!editor) {
            QTimer::singleShot(10, drive);
            return;
        }
        auto* link = editor->findChild<QLineEdit*>("str_hyperlink");
        auto* ok = editor->findChild<QPushButton*>("ctrl_butOk");
        if (rounds++ == 0) {
            EXPECT_EQ(link->text(), "https://h.test/s/1");
            EXPECT_EQ(link->cursorPosition(), 0); // read from its start
            EXPECT_EQ(editor->windowTitle(), QStringLiteral("链接编辑窗口"));
            // 300 pixels wide and not resizable: the remark area must not widen it
            EXPECT_EQ(editor->width(), 300);
            EXPECT_EQ(editor->minimumSize(), editor->maximumSize());
            link->setText("ab");
            ok->click(); // refused: the editor stays open
            EXPECT_TRUE(editor->isVisible());
            link->setText("https://h.test/s/9");
            editor->findChild<QLineEdit*>("str_Code")->setText("n3w");
            editor->findChild<QPlainTextEdit*>("ctrl_textRematk")->setPlainText("第一行\n第二行\n");
            ok->click();
        }
    };
    QTimer::singleShot(0, drive);
    panel->hyperlinkEditor(0);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(dialogs.errors[0], QStringLiteral("链接不正确|链接太短，请检查是否正确！"));
    const auto& row = panel->records()[0];
    EXPECT_EQ(row.link, U"https://h.test/s/9");
    EXPECT_EQ(row.code, U"n3w");
    EXPECT_EQ(row.remark, U"第一行\n第二行");
    EXPECT_EQ(row.type, U"百度网盘");
    EXPECT_EQ(recorder.text, QStringLiteral("链接信息已修改！"));
    EXPECT_EQ(cell(0, 0), "1");
}
