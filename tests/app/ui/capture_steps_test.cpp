// The common-settings steps reach a capture at the stage their selectors name, in both modes,
// and a capture with no step on takes the text as it stands.

#include "app/MainWindow.h"
#include "links/ui/LinkTablePanel.h"
#include "text/ui/TextPanel.h"

#include "../../common/ui/FixedDialogs.h"
#include "SharedClipboard.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Steps {
    int filterStage = 0;
    QString filter;
    int replaceStage = 0;
    QString find, replace;
};

struct Case {
    const char* what;
    Steps steps;
    QString captured;
    QStringList want; // link mode: "link|code" per row; text mode: the box
};

class CaptureStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        QFile::link(QString::fromUtf8(QUARRION_PROGRAM_DIR) + "/images", folder.filePath("images"));
        window = std::make_unique<MainWindow>(folder.path(), testing_clipboard::backendsOf(store), &dialogs);
        window->appState().stored.isAutoSave = 0;
    }

    template <class T> T* child(const char* name) { return window->findChild<T*>(QString::fromLatin1(name)); }

    void set(const Steps& s) {
        child<QComboBox>("ctrl_comFilterState")->setCurrentIndex(s.filterStage);
        child<QComboBox>("ctrl_comFilter")->setEditText(s.filter);
        child<QComboBox>("ctrl_comReplaceState")->setCurrentIndex(s.replaceStage);
        child<QComboBox>("ctrl_comFind")->setEditText(s.find);
        child<QComboBox>("ctrl_comReplace")->setEditText(s.replace);
    }

    QStringList rows() {
        QStringList out;
        const auto q = [](const std::u32string& s) {
            return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size()));
        };
        for (const links::LinkRecord& r : window->linkTablePanel()->records())
            out << q(r.link) + '|' + q(r.code);
        return out;
    }

    QTemporaryDir folder;
    std::shared_ptr<testing_clipboard::Store> store = std::make_shared<testing_clipboard::Store>();
    FixedDialogs dialogs{Dialogs::Answer::Yes};
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(CaptureStepsTest, LinkModeRunsEachStepAtItsStage) {
    child<QLineEdit>("ctrl_textExpression")->setText(QStringLiteral("https://h.test/s/[0-9a-z]+"));
    child<QLineEdit>("ctrl_textDomain")->clear();
    child<QLineEdit>("ctrl_textExtractionCode")->setText(QStringLiteral("提取码"));
    const Case cases[] = {
        {"no step on", {}, QStringLiteral("  https://h.test/s/1a 提取码：ab12"), {"https://h.test/s/1a|ab12"}},
        {"noise filtered from the text the code is looked for in, after capture",
         {2, QStringLiteral("※")},
         QStringLiteral("https://h.test/s/1a 提※取码：ab12"),
         {"https://h.test/s/1a|ab12"}},
        {"noise filtered before capture",
         {1, QStringLiteral("※")},
         QStringLiteral("https://h.test/s/1※a"),
         {"https://h.test/s/1a|"}},
        {"replaced in each link after capture",
         {0, {}, 2, QStringLiteral("h.test"), QStringLiteral("x.test")},
         QStringLiteral("https://h.test/s/1a 提取码：ab12"),
         {"https://x.test/s/1a|ab12"}},
        {"replaced in the text before capture",
         {0, {}, 1, QStringLiteral("hxxps"), QStringLiteral("https")},
         QStringLiteral("hxxps://h.test/s/2b"),
         {"https://h.test/s/2b|"}},
    };
    for (const Case& c : cases) {
        window->linkTablePanel()->clearAll();
        set(c.steps);
        window->handleMethod(c.captured);
        EXPECT_EQ(rows(), c.want) << c.what;
    }
}

TEST_F(CaptureStepsTest, TextModeRunsEachStepAtItsStage) {
    child<QTabWidget>("ctrl_multiSource")->setCurrentIndex(1);
    const Case cases[] = {
        {"no step on", {}, QStringLiteral("a-b\r\nc"), {"a-b\nc"}},
        {"replaced before capture",
         {0, {}, 1, QStringLiteral("-"), QStringLiteral("+")},
         QStringLiteral("a-b"),
         {"a+b"}},
        {"replaced after capture, in the cleaned text",
         {0, {}, 2, QStringLiteral("\n"), QStringLiteral("|")},
         QStringLiteral("a\n\n\nb"),
         {"a|b"}},
        {"filtered after capture", {2, QStringLiteral("※")}, QStringLiteral("a※b"), {"ab"}},
    };
    for (const Case& c : cases) {
        window->textPanel()->clearAll();
        set(c.steps);
        window->handleMethod(c.captured);
        EXPECT_EQ(QStringList{window->textPanel()->textContent()}, c.want) << c.what;
    }
}
