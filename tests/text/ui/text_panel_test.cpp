#include "text/ui/TextPanel.h"

#include "clipboard/Clipboard.h"
#include "clipboard/MemoryClipboard.h"
#include "common/ui/AppContext.h"
#include "common/ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct RecordingStatus final : StatusLine {
    QStringList messages;
    QList<QWidget*> embedded;
    void setStatusContent(const QString& text, QWidget* widget, bool) override {
        messages << text;
        embedded << widget;
        if (widget) widget->deleteLater();
    }
};

struct ScriptedDialogs final : Dialogs {
    Answer answer = Answer::Cancel;
    QString path;
    int questions = 0, saves = 0;
    bool askYesNo(QWidget*, const QString&, const QString&) override { return false; }
    Answer askYesNoCancel(QWidget*, const QString&, const QString&) override {
        ++questions;
        return answer;
    }
    void info(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString&, const QString&) override {}
    QString savePath(QWidget*, const QString&, const QString&, const QStringList&, const QString&) override {
        ++saves;
        return path;
    }
};

struct RecordingCapture final : CaptureControl {
    QStringList calls;
    AppState* state = nullptr;
    void start(int info) override {
        calls << QStringLiteral("start %1").arg(info);
        state->isListening = true;
    }
    void stop(int info) override {
        calls << QStringLiteral("stop %1").arg(info);
        state->isListening = false;
    }
};

class TextPanelTest : public ::testing::Test {
protected:
    TextPanelTest() : context{state, status, dialogs, capture, QString()} {
        capture.state = &state;
        panel = std::make_unique<TextPanel>(context);
        panel->setClipboardFactory([this] {
            auto memory = std::make_unique<clipboard::MemoryClipboard>();
            clip = memory.get();
            return memory;
        });
    }

    template <typename T> T* child(const char* name) {
        T* w = panel->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void pick(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // What the dispatcher does with one captured text.
    bool dispatch(const QString& captured) { return panel->insertTextContent(panel->getTextContent(captured)); }
    // Whether the character at `pos` of the box carries the "ODD" shading.
    bool shaded(int pos) {
        QTextCursor cursor(panel->textBox()->document());
        cursor.setPosition(pos + 1);
        return cursor.charFormat().hasProperty(QTextFormat::BackgroundBrush);
    }
    QString box() const { return panel->textContent(); }

    AppState state;
    RecordingStatus status;
    ScriptedDialogs dialogs;
    RecordingCapture capture;
    AppContext context;
    std::unique_ptr<TextPanel> panel;
    clipboard::MemoryClipboard* clip = nullptr;
};

} // namespace

TEST_F(TextPanelTest, AlternateCapturesAreShaded) {
    ASSERT_TRUE(dispatch(QStringLiteral("abc")));
    ASSERT_TRUE(dispatch(QStringLiteral("xyz")));
    ASSERT_TRUE(dispatch(QStringLiteral("123")));
    EXPECT_EQ(box(), QStringLiteral("abcxyz123"));
    EXPECT_EQ(state.intTextCounter, 3);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(shaded(i), i >= 3 && i < 6) << i;
}

TEST_F(TextPanelTest, EnsureBreakShadesTheLineFeedOfThePreviousCapture) {
    pick(child<QComboBox>("ctrl_comConnectModel"), 1);
    dispatch(QStringLiteral("abc"));
    dispatch(QStringLiteral("xyz"));
    EXPECT_EQ(box(), QStringLiteral("\nabc\nxyz"));
    EXPECT_FALSE(shaded(1));
    EXPECT_TRUE(shaded(5));
}

TEST_F(TextPanelTest, SeparatorJoinerExpandsLineFeeds) {
    pick(child<QComboBox>("ctrl_comConnectModel"), 3);
    EXPECT_TRUE(child<QLineEdit>("ctrl_textSeparator")->isEnabled());
    child<QLineEdit>("ctrl_textSeparator")->setText(QStringLiteral("---\\n"));
    dispatch(QStringLiteral("a"));
    dispatch(QStringLiteral("b"));
    EXPECT_EQ(box(), QStringLiteral("---\na---\nb"));
    pick(child<QComboBox>("ctrl_comConnectModel"), 0);
    EXPECT_FALSE(child<QLineEdit>("ctrl_textSeparator")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("ctrl_textSeparator")->text(), QStringLiteral("---\\n"));
}

TEST_F(TextPanelTest, UndoThenNewCaptureGetsTheSameShadingAndNumber) {
    pick(child<QComboBox>("ctrl_comIndexModel"), 1); // 第1章
    EXPECT_TRUE(child<QSpinBox>("ctrl_spbStartIndex")->isEnabled());
    dispatch(QStringLiteral("a"));
    dispatch(QStringLiteral("b"));
    EXPECT_EQ(box(), QStringLiteral("第1章a第2章b"));

    panel->undoTextBox();
    EXPECT_EQ(box(), QStringLiteral("第1章a"));
    EXPECT_EQ(state.intTextCounter, 1);
    EXPECT_EQ(status.messages.last(), QStringLiteral("已恢复到上一次捕获的状态！"));

    dispatch(QStringLiteral("c"));
    EXPECT_EQ(box(), QStringLiteral("第1章a第2章c"));
    EXPECT_FALSE(shaded(0));
    EXPECT_TRUE(shaded(4));

    panel->undoTextBox();
    panel->undoTextBox();
    EXPECT_EQ(box(), QString());
    const int messages = status.messages.size();
    panel->undoTextBox(); // counter at 0: nothing, no message
    EXPECT_EQ(state.intTextCounter, 0);
    EXPECT_EQ(status.messages.size(), messages);
}

// A plain copy keeps its lines with the default options; a capture of several lines is shaded on
// every line and goes in one undo step.
TEST_F(TextPanelTest, MultiLineCapturesShadeAndUndoWhole) {
    ASSERT_TRUE(dispatch(QStringLiteral("  第一行\n\n第二行\n")));
    ASSERT_TRUE(dispatch(QStringLiteral("x\ny\nz")));
    EXPECT_EQ(box(), QStringLiteral("第一行\n第二行\nx\ny\nz"));
    for (int i = 0; i < box().size(); ++i)
        if (box()[i] != QLatin1Char('\n')) EXPECT_EQ(shaded(i), i >= 8) << i;

    panel->textBox()->setReadOnly(true);
    panel->undoTextBox();
    EXPECT_EQ(box(), QStringLiteral("第一行\n第二行\n"));
    EXPECT_TRUE(panel->textBox()->isReadOnly());
    panel->undoTextBox();
    EXPECT_TRUE(panel->isEmpty());
}

TEST_F(TextPanelTest, ReadOnlyBoxTakesCapturesAndStaysReadOnly) {
    panel->textBox()->setReadOnly(true);
    dispatch(QStringLiteral("a"));
    dispatch(QStringLiteral("b"));
    panel->undoTextBox();
    EXPECT_EQ(box(), QStringLiteral("a"));
    EXPECT_TRUE(panel->textBox()->isReadOnly());
}

TEST_F(TextPanelTest, CapturesGoneInUnderOneLayoutHoldStayOneUndoStepEach) {
    // The box's own document was replaced for the held layout; it keeps the box's font.
    EXPECT_EQ(panel->textBox()->document()->defaultFont(), panel->textBox()->font());
    panel->holdLayout();
    for (const char* text : {"a", "b", "c"})
        dispatch(QString::fromLatin1(text));
    panel->releaseLayout();
    EXPECT_EQ(box(), QStringLiteral("abc"));
    panel->undoTextBox();
    EXPECT_EQ(box(), QStringLiteral("ab"));
    panel->undoTextBox();
    EXPECT_EQ(box(), QStringLiteral("a"));
    EXPECT_EQ(state.intTextCounter, 1);
    EXPECT_FALSE(shaded(0));
    dispatch(QStringLiteral("d"));
    EXPECT_TRUE(shaded(1));
}

TEST_F(TextPanelTest, EmptyResultAppendsNothing) {
    pick(child<QComboBox>("ctrl_comInterceptModel"), 5);
    child<QLineEdit>("ctrl_textKey1")->setText(QStringLiteral("absent"));
    EXPECT_FALSE(dispatch(QStringLiteral("text")));
    EXPECT_EQ(state.intTextCounter, 0);
    EXPECT_TRUE(panel->isEmpty());
}

TEST_F(TextPanelTest, InvalidKeywordKeepsTheCaptureAndSaysWhichField) {
    pick(child<QComboBox>("ctrl_comInterceptModel"), 3);
    EXPECT_TRUE(child<QLineEdit>("ctrl_textKey1")->isEnabled());
    EXPECT_TRUE(child<QComboBox>("ctrl_comIncludeHandle")->isEnabled());
    EXPECT_FALSE(child<QSpinBox>("ctrl_spbLenght1")->isEnabled());
    child<QLineEdit>("ctrl_textKey1")->setText(QStringLiteral("a"));
    child<QLineEdit>("ctrl_textKey2")->setText(QStringLiteral("(b"));
    EXPECT_TRUE(dispatch(QStringLiteral("a b c")));
    EXPECT_EQ(box(), QStringLiteral("a b c"));
    EXPECT_TRUE(panel->interceptWarning().contains(QStringLiteral("关键字2")));

    child<QLineEdit>("ctrl_textKey2")->setText(QStringLiteral("b"));
    dispatch(QStringLiteral("a b c"));
    EXPECT_TRUE(panel->interceptWarning().isEmpty());
    EXPECT_EQ(box(), QStringLiteral("a b ca b"));
}

TEST_F(TextPanelTest, ClearAnsweredNoKeepsEverythingYesEmptiesForGood) {
    dispatch(QStringLiteral("a"));
    dispatch(QStringLiteral("b"));
    dialogs.answer = Dialogs::Answer::No;
    panel->cleanTextBox();
    EXPECT_EQ(dialogs.questions, 1);
    EXPECT_EQ(box(), QStringLiteral("ab"));
    EXPECT_EQ(state.intTextCounter, 2);

    dialogs.answer = Dialogs::Answer::Yes;
    panel->cleanTextBox();
    EXPECT_TRUE(panel->isEmpty());
    EXPECT_EQ(state.intTextCounter, 0);
    EXPECT_FALSE(panel->textBox()->document()->isUndoAvailable());
    EXPECT_EQ(status.messages.last(), QStringLiteral("已将文本框的内容清空。"));

    panel->cleanTextBox(); // an empty box asks nothing
    EXPECT_EQ(dialogs.questions, 2);
}

TEST_F(TextPanelTest, ExportEmptyWrittenAndFailed) {
    panel->exportTextBox();
    EXPECT_EQ(status.messages.last(), QStringLiteral("请先捕获到内容后再导出。"));
    EXPECT_EQ(dialogs.saves, 0);

    child<QCheckBox>("ctrl_chkHtml")->setChecked(false);
    dispatch(QStringLiteral("第一行\n第二行"));
    dialogs.path.clear(); // cancelled: nothing
    const int messages = status.messages.size();
    panel->exportTextBox();
    EXPECT_EQ(status.messages.size(), messages);

    QTemporaryDir dir;
    dialogs.path = dir.filePath(QStringLiteral("out.txt"));
    panel->exportTextBox();
    QFile file(dialogs.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("第一行\r\n第二行\r\n"));
    EXPECT_TRUE(status.messages.last().startsWith(QStringLiteral("已成功将捕获的内容保存到")));
    ASSERT_NE(status.embedded.last(), nullptr);
    EXPECT_EQ(status.embedded.last()->objectName(), QStringLiteral("ctrl_butOpenFile"));

    dialogs.path = dir.filePath(QStringLiteral("missing/out.txt"));
    panel->exportTextBox();
    EXPECT_TRUE(status.messages.last().startsWith(QStringLiteral("导出失败")));
    EXPECT_EQ(status.embedded.last(), nullptr);
}

TEST_F(TextPanelTest, CopyWhileListeningStopsAndStartsQuietly) {
    dispatch(QStringLiteral("copied text"));
    state.isListening = true;
    panel->copyTextBox();
    EXPECT_EQ(capture.calls, (QStringList{QStringLiteral("stop 0"), QStringLiteral("start 0")}));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clipboard::getClipboard(*clip).text, U"copied text");
    EXPECT_EQ(status.messages.last(), QStringLiteral("已将文本框内的@2捕获内容@2复制到剪切板中。"));

    state.isListening = false;
    capture.calls.clear();
    panel->copyTextBox();
    EXPECT_TRUE(capture.calls.isEmpty());
}

TEST_F(TextPanelTest, FailedCopySaysSoAndKeepsListening) {
    panel->setClipboardFactory([] { return std::unique_ptr<clipboard::ClipboardBackend>(); });
    state.isListening = true;
    panel->copyTextBox();
    EXPECT_EQ(capture.calls, (QStringList{QStringLiteral("stop 0"), QStringLiteral("start 0")}));
    EXPECT_TRUE(state.isListening);
    EXPECT_TRUE(status.messages.last().contains(QStringLiteral("复制失败")));
}

TEST_F(TextPanelTest, StoredSettingsGoBothWays) {
    state.stored.isBlankLine = false;
    state.stored.isCleanHtml = false;
    state.stored.intConnectModel = 3;
    panel->applySettings();
    EXPECT_FALSE(child<QCheckBox>("ctrl_chkBlankLink")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("ctrl_chkBlankIndent")->isChecked());
    EXPECT_EQ(child<QComboBox>("ctrl_comConnectModel")->currentIndex(), 3);
    EXPECT_FALSE(child<QLineEdit>("ctrl_textSeparator")->isEnabled()); // the handler does not run

    state.stored.intConnectModel = 9;
    panel->applySettings();
    EXPECT_EQ(child<QComboBox>("ctrl_comConnectModel")->currentIndex(), 0);

    child<QCheckBox>("ctrl_chkHtml")->setChecked(true);
    pick(child<QComboBox>("ctrl_comConnectModel"), 2);
    panel->storeSettings();
    EXPECT_TRUE(state.stored.isCleanHtml);
    EXPECT_EQ(state.stored.intConnectModel, 2);
}

TEST_F(TextPanelTest, FocusLeavingChecksKeywordsAndNumberStyle) {
    const auto leave = [](QWidget* w) {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(w, &out);
    };
    auto* key1 = child<QLineEdit>("ctrl_textKey1");
    key1->setText(QStringLiteral("a(b"));
    leave(key1);
    EXPECT_EQ(status.messages.last(), QStringLiteral("关键字的表达式@1格式不正确@1，请参考正则表达，“@2a(b@2”！"));
    const int messages = status.messages.size();
    key1->setText(QString());
    leave(key1); // the empty keyword is a valid pattern
    EXPECT_EQ(status.messages.size(), messages);

    auto* style = child<QComboBox>("ctrl_comIndexModel");
    style->setEditText(QStringLiteral("第二章"));
    leave(style);
    EXPECT_TRUE(status.messages.last().startsWith(QStringLiteral("当前输入的序号格式@1不正确@1")));
    style->setEditText(QStringLiteral("第1卷第一章"));
    leave(style);
    EXPECT_EQ(status.messages.last(), QStringLiteral("序号表达式正确！"));
    // A typed style numbers captures although the start number stays disabled.
    dispatch(QStringLiteral("x"));
    EXPECT_EQ(box(), QStringLiteral("第1卷第一章x"));
}

TEST_F(TextPanelTest, CrLfShowsAsOneLineBreak) {
    for (const char* name : {"ctrl_chkHtml", "ctrl_chkBlankLink", "ctrl_chkBlankIndent"})
        child<QCheckBox>(name)->setChecked(false);
    pick(child<QComboBox>("ctrl_comConnectModel"), 1);
    dispatch(QStringLiteral("a\r\nb"));
    dispatch(QStringLiteral("\r\nc")); // starts with a line break: no joiner line feed
    EXPECT_EQ(box(), QStringLiteral("\na\nb\nc"));
}

TEST_F(TextPanelTest, ChosenModesEnableExactlyTheControlsTheyRead) {
    const QString keywords = QStringLiteral(
        "在整个数据中匹配关键字，并根据关键字的位置进行不同的筛选，注意@2匹配处理@2、@2关键字处理@2方式。");
    const QString lines =
        QStringLiteral("根据关键字表达式的@2匹配@2来筛选数据行，即只有数据行中@2能匹配@2到关键字，就进行筛选！");
    const QString notLines =
        QStringLiteral("根据关键字表达式的@2不匹配@2来筛选数据行，即只有数据行中@2不能匹配@2到关键字的才进行筛选！");
    struct Case {
        int mode;
        bool key1, key2, length1, length2, handling;
        QString message; // empty: the mode writes nothing
    };
    const Case cases[] = {
        {1, true, false, false, false, true, keywords}, {2, false, true, false, false, true, keywords},
        {3, true, true, false, false, true, keywords},  {4, true, true, false, false, true, keywords},
        {5, true, false, false, false, false, lines},   {6, true, false, false, false, false, notLines},
        {7, false, false, true, false, false, {}},      {9, false, false, true, false, false, {}},
        {10, false, false, true, true, false, {}},      {0, false, false, false, false, false, {}},
    };
    auto* modes = child<QComboBox>("ctrl_comInterceptModel");
    for (const Case& c : cases) {
        status.messages.clear();
        pick(modes, c.mode);
        EXPECT_EQ(child<QLineEdit>("ctrl_textKey1")->isEnabled(), c.key1) << c.mode;
        EXPECT_EQ(child<QLineEdit>("ctrl_textKey2")->isEnabled(), c.key2) << c.mode;
        EXPECT_EQ(child<QSpinBox>("ctrl_spbLenght1")->isEnabled(), c.length1) << c.mode;
        EXPECT_EQ(child<QSpinBox>("ctrl_spbLenght2")->isEnabled(), c.length2) << c.mode;
        EXPECT_EQ(child<QComboBox>("ctrl_comInterceptHandle")->isEnabled(), c.handling) << c.mode;
        EXPECT_EQ(child<QComboBox>("ctrl_comIncludeHandle")->isEnabled(), c.handling) << c.mode;
        EXPECT_EQ(status.messages.isEmpty() ? QString() : status.messages.last(), c.message) << c.mode;
    }

    // A chosen number style enables "换行" and the start number; "无序号" disables them again.
    auto* style = child<QComboBox>("ctrl_comIndexModel");
    status.messages.clear();
    pick(style, 6); // 一、
    EXPECT_TRUE(child<QCheckBox>("ctrl_chkIndexEnter")->isEnabled());
    EXPECT_TRUE(child<QSpinBox>("ctrl_spbStartIndex")->isEnabled());
    ASSERT_EQ(status.messages.size(), 1);
    EXPECT_TRUE(status.messages.last().startsWith(QStringLiteral("可以选用现有模板样式")));
    pick(style, 0);
    EXPECT_FALSE(child<QCheckBox>("ctrl_chkIndexEnter")->isEnabled());
    EXPECT_FALSE(child<QSpinBox>("ctrl_spbStartIndex")->isEnabled());
    EXPECT_EQ(status.messages.size(), 1);
}
