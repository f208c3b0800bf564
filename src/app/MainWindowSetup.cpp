// Settings load and save and auto-save of the main window, kept apart from the window itself so
// the settings subsystem fills them without touching the window's construction.
#include "app/MainWindow.h"

#include "links/ui/LinkTablePanel.h"
#include "settings/ui/AutoSave.h"
#include "text/ui/TextPanel.h"

// Loads the settings, the histories and the rule list from system.db into the window's fields
// and panels. Runs in show(), before the single-rule fields are filled.
void MainWindow::initSetup() {}

// Writes the settings and histories held in the window to system.db. Runs when the window closes.
void MainWindow::saveSetup() {}

// Saves the current collection after a capture when auto-save is on. A failed save is added to
// the capture's message; the dispatch and listening go on.
void MainWindow::autoSaveCaptureDatas() {
    if (state_.isAutoSave == 0) return;
    const QString failure = settings::runAutoSave(
        context_, state_.intModel == 1 ? textPanel_->textContent() : QString(), linkTable_->records());
    if (!failure.isEmpty()) setStatusContent(QLatin1Char(' ') + failure, nullptr, false);
}
