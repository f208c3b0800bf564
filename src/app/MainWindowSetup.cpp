// Settings load and save and auto-save of the main window, kept apart from the window itself so
// the settings subsystem fills them without touching the window's construction.
#include "app/MainWindow.h"

#include "app/SessionMirror.h"

#include "common/ProgramPath.h"
#include "common/constant.h"
#include "common/ui/Ucs4.h"
#include "links/PresetRules.h"
#include "links/ui/LinkTablePanel.h"
#include "links/ui/RulePanel.h"
#include "preprocess/ui/CommonSettingsPanel.h"
#include "settings/ui/AutoSave.h"
#include "store/FileHelpers.h"
#include "store/Settings.h"
#include "text/ui/TextPanel.h"

#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

/// The window's fields from the stored settings and the rule list.
void applyStored(const settings::LoadedSetup& loaded, AppState& state) {
    state.stored = loaded.settings;
    // Stored as integers where any non-zero value is on; the window's fields are 0 or 1.
    for (int* flag : {&state.stored.isEditableTextBox, &state.stored.isAutoRun, &state.stored.isAutoCapture,
                      &state.stored.isAutoSave})
        *flag = *flag != 0 ? 1 : 0;

    // The single-rule list: the rules in order, then the custom rule (id 0).
    state.listIds.clear();
    state.listScreenNames.clear();
    for (const auto& rule : loaded.rules) {
        state.listIds.append(rule.id);
        state.listScreenNames.append(publicMethods::fromU32(rule.name));
    }
    state.listIds.append(0);
    state.listScreenNames.append(QString::fromUtf8(constant::STR_CUSTOM_SCREEN.data(),
                                                   static_cast<qsizetype>(constant::STR_CUSTOM_SCREEN.size())));
    state.stored.intScreen = settings::selectedScreen(state.stored.intScreen, static_cast<int>(state.listIds.size()));
}

} // namespace

// Loads the settings, the histories and the rule list from system.db into the window's fields
// and panels. Runs in show(), before the single-rule fields are filled.
QString MainWindow::initSetup() {
    // What a crash left of an atomic write (a half-written workbook, say) goes before anything is saved.
    publicMethods::removeLeftoverTemporaries(constant::dataFolder());

    const settings::LoadedSetup loaded = settings::initializeSetup(links::presetRules(), links::earlierPresetRules());
    setupDbFailed_ = !loaded.ok;
    applyStored(loaded, state_);

    commonSettings_->applySettings();
    rulePanel_->applySettings();
    textPanel_->applySettings();
    textPanel_->textBox()->setReadOnly(state_.stored.isEditableTextBox == 0);

    if (setupDbFailed_)
        return QString::fromUtf8(constant::STR_SETUP_DB_FAILED.data(),
                                 static_cast<qsizetype>(constant::STR_SETUP_DB_FAILED.size()));
    if (!loaded.rulesError.empty())
        return QStringLiteral("@1无法读取筛选规则@1：%1").arg(QString::fromStdString(loaded.rulesError));
    return {};
}

QString MainWindow::restoreSession(std::vector<session::JournalEntry>& left) {
    // The box is laid out once for the whole restored text.
    textPanel_->holdLayout();
    const QString failure = session_->restore(constant::dataFile(constant::STR_SESSION_DB),
                                              rulePanel_->findChild<QTabWidget*>(QStringLiteral("ctrl_multiScreen")),
                                              left);
    textPanel_->releaseLayout();
    return failure;
}

// Writes the settings and histories held in the window to system.db. Runs when the window closes;
// the reason when the save failed, empty otherwise.
QString MainWindow::saveSetup() {
    // A database that could not be used at start is not created behind the user's back at close.
    if (setupDbFailed_) return {};
    commonSettings_->storeSettings();
    rulePanel_->storeSettings();
    textPanel_->storeSettings();
    std::string error;
    if (settings::saveSetup(state_.stored, &error)) return {};
    return QString::fromStdString(error);
}

// Saves the current collection after a capture when auto-save is on. A failed save is added to
// the capture's message; the dispatch and listening go on.
void MainWindow::autoSaveMode(int mode) {
    if (state_.stored.isAutoSave == 0) return;
    if (deferAutoSave_) {
        pendingSave_[mode] = true;
        return;
    }
    const QString failure =
        settings::runAutoSave(context_, mode, mode == 1 ? textPanel_->textContent() : QString(), linkTable_->records());
    if (!failure.isEmpty()) setStatusContent(QLatin1Char(' ') + failure, nullptr, false);
}

// The deferred auto-saves, each from its mode's collection as it stands now: what the last of the
// deferred dispatches would have written.
void MainWindow::flushAutoSave() {
    for (int mode : {0, 1}) {
        if (!pendingSave_[mode]) continue;
        pendingSave_[mode] = false;
        autoSaveMode(mode);
    }
}
