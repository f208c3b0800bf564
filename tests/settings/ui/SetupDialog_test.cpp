#include "settings/ui/SetupDialog.h"

#include "../TempFolder.h"
#include "common/ui/AppContext.h"
#include "common/ui/ToolTip.h"
#include "links/PresetRules.h"
#include "settings/ui/TipTimeSpinBox.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SetupDialogTest : public ::testing::Test {
protected:
    SetupDialogTest() {
        EXPECT_FALSE(publicMethods::initDatabase(links::presetRules(), links::earlierPresetRules()).has_value());
    }

    std::unique_ptr<SetupDialog> open(int tipTime = 8) {
        return std::make_unique<SetupDialog>(nullptr, &state, &textBox, tipTime);
    }
    template <typename T> static T* control(SetupDialog& dialog, const char* name) {
        T* found = dialog.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static std::string stored(const char* key) { return publicMethods::getDatabSetup(key, nullptr, "<none>"); }

    TempFolder folder;
    AppState state;
    QPlainTextEdit textBox;
};

void typeInto(TipTimeSpinBox* spin, const QString& text) {
    spin->findChild<QLineEdit*>()->setText(text);
}

} // namespace

TEST_F(SetupDialogTest, SpinBoxTextIsCorrectedWhenThePointerOrTheFocusLeaves) {
    auto dialog = open();
    auto* spin = control<TipTimeSpinBox>(*dialog, "ctrl_spbRange");
    const std::pair<const char*, int> cases[] = {{"abc", 8}, {"0", 1}, {"-3", 1}, {"75", 60}, {" 12 ", 12}};
    for (const auto& [text, expected] : cases) {
        typeInto(spin, QString::fromUtf8(text));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(spin, &leave);
        EXPECT_EQ(spin->rawText(), QString::number(expected)) << text;
        EXPECT_EQ(dialog->tipTime(), expected) << text;
    }
    typeInto(spin, "abc");
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(spin, &focusOut);
    EXPECT_EQ(spin->rawText(), "8");
}

TEST_F(SetupDialogTest, TooltipsOfTheDialogLastAsLongAsTheCorrectedTime) {
    auto dialog = open(5);
    auto* spin = control<TipTimeSpinBox>(*dialog, "ctrl_spbRange");
    typeInto(spin, "75");
    dialog->onLegalizeTime();
    auto* box = control<QCheckBox>(*dialog, "int_chkAutoSave");
    ToolTip* tip = publicMethods::toolTipOf(box);
    ASSERT_NE(tip, nullptr);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(box, &enter);
    EXPECT_EQ(tip->displayTime(), 60000);
    tip->hidetip();
}

TEST_F(SetupDialogTest, OkCorrectsTheSpinBoxFirst) {
    auto dialog = open();
    typeInto(control<TipTimeSpinBox>(*dialog, "ctrl_spbRange"), "75");
    control<QPushButton>(*dialog, "ctrl_butOK")->click();
    EXPECT_EQ(stored("TipTime"), "60");
    EXPECT_EQ(state.stored.intTipTime, 60);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(SetupDialogTest, UntickedTooltipsStoreZeroAndReopenUntickedShowingEight) {
    auto dialog = open(20);
    auto* tips = control<QCheckBox>(*dialog, "int_chkTipTime");
    auto* spin = control<TipTimeSpinBox>(*dialog, "ctrl_spbRange");
    EXPECT_TRUE(tips->isChecked());
    EXPECT_EQ(spin->rawText(), "20");
    tips->click();
    EXPECT_FALSE(spin->isEnabled());
    control<QPushButton>(*dialog, "ctrl_butOK")->click();
    EXPECT_EQ(stored("TipTime"), "0");
    EXPECT_EQ(state.stored.intTipTime, 0);

    auto again = open(state.stored.intTipTime);
    EXPECT_FALSE(control<QCheckBox>(*again, "int_chkTipTime")->isChecked());
    EXPECT_EQ(control<TipTimeSpinBox>(*again, "ctrl_spbRange")->rawText(), "8");
    EXPECT_FALSE(control<TipTimeSpinBox>(*again, "ctrl_spbRange")->isEnabled());
}

TEST_F(SetupDialogTest, UnknownStoredEncodingShowsAndStoresUtf8) {
    ASSERT_TRUE(publicMethods::updateDbSetup("TextCode", "utf-8"));
    auto dialog = open();
    EXPECT_EQ(control<QComboBox>(*dialog, "ctrl_comCode")->currentText(), "UTF-8");
    dialog->OK();
    EXPECT_EQ(stored("TextCode"), "UTF-8");
    EXPECT_EQ(state.stored.strCode, "UTF-8");
}

TEST_F(SetupDialogTest, StoredChoicesAreShownAgainAndLoadedAtTheNextStart) {
    auto dialog = open();
    EXPECT_TRUE(control<QCheckBox>(*dialog, "int_chkAutoSave")->isChecked()); // default "1"
    control<QCheckBox>(*dialog, "int_chkAutoSave")->click();
    control<QCheckBox>(*dialog, "int_chkAutoStart")->click();
    control<QCheckBox>(*dialog, "int_chkCapture")->click();
    control<QComboBox>(*dialog, "ctrl_comCode")->setCurrentText("GB18030");
    dialog->OK();
    EXPECT_EQ(state.stored.isAutoSave, 0);
    EXPECT_EQ(state.stored.isAutoRun, 1);
    EXPECT_EQ(state.stored.isAutoCapture, 1);
    EXPECT_EQ(state.stored.strCode, "GB18030");
    EXPECT_FALSE(state.isListening); // AutoStart acts at the next start only

    auto again = open();
    EXPECT_FALSE(control<QCheckBox>(*again, "int_chkAutoSave")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(*again, "int_chkAutoStart")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(*again, "int_chkCapture")->isChecked());
    EXPECT_EQ(control<QComboBox>(*again, "ctrl_comCode")->currentText(), "GB18030");

    const settings::LoadedSetup restart = settings::initializeSetup(links::presetRules(), links::earlierPresetRules());
    EXPECT_EQ(restart.settings.isAutoSave, 0);
    EXPECT_EQ(restart.settings.isAutoRun, 1);
    EXPECT_EQ(restart.settings.strCode, "GB18030");
    EXPECT_EQ(restart.settings.intTipTime, 8);
}

TEST_F(SetupDialogTest, CancelLeavesTheStoreAndTheMainWindowAlone) {
    textBox.setReadOnly(true);
    const AppState before = state;
    auto dialog = open();
    control<QCheckBox>(*dialog, "int_chkTipTime")->click();
    control<QCheckBox>(*dialog, "int_chkEditEnable")->click();
    control<QCheckBox>(*dialog, "int_chkAutoSave")->click();
    control<QComboBox>(*dialog, "ctrl_comCode")->setCurrentText("BIG5");
    typeInto(control<TipTimeSpinBox>(*dialog, "ctrl_spbRange"), "33");
    control<QPushButton>(*dialog, "ctrl_butCancel")->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    for (const char* key : {"TipTime", "AutoStart", "Capture", "EditEnable", "AutoSave", "TextCode"})
        EXPECT_EQ(stored(key), "<none>") << key;
    EXPECT_EQ(state.stored.intTipTime, before.stored.intTipTime);
    EXPECT_EQ(state.stored.isEditableTextBox, before.stored.isEditableTextBox);
    EXPECT_EQ(state.stored.isAutoSave, before.stored.isAutoSave);
    EXPECT_EQ(state.stored.strCode, before.stored.strCode);
    EXPECT_TRUE(textBox.isReadOnly());
}

TEST_F(SetupDialogTest, EditableTextBoxTakesTypingAtOnce) {
    textBox.setReadOnly(true);
    auto dialog = open();
    control<QCheckBox>(*dialog, "int_chkEditEnable")->click();
    dialog->OK();
    EXPECT_EQ(state.stored.isEditableTextBox, 1);
    EXPECT_EQ(stored("EditEnable"), "1");
    QTest::keyClicks(&textBox, "typed");
    EXPECT_EQ(textBox.toPlainText(), "typed");

    auto again = open();
    control<QCheckBox>(*again, "int_chkEditEnable")->click();
    again->OK();
    EXPECT_TRUE(textBox.isReadOnly());
    QTest::keyClicks(&textBox, "more");
    EXPECT_EQ(textBox.toPlainText(), "typed");
}

TEST_F(SetupDialogTest, StandsCentredOverItsOwner) {
    QWidget owner;
    owner.setGeometry(100, 50, 685, 550);
    SetupDialog over(&owner, &state, nullptr, 8);
    EXPECT_EQ(over.pos(), QPoint(100 + (685 - 230) / 2, 50 + (550 - 225) / 2));
    EXPECT_EQ(over.size(), QSize(230, 225));
    EXPECT_EQ(over.windowTitle(), "软件设置");
    EXPECT_EQ(open()->pos(), QPoint(250, 100));
}
