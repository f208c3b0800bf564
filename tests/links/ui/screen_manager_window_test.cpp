// The manager as the main window opens it from its toolbar: closing it rebuilds the composite panel.
#include "app/MainWindow.h"
#include "links/ScreenStore.h"
#include "links/ui/RulePanel.h"
#include "links/ui/ScreenEditer.h"
#include "links/ui/ScreenManager.h"

#include "../../app/ui/SharedClipboard.h"
#include "ScriptedDialogs.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ManagerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        window = std::make_unique<MainWindow>(
            folder.path(), testing_clipboard::backendsOf(std::make_shared<testing_clipboard::Store>()), &dialogs);
        window->show(); // system.db with the preset rules
    }
    void TearDown() override { window.reset(); }

    /// Presses "筛选" and runs `drive` on the manager while it is open.
    void runManager(std::function<void(ScreenManager&)> drive) {
        bool driven = false;
        QTimer::singleShot(0, window.get(), [&] {
            ScreenManager* manager = window->findChild<ScreenManager*>();
            ASSERT_NE(manager, nullptr);
            ASSERT_TRUE(manager->isVisible());
            driven = true;
            drive(*manager);
            // Whatever the script did, the window must go; a test must never hang on it.
            if (manager->isVisible()) {
                dialogs.answers = {Dialogs::Answer::No};
                manager->close();
            }
        });
        window->findChild<QToolButton*>("ctrl_butScreen")->click();
        EXPECT_TRUE(driven);
        EXPECT_EQ(window->findChild<ScreenManager*>(), nullptr); // gone once closed
    }
    std::vector<QCheckBox*> boxes() { return window->rulePanel()->listChkVariable(); }

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(ManagerWindowTest, CompositeBoxesKeepTheirTicksAfterReorderingAndAdding) {
    ASSERT_GE(boxes().size(), 3u);
    boxes()[0]->click();
    boxes()[2]->click();
    QStringList ticked, before;
    for (QCheckBox* box : boxes()) {
        before << box->text();
        if (box->isChecked()) ticked << box->text();
    }
    ASSERT_EQ(ticked.size(), 2);

    runManager([&](ScreenManager& manager) {
        auto* list = manager.findChild<QTableView*>("ctrl_treeScreen");
        const int last = list->model()->rowCount() - 1;
        list->selectionModel()->select(list->model()->index(last, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list->selectionModel()->select(list->model()->index(2, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        manager.moveTopScreenInfo();
        manager.setEditerRunner([](ScreenEditer& e) {
            e.findChild<QLineEdit*>("str_textName")->setText(QStringLiteral("新增规则"));
            e.findChild<QLineEdit*>("ctrl_textExpression")->setText(QStringLiteral("https://n.example.com/*"));
            e.OK();
        });
        manager.onAddScreen();
        dialogs.answers = {Dialogs::Answer::Yes};
        manager.findChild<QPushButton*>("ctrl_butClose")->click();
    });

    QStringList after;
    for (QCheckBox* box : boxes()) {
        after << box->text();
        EXPECT_EQ(box->isChecked(), ticked.contains(box->text())) << box->text().toStdString();
    }
    // The panel follows the saved order: the two moved rules first, the new rule last.
    QStringList expected = before;
    const QString third = expected.takeAt(2);
    const QString lastName = expected.takeLast();
    expected.prepend(lastName);
    expected.insert(0, third);
    expected << QStringLiteral("新增规则");
    EXPECT_EQ(after, expected);
    EXPECT_EQ(window->appState().stored.listChkValue.size(), 2u);
}

TEST_F(ManagerWindowTest, DeletedTickedRuleLosesItsBox) {
    boxes()[1]->click();
    const QString name = boxes()[1]->text();
    const size_t count = boxes().size();
    runManager([&](ScreenManager& manager) {
        auto* list = manager.findChild<QTableView*>("ctrl_treeScreen");
        list->selectionModel()->select(list->model()->index(1, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        dialogs.answers = {Dialogs::Answer::Yes};
        manager.deleteScreenInfo();
        manager.close(); // nothing was moved or added: no question
    });
    EXPECT_EQ(boxes().size(), count - 1);
    for (QCheckBox* box : boxes()) {
        EXPECT_NE(box->text(), name);
        EXPECT_FALSE(box->isChecked());
    }
    EXPECT_EQ(dialogs.questions.size(), 1u); // only the delete question
}
