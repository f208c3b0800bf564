#include "app/MainWindow.h"

#include "clipboard/MemoryClipboard.h"
#include "common/ProgramPath.h"
#include "links/PresetRules.h"
#include "preprocess/ui/CommonSettingsPanel.h"
#include "store/Database.h"
#include "store/Setup.h"
#include "text/ui/TextPanel.h"

#include "../../common/ui/FixedDialogs.h"

#include <QCheckBox>
#include <QComboBox>

#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <fstream>
#include <set>
#include <QTextEdit>

#include <fstream>

#include <gtest/gtest.h>

namespace {

class MainWindowSetup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        constant::setPortableFolder(std::filesystem::path(dir.path().toStdU16String()));
    }
    void TearDown() override { constant::setPortableFolder({}); }

    std::unique_ptr<MainWindow> start() {
        auto window = std::make_unique<MainWindow>(
            dir.path(), [] { return std::make_unique<clipboard::MemoryClipboard>(); }, &dialogs);
        window->show();
        return window;
    }
    std::filesystem::path db() const { return std::filesystem::path(dir.path().toStdU16String()) / "system.db"; }
    static std::string stored(const std::string& key) { return publicMethods::getDatabSetup(key, nullptr, "<none>"); }

    QTemporaryDir dir;
    FixedDialogs dialogs;
};

} // namespace

TEST_F(MainWindowSetup, FirstStartInAnEmptyFolder) {
    auto window = start();
    EXPECT_TRUE(std::filesystem::is_regular_file(db()));
    const AppState& s = window->appState();
    EXPECT_EQ(s.stored.intTipTime, 8);
    EXPECT_EQ(s.stored.isEditableTextBox, 0);
    EXPECT_TRUE(window->textPanel()->textBox()->isReadOnly());
    EXPECT_EQ(s.stored.isAutoRun, 0);
    EXPECT_FALSE(s.isListening);
    EXPECT_EQ(s.stored.isAutoSave, 1);
    EXPECT_EQ(s.stored.strCode, "UTF-8");
    EXPECT_TRUE(s.stored.isBlankLine && s.stored.isBlankIndent && s.stored.isCleanHtml);
    EXPECT_EQ(s.stored.intConnectModel, 0);
    EXPECT_TRUE(s.stored.replaceHistory.empty() && s.stored.filterHistory.empty() && s.stored.listChkValue.empty());
    // The preset rules of a new database, then the custom entry with id 0.
    const auto presets = links::presetRules();
    ASSERT_EQ(s.listIds.size(), static_cast<qsizetype>(presets.size() + 1));
    EXPECT_EQ(s.listIds.last(), 0);
    EXPECT_EQ(s.listScreenNames.last(), QStringLiteral("【自定义规则】"));
    for (size_t i = 0; i < presets.size(); ++i)
        EXPECT_EQ(s.listScreenNames[static_cast<qsizetype>(i)], QString::fromStdU32String(presets[i].rule.name));
    EXPECT_EQ(s.stored.intScreen, 0);
    EXPECT_FALSE(window->statusArea()->toPlainText().contains(QStringLiteral("system.db")));

    window->close();
    EXPECT_EQ(stored("BlankLink"), "1");
    EXPECT_EQ(stored("MulScreen"), "");
    EXPECT_EQ(stored("Screen"), "0");
    EXPECT_EQ(stored("ConnectModel"), "0");
}

TEST_F(MainWindowSetup, StoredSettingsAndHistoriesSurviveARestart) {
    ASSERT_FALSE(publicMethods::initDatabase(links::presetRules(), links::earlierPresetRules()));
    ASSERT_TRUE(publicMethods::setDatabFromSQL("DELETE FROM screen"));
    std::int64_t id = 0;
    for (const char* name : {"甲", "乙", "丙"})
        ASSERT_TRUE(publicMethods::setDatabFromSQL("INSERT INTO screen (id,name,expression) VALUES (?,?,?)",
                                                   {++id, std::string(name), std::string("https://x.cn/*")}));
    settings::StoredSettings s;
    s.intTipTime = 3;
    s.isEditableTextBox = 1;
    s.isAutoCapture = 1;
    s.isAutoSave = 0;
    s.strCode = "GBK";
    s.isBlankLine = false;
    s.isCleanHtml = false;
    s.listChkValue = {3, 1};
    s.intScreen = 2;
    s.intConnectModel = 3;
    s.filterHistory = {{U"'\"噪", 1}, {U"abc", 0}};
    s.replaceHistory = {{U"单'双\"", U"替换", 1, 0}};
    for (auto& [key, value] : settings::dialogRows(s))
        ASSERT_TRUE(publicMethods::updateDbSetup(key, value));
    for (auto& [key, value] : settings::settingsRows(s))
        ASSERT_TRUE(publicMethods::updateDbSetup(key, value));

    for (int run = 0; run < 2; ++run) {
        auto window = start();
        const AppState& st = window->appState();
        EXPECT_EQ(st.stored.intTipTime, 3);
        EXPECT_EQ(st.stored.isEditableTextBox, 1);
        EXPECT_FALSE(window->textPanel()->textBox()->isReadOnly());
        EXPECT_EQ(st.stored.isAutoCapture, 1);
        EXPECT_EQ(st.stored.isAutoSave, 0);
        EXPECT_EQ(st.stored.strCode, "GBK");
        EXPECT_FALSE(st.stored.isBlankLine);
        EXPECT_TRUE(st.stored.isBlankIndent);
        EXPECT_FALSE(st.stored.isCleanHtml);
        EXPECT_EQ(st.stored.listChkValue, (std::vector<int>{3, 1}));
        EXPECT_EQ(st.stored.intScreen, 2);
        EXPECT_EQ(st.stored.intConnectModel, 3);
        EXPECT_EQ(st.listIds, (QList<int>{1, 2, 3, 0}));
        EXPECT_EQ(st.listScreenNames, (QStringList{"甲", "乙", "丙", "【自定义规则】"}));
        EXPECT_EQ(st.stored.filterHistory,
                  (std::vector<settings::FilterEntry>{{U"'\"噪", 1}, {U"abc", 0}}));
        EXPECT_EQ(st.stored.replaceHistory, (std::vector<settings::ReplaceEntry>{{U"单'双\"", U"替换", 1, 0}}));
        window->close();
        EXPECT_EQ(stored("Find1"), "单'双\"") << "run " << run;
        EXPECT_EQ(stored("Screen"), "2");
        EXPECT_EQ(stored("MulScreen"), "3,1");
    }
}

// What the user sets in the panels' controls, not in the table, shows in the same controls after a
// normal close and a new start.
TEST_F(MainWindowSetup, PanelChoicesShowAgainAfterARestart) {
    ASSERT_FALSE(publicMethods::initDatabase(links::presetRules(), links::earlierPresetRules()));
    ASSERT_TRUE(publicMethods::setDatabFromSQL("DELETE FROM screen"));
    std::int64_t id = 0;
    for (const char* name : {"甲", "乙", "丙"})
        ASSERT_TRUE(publicMethods::setDatabFromSQL("INSERT INTO screen (id,name,expression) VALUES (?,?,?)",
                                                   {++id, std::string(name), std::string("https://x.cn/*")}));
    auto combo = [](MainWindow& w, const char* name) {
        auto* box = w.findChild<QComboBox*>(QString::fromLatin1(name));
        EXPECT_NE(box, nullptr) << name;
        return box;
    };
    auto check = [](MainWindow& w, const char* name) {
        auto* box = w.findChild<QCheckBox*>(QString::fromLatin1(name));
        EXPECT_NE(box, nullptr) << name;
        return box;
    };
    {
        auto window = start();
        combo(*window, "ctrl_comScreen")->setCurrentIndex(2);
        check(*window, "ctrl_chkScreen2")->click(); // ticking order: 丙 before 甲
        check(*window, "ctrl_chkScreen0")->click();
        check(*window, "ctrl_chkBlankLink")->click();
        check(*window, "ctrl_chkHtml")->click();
        combo(*window, "ctrl_comConnectModel")->setCurrentIndex(2);
        combo(*window, "ctrl_comFilter")->setEditText(QStringLiteral("噪'\""));
        combo(*window, "ctrl_comRelation")->setCurrentIndex(1);
        window->commonSettingsPanel()->recordFilterLog();
        combo(*window, "ctrl_comFind")->setEditText(QStringLiteral("找\"'"));
        combo(*window, "ctrl_comReplace")->setEditText(QStringLiteral("换"));
        check(*window, "ctrl_chkRegular")->setChecked(true);
        window->commonSettingsPanel()->recordReplaceLog();
        ASSERT_TRUE(window->close());
    }
    EXPECT_EQ(stored("MulScreen"), "3,1");
    for (int run = 0; run < 2; ++run) {
        auto window = start();
        EXPECT_EQ(combo(*window, "ctrl_comScreen")->currentIndex(), 2) << "run " << run;
        EXPECT_EQ(combo(*window, "ctrl_comScreen")->currentText(), QStringLiteral("丙"));
        EXPECT_TRUE(check(*window, "ctrl_chkScreen0")->isChecked());
        EXPECT_FALSE(check(*window, "ctrl_chkScreen1")->isChecked());
        EXPECT_TRUE(check(*window, "ctrl_chkScreen2")->isChecked());
        EXPECT_FALSE(check(*window, "ctrl_chkBlankLink")->isChecked());
        EXPECT_TRUE(check(*window, "ctrl_chkBlankIndent")->isChecked());
        EXPECT_FALSE(check(*window, "ctrl_chkHtml")->isChecked());
        EXPECT_EQ(combo(*window, "ctrl_comConnectModel")->currentIndex(), 2);
        QComboBox* filter = combo(*window, "ctrl_comFilter");
        ASSERT_EQ(filter->count(), 4); // the three fixed entries, then the history
        EXPECT_EQ(filter->itemText(3), QStringLiteral("噪'\""));
        QComboBox* find = combo(*window, "ctrl_comFind");
        ASSERT_EQ(find->count(), 1);
        EXPECT_EQ(find->itemText(0), QStringLiteral("找\"'"));
        EXPECT_EQ(combo(*window, "ctrl_comReplace")->itemText(0), QStringLiteral("换"));
        ASSERT_EQ(window->appState().stored.filterHistory.size(), 1u);
        EXPECT_EQ(window->appState().stored.filterHistory[0].model, 1);
        ASSERT_EQ(window->appState().stored.replaceHistory.size(), 1u);
        EXPECT_EQ(window->appState().stored.replaceHistory[0].regular, 1);
        EXPECT_TRUE(window->textPanel()->textBox()->isReadOnly());
        ASSERT_TRUE(window->close());
        EXPECT_EQ(stored("MulScreen"), "3,1");
    }
}

// The dialog's flags are integers where any non-zero value is on.
TEST_F(MainWindowSetup, NonZeroStoredFlagsCountAsOn) {
    ASSERT_FALSE(publicMethods::initDatabase(links::presetRules(), links::earlierPresetRules()));
    for (const char* key : {"EditEnable", "Capture", "AutoSave"})
        ASSERT_TRUE(publicMethods::updateDbSetup(key, " 2 "));
    auto window = start();
    const AppState& s = window->appState();
    EXPECT_EQ(s.stored.isEditableTextBox, 1);
    EXPECT_EQ(s.stored.isAutoCapture, 1);
    EXPECT_EQ(s.stored.isAutoSave, 1);
    EXPECT_FALSE(window->textPanel()->textBox()->isReadOnly());
}

TEST_F(MainWindowSetup, AStoredPositionBeyondTheRuleListSelectsTheFirst) {
    ASSERT_FALSE(publicMethods::initDatabase(links::presetRules(), links::earlierPresetRules()));
    ASSERT_TRUE(publicMethods::updateDbSetup("Screen", "40"));
    auto window = start();
    EXPECT_EQ(window->appState().stored.intScreen, 0);
}

TEST_F(MainWindowSetup, AnUnusableProgramFolderRunsOnDefaults) {
    // A folder in place of the database: neither opened nor created, even by root.
    std::filesystem::create_directory(db());
    {
        auto window = start();
        const AppState& s = window->appState();
        EXPECT_EQ(s.stored.intTipTime, 8);
        EXPECT_EQ(s.stored.isAutoSave, 1);
        EXPECT_EQ(s.listIds, QList<int>{0});
        EXPECT_EQ(s.listScreenNames, QStringList{"【自定义规则】"});
        const QString status = window->statusArea()->toPlainText();
        EXPECT_EQ(status.count(QStringLiteral("无法打开或创建设置数据库")), 1) << status.toStdString();
        window->close();
    }
    EXPECT_TRUE(std::filesystem::is_directory(db()));
}

TEST_F(MainWindowSetup, AnUnreadableRuleListAndAFailedSaveAreReported) {
    ASSERT_FALSE(publicMethods::initDatabase(links::presetRules(), links::earlierPresetRules()));
    // A view for `setup` and a `screen` without its sort column: writing a setting and reading the rule list fail.
    ASSERT_TRUE(publicMethods::setDatabFromSQL("DROP TABLE screen"));
    ASSERT_TRUE(publicMethods::setDatabFromSQL("CREATE TABLE screen (id Integer PRIMARY KEY, name Text)"));
    ASSERT_TRUE(publicMethods::setDatabFromSQL("DROP TABLE setup"));
    ASSERT_TRUE(publicMethods::setDatabFromSQL("CREATE VIEW setup AS SELECT 1 AS id, 'x' AS name, '1' AS value"));
    auto window = start();
    const QString status = window->statusArea()->toPlainText();
    EXPECT_TRUE(status.startsWith(QStringLiteral("无法读取筛选规则"))) << status.toStdString();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    window->close();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.front().startsWith(QStringLiteral("保存设置|"))) << dialogs.errors.front().toStdString();
}

TEST_F(MainWindowSetup, AStartUpFailureStaysInSightWhenListeningStartsByItself) {
    ASSERT_FALSE(publicMethods::initDatabase(links::presetRules(), links::earlierPresetRules()));
    ASSERT_TRUE(publicMethods::updateDbSetup("AutoStart", "1"));
    ASSERT_TRUE(publicMethods::setDatabFromSQL("DROP TABLE screen"));
    ASSERT_TRUE(publicMethods::setDatabFromSQL("CREATE TABLE screen (id Integer PRIMARY KEY, name Text)"));
    auto window = start();
    ASSERT_TRUE(window->appState().isListening);
    const QString status = window->statusArea()->toPlainText();
    const qsizetype started = status.indexOf(QStringLiteral("已经开始对系统剪切板进行监听中"));
    const qsizetype failure = status.indexOf(QStringLiteral("无法读取筛选规则"));
    EXPECT_GE(started, 0) << status.toStdString();
    EXPECT_GT(failure, started) << status.toStdString();
    window->stop(0);
}

TEST_F(MainWindowSetup, TemporariesLeftByACrashAreRemovedAtStart) {
    const std::filesystem::path folder = dir.path().toStdString();
    for (const char* name : {".record.xlsx.00ff00ff00ff.tmp", "record.txt.77-0-0.tmp", "keep.tmp"})
        std::ofstream(folder / name) << "x";
    auto window = start();
    EXPECT_FALSE(std::filesystem::exists(folder / ".record.xlsx.00ff00ff00ff.tmp"));
    EXPECT_FALSE(std::filesystem::exists(folder / "record.txt.77-0-0.tmp"));
    EXPECT_TRUE(std::filesystem::exists(folder / "keep.tmp"));
}

namespace {

/// An installed copy: the executable's folder holds nothing else, the shipped files lie in
/// share/quarrion beside it, and the data folder comes from XDG_DATA_HOME.
class InstalledMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "a Windows program keeps its data in its own folder: there is no installed layout";
#endif
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        std::filesystem::create_directories(root / "usr" / "bin");
        std::filesystem::create_directories(root / "usr" / "share" / "quarrion" / "images");
        constant::setPortableFolder({});
        constant::setSelfPath(root / "usr" / "bin");
        oldXdg = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString((root / "xdg").string()));
    }
    void TearDown() override {
        qputenv("XDG_DATA_HOME", oldXdg);
        constant::setPortableFolder({});
    }
    std::unique_ptr<MainWindow> start() {
        auto window = std::make_unique<MainWindow>(
            QString(), [] { return std::make_unique<clipboard::MemoryClipboard>(); }, &dialogs);
        window->show();
        return window;
    }
    /// Every path under the installed prefix.
    std::set<std::filesystem::path> installed() const {
        std::set<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "usr"))
            paths.insert(entry.path());
        return paths;
    }

    QTemporaryDir dir;
    std::filesystem::path root;
    QByteArray oldXdg;
    FixedDialogs dialogs;
};

} // namespace

TEST_F(InstalledMainWindow, SettingsSurviveARestartInTheDataFolder) {
    const auto shipped = installed();
    {
        auto window = start();
        EXPECT_TRUE(std::filesystem::is_regular_file(root / "xdg" / "Quarrion" / "system.db"));
        window->findChild<QComboBox*>("ctrl_comConnectModel")->setCurrentIndex(2);
        window->close();
    }
    auto window = start();
    EXPECT_EQ(window->appState().stored.intConnectModel, 2);
    EXPECT_FALSE(window->statusArea()->toPlainText().contains(QStringLiteral("system.db")));
    window->close();
    EXPECT_EQ(installed(), shipped) << "nothing is written beside an installed program";
}

TEST_F(InstalledMainWindow, ADataFolderThatCannotBeMadeRunsOnDefaults) {
    // A file where the data folder's parent should be: not even root can make the folder.
    std::ofstream(root / "xdg") << "file";
    auto window = start();
    EXPECT_EQ(window->appState().stored.intTipTime, 8);
    EXPECT_EQ(window->appState().listScreenNames, QStringList{"【自定义规则】"});
    const QString status = window->statusArea()->toPlainText();
    EXPECT_EQ(status.count(QStringLiteral("无法打开或创建设置数据库")), 1) << status.toStdString();
    window->close();
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "xdg"));
}
