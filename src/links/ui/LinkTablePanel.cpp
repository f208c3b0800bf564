#include "links/ui/LinkTablePanel.h"

#include "common/ui/AppContext.h"

LinkTablePanel::LinkTablePanel(AppContext& context, QWidget* parent) : QWidget(parent), context_(context) {
    setObjectName("linkTablePanel");
}

int LinkTablePanel::rowCount() const { return 0; }
void LinkTablePanel::clearAll() {}
std::span<const links::LinkRecord> LinkTablePanel::records() const { return {}; }
