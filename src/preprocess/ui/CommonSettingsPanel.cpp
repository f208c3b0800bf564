#include "preprocess/ui/CommonSettingsPanel.h"

#include "common/ui/AppContext.h"

CommonSettingsPanel::CommonSettingsPanel(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("commonSettingsPanel");
}

QString CommonSettingsPanel::baseSetupChange(const QString& text, int) { return text; }
bool CommonSettingsPanel::isFormatText() const { return false; }
void CommonSettingsPanel::recordFilterLog() {}
void CommonSettingsPanel::recordReplaceLog() {}
void CommonSettingsPanel::applySettings() {}
void CommonSettingsPanel::storeSettings() {}
