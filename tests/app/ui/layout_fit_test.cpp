// Every window laid out in the program's font with long Chinese texts: no label, line or button
// is cut by its box, comparing what the font needs with the geometry each control got.
#include "app/MainWindow.h"
#include "common/constant.h"
#include "common/ui/Fonts.h"
#include "common/ui/OpenFileButton.h"
#include "common/ui/Status.h"
#include "common/ui/ToolTip.h"
#include "links/PresetRules.h"
#include "links/ScreenStore.h"
#include "links/ui/HyperlinkEditor.h"
#include "links/ui/LinkTablePanel.h"
#include "links/ui/RulePanel.h"
#include "links/ui/ScreenEditer.h"
#include "links/ui/ScreenManager.h"
#include "settings/ui/SetupDialog.h"

#include "../../common/ui/FixedDialogs.h"
#include "../../common/ui/ProgramImages.h"
#include "SharedClipboard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <functional>
#include <gtest/gtest.h>

namespace {

QString qs(std::u32string_view text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

QString caption(const QAbstractButton* button) {
    QString text = button->text();
    return text.remove(QLatin1Char('&'));
}

/// What of `root` that is shown has its text cut by its own box, one line per control.
QStringList cutControls(QWidget* root) {
    QStringList cut;
    auto report = [&](const QWidget* w, const QString& why) {
        cut << QStringLiteral("%1 (%2): %3")
                   .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), why);
    };
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || w->width() <= 0) continue;
        const QFontMetrics fm(w->font());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty() || !label->pixmap().isNull()) continue;
            if (label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height())
                    report(w, QStringLiteral("needs %1 px of height, has %2")
                                  .arg(label->heightForWidth(label->width()))
                                  .arg(label->height()));
            } else if ((label->width() < label->minimumSizeHint().width() ||
                        label->height() < label->minimumSizeHint().height()) &&
                       !publicMethods::toolTipOf(label)) { // a cut text with a tip is shown whole in it
                report(w, QStringLiteral("needs %1x%2, has %3x%4")
                              .arg(label->minimumSizeHint().width())
                              .arg(label->minimumSizeHint().height())
                              .arg(label->width())
                              .arg(label->height()));
            }
        } else if (auto* tool = qobject_cast<QToolButton*>(w)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) {
                if (tool->width() < tool->iconSize().width() || tool->height() < tool->iconSize().height())
                    report(w, QStringLiteral("icon larger than the button"));
            } else if (fm.horizontalAdvance(caption(tool)) > tool->width() - 4 || fm.height() > tool->height()) {
                report(w, QStringLiteral("caption \"%1\" wider or taller than the button").arg(caption(tool)));
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (caption(button).isEmpty()) continue;
            QStyleOptionButton option;
            option.initFrom(button);
            const bool box = qobject_cast<QCheckBox*>(button) != nullptr;
            const QRect room = button->style()->subElementRect(
                box ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, button);
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            if (fm.horizontalAdvance(caption(button)) + icon > room.width() || fm.height() > room.height())
                report(w, QStringLiteral("caption \"%1\" needs %2x%3, has %4x%5")
                              .arg(caption(button))
                              .arg(fm.horizontalAdvance(caption(button)) + icon)
                              .arg(fm.height())
                              .arg(room.width())
                              .arg(room.height()));
        } else if (auto* area = qobject_cast<QPlainTextEdit*>(w)) {
            // A note of three lines in the area made three lines high shows without scrolling.
            if (area->document()->lineCount() <= 3 && area->verticalScrollBar()->maximum() > 0)
                report(w, QStringLiteral("%1 lines need a scroll bar").arg(area->document()->lineCount()));
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
            // The line of a drop-down or a spin box is sized by its owner, which is checked instead.
            if (qobject_cast<QLineEdit*>(w) &&
                (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())))
                continue;
            if (w->height() < w->minimumSizeHint().height())
                report(w, QStringLiteral("line needs %1 px of height, has %2")
                              .arg(w->minimumSizeHint().height())
                              .arg(w->height()));
        }
    }
    return cut;
}

/// Every tooltip of `root`'s controls, opened: each line of it fits the tip's window.
QStringList cutTips(QWidget* root) {
    QStringList cut;
    for (QWidget* control : root->findChildren<QWidget*>()) {
        ToolTip* tip = publicMethods::toolTipOf(control);
        if (!tip || !control->isVisibleTo(root)) continue;
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(control, &enter);
        if (!tip->tipWindow()) continue; // a tip shown only when a text is cut
        auto* area = tip->tipWindow()->findChild<QTextEdit*>(QStringLiteral("tipText"));
        const QSizeF need = area->document()->size();
        if (area->document()->idealWidth() > area->viewport()->width() || need.height() > area->viewport()->height())
            cut << QStringLiteral("%1: tip needs %2x%3, has %4x%5")
                       .arg(control->objectName())
                       .arg(area->document()->idealWidth())
                       .arg(need.height())
                       .arg(area->viewport()->width())
                       .arg(area->viewport()->height());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(control, &leave);
    }
    return cut;
}

class LayoutFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { publicMethods::installApplicationFont(); }
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        testing_ui::addProgramImages(folder.path());
        window = std::make_unique<MainWindow>(
            folder.path(), testing_clipboard::backendsOf(std::make_shared<testing_clipboard::Store>()), &dialogs);
        window->appState().stored.intTipTime = 8;
        window->show(); // system.db with the preset rules
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override { window.reset(); }

    QLabel* note() { return window->findChild<QLabel*>(QStringLiteral("ctrl_labelNote")); }
    /// Rows the note's lines take, laid out at the width its box leaves them.
    int noteHeight() {
        QTextDocument layout;
        layout.setDefaultFont(note()->font());
        layout.setDocumentMargin(0);
        layout.setHtml(note()->text());
        layout.setTextWidth(note()->contentsRect().width());
        return static_cast<int>(layout.size().height());
    }

    QTemporaryDir folder;
    FixedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

// A folder name of 30 Chinese characters, as an export path.
const QString kLongPath = QStringLiteral("/home/用户/") + QString(30, QChar(0x6587)) + QStringLiteral("/捕获数据.txt");
const QString kLongName = QStringLiteral("这是一个名字很长的链接筛选规则");
const QString kLongText = QString(120, QChar(0x957F));

TEST(ProgramFont, HasTheMetricsTheLayoutsWereMadeFor) {
    publicMethods::installApplicationFont();
    const QFont font = QApplication::font();
    const QFontMetrics fm(font);
    EXPECT_EQ(QFontInfo(font).pixelSize(), 12);
    EXPECT_EQ(fm.horizontalAdvance(QStringLiteral("链")), 12);
    EXPECT_EQ(fm.horizontalAdvance(QLatin1Char('0')), 6);
    EXPECT_EQ(fm.horizontalAdvance(QStringLiteral("m3x9")), 24);
    EXPECT_EQ(publicMethods::charsWidth(fm, 33), 198);
    // One face for every script: the height Qt sizes a control by is the height the Chinese text needs.
    EXPECT_EQ(QFontInfo(font).family(), QFontInfo(QFont(QStringLiteral("宋体"), 9)).family());
}

TEST_F(LayoutFit, EveryWindowShowsItsTextsWhole) {
    struct Case {
        const char* what;
        std::function<QWidget*()> open; // the window to look at, laid out with long texts
    };
    std::unique_ptr<QWidget> dialog;
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("ctrl_multiSource"));
    const Case cases[] = {
        {"main window, link tab",
         [&]() -> QWidget* {
             window->linkTablePanel()->appendRecords(
                 {{U"https://pan.baidu.com/s/1abcdefghijklmnopqrstuvwxyz0123456789", U"m3x9",
                   U"很长的备注文字很长的备注文字很长的备注", U"百度网盘"}});
             return window.get();
         }},
        {"main window, text tab",
         [&]() -> QWidget* {
             tabs->setCurrentIndex(1);
             return window.get();
         }},
        {"main window, status line with an export to a long path",
         [&]() -> QWidget* {
             tabs->setCurrentIndex(0);
             const std::string_view done = constant::STR_EXPORT_DONE;
             window->setStatusContent(QString::fromUtf8(done.data(), static_cast<qsizetype>(done.size()))
                                          .replace(QStringLiteral("{}"), kLongPath),
                                      publicMethods::openFileButton(kLongPath));
             return window.get();
         }},
        {"rule manager with a long rule",
         [&]() -> QWidget* {
             links::ScreenInfo rule;
             rule.name = kLongName.toStdU32String();
             rule.expression = U"https://pan.baidu.com/s/*";
             rule.extraction = U"提取码|提取密码|访问码|分享码";
             rule.note = kLongText.toStdU32String();
             links::insertScreenInfo(rule);
             dialog = std::make_unique<ScreenManager>(window.get(), dialogs, folder.path(), 8);
             dialog->show();
             return dialog.get();
         }},
        {"rule editor of a preset rule",
         [&]() -> QWidget* {
             auto manager = std::make_unique<ScreenManager>(window.get(), dialogs, folder.path(), 8);
             auto* editer = new ScreenEditer(manager.get(), 8, 1);
             editer->initDatas();
             editer->show();
             dialog = std::move(manager);
             return editer;
         }},
        {"settings dialog",
         [&]() -> QWidget* {
             dialog = std::make_unique<SetupDialog>(window.get(), &window->appState(), nullptr, 8);
             dialog->show();
             return dialog.get();
         }},
        {"link editor",
         [&]() -> QWidget* {
             dialog = std::make_unique<HyperlinkEditor>(
                 window.get(), dialogs,
                 links::LinkRecord{U"https://pan.baidu.com/s/1abc", U"m3x9", U"备注", U"百度网盘"},
                 [](links::LinkRecord) {});
             dialog->show();
             return dialog.get();
         }},
        {"link editor of a rule with a long name",
         [&]() -> QWidget* {
             dialog = std::make_unique<HyperlinkEditor>(
                 window.get(), dialogs,
                 links::LinkRecord{U"https://pan.baidu.com/s/1abc", U"m3x9", U"备注", kLongName.toStdU32String()},
                 [](links::LinkRecord) {});
             dialog->show();
             return dialog.get();
         }},
    };
    for (const Case& c : cases) {
        QWidget* shown = c.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown)) << c.what;
        EXPECT_EQ(cutControls(shown).join(QLatin1Char('\n')).toStdString(), "") << c.what;
        EXPECT_EQ(cutTips(shown).join(QLatin1Char('\n')).toStdString(), "") << c.what;
    }
}

TEST_F(LayoutFit, StatusLineHoldsTwoLinesAndItsOpenButton) {
    QTextEdit* status = window->statusArea();
    const std::string_view done = constant::STR_EXPORT_DONE;
    window->setStatusContent(
        QString::fromUtf8(done.data(), static_cast<qsizetype>(done.size())).replace(QStringLiteral("{}"), kLongPath),
        publicMethods::openFileButton(kLongPath));
    EXPECT_FALSE(publicMethods::statusOverflows(status));
    QWidget* button = publicMethods::statusEmbedded(status);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(status->viewport()->rect().contains(button->geometry())) << button->geometry().y();
    EXPECT_EQ(publicMethods::toolTipOf(status), nullptr); // it fits, so no tip

    // Two lines of the area's font, whatever the message.
    EXPECT_GE(status->viewport()->height(), 2 * QFontMetrics(status->font()).lineSpacing());

    // A message longer than two lines is cut, and shown whole in a tip.
    window->setStatusContent(kLongText + kLongText);
    EXPECT_TRUE(publicMethods::statusOverflows(status));
    ToolTip* tip = publicMethods::toolTipOf(status);
    ASSERT_NE(tip, nullptr);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(status, &enter);
    ASSERT_NE(tip->tipWindow(), nullptr);
    EXPECT_EQ(tip->tipWindow()->findChild<QTextEdit*>("tipText")->toPlainText().remove(QLatin1Char('\n')),
              kLongText + kLongText);
    tip->hidetip();
}

TEST_F(LayoutFit, EveryPresetNoteAndTheCustomHelpShowWhole) {
    auto* rules = window->findChild<QComboBox*>(QStringLiteral("ctrl_comScreen"));
    ASSERT_EQ(rules->count(), static_cast<int>(links::presetRules().size()) + 1);
    for (int i = 0; i < rules->count(); ++i) {
        rules->setCurrentIndex(i);
        window->rulePanel()->onChangeScreen();
        // The last line's ink ends a pixel above its line's end.
        EXPECT_LE(noteHeight() - 1, note()->contentsRect().height()) << rules->itemText(i).toStdString();
        EXPECT_EQ(publicMethods::toolTipOf(note()), nullptr) << rules->itemText(i).toStdString();
    }
}

TEST_F(LayoutFit, ANoteLongerThanItsBoxIsShownWholeInATip) {
    links::ScreenInfo rule;
    rule.name = U"长说明";
    rule.expression = U"https://example.com/*";
    rule.note = kLongText.toStdU32String();
    const std::optional<std::int64_t> id = links::insertScreenInfo(rule);
    ASSERT_TRUE(id);
    // The panel's list was filled at start; the stored rule is picked through its id.
    window->appState().listIds.prepend(static_cast<int>(*id));
    auto* rules = window->findChild<QComboBox*>(QStringLiteral("ctrl_comScreen"));
    rules->insertItem(0, QStringLiteral("长说明"));
    rules->setCurrentIndex(0);
    window->rulePanel()->onChangeScreen();
    EXPECT_GT(noteHeight() - 1, note()->contentsRect().height());
    ToolTip* tip = publicMethods::toolTipOf(note());
    ASSERT_NE(tip, nullptr);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(note(), &enter);
    ASSERT_NE(tip->tipWindow(), nullptr);
    EXPECT_EQ(tip->tipWindow()->findChild<QTextEdit*>("tipText")->toPlainText().remove(QLatin1Char('\n')), kLongText);
    tip->hidetip();
}

TEST_F(LayoutFit, CodesFitTheirColumnAndCutCellsShowWholeInATip) {
    LinkTablePanel* panel = window->linkTablePanel();
    const QString remark = QStringLiteral("很长的备注文字很长的备注文字很长的备注文字");
    panel->appendRecords({{U"https://pan.baidu.com/s/1abc", U"m3x9", remark.toStdU32String(), U"百度网盘"}});
    QTableView* table = panel->table();
    const QModelIndex code = table->model()->index(0, 2);
    const QModelIndex note = table->model()->index(0, 3);
    EXPECT_EQ(table->columnWidth(2), 40);
    EXPECT_FALSE(publicMethods::cellTextCut(table, code));
    ASSERT_TRUE(publicMethods::cellTextCut(table, note));

    auto hover = [&](const QModelIndex& index) {
        const QPoint at = table->visualRect(index).center();
        QMouseEvent move(QEvent::MouseMove, at, table->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(table->viewport(), &move);
    };
    hover(code);
    EXPECT_EQ(publicMethods::openToolTip(), nullptr);
    hover(note);
    ToolTip* tip = publicMethods::openToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->tipWindow()->findChild<QTextEdit*>("tipText")->toPlainText(), remark);
    // Above the cell, its left edge on the cell's.
    const QPoint cell = table->viewport()->mapToGlobal(table->visualRect(note).topLeft());
    EXPECT_EQ(tip->tipWindow()->geometry().bottomLeft() + QPoint(0, 1), cell);
    hover(code);
    EXPECT_EQ(publicMethods::openToolTip(), nullptr);
}

} // namespace
