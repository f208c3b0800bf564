#include "settings/ui/TipTimeSpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>

TipTimeSpinBox::TipTimeSpinBox(QWidget* parent) : QSpinBox(parent) {}

QString TipTimeSpinBox::rawText() const {
    return lineEdit()->text();
}

void TipTimeSpinBox::setLegalValue(int value) {
    setValue(value); // rewrites the text even when the value is unchanged (text 'abc' over 8)
}

QValidator::State TipTimeSpinBox::validate(QString& input, int& pos) const {
    const QValidator::State state = QSpinBox::validate(input, pos);
    return state == QValidator::Invalid ? QValidator::Intermediate : state;
}

void TipTimeSpinBox::focusOutEvent(QFocusEvent* event) {
    emit legalizeRequested();
    QSpinBox::focusOutEvent(event);
}

void TipTimeSpinBox::leaveEvent(QEvent* event) {
    emit legalizeRequested();
    QSpinBox::leaveEvent(event);
}

void TipTimeSpinBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) emit legalizeRequested();
    QSpinBox::keyPressEvent(event);
}
