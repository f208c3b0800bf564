#include "text/ui/TextPanel.h"

#include "common/ui/AppContext.h"

#include <QTextEdit>
#include <QVBoxLayout>

TextPanel::TextPanel(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), ctrl_textDatas(new QTextEdit(this)) {
    setObjectName("textPanel");
    ctrl_textDatas->setObjectName("ctrl_textDatas");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ctrl_textDatas);
}

QString TextPanel::getTextContent(const QString& text) { return text; }

bool TextPanel::insertTextContent(const QString& text) {
    if (text.isEmpty()) return false;
    QTextCursor cursor(ctrl_textDatas->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    ++context_.state.intTextCounter;
    return true;
}

QString TextPanel::textContent() const { return ctrl_textDatas->toPlainText(); }
bool TextPanel::isEmpty() const { return ctrl_textDatas->document()->isEmpty(); }

void TextPanel::clearAll() {
    ctrl_textDatas->clear();
    ctrl_textDatas->document()->clearUndoRedoStacks();
}

void TextPanel::applySettings() {}
void TextPanel::storeSettings() {}
