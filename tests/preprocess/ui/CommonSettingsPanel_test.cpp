#include "common/ui/AppContext.h"
#include "common/ui/ToolTip.h"
#include "preprocess/ui/CommonSettingsPanel.h"

#include "../../common/ui/FixedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct RecordingStatus final : StatusLine {
    QStringList messages;
    void setStatusContent(const QString& text, QWidget*, bool) override { messages << text; }
};

struct NoCapture final : CaptureControl {
    void start(int) override {}
    void stop(int) override {}
};

class PanelTest : public ::testing::Test {
protected:
    PanelTest() : context{state, status, dialogs, capture, QString()} {}

    void build() { panel = std::make_unique<CommonSettingsPanel>(context); }
    template <typename T> T* child(const char* name) {
        T* w = panel->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void pick(QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    AppState state;
    RecordingStatus status;
    FixedDialogs dialogs;
    NoCapture capture;
    AppContext context;
    std::unique_ptr<CommonSettingsPanel> panel;
};

} // namespace

TEST_F(PanelTest, StartsWithEveryStepOff) {
    build();
    for (const char* name : {"ctrl_comFilterState", "ctrl_comConvertState", "ctrl_comReplaceState"})
        EXPECT_EQ(child<QComboBox>(name)->currentIndex(), 0) << name;
    EXPECT_EQ(child<QComboBox>("ctrl_comFilterState")->itemText(2), QStringLiteral("先捕获"));
    EXPECT_EQ(child<QComboBox>("ctrl_comRelation")->currentText(), QStringLiteral("组合"));
    EXPECT_EQ(child<QComboBox>("ctrl_comConvert")->currentText(), QStringLiteral("全角转半角"));
    EXPECT_EQ(child<QComboBox>("ctrl_comConvert")->count(), 14);
    for (const char* name :
         {"ctrl_comFilter", "ctrl_comRelation", "ctrl_comConvert", "ctrl_comFind", "ctrl_comReplace"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
    EXPECT_FALSE(child<QCheckBox>("ctrl_chkRegular")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>("ctrl_chkCase")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>("ctrl_chkFormatText")->isEnabled());
    EXPECT_FALSE(panel->isFormatText());
    EXPECT_TRUE(child<QComboBox>("ctrl_comFilter")->currentText().isEmpty());
    EXPECT_EQ(child<QComboBox>("ctrl_comFilter")->count(), 3);
    EXPECT_TRUE(status.messages.isEmpty());
    for (const char* name : {"ctrl_comFilterState", "ctrl_comFilter", "ctrl_comRelation", "ctrl_comConvertState",
                             "ctrl_comConvert", "ctrl_chkFormatText", "ctrl_comReplaceState", "ctrl_comFind",
                             "ctrl_comReplace", "ctrl_chkRegular", "ctrl_chkCase"})
        EXPECT_NE(publicMethods::toolTipOf(child<QWidget>(name)), nullptr) << name;
}

TEST_F(PanelTest, SelectorsEnableTheirBoxes) {
    build();
    auto* filterState = child<QComboBox>("ctrl_comFilterState");
    filterState->setCurrentIndex(2);
    EXPECT_TRUE(child<QWidget>("ctrl_comFilter")->isEnabled());
    EXPECT_TRUE(child<QWidget>("ctrl_comRelation")->isEnabled());
    ASSERT_FALSE(status.messages.isEmpty());
    EXPECT_TRUE(status.messages.last().startsWith("干扰码大多是为了防网站屏蔽"));
    filterState->setCurrentIndex(0);
    EXPECT_FALSE(child<QWidget>("ctrl_comFilter")->isEnabled());
    EXPECT_FALSE(child<QWidget>("ctrl_comRelation")->isEnabled());

    auto* replaceState = child<QComboBox>("ctrl_comReplaceState");
    replaceState->setCurrentIndex(1);
    for (const char* name : {"ctrl_comFind", "ctrl_comReplace", "ctrl_chkRegular", "ctrl_chkCase"})
        EXPECT_TRUE(child<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(status.messages.last().startsWith("替换功能可以很方便地"));
    replaceState->setCurrentIndex(0);
    for (const char* name : {"ctrl_comFind", "ctrl_comReplace", "ctrl_chkRegular", "ctrl_chkCase"})
        EXPECT_FALSE(child<QWidget>(name)->isEnabled()) << name;
}

TEST_F(PanelTest, ConversionDescriptionFollowsTheStage) {
    build();
    auto* convert = child<QComboBox>("ctrl_comConvert");
    child<QComboBox>("ctrl_comConvertState")->setCurrentIndex(1);
    EXPECT_TRUE(convert->isEnabled());
    EXPECT_EQ(status.messages.last(),
              QStringLiteral("先将剪切板中所有@1全角@1@2字符@2转换为@1半角@1@2字符@2后，再进行捕获。"));
    pick(convert, 4);
    EXPECT_EQ(status.messages.last(),
              QStringLiteral("先将剪切板中所有@1全角@1符合的@2链接字符@2（＝＋－——～！＠＃￥％＆？＼／。·∶＇＂｜）"
                             "转换为@1半角@1字符后，再进行捕获。"));
    child<QComboBox>("ctrl_comConvertState")->setCurrentIndex(2);
    EXPECT_EQ(status.messages.last(),
              QStringLiteral("先从剪切板中捕获数据，捕获到后再将所有@1全角@1符合的@2链接字符@2（＝＋－——～！＠＃￥％＆"
                             "？＼／。·∶＇＂｜）转换为@1半角@1字符。"));
    child<QComboBox>("ctrl_comConvertState")->setCurrentIndex(0);
    EXPECT_FALSE(convert->isEnabled());
}

TEST_F(PanelTest, PickingAFilterEntryRestoresItsMode) {
    state.stored.filterHistory = {{U"xx|yy", 1}, {U"ab", 0}};
    build();
    panel->applySettings();
    auto* filter = child<QComboBox>("ctrl_comFilter");
    auto* relation = child<QComboBox>("ctrl_comRelation");
    ASSERT_EQ(filter->count(), 5);
    EXPECT_EQ(filter->itemText(3), QStringLiteral("xx|yy"));
    pick(filter, 3);
    EXPECT_EQ(relation->currentIndex(), 1);
    pick(filter, 1); // a fixed entry leaves the mode alone
    EXPECT_EQ(relation->currentIndex(), 1);
    pick(filter, 4);
    EXPECT_EQ(relation->currentIndex(), 0);
}

TEST_F(PanelTest, PickingAFindEntryRestoresReplacementAndFlags) {
    state.stored.replaceHistory = {{U"a+", U"x", 1, 0}, {U"b", U"y", 0, 1}};
    build();
    panel->applySettings();
    auto* find = child<QComboBox>("ctrl_comFind");
    pick(find, 1);
    EXPECT_EQ(child<QComboBox>("ctrl_comReplace")->currentText(), QStringLiteral("y"));
    EXPECT_FALSE(child<QCheckBox>("ctrl_chkRegular")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("ctrl_chkCase")->isChecked());
    pick(find, 0);
    EXPECT_EQ(child<QComboBox>("ctrl_comReplace")->currentText(), QStringLiteral("x"));
    EXPECT_TRUE(child<QCheckBox>("ctrl_chkRegular")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("ctrl_chkCase")->isChecked());
}

TEST_F(PanelTest, RecordingHistoriesUpdatesStateAndDropDowns) {
    build();
    child<QComboBox>("ctrl_comReplaceState")->setCurrentIndex(1);
    auto* find = child<QComboBox>("ctrl_comFind");
    auto* replace = child<QComboBox>("ctrl_comReplace");
    for (int i = 1; i <= 16; ++i) {
        find->setEditText(QStringLiteral("f%1").arg(i));
        replace->setEditText(QStringLiteral("r%1").arg(i));
        panel->recordReplaceLog();
    }
    ASSERT_EQ(state.stored.replaceHistory.size(), 15u);
    EXPECT_EQ(state.stored.replaceHistory.front().find, U"f16");
    EXPECT_EQ(find->count(), 15);
    EXPECT_EQ(replace->itemText(0), QStringLiteral("r16"));

    // Re-use the fifth with a new replacement and flags; picking it later restores them.
    find->setEditText(QString::fromStdU32String(state.stored.replaceHistory[4].find));
    replace->setEditText(QStringLiteral("new"));
    child<QCheckBox>("ctrl_chkRegular")->setChecked(true);
    panel->recordReplaceLog();
    EXPECT_EQ(state.stored.replaceHistory.front().find, U"f12");
    EXPECT_EQ(find->itemText(0), QStringLiteral("f12"));
    EXPECT_EQ(replace->itemText(0), QStringLiteral("new"));
    child<QCheckBox>("ctrl_chkRegular")->setChecked(false);
    pick(find, 0);
    EXPECT_EQ(replace->currentText(), QStringLiteral("new"));
    EXPECT_TRUE(child<QCheckBox>("ctrl_chkRegular")->isChecked());

    auto* filter = child<QComboBox>("ctrl_comFilter");
    filter->setEditText("ab");
    child<QComboBox>("ctrl_comRelation")->setCurrentIndex(1);
    panel->recordFilterLog();
    panel->recordFilterLog(); // already an entry now: not recorded twice
    EXPECT_EQ(state.stored.filterHistory, (std::vector<settings::FilterEntry>{{U"ab", 1}}));
    EXPECT_EQ(filter->count(), 4);
    EXPECT_EQ(filter->currentText(), QStringLiteral("ab"));
}

TEST_F(PanelTest, StepsRunFromTheControls) {
    build();
    child<QComboBox>("ctrl_comFilterState")->setCurrentIndex(1);
    child<QComboBox>("ctrl_comFilter")->setEditText("ab");
    child<QComboBox>("ctrl_comRelation")->setCurrentIndex(1);
    child<QComboBox>("ctrl_comConvertState")->setCurrentIndex(2);
    EXPECT_EQ(panel->baseSetupChange(QStringLiteral("ａb１a"), 1), QStringLiteral("ａ１"));
    EXPECT_EQ(panel->baseSetupChange(QStringLiteral("ａb１a"), 2), QStringLiteral("ab1a"));
    EXPECT_EQ(panel->lastFaults(), 0u);

    // A filter text that does not compile skips the filter and says which box is wrong.
    child<QComboBox>("ctrl_comRelation")->setCurrentIndex(0);
    child<QComboBox>("ctrl_comFilter")->setEditText("(");
    status.messages.clear();
    EXPECT_EQ(panel->baseSetupChange(QStringLiteral("a(b"), 1), QStringLiteral("a(b"));
    EXPECT_EQ(panel->lastFaults(), unsigned(preprocess::FAULT_FILTER_PATTERN));
    ASSERT_EQ(status.messages.size(), 1);
    EXPECT_TRUE(status.messages.last().contains("干扰码"));

    child<QComboBox>("ctrl_comReplaceState")->setCurrentIndex(2);
    child<QComboBox>("ctrl_comFind")->setEditText("(a)");
    child<QComboBox>("ctrl_comReplace")->setEditText("\\2");
    child<QCheckBox>("ctrl_chkRegular")->setChecked(true);
    status.messages.clear();
    for (int link = 0; link < 3; ++link)
        EXPECT_EQ(panel->baseSetupChange(QStringLiteral("aa"), 2), QStringLiteral("aa"));
    EXPECT_EQ(panel->lastFaults(), unsigned(preprocess::FAULT_REPLACE_TEMPLATE));
    ASSERT_EQ(status.messages.size(), 1); // once, not once per link
    EXPECT_TRUE(status.messages.last().contains("分组"));
}

TEST_F(PanelTest, FormatTextCheckBoxSignals) {
    build();
    QSignalSpy spy(panel.get(), &CommonSettingsPanel::formatTextChanged);
    child<QCheckBox>("ctrl_chkFormatText")->setChecked(true);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_TRUE(panel->isFormatText());
}

TEST_F(PanelTest, StoredHistoriesAreCappedToTheMostRecent) {
    for (int i = 0; i < 20; ++i) {
        const std::u32string n = QString::number(i).toStdU32String();
        state.stored.replaceHistory.push_back({n, n, 0, 1});
        state.stored.filterHistory.push_back({n, 0});
    }
    build();
    panel->applySettings();
    ASSERT_EQ(state.stored.replaceHistory.size(), 15u);
    EXPECT_EQ(state.stored.replaceHistory.back().find, U"14");
    ASSERT_EQ(state.stored.filterHistory.size(), 15u);
    EXPECT_EQ(state.stored.filterHistory.back().code, U"14");
    EXPECT_EQ(child<QComboBox>("ctrl_comFind")->count(), 15);
}

TEST_F(PanelTest, TypedTextStaysAsTypedBesideLongerEntries) {
    // A text the user types is what the step uses, even when an entry of the history begins with it.
    state.stored.filterHistory = {{U"abc", 1}};
    state.stored.replaceHistory = {{U"xyz", U"r", 0, 0}};
    build();
    panel->applySettings();
    panel->show();
    child<QComboBox>("ctrl_comFilterState")->setCurrentIndex(1);
    child<QComboBox>("ctrl_comReplaceState")->setCurrentIndex(1);
    struct Case {
        const char* box;
        QString typed;
    };
    for (const Case& c : {Case{"ctrl_comFilter", "a"}, Case{"ctrl_comFilter", "过滤"}, Case{"ctrl_comFind", "x"}}) {
        auto* box = child<QComboBox>(c.box);
        box->setFocus();
        box->lineEdit()->clear();
        for (const QChar ch : c.typed) // one key press per character, as a user (or an input method) types
            QTest::sendKeyEvent(QTest::Click, box->lineEdit(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(box->currentText(), c.typed) << c.box;
    }
    EXPECT_EQ(panel->stageSettings().filterCode, U"过滤");
    EXPECT_EQ(panel->stageSettings().findText, U"x");
}
