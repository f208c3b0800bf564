#include "app/MainWindow.h"
#include "common/ui/Dialogs.h"
#include "common/ui/ToolTip.h"
#include "links/ui/LinkTablePanel.h"
#include "text/ui/TextPanel.h"

#include "../../common/ui/ProgramImages.h"
#include "../../common/ui/Settle.h"
#include "SharedClipboard.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QToolButton>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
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
        testing_ui::addProgramImages(folder.path());
        window = std::make_unique<MainWindow>(folder.path(), testing_clipboard::backendsOf(store), &dialogs);
    }
    void TearDown() override { window.reset(); }

    QToolButton* button(const char* name) { return window->findChild<QToolButton*>(QString::fromLatin1(name)); }
    QString status() { return window->statusArea()->toPlainText(); }
    QString textBox() { return window->textPanel()->textContent(); }
    void textMode() { window->findChild<QTabWidget*>("ctrl_multiSource")->setCurrentIndex(1); }
    void settle(int ms = 600) { testing_ui::settle(ms); }
    // Waits until the poller has looked at the clipboard as it is now and the window has taken in
    // what it handed over, so what a test then finds missing was really left out.
    void caughtUp() { EXPECT_TRUE(testing_clipboard::caughtUp(*store, *window)) << "the poller did not get to the copy"; }
    void copy(const std::u16string& text) {
        store->put(text);
        caughtUp();
    }
    template <typename Done> void waitUntil(Done done) { EXPECT_TRUE(QTest::qWaitFor(done, 10000)); }

    QTemporaryDir folder;
    std::shared_ptr<testing_clipboard::Store> store;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

const QString kIdleTitle = QStringLiteral("Quarrion    ——V" QUARRION_VERSION " ");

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
    window->appState().stored.isAutoCapture = 1;
    store->put(u"已在剪切板");
    window->start(0);
    caughtUp();
    EXPECT_TRUE(textBox().isEmpty()) << textBox().toStdString();
    window->stop(0);

    window->start(1);
    waitUntil([&] { return window->appState().intTextCounter >= 1; });
    caughtUp();
    EXPECT_EQ(textBox().count(QStringLiteral("已在剪切板")), 1);
    EXPECT_EQ(window->appState().intTextCounter, 1);
}

TEST_F(MainWindowTest, ListeningCapturesEachChangeOnceInOrder) {
    textMode();
    store->put(u"start text");
    window->start();
    caughtUp();
    copy(u"one");
    copy(u"two");
    copy(u"three");
    copy(u"three");
    store->put(u"three"); // the same text again under a new owner
    caughtUp();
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
    caughtUp();
    const int reads = store->reads();
    // Three more polls of the unchanged clipboard.
    const int polls = store->get(&testing_clipboard::Store::waits);
    waitUntil([&] { return store->get(&testing_clipboard::Store::waits) >= polls + 3; });
    EXPECT_EQ(store->reads(), reads);
}

TEST_F(MainWindowTest, SecretContentIsNeverCaptured) {
    textMode();
    window->start();
    caughtUp();
    store->put(u"hunter2", true);
    caughtUp();
    EXPECT_TRUE(textBox().isEmpty());
}

TEST_F(MainWindowTest, TextOfAStoppedPollerIsDropped) {
    textMode();
    window->start(0);
    caughtUp();
    store->put(u"late");
    // The poller hands the text over while the window is busy; the window stops before it gets to it.
    ASSERT_TRUE(store->waitPollerCaughtUp());
    ASSERT_EQ(window->polledWaiting(), 1u);
    window->stop(0);
    waitUntil([&] { return window->polledWaiting() == 0; });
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
    waitUntil([&] { return !textBox().isEmpty(); });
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

    window->appState().stored.isEditableTextBox = 0;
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
    // Without a clipboard connection a manual capture says so instead of dispatching anything.
    capture->click();
    EXPECT_TRUE(window.statusArea()->toPlainText().startsWith(QStringLiteral("无法访问系统剪切板：")));
}

TEST_F(MainWindowTest, TooltipsFollowTheCurrentTipTime) {
    QToolButton* capture = button("ctrl_butCapture");
    ToolTip* tip = publicMethods::toolTipOf(capture);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(publicMethods::toolTipOf(button("ctrl_butAbout")), nullptr);

    window->appState().stored.intTipTime = 0;
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(capture, &enter);
    EXPECT_EQ(tip->tipWindow(), nullptr);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(capture, &leave);

    window->appState().stored.intTipTime = 3;
    QCoreApplication::sendEvent(capture, &enter);
    ASSERT_NE(tip->tipWindow(), nullptr);
    EXPECT_EQ(tip->displayTime(), 3000);
    // "@1捕获@1当前剪切板中数据" and "快捷键：@2F5@2": 20 units, 4 markers, 2 lines.
    EXPECT_EQ(tip->tipWindow()->size(), QSize(133, 29));
    const QPoint corner = capture->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(tip->tipWindow()->pos(), QPoint(corner.x(), corner.y() - 29));
    QCoreApplication::sendEvent(capture, &leave);
    EXPECT_EQ(tip->tipWindow(), nullptr);
}

TEST_F(MainWindowTest, NoClipboardConnectionIsReportedAndNeverClaimsToListen) {
    MainWindow blind(
        folder.path(), [] { return std::unique_ptr<clipboard::ClipboardBackend>(); }, &dialogs);
    const QString prefix = QStringLiteral("无法访问系统剪切板：");

    blind.capture();
    const QString captured = blind.statusArea()->toPlainText();
    EXPECT_TRUE(captured.startsWith(prefix)) << captured.toStdString();
    EXPECT_GT(captured.size(), prefix.size()); // the reason follows

    blind.statusArea()->clear();
    blind.start();
    EXPECT_FALSE(blind.appState().isListening);
    EXPECT_EQ(blind.pollerGeneration(), 0u);
    EXPECT_EQ(blind.windowTitle(), kIdleTitle);
    EXPECT_TRUE(blind.findChild<QToolButton*>("ctrl_butCapture")->isEnabled());
    EXPECT_EQ(blind.statusArea()->toPlainText(), captured);
}

TEST_F(MainWindowTest, CommandKeysWorkAndAreNamedInTheirTooltips) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    struct Case {
        const char* button;
        QKeySequence key;
    };
    const Case cases[] = {{"ctrl_butNew", QKeySequence(Qt::CTRL | Qt::Key_N)},
                          {"ctrl_butCapture", QKeySequence(Qt::Key_F5)},
                          {"ctrl_butStart", QKeySequence(Qt::Key_F9)},
                          {"ctrl_butStop", QKeySequence(Qt::Key_F10)}};
    for (const Case& c : cases) {
        ToolTip* tip = publicMethods::toolTipOf(button(c.button));
        ASSERT_NE(tip, nullptr) << c.button;
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(button(c.button), &enter);
        ASSERT_NE(tip->tipWindow(), nullptr) << c.button;
        EXPECT_TRUE(tip->tipWindow()->findChild<QTextEdit*>("tipText")->toPlainText().endsWith(
            QStringLiteral("快捷键：") + c.key.toString(QKeySequence::NativeText)))
            << c.button;
        tip->hidetip();
    }

    store->put(u"捕获的文字");
    textMode();
    // A button's key clicks it the way the pointer would, pressed for a moment first: each key is
    // followed by a wait for what it does.
    auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers, auto done) {
        QTest::keyClick(window.get(), key, modifiers);
        waitUntil(done);
    };
    press(Qt::Key_F5, Qt::NoModifier, [&] { return !textBox().isEmpty(); });
    EXPECT_EQ(textBox(), QStringLiteral("捕获的文字"));
    press(Qt::Key_F9, Qt::NoModifier, [&] { return window->appState().isListening; });
    EXPECT_TRUE(window->appState().isListening);
    press(Qt::Key_F10, Qt::NoModifier, [&] { return !window->appState().isListening; });
    EXPECT_FALSE(window->appState().isListening);
    dialogs.answers = {Dialogs::Answer::Yes};
    press(Qt::Key_N, Qt::ControlModifier, [&] { return dialogs.questions > 0; });
    EXPECT_EQ(dialogs.questions, 1);
    EXPECT_TRUE(textBox().isEmpty());
}

} // namespace

namespace {

// Puts each text while the window's thread is busy (this test holds it), each once the poller has
// read the one before; they wait in the hand-over queue.
void copyWhileBusy(testing_clipboard::Store& store, const std::vector<std::u16string>& texts) {
    for (const auto& text : texts) {
        store.put(text);
        EXPECT_TRUE(store.waitPollerCaughtUp()) << "the poller did not read a copy";
    }
}

QString readRecord(const QTemporaryDir& folder) {
    QFile file(folder.filePath("record.txt"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

TEST_F(MainWindowTest, WaitingCapturesLeaveRoomForOtherEventsAndAllArrive) {
    textMode();
    window->setDrainSlice(std::chrono::nanoseconds(0));
    window->start(0);
    caughtUp();
    copyWhileBusy(*store, {u"w1", u"w2", u"w3", u"w4", u"w5"});
    ASSERT_EQ(window->polledWaiting(), 5u);
    // An event posted now (a click, say) is handled after the first slice of waiting captures,
    // here one capture long, not after all of them.
    qsizetype seenByTheEvent = -1;
    QMetaObject::invokeMethod(
        window.get(), [&] { seenByTheEvent = window->appState().intTextCounter; }, Qt::QueuedConnection);
    waitUntil([&] { return seenByTheEvent >= 0 && window->polledWaiting() == 0; });
    EXPECT_GE(seenByTheEvent, 0);
    EXPECT_LT(seenByTheEvent, 5);
    EXPECT_EQ(window->appState().intTextCounter, 5);
    const QString box = textBox();
    qsizetype at = -1;
    for (const char* text : {"w1", "w2", "w3", "w4", "w5"}) {
        const qsizetype next = box.indexOf(QLatin1String(text));
        EXPECT_GT(next, at) << text << " in " << box.toStdString();
        at = next;
    }
    // One save after the last of them holds them all, as a save after each would.
    EXPECT_EQ(readRecord(folder), QString(box + QLatin1Char('\n')).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}

TEST_F(MainWindowTest, ABacklogThatLastsIsSavedEverySecondNotOnlyAtItsEnd) {
    textMode();
    window->setDrainSlice(std::chrono::nanoseconds(0));
    window->start(0);
    caughtUp();
    copyWhileBusy(*store, {u"b1", u"b2", u"b3", u"b4"});
    ASSERT_EQ(window->polledWaiting(), 4u);
    // One turn of the event loop: the queued dispatch of one waiting capture.
    const auto turn = [&] { QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall); };
    turn();
    EXPECT_TRUE(readRecord(folder).contains(QLatin1String("b1"))) << "the first of a backlog is saved at once";
    turn();
    EXPECT_FALSE(readRecord(folder).contains(QLatin1String("b2"))) << "saved again within the second";
    QThread::msleep(1100);
    turn();
    EXPECT_TRUE(readRecord(folder).contains(QLatin1String("b3"))) << "not saved a second later, with b4 still waiting";
    EXPECT_EQ(window->polledWaiting(), 1u);
    turn();
    EXPECT_TRUE(readRecord(folder).contains(QLatin1String("b4")));
}

TEST_F(MainWindowTest, CloseDispatchesAndSavesWhatThePollerHandedOver) {
    textMode();
    window->start(0);
    caughtUp();
    copyWhileBusy(*store, {u"c1", u"c2", u"c3"});
    window->close();
    EXPECT_EQ(window->appState().intTextCounter, 3);
    const QString saved = readRecord(folder);
    for (const char* text : {"c1", "c2", "c3"})
        EXPECT_TRUE(saved.contains(QLatin1String(text))) << saved.toStdString();
}

namespace {

// Ends a hang the test itself would otherwise never end (a capture that blocks the test's thread),
// and says whether it had to.
class HangWatchdog {
public:
    explicit HangWatchdog(testing_clipboard::Store& store)
        : thread_([this, &store] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::seconds(5), [this] { return finished_; })) {
                  fired_ = true;
                  store.setHang(false);
              }
          }) {}
    ~HangWatchdog() { finish(); }
    bool finish() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        if (thread_.joinable()) thread_.join();
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

} // namespace

TEST_F(MainWindowTest, ManualCaptureDoesNotWaitForAnOwnerThatDoesNotAnswer) {
    textMode();
    store->put(u"慢");
    store->setHang(true);
    HangWatchdog watchdog(*store);
    button("ctrl_butCapture")->click();
    button("ctrl_butCapture")->click();
    waitUntil([&] { return store->reads() >= 1; }); // the first read waits for the owner
    QCoreApplication::processEvents();
    EXPECT_TRUE(textBox().isEmpty()) << "dispatched before the read came back";
    store->setHang(false);
    waitUntil([&] { return window->appState().intTextCounter >= 2; });
    EXPECT_FALSE(watchdog.finish()) << "the click waited for the clipboard's owner";
    EXPECT_EQ(window->appState().intTextCounter, 2);
    EXPECT_EQ(textBox().count(QStringLiteral("慢")), 2);
}

TEST_F(MainWindowTest, QuietStopEndsAReadThatWaitsForTheOwner) {
    textMode();
    window->start(0);
    caughtUp();
    const int reads = store->reads();
    store->setHang(true);
    HangWatchdog watchdog(*store);
    store->put(u"never answered");
    waitUntil([&] { return store->reads() > reads; }); // the poller is now waiting for the owner
    window->stop(0);
    waitUntil([&] { return store->get(&testing_clipboard::Store::abandonedReads) >= 1; });
    QCoreApplication::processEvents();
    EXPECT_EQ(store->get(&testing_clipboard::Store::abandonedReads), 1);
    EXPECT_FALSE(watchdog.finish());
    EXPECT_TRUE(textBox().isEmpty());
}

TEST_F(MainWindowTest, IdleListeningWaitsForTheChangeNotification) {
    textMode();
    store->notifies = true;
    store->put(u"已有");
    window->start(0);
    caughtUp();
    waitUntil([&] { return store->get(&testing_clipboard::Store::waits) >= 1; });
    const int waits = store->get(&testing_clipboard::Store::waits);
    settle(1000);
    // One wait, still in progress, instead of a wake-up every 0.2 s.
    EXPECT_EQ(store->get(&testing_clipboard::Store::waits), waits);
    copy(u"新的");
    EXPECT_TRUE(textBox().contains(QStringLiteral("新的")));
}
