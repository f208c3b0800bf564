// A restart brings the window back as the last run left it: the link table's rows, the text box's
// text and shading, the text counter and the rule-mode tab; the captures a run read and did not
// dispatch go in at the next start, and none goes in twice.
#include "app/MainWindow.h"
#include "common/ProgramPath.h"
#include "links/ui/LinkTableModel.h"
#include "links/ui/LinkTablePanel.h"
#include "settings/SessionStore.h"
#include "text/ui/TextPanel.h"

#include "../../common/ui/FixedDialogs.h"
#include "../../common/ui/Settle.h"
#include "SharedClipboard.h"

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>

#include <gtest/gtest.h>

namespace {

std::filesystem::path pathOf(const QString& folder) {
    return std::filesystem::path(folder.toStdU16String());
}

class SessionRestore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        constant::setPortableFolder(pathOf(dir.path()));
        store = std::make_shared<testing_clipboard::Store>();
    }
    void TearDown() override { constant::setPortableFolder({}); }

    std::unique_ptr<MainWindow> start() {
        auto window = std::make_unique<MainWindow>(dir.path(), testing_clipboard::backendsOf(store), &dialogs);
        window->show();
        return window;
    }
    static void tab(MainWindow& window, const char* name, int index) {
        window.findChild<QTabWidget*>(name)->setCurrentIndex(index);
    }
    static std::vector<std::u32string> links(const MainWindow& window) {
        std::vector<std::u32string> out;
        for (const links::LinkRecord& r : window.linkTablePanel()->records())
            out.push_back(r.link + U"|" + r.code);
        return out;
    }
    /// One character per character of the box: '1' shaded, '0' not.
    static QString shading(const MainWindow& window) {
        QString out;
        const QTextDocument* document = window.textPanel()->textBox()->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it)
                out += QString(it.fragment().length(),
                               it.fragment().charFormat().hasProperty(QTextFormat::BackgroundBrush) ? '1' : '0');
            if (block.next().isValid()) out += '/';
        }
        return out;
    }

    QTemporaryDir dir;
    std::shared_ptr<testing_clipboard::Store> store;
    FixedDialogs dialogs{Dialogs::Answer::Yes};
};

} // namespace

TEST_F(SessionRestore, ARestartShowsTheWindowAsItWasClosedAndNewTaskStillClearsIt) {
    QString text, shaded;
    {
        auto window = start();
        window->handleMethod(QStringLiteral("https://pan.baidu.com/s/1a 提取码：ab12\nhttps://pan.baidu.com/s/1b"));
        tab(*window, "ctrl_multiSource", 1);
        window->handleMethod(QStringLiteral("第一段"));
        window->handleMethod(QStringLiteral("第二段\n第二行"));
        tab(*window, "ctrl_multiScreen", 1);
        ASSERT_EQ(window->appState().intTextCounter, 2);
        text = window->textPanel()->textContent();
        shaded = shading(*window);
        ASSERT_TRUE(shaded.contains('1') && shaded.contains('0')) << "the captures alternate their shading";
        window->close();
    }
    {
        auto window = start();
        EXPECT_EQ(links(*window),
                  (std::vector<std::u32string>{U"https://pan.baidu.com/s/1a|ab12", U"https://pan.baidu.com/s/1b|"}));
        EXPECT_EQ(window->textPanel()->textContent(), text);
        EXPECT_EQ(shading(*window), shaded);
        EXPECT_EQ(window->appState().intTextCounter, 2);
        EXPECT_EQ(window->appState().intScreenModel, 1);
        EXPECT_EQ(window->findChild<QTabWidget*>("ctrl_multiScreen")->currentIndex(), 1);
        EXPECT_FALSE(window->statusArea()->toPlainText().contains(QStringLiteral("复合筛选")))
            << "the restored tab is not announced as a switch";

        // 撤消 has no capture of this run to take back: the restored text stays.
        window->textPanel()->undoTextBox();
        EXPECT_EQ(window->textPanel()->textContent(), text);
        EXPECT_EQ(window->appState().intTextCounter, 2);

        // The next capture goes on from there, numbered and shaded as the third.
        tab(*window, "ctrl_multiSource", 1);
        window->handleMethod(QStringLiteral("第三段"));
        EXPECT_EQ(window->appState().intTextCounter, 3);
        EXPECT_TRUE(window->textPanel()->textContent().startsWith(text));
        window->newCapture();
        ASSERT_TRUE(window->textPanel()->isEmpty());
        window->close();
    }
    auto window = start();
    EXPECT_TRUE(links(*window).empty());
    EXPECT_TRUE(window->textPanel()->isEmpty());
    EXPECT_EQ(window->appState().intTextCounter, 0);
}

TEST_F(SessionRestore, TheUsersEditsAreWhatTheNextRunShows) {
    using Edit = std::function<void(MainWindow&)>;
    const auto select = [](MainWindow& w, int row) { w.linkTablePanel()->table()->selectRow(row); };
    struct Case {
        const char* name;
        Edit edit;
        std::vector<std::u32string> links;
        QString text;
        int counter;
    };
    const std::vector<std::u32string> all{U"https://pan.baidu.com/s/1a|", U"https://pan.baidu.com/s/1b|",
                                          U"https://pan.baidu.com/s/1a|"};
    const Case cases[] = {
        {"delete a row",
         [&](MainWindow& w) {
             select(w, 1);
             w.linkTablePanel()->deleteHyperlink();
         },
         {U"https://pan.baidu.com/s/1a|", U"https://pan.baidu.com/s/1a|"},
         "ab",
         2},
        {"move a row to the top",
         [&](MainWindow& w) {
             select(w, 1);
             w.linkTablePanel()->moveTopHyperlink();
         },
         {U"https://pan.baidu.com/s/1b|", U"https://pan.baidu.com/s/1a|", U"https://pan.baidu.com/s/1a|"},
         "ab",
         2},
        {"remove duplicates",
         [](MainWindow& w) { w.linkTablePanel()->cleanRepeat(); },
         {U"https://pan.baidu.com/s/1b|", U"https://pan.baidu.com/s/1a|"},
         "ab",
         2},
        {"row editor",
         [](MainWindow& w) {
             w.linkTablePanel()->model()->setRecord(0, {U"https://h.test/s/7", U"x9", U"", U"自定义"});
         },
         {U"https://h.test/s/7|x9", U"https://pan.baidu.com/s/1b|", U"https://pan.baidu.com/s/1a|"},
         "ab",
         2},
        {"undo the last text capture", [](MainWindow& w) { w.textPanel()->undoTextBox(); }, all, "a", 1},
        {"type into the box",
         [](MainWindow& w) {
             QTextCursor cursor(w.textPanel()->textBox()->document());
             cursor.insertText(QStringLiteral("前"));
         },
         all, "前ab", 2},
        {"clear the box", [](MainWindow& w) { w.textPanel()->cleanTextBox(); }, all, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"session.db", "session.db-wal", "session.db-shm"})
            std::filesystem::remove(pathOf(dir.path()) / name);
        {
            auto window = start();
            window->handleMethod(
                QStringLiteral("https://pan.baidu.com/s/1a https://pan.baidu.com/s/1b https://pan.baidu.com/s/1a"));
            tab(*window, "ctrl_multiSource", 1);
            window->handleMethod(QStringLiteral("a"));
            window->handleMethod(QStringLiteral("b"));
            c.edit(*window);
            window->close();
        }
        auto window = start();
        EXPECT_EQ(links(*window), c.links);
        EXPECT_EQ(window->textPanel()->textContent(), c.text);
        EXPECT_EQ(window->appState().intTextCounter, c.counter);
    }
}

TEST_F(SessionRestore, AnEditJustBeforeACaptureIsKeptUnderIt) {
    {
        auto window = start();
        window->handleMethod(QStringLiteral("https://pan.baidu.com/s/1a https://pan.baidu.com/s/1b"));
        window->linkTablePanel()->table()->selectRow(0);
        window->linkTablePanel()->deleteHyperlink();
        // No turn of the event loop between the edit and the capture, nor a close after it.
        window->handleMethod(QStringLiteral("https://pan.baidu.com/s/1c"));
    }
    auto window = start();
    EXPECT_EQ(links(*window),
              (std::vector<std::u32string>{U"https://pan.baidu.com/s/1b|", U"https://pan.baidu.com/s/1c|"}));
}

TEST_F(SessionRestore, CapturesReadAndNotDispatchedGoInAtTheNextStartOnce) {
    start()->close(); // system.db with the preset rules: the selected rule finds Baidu links
    const auto file = pathOf(dir.path()) / "session.db";
    {
        // What a poller had journaled when the program was killed.
        auto journal = session::SessionJournal::open(file);
        ASSERT_TRUE(journal);
        ASSERT_NE(journal->append(U"留下的正文", 1), 0);
        ASSERT_NE(journal->append(U"资源 https://pan.baidu.com/s/1left 提取码：k7", 0), 0);
    }
    {
        auto window = start();
        EXPECT_EQ(links(*window), std::vector<std::u32string>{U"https://pan.baidu.com/s/1left|k7"});
        EXPECT_EQ(window->textPanel()->textContent(), QStringLiteral("留下的正文"));
        EXPECT_EQ(window->appState().intModel, 0) << "the window still opens on the link tab";
        EXPECT_TRUE(std::filesystem::exists(pathOf(dir.path()) / "record.txt"));
        EXPECT_TRUE(std::filesystem::exists(pathOf(dir.path()) / "record.xlsx"));
    }
    auto window = start();
    EXPECT_EQ(links(*window).size(), 1u);
    EXPECT_EQ(window->textPanel()->textContent(), QStringLiteral("留下的正文"));
}

TEST_F(SessionRestore, ListenedCapturesAreRestoredOnceWithoutAClose) {
    {
        auto window = start();
        tab(*window, "ctrl_multiSource", 1);
        store->put(u"already there");
        window->start();
        testing_ui::settle(300);
        for (const char16_t* text : {u"一", u"二", u"三"}) {
            store->put(text);
            testing_ui::settle(150);
        }
        testing_ui::settle(300);
        ASSERT_EQ(window->textPanel()->textContent(), QStringLiteral("一二三"));
        window->stop();
    } // destroyed without its close, as close to a crash as a test gets
    auto window = start();
    EXPECT_EQ(window->textPanel()->textContent(), QStringLiteral("一二三"));
    EXPECT_EQ(window->appState().intTextCounter, 3);
}

TEST_F(SessionRestore, ATextOfAStoppedPollerIsNotDispatchedAtTheNextStartEither) {
    {
        auto window = start();
        auto journal = session::SessionJournal::open(pathOf(dir.path()) / "session.db");
        ASSERT_TRUE(journal);
        // Handed over by a poller that has been stopped since (its generation is not the running one).
        const std::int64_t id = journal->append(U"自己写入剪切板的文字", 1);
        ASSERT_NE(id, 0);
        window->enqueuePolled(QStringLiteral("自己写入剪切板的文字"), window->pollerGeneration() + 1, id);
        testing_ui::settle(100);
        ASSERT_TRUE(window->textPanel()->isEmpty());
    }
    auto window = start();
    EXPECT_TRUE(window->textPanel()->isEmpty());
}
