#include "common/ui/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

std::unique_ptr<QMessageBox> questionBox(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, title, text, buttons, parent);
    box->setDefaultButton(QMessageBox::Yes);
    return box;
}

bool WidgetDialogs::askYesNo(QWidget* parent, const QString& title, const QString& text) {
    return questionBox(parent, title, text, QMessageBox::Yes | QMessageBox::No)->exec() == QMessageBox::Yes;
}

Dialogs::Answer WidgetDialogs::askYesNoCancel(QWidget* parent, const QString& title, const QString& text) {
    switch (questionBox(parent, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)->exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    default: return Answer::Cancel;
    }
}

void WidgetDialogs::info(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text);
}

void WidgetDialogs::error(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::critical(parent, title, text);
}

QString WidgetDialogs::savePath(QWidget* parent, const QString& title, const QString& initialName,
                                const QStringList& filters, const QString& defaultSuffix) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}
