#include "links/ui/ScreenManager.h"

#include "../../settings/TempFolder.h"
#include "ScriptedDialogs.h"
#include "common/Utf.h"
#include "common/ui/ToolTip.h"
#include "links/ScreenStore.h"
#include "links/ui/ScreenEditer.h"
#include "store/Database.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using Answer = Dialogs::Answer;

namespace {

struct Fields {
    QString name = QStringLiteral("新规则");
    QString expression = QStringLiteral("https://new.example.com/*");
    QString domain;
    QString code, password;
    int excLocat = 0, pwLocat = 0, remarks = 0;
    QString note;
};

template <class T> T* child(QWidget& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void fill(ScreenEditer& e, const Fields& f) {
    child<QLineEdit>(e, "str_textName")->setText(f.name);
    child<QLineEdit>(e, "ctrl_textExpression")->setText(f.expression);
    child<QLineEdit>(e, "ctrl_textDomain")->setText(f.domain);
    child<QComboBox>(e, "ctrl_comExtractionCode")->setEditText(f.code);
    child<QComboBox>(e, "ctrl_comPassword")->setEditText(f.password);
    child<QComboBox>(e, "ctrl_comLocatCode")->setCurrentIndex(f.excLocat);
    child<QComboBox>(e, "ctrl_comLocatWord")->setCurrentIndex(f.pwLocat);
    child<QComboBox>(e, "ctrl_comRemarks")->setCurrentIndex(f.remarks);
    child<QPlainTextEdit>(e, "ctrl_textNote")->setPlainText(f.note);
}

QStringList items(QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

std::vector<std::u32string> storedNames() {
    std::vector<std::u32string> names;
    const std::vector<links::ScreenRow> rows = links::readScreenList().value();
    for (const auto& row : rows)
        names.push_back(row.name);
    return names;
}

class ScreenManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(links::createScreenTable());
        std::vector<std::int64_t> ids;
        for (const char32_t* name : {U"AA", U"BB", U"CC"}) {
            links::ScreenInfo info;
            info.name = name;
            info.expression = U"https://pan.example.com/s/*";
            ids.push_back(links::insertScreenInfo(info).value());
        }
        ASSERT_TRUE(links::sortScreens(ids));
        aa = ids[0], bb = ids[1], cc = ids[2];
    }

    std::unique_ptr<ScreenManager> open() {
        auto manager =
            std::make_unique<ScreenManager>(nullptr, dialogs, QString::fromStdString(folder.path().string()), 5);
        QObject::connect(manager.get(), &ScreenManager::closed, [this] { ++closedCount; });
        return manager;
    }
    /// Drives the next editor the manager opens: `edit` runs on it, then " 确 定 " unless told otherwise.
    void onEditer(ScreenManager& manager, std::function<void(ScreenEditer&)> edit, bool ok = true) {
        manager.setEditerRunner([this, edit, ok](ScreenEditer& e) {
            ++editers;
            lastTitle = e.windowTitle();
            if (edit) edit(e);
            if (ok) child<QPushButton>(e, "ctrl_butOK")->click();
            accepted = e.result() == QDialog::Accepted;
        });
    }
    /// Adds a rule through the editor; true when the editor took it.
    bool add(ScreenManager& manager, const Fields& fields) {
        onEditer(manager, [&](ScreenEditer& e) { fill(e, fields); });
        accepted = false;
        manager.onAddScreen();
        return accepted;
    }
    static QTableView* list(ScreenManager& m) { return child<QTableView>(m, "ctrl_treeScreen"); }
    static QString cell(ScreenManager& m, int row, int column) {
        return list(m)->model()->index(row, column).data().toString();
    }
    static QStringList names(ScreenManager& m) {
        QStringList out;
        for (int r = 0; r < list(m)->model()->rowCount(); ++r)
            out << cell(m, r, 0);
        return out;
    }
    static void select(ScreenManager& m, std::initializer_list<int> rows) {
        QTableView* view = list(m);
        view->clearSelection();
        for (int r : rows)
            view->selectionModel()->select(view->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    TempFolder folder;
    ScriptedDialogs dialogs;
    std::int64_t aa = 0, bb = 0, cc = 0;
    int editers = 0, closedCount = 0;
    bool accepted = false;
    QString lastTitle;
};

} // namespace

TEST_F(ScreenManagerTest, WindowsAreBuiltAsDescribed) {
    auto manager = open();
    EXPECT_EQ(manager->windowTitle(), QStringLiteral("链接筛选规则管理窗口"));
    EXPECT_EQ(manager->size(), QSize(650, 455));
    EXPECT_EQ(manager->minimumSize(), manager->maximumSize());
    EXPECT_TRUE(manager->isModal());
    QTableView* view = list(*manager);
    EXPECT_EQ(names(*manager), (QStringList{"AA", "BB", "CC"}));
    const QStringList headings{"筛选名称", "匹配表达式", "提取码匹配", "解压密码匹配", "可忽略的域名", "说明"};
    const int widths[] = {90, 230, 80, 80, 150};
    ASSERT_EQ(view->model()->columnCount(), 6);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(view->model()->headerData(c, Qt::Horizontal).toString(), headings[c]);
        EXPECT_EQ(view->isColumnHidden(c), c == 5) << c;
        if (c < 5) EXPECT_EQ(view->columnWidth(c), widths[c]) << c;
    }
    EXPECT_EQ(view->verticalHeader()->defaultSectionSize(), 17);
    EXPECT_EQ(view->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Stripes on the 1st and 3rd rows only.
    EXPECT_TRUE(view->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(view->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(view->model()->index(2, 0).data(Qt::BackgroundRole).isValid());

    onEditer(
        *manager,
        [&](ScreenEditer& e) {
            EXPECT_GE(e.width(), 350);
            EXPECT_GE(e.height(), 250);
            EXPECT_TRUE(e.isModal());
            EXPECT_EQ(items(child<QComboBox>(e, "ctrl_comExtractionCode")),
                      (QStringList{"", "提取码|密码", "提取密码|提取码|密码", "提取码", "密码"}));
            EXPECT_EQ(items(child<QComboBox>(e, "ctrl_comPassword")),
                      (QStringList{"", "解压|密码", "解压密码|密码|解压", "解压密码", "密码"}));
            EXPECT_EQ(child<QComboBox>(e, "ctrl_comExtractionCode")->currentText(), "");
            EXPECT_EQ(items(child<QComboBox>(e, "ctrl_comLocatCode")), (QStringList{"自动", "链接前", "链接后"}));
            EXPECT_EQ(child<QComboBox>(e, "ctrl_comRemarks")->count(), 10);
            EXPECT_FALSE(child<QComboBox>(e, "ctrl_comRemarks")->isEditable());
            EXPECT_EQ(child<QLineEdit>(e, "str_textName")->text(), "");
            // The dialog's tooltips use the time it was opened with.
            auto* name = child<QLineEdit>(e, "str_textName");
            ToolTip* tip = publicMethods::toolTipOf(name);
            ASSERT_NE(tip, nullptr);
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(name, &enter);
            EXPECT_EQ(tip->displayTime(), 5000);
            tip->hidetip();
            for (const char* withTip : {"ctrl_textDomain", "ctrl_textExpression", "ctrl_comExtractionCode",
                                        "ctrl_comLocatCode", "ctrl_comPassword", "ctrl_comRemarks", "ctrl_textNote"})
                EXPECT_NE(publicMethods::toolTipOf(child<QWidget>(e, withTip)), nullptr) << withTip;
            for (const char* without : {"ctrl_comLocatWord", "ctrl_butOK", "ctrl_butCancel"})
                EXPECT_EQ(publicMethods::toolTipOf(child<QWidget>(e, without)), nullptr) << without;
        },
        false);
    manager->onAddScreen();
    EXPECT_EQ(lastTitle, QStringLiteral("添加链接筛选规则"));
    EXPECT_FALSE(accepted);
}

TEST_F(ScreenManagerTest, EditorRefusesBadInputAndKeepsIt) {
    struct Case {
        const char* label;
        Fields fields;
        QString title, text;
    };
    Fields shortName;
    shortName.name = "A";
    Fields badExpression;
    badExpression.expression = "a(";
    Fields hostWithoutDot;
    hostWithoutDot.domain = "https://xxx";
    const Case cases[] = {
        {"name A", shortName, "筛选名称", "请指定正确的筛选名称"},
        {"expression a(", badExpression, "筛选表达式", "筛选表达式编写出错，尽量不要使用【\\、(、)、[、]】等字符！"},
        {"domain https://xxx", hostWithoutDot, "域名填写", "域名填写格式不正确！\n例：https://xxx.xxx.xxx"},
    };
    auto manager = open();
    for (const Case& c : cases) {
        dialogs.errors.clear();
        QString nameAfter;
        onEditer(*manager, [&](ScreenEditer& e) {
            fill(e, c.fields);
            child<QPushButton>(e, "ctrl_butOK")->click();
            EXPECT_FALSE(e.result() == QDialog::Accepted);
            nameAfter = child<QLineEdit>(e, "str_textName")->text();
        });
        manager->onAddScreen();
        ASSERT_EQ(dialogs.errors.size(), 2u) << c.label; // clicked twice: both refused
        EXPECT_EQ(dialogs.errors[0].title, c.title) << c.label;
        EXPECT_EQ(dialogs.errors[0].text, c.text) << c.label;
        EXPECT_EQ(nameAfter, c.fields.name) << c.label;
        EXPECT_FALSE(accepted) << c.label;
    }
    EXPECT_EQ(names(*manager), (QStringList{"AA", "BB", "CC"}));
    EXPECT_EQ(storedNames().size(), 3u);
    EXPECT_FALSE(manager->sortRequired());
}

TEST_F(ScreenManagerTest, DomainEntryIsCheckedWhenTheUserLeavesIt) {
    auto manager = open();
    onEditer(
        *manager,
        [&](ScreenEditer& e) {
            auto* domain = child<QLineEdit>(e, "ctrl_textDomain");
            domain->setText("xxx");
            QFocusEvent byWindow(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(domain, &byWindow);
            EXPECT_TRUE(dialogs.errors.empty());
            QFocusEvent byTab(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(domain, &byTab);
            ASSERT_EQ(dialogs.errors.size(), 1u);
            EXPECT_EQ(dialogs.errors[0].title, "域名填写");
            domain->setText("https://xxx.xxx.xxx");
            QApplication::sendEvent(domain, &byTab);
            EXPECT_EQ(dialogs.errors.size(), 1u);
        },
        false);
    manager->onAddScreen();
}

TEST_F(ScreenManagerTest, AcceptedInputIsStoredAsTyped) {
    auto manager = open();
    Fields f;
    f.name = QStringLiteral("引号\"和'撇号\\反斜杠");
    f.expression = "*";
    f.domain = "https://xxx.xxx.xxx/";
    f.code = QStringLiteral("提取码|密码");
    f.password = QStringLiteral("解压'\"");
    f.excLocat = 2;
    f.pwLocat = 1;
    f.remarks = 8;
    f.note = QStringLiteral("说明 \"x\" 'y' \\d\n第二行\n");
    ASSERT_TRUE(add(*manager, f));
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_TRUE(manager->sortRequired());

    const std::int64_t id = publicMethods::getDataTableLastId("screen").value();
    const links::ScreenInfo stored = links::readScreenInfo(id).value();
    EXPECT_EQ(stored.name, utf::toU32(f.name.toStdString()));
    EXPECT_EQ(stored.expression, U"*");
    EXPECT_EQ(stored.domain, U"https://xxx.xxx.xxx/");
    EXPECT_EQ(stored.extraction, U"提取码|密码");
    EXPECT_EQ(stored.password, U"解压'\"");
    EXPECT_EQ(stored.excLocat, 2);
    EXPECT_EQ(stored.pwLocat, 1);
    EXPECT_EQ(stored.remarks, 8);
    EXPECT_EQ(stored.note, U"说明 \"x\" 'y' \\d\n第二行"); // only the final line break goes

    // The list got the row at the end, with its five shown values and the note.
    const QStringList shown{f.name, "*", f.code, f.password, f.domain, QStringLiteral("说明 \"x\" 'y' \\d\n第二行")};
    ASSERT_EQ(names(*manager).size(), 4);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(cell(*manager, 3, c), shown[c]) << c;

    // The editor shows the stored rule unchanged, keyword texts first in their lists.
    onEditer(
        *manager,
        [&](ScreenEditer& e) {
            EXPECT_EQ(child<QLineEdit>(e, "str_textName")->text(), f.name);
            EXPECT_EQ(child<QLineEdit>(e, "ctrl_textExpression")->text(), "*");
            EXPECT_EQ(child<QLineEdit>(e, "ctrl_textDomain")->text(), f.domain);
            auto* code = child<QComboBox>(e, "ctrl_comExtractionCode");
            EXPECT_EQ(code->currentText(), f.code);
            EXPECT_EQ(items(code), (QStringList{f.code, "", "提取码|密码", "提取密码|提取码|密码", "提取码", "密码"}));
            EXPECT_EQ(child<QComboBox>(e, "ctrl_comPassword")->currentText(), f.password);
            EXPECT_EQ(child<QComboBox>(e, "ctrl_comLocatCode")->currentIndex(), 2);
            EXPECT_EQ(child<QComboBox>(e, "ctrl_comLocatWord")->currentIndex(), 1);
            EXPECT_EQ(child<QComboBox>(e, "ctrl_comRemarks")->currentIndex(), 8);
            EXPECT_EQ(child<QPlainTextEdit>(e, "ctrl_textNote")->toPlainText(),
                      QStringLiteral("说明 \"x\" 'y' \\d\n第二行"));
            // Loaded values are read from their start, not scrolled to their end.
            for (const char* name : {"str_textName", "ctrl_textExpression", "ctrl_textDomain"})
                EXPECT_EQ(child<QLineEdit>(e, name)->cursorPosition(), 0) << name;
            for (const char* name : {"ctrl_comExtractionCode", "ctrl_comPassword"})
                EXPECT_EQ(child<QComboBox>(e, name)->lineEdit()->cursorPosition(), 0) << name;
        },
        false);
    manager->editScreenInfo(3);
    EXPECT_EQ(lastTitle, QStringLiteral("编辑链接筛选规则"));
}

TEST_F(ScreenManagerTest, AddedRuleComesFirstNextTimeUnlessTheOrderIsSaved) {
    for (Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::No ? "否" : "是");
        ASSERT_TRUE(links::sortScreens({aa, bb, cc}));
        const std::vector<links::ScreenRow> rows = links::readScreenList().value();
        for (const auto& row : rows)
            if (row.id != aa && row.id != bb && row.id != cc) ASSERT_TRUE(links::deleteScreenInfo(row.id));
        dialogs.questions.clear();
        closedCount = 0;

        auto manager = open();
        ASSERT_TRUE(add(*manager, Fields{}));
        dialogs.answers = {answer};
        EXPECT_TRUE(manager->close());
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].title, "筛选信息排序");
        EXPECT_EQ(
            dialogs.questions[0].text,
            "筛选信息顺序已有改变，需要保存当前顺序吗？\n【是】 排序后关闭窗口\n【否】不排序直接关闭窗口\n取消操作");
        EXPECT_EQ(closedCount, 1);

        auto next = open();
        EXPECT_EQ(names(*next), answer == Answer::No ? (QStringList{"新规则", "AA", "BB", "CC"})
                                                     : (QStringList{"AA", "BB", "CC", "新规则"}));
    }
}

TEST_F(ScreenManagerTest, CancelledCloseKeepsTheWindowOpen) {
    auto manager = open();
    manager->show();
    select(*manager, {2});
    manager->moveTopScreenInfo();
    EXPECT_EQ(names(*manager), (QStringList{"CC", "AA", "BB"}));
    EXPECT_TRUE(manager->sortRequired());
    dialogs.answers = {Answer::Cancel};
    // The window's close button goes the same way as "关闭窗口".
    manager->QWidget::close();
    EXPECT_TRUE(manager->isVisible());
    EXPECT_EQ(closedCount, 0);
    EXPECT_EQ(storedNames(), (std::vector<std::u32string>{U"AA", U"BB", U"CC"}));
    dialogs.answers = {Answer::Yes};
    child<QPushButton>(*manager, "ctrl_butClose")->click();
    EXPECT_FALSE(manager->isVisible());
    EXPECT_EQ(closedCount, 1);
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(storedNames(), (std::vector<std::u32string>{U"CC", U"AA", U"BB"}));
}

TEST_F(ScreenManagerTest, SavedOrderMeansCloseAsksNothing) {
    auto manager = open();
    select(*manager, {0});
    manager->moveBottomScreenInfo();
    select(*manager, {0});
    manager->moveDownScreenInfo();
    EXPECT_EQ(names(*manager), (QStringList{"CC", "BB", "AA"}));
    child<QPushButton>(*manager, "ctrl_butSort")->click();
    EXPECT_FALSE(manager->sortRequired());
    EXPECT_EQ(storedNames(), (std::vector<std::u32string>{U"CC", U"BB", U"AA"}));
    EXPECT_TRUE(manager->close());
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(ScreenManagerTest, EditingOnlyTheCodePositionKeepsTheRest) {
    ASSERT_TRUE(publicMethods::setDatabFromSQL("UPDATE screen SET pwLocat=2, extraction='提取码' WHERE id=?", {bb}));
    auto manager = open();
    select(*manager, {2, 1}); // the first selected row in display order is BB
    onEditer(*manager, [&](ScreenEditer& e) {
        EXPECT_EQ(child<QComboBox>(e, "ctrl_comLocatCode")->currentText(), "自动");
        child<QComboBox>(e, "ctrl_comLocatCode")->setCurrentIndex(1);
    });
    child<QPushButton>(*manager, "ctrl_butEdit")->click();
    EXPECT_TRUE(accepted);
    const links::ScreenInfo stored = links::readScreenInfo(bb).value();
    EXPECT_EQ(stored.excLocat, 1);
    EXPECT_EQ(stored.pwLocat, 2);
    EXPECT_EQ(stored.extraction, U"提取码");
    EXPECT_EQ(stored.name, U"BB");
    EXPECT_EQ(cell(*manager, 1, 2), "提取码");
    EXPECT_FALSE(manager->sortRequired());

    // Nothing selected: nothing opens.
    list(*manager)->clearSelection();
    editers = 0;
    manager->editScreenInfo();
    EXPECT_EQ(editers, 0);
}

TEST_F(ScreenManagerTest, EditedNameAndValuesShowInTheList) {
    auto manager = open();
    onEditer(*manager, [&](ScreenEditer& e) {
        child<QLineEdit>(e, "str_textName")->setText(QStringLiteral("改名\"'"));
        child<QLineEdit>(e, "ctrl_textDomain")->setText("https://a.b.c");
    });
    manager->editScreenInfo(0);
    EXPECT_EQ(cell(*manager, 0, 0), QStringLiteral("改名\"'"));
    EXPECT_EQ(cell(*manager, 0, 4), "https://a.b.c");
    EXPECT_EQ(links::readScreenInfo(aa).value().name, U"改名\"'");
}

TEST_F(ScreenManagerTest, DoubleClickEditsTheRowUnderThePointerOrElseTheFirstSelected) {
    auto manager = open();
    manager->show();
    QTableView* view = list(*manager);
    std::int64_t edited = -1;
    onEditer(
        *manager, [&](ScreenEditer& e) { edited = e.screenId(); }, false);
    const QRect second = view->visualRect(view->model()->index(1, 0));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(edited, bb);

    select(*manager, {2});
    edited = -1;
    const QPoint below(5, view->viewport()->height() - 3);
    ASSERT_FALSE(view->indexAt(below).isValid());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(edited, cc);
}

TEST_F(ScreenManagerTest, DeletingAsksAndRemovesFromListAndTable) {
    auto manager = open();
    select(*manager, {0, 2});
    dialogs.answers = {Answer::No};
    child<QPushButton>(*manager, "ctrl_butDelete")->click();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].title, "删除筛选信息");
    EXPECT_EQ(dialogs.questions[0].text, "当前已选中2条筛选信息，是否确定要删除？");
    EXPECT_EQ(names(*manager).size(), 3);

    dialogs.answers = {Answer::Yes};
    manager->deleteScreenInfo();
    EXPECT_EQ(names(*manager), (QStringList{"BB"}));
    EXPECT_EQ(storedNames(), (std::vector<std::u32string>{U"BB"}));
    EXPECT_TRUE(list(*manager)->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(manager->sortRequired());
    dialogs.questions.clear();
    EXPECT_TRUE(manager->close());
    EXPECT_TRUE(dialogs.questions.empty());

    // No selection: no question.
    auto again = open();
    again->deleteScreenInfo();
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(ScreenManagerTest, FailedWritesChangeNothingAndSaySo) {
    auto manager = open();
    // The table goes away behind the manager's back: every write fails.
    ASSERT_TRUE(publicMethods::setDatabFromSQL("DROP TABLE screen"));

    EXPECT_FALSE(add(*manager, Fields{}));
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0].title, "添加筛选信息");
    EXPECT_EQ(dialogs.errors[0].text, "筛选信息保存失败，该规则未被保存！");
    EXPECT_EQ(names(*manager), (QStringList{"AA", "BB", "CC"}));
    EXPECT_FALSE(manager->sortRequired());

    // The editor of a stored rule read it before the table went: simulate that with a runner
    // that keeps the values the editor loaded from a fresh table.
    ASSERT_TRUE(links::createScreenTable());
    links::ScreenInfo info;
    info.name = U"AA";
    info.expression = U"https://pan.example.com/s/*";
    const std::int64_t id = links::insertScreenInfo(info).value();
    manager->insertScreen({id, U"AA", U"x", U"", U"", U"", U""}, id);
    onEditer(*manager, [&](ScreenEditer& e) {
        ASSERT_TRUE(publicMethods::setDatabFromSQL("DROP TABLE screen"));
        child<QLineEdit>(e, "str_textName")->setText("ZZ");
    });
    dialogs.errors.clear();
    manager->editScreenInfo(3);
    EXPECT_FALSE(accepted);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0].title, "修改筛选信息");
    EXPECT_EQ(dialogs.errors[0].text, "筛选信息修改失败！");
    EXPECT_EQ(cell(*manager, 3, 0), "AA");

    // Rules that could not be deleted stay listed.
    select(*manager, {0});
    dialogs.answers = {Answer::Yes};
    dialogs.errors.clear();
    manager->deleteScreenInfo();
    EXPECT_EQ(names(*manager).size(), 4);
    EXPECT_EQ(dialogs.errors.size(), 1u);

    // An order that cannot be stored keeps the window open.
    manager->moveTopScreenInfo();
    dialogs.answers = {Answer::Yes};
    dialogs.errors.clear();
    EXPECT_FALSE(manager->close());
    EXPECT_TRUE(manager->sortRequired());
    EXPECT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(closedCount, 0);
}
