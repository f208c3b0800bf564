#pragma once
// The row editor of the link table: link, extraction code and remark of one row; the type is shown
// read-only. OK refuses a link shorter than 3 characters.

#include "links/LinkRecord.h"

#include <QDialog>

#include <functional>

class Dialogs;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class HyperlinkEditor final : public QDialog {
    Q_OBJECT
public:
    /// `save` receives the edited values when OK is accepted.
    HyperlinkEditor(QWidget* parent, Dialogs& dialogs, const links::LinkRecord& values,
                    std::function<void(links::LinkRecord)> save);

    /// The OK button's action: checks the link, saves and closes.
    void onOk();

private:
    void initUI();

    Dialogs& dialogs_;
    links::LinkRecord values_;
    std::function<void(links::LinkRecord)> save_;
    QLineEdit* str_hyperlink = nullptr;
    QLineEdit* str_Code = nullptr;
    QLabel* str_type = nullptr;
    QPlainTextEdit* ctrl_textRematk = nullptr;
};
