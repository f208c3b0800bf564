#include "app/MainWindow.h"
#include "common/ui/Dialogs.h"
#include "common/ui/ToolTip.h"
#include "links/ui/LinkTablePanel.h"
#include "text/ui/TextPanel.h"

#include "../../common/ui/Settle.h"
#include "SharedClipboard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>

#include <deque>
#include <gtest/gtest.h>

namespace {

class ScriptedDialogs final : public Dialogs {
public:
    std::deque<Answer> answers;
    int questions = 0;
    bool askYesNo(QWidget*, const QString&, const QString&) override { return ask() == Answer::Yes; }
    Answer askYesNoCancel(QWidget*, const QString& title, const QString& text) override {
        lastTitle = title;
        lastText = text;
        return ask();
    }
    void info(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString&, const QString&) override {}
    QString savePath(QWidget*, const QString&, const QString&, const QStringList&, const QString&) override {
        return {};
    }
    QString lastTitle, lastText;

private:
    Answer ask() {
        ++questions;
        if (answers.empty()) return Answer::Cancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<testing_clipboard::Store>();
        // A program folder of the test's own, so system.db and record.txt never land in the
        // build's program folder; the images are the build's.
        ASSERT_TRUE(folder.isValid());
        QFile::link(QString::fromUtf8(QUARRION_PROGRAM_DIR) + "/images", folder.filePath("images"));
        window = std::make_unique<MainWindow>(folder.path(), testing_clipboard::backendsOf(store), &dialogs);
    }
    void TearDown() override { window.reset(); }

    QToolButton* button(const char* name) { return window->findChild<QToolButton*>(QString::fromLatin1(name)); }
    QString status() { return window->statusArea()->toPlainText(); }
    QString textBox() { return window->textPanel()->textContent(); }
    void textMode() { window->findChild<QTabWidget*>("ctrl_multiSource")->setCurrentIndex(1); }
    // Lets the poller see a change and its hand-over reach the window.
    void settle(int ms = 600) { testing_ui::settle(ms); }
    void copy(const std::u16string& text) {
        store->put(text);
        settle(400);
    }

    QTemporaryDir folder;
    std::shared_ptr<testing_clipboard::Store> store;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

const QString kIdleTitle = QStringLiteral("Quarrion    ——V1.1.0 ");

TEST_F(MainWindowTest, StartAndStopSwitchTitleIconCaptureButtonAndStatus) {
    EXPECT_EQ(window->windowTitle(), kIdleTitle);
    EXPECT_TRUE(button("ctrl_butCapture")->isEnabled());
    const qint64 idleIcon = window->windowIcon().cacheKey();
    EXPECT_FALSE(window->windowIcon().isNull());

    window->start();
    EXPECT_TRUE(window->appState().isListening);
    EXPECT_FALSE(button("ctrl_butCapture")->isEnabled());
    EXPECT_TRUE(button("ctrl_butStart")->isEnabled());
    EXPECT_TRUE(button("ctrl_butStop")->isEnabled());
    EXPECT_EQ(window->windowTitle(), kIdleTitle + QStringLiteral("【监听中】"));
    EXPECT_NE(window->windowIcon().cacheKey(), idleIcon);
    EXPECT_EQ(status(), QStringLiteral("已经开始对系统剪切板进行监听中！"));

    button("ctrl_butStop")->click();
    EXPECT_FALSE(window->appState().isListening);
    EXPECT_TRUE(button("ctrl_butCapture")->isEnabled());
    EXPECT_EQ(window->windowTitle(), kIdleTitle);
    EXPECT_EQ(status(), QStringLiteral("已对系统剪切板停止监听！"));
    EXPECT_EQ(window->pollerGeneration(), 0u);
}

TEST_F(MainWindowTest, StopBeforeAnyStartLeavesIdleStateAndWritesMessage) {
    window->stop();
    EXPECT_EQ(window->windowTitle(), kIdleTitle);
    EXPECT_TRUE(button("ctrl_butCapture")->isEnabled());
    EXPECT_EQ(status(), QStringLiteral("已对系统剪切板停止监听！"));
}

TEST_F(MainWindowTest, QuietStartAndStopWriteNothing) {
    window->setStatusContent(QStringLiteral("before"));
    window->start(0);
    EXPECT_TRUE(window->appState().isListening);
    window->stop(0);
    EXPECT_FALSE(window->appState().isListening);
    EXPECT_EQ(status(), QStringLiteral("before"));
}

TEST_F(MainWindowTest, StartWhileListeningDoesNothing) {
    window->start();
    const quint64 generation = window->pollerGeneration();
    window->setStatusContent(QStringLiteral("marker"));
    button("ctrl_butStart")->click();
    EXPECT_EQ(window->pollerGeneration(), generation);
    EXPECT_EQ(status(), QStringLiteral("marker"));
}

TEST_F(MainWindowTest, AutoCaptureRunsOnceOnStartButNotOnQuietStart) {
    textMode();
    window->appState().isAutoCapture = 1;
    store->put(u"已在剪切板");
    window->start(0);
    settle();
    EXPECT_TRUE(textBox().isEmpty()) << textBox().toStdString();
    window->stop(0);

    window->start(1);
    settle();
    EXPECT_EQ(textBox().count(QStringLiteral("已在剪切板")), 1);
    EXPECT_EQ(window->appState().intTextCounter, 1);
}

TEST_F(MainWindowTest, ListeningCapturesEachChangeOnceInOrder) {
    textMode();
    store->put(u"start text");
    window->start();
    settle(300);
    copy(u"one");
    copy(u"two");
    copy(u"three");
    copy(u"three");
    store->put(u"three"); // the same text again under a new owner
    settle(400);
    const QString box = textBox();
    EXPECT_FALSE(box.contains(QStringLiteral("start text")));
    EXPECT_EQ(box.count(QStringLiteral("three")), 1);
    const qsizetype one = box.indexOf(QStringLiteral("one"));
    const qsizetype two = box.indexOf(QStringLiteral("two"));
    const qsizetype three = box.indexOf(QStringLiteral("three"));
    EXPECT_TRUE(one >= 0 && one < two && two < three) << box.toStdString();
    EXPECT_EQ(window->appState().intTextCounter, 3);
}

TEST_F(MainWindowTest, UnchangedClipboardIsNotReadAgain) {
    store->put(u"big text");
    window->start();
    settle(300);
    const int reads = store->reads();
    settle(700);
    EXPECT_EQ(store->reads(), reads);
}

TEST_F(MainWindowTest, SecretContentIsNeverCaptured) {
    textMode();
    window->start();
    settle(300);
    store->put(u"hunter2", true);
    settle(400);
    EXPECT_TRUE(textBox().isEmpty());
}

TEST_F(MainWindowTest, TextOfAStoppedPollerIsDropped) {
    textMode();
    window->start(0);
    settle(300);
    store->put(u"late");
    // The poller hands the text over while the window is busy; the window stops before it gets to it.
    QThread::msleep(500);
    window->stop(0);
    settle(200);
    EXPECT_TRUE(textBox().isEmpty()) << textBox().toStdString();

    window->start(0);
    const quint64 current = window->pollerGeneration();
    window->receivePolled(QStringLiteral("old"), current - 1);
    EXPECT_TRUE(textBox().isEmpty());
    window->receivePolled(QStringLiteral("new"), current);
    EXPECT_TRUE(textBox().contains(QStringLiteral("new")));
}

TEST_F(MainWindowTest, DispatchFollowsTheOpenTab) {
    auto* tabs = window->findChild<QTabWidget*>("ctrl_multiSource");
    EXPECT_EQ(window->appState().intModel, 0);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(window->appState().intModel, 1);
    EXPECT_EQ(status(), QStringLiteral("当前已切换到【文本捕获模式】"));
    window->handleMethod(QStringLiteral("捕获abc"));
    EXPECT_TRUE(textBox().contains(QStringLiteral("捕获abc")));
    EXPECT_EQ(status(), QStringLiteral("已成功追加5字的文本信息，累计捕获信息1处！"));

    tabs->setCurrentIndex(0);
    EXPECT_EQ(window->appState().intModel, 0);
    EXPECT_EQ(status(), QStringLiteral("当前已切换到【链接捕获模式】"));
    const QString before = textBox();
    window->handleMethod(QStringLiteral("no links here"));
    EXPECT_EQ(textBox(), before);
    EXPECT_EQ(window->appState().intTextCounter, 1);
}

TEST_F(MainWindowTest, ACaptureOverItsMatchingBudgetSaysSoOnce) {
    window->findChild<QLineEdit*>("ctrl_textExpression")->setText(QStringLiteral("https://h.test/s/[0-9]+"));
    window->findChild<QLineEdit*>("ctrl_textExtractionCode")->setText(QStringLiteral("码+"));
    QString text;
    for (int i = 0; i < 20; ++i)
        text += QStringLiteral("https://h.test/s/%1 %2。\n").arg(i).arg(QString(30, QChar(0x7801)));
    window->handleMethod(text);
    EXPECT_TRUE(status().startsWith(QStringLiteral("已成功捕获到20条链接！"))) << status().toStdString();
    EXPECT_EQ(status().count(QStringLiteral("匹配超时")), 1) << status().toStdString();

    window->findChild<QLineEdit*>("ctrl_textExtractionCode")->setText(QStringLiteral("提取码"));
    window->handleMethod(QStringLiteral("https://h.test/s/1 提取码：ab12"));
    EXPECT_FALSE(status().contains(QStringLiteral("匹配超时"))) << status().toStdString();
}

TEST_F(MainWindowTest, InvalidPreprocessingBoxIsNamedAfterTheCaptureMessage) {
    textMode();
    window->findChild<QComboBox*>("ctrl_comFilterState")->setCurrentIndex(1);
    window->findChild<QComboBox*>("ctrl_comFilter")->setEditText(QStringLiteral("("));
    window->handleMethod(QStringLiteral("a(b"));
    EXPECT_TRUE(textBox().contains(QStringLiteral("a(b")));
    EXPECT_TRUE(status().startsWith(QStringLiteral("已成功追加3字的文本信息")));
    EXPECT_TRUE(status().contains(QStringLiteral("干扰码"))) << status().toStdString();
}

TEST_F(MainWindowTest, EmptyTextModeCaptureKeepsPreviousMessage) {
    textMode();
    window->setStatusContent(QStringLiteral("previous"));
    window->handleMethod(QString());
    EXPECT_EQ(status(), QStringLiteral("previous"));
    EXPECT_EQ(window->appState().intTextCounter, 0);
}

TEST_F(MainWindowTest, ManualCaptureReadsTheClipboard) {
    textMode();
    store->put(u"手动捕获");
    button("ctrl_butCapture")->click();
    EXPECT_TRUE(textBox().contains(QStringLiteral("手动捕获")));
}

TEST_F(MainWindowTest, NewTaskAsksOnlyWhenThereIsSomethingAndClearsOnlyOnYes) {
    window->newCapture();
    EXPECT_EQ(dialogs.questions, 0);

    textMode();
    window->handleMethod(QStringLiteral("kept"));
    for (Dialogs::Answer answer : {Dialogs::Answer::No, Dialogs::Answer::Cancel}) {
        dialogs.answers = {answer};
        window->newCapture();
        EXPECT_TRUE(textBox().contains(QStringLiteral("kept")));
        EXPECT_EQ(window->appState().intTextCounter, 1);
    }
    EXPECT_EQ(dialogs.questions, 2);
    EXPECT_EQ(dialogs.lastTitle, QStringLiteral("新建捕获任务"));
    EXPECT_EQ(dialogs.lastText, QStringLiteral("新建任务后原捕获的信息将全部丢失，是否真的要新建任务？\n"
                                               "建议将捕获到的信息导出到文件中。"));

    window->appState().isEditableTextBox = 0;
    dialogs.answers = {Dialogs::Answer::Yes};
    button("ctrl_butNew")->click();
    EXPECT_TRUE(textBox().isEmpty());
    EXPECT_EQ(window->appState().intTextCounter, 0);
    EXPECT_FALSE(window->textPanel()->textBox()->document()->isUndoAvailable());
}

TEST_F(MainWindowTest, ToolbarShowsImagesFromTheProgramFolder) {
    if (!QDir(QString::fromUtf8(QUARRION_PROGRAM_DIR) + "/images").exists("new.png"))
        GTEST_SKIP() << "the program folder's images are not built";
    for (const char* name : {"ctrl_butNew", "ctrl_butCapture", "ctrl_butStart", "ctrl_butStop", "ctrl_butScreen",
                             "ctrl_butSetup", "ctrl_butAbout"}) {
        QToolButton* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
    }
    auto* tabs = window->findChild<QTabWidget*>("ctrl_multiSource");
    EXPECT_EQ(tabs->tabText(0), QStringLiteral(" 链接捕获 "));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral(" 文本捕获 "));
    EXPECT_FALSE(tabs->tabIcon(0).isNull());
}

TEST(MainWindowImages, MissingImagesLeaveCaptions) {
    QTemporaryDir empty;
    MainWindow window(empty.path(), [] { return std::unique_ptr<clipboard::ClipboardBackend>(); });
    auto* capture = window.findChild<QToolButton*>("ctrl_butCapture");
    EXPECT_TRUE(capture->icon().isNull());
    EXPECT_EQ(capture->text(), QStringLiteral("捕获"));
    EXPECT_EQ(window.width(), 685);
    EXPECT_EQ(window.height(), 550);
    // Without a clipboard a manual capture dispatches the empty text; the custom rule has no
    // expression yet, so link mode refuses it.
    capture->click();
    EXPECT_EQ(window.statusArea()->toPlainText(), QStringLiteral("表达式为空或填写不正确！"));
}

TEST_F(MainWindowTest, TooltipsFollowTheCurrentTipTime) {
    QToolButton* capture = button("ctrl_butCapture");
    ToolTip* tip = publicMethods::toolTipOf(capture);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(publicMethods::toolTipOf(button("ctrl_butAbout")), nullptr);

    window->appState().intTipTime = 0;
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(capture, &enter);
    EXPECT_EQ(tip->tipWindow(), nullptr);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(capture, &leave);

    window->appState().intTipTime = 3;
    QCoreApplication::sendEvent(capture, &enter);
    ASSERT_NE(tip->tipWindow(), nullptr);
    EXPECT_EQ(tip->displayTime(), 3000);
    EXPECT_EQ(tip->tipWindow()->size(), QSize(129, 17));
    const QPoint corner = capture->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(tip->tipWindow()->pos(), QPoint(corner.x(), corner.y() - 17));
    QCoreApplication::sendEvent(capture, &leave);
    EXPECT_EQ(tip->tipWindow(), nullptr);
}

} // namespace
