#include "links/ui/RulePanel.h"

#include "common/ui/AppContext.h"

RulePanel::RulePanel(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("rulePanel");
}

void RulePanel::onChangeScreen() {}
void RulePanel::applySettings() {}
void RulePanel::storeSettings() {}
