#pragma once
// The settings dialog "软件设置": tooltip time, listening at start, capture on start, the editable
// text box, auto-save and the encoding of written files. "确定" stores the keys in system.db and
// updates the main window at once; "取消" and the close button leave everything as it was.
// Open it with exec(): it is modal and returns when closed.

#include "settings/SetupForm.h"

#include <QDialog>

struct AppState;
class QCheckBox;
class QComboBox;
class QPushButton;
class QPlainTextEdit;
class TipTimeSpinBox;

class SetupDialog final : public QDialog {
    Q_OBJECT
public:
    /// Over the main window `parent` (centred on it; at 250, 100 without one), for its fields
    /// `state` and the text-mode text box `textBox` (either may be null), with its tooltip time.
    SetupDialog(QWidget* parent, AppState* state, QPlainTextEdit* textBox, int tipTime = 8);

    /// Enables the spin box exactly when "启用工具提示" is ticked.
    void onClickTipTime();
    /// Corrects the spin box's text to a number from 1 to 60 (8 for a text that is not a number);
    /// the result becomes the dialog's tooltip time.
    void onLegalizeTime();
    /// Stores the settings, updates the main window and closes.
    void OK();

    /// The dialog's own tooltip time (seconds), used by its tooltips.
    int tipTime() const { return intTipTime; }
    /// What the controls hold now.
    settings::SetupForm currentForm() const;

private:
    void initUI();
    void initUI_datas(int tipTime);
    void initToolTips();
    void createToolTip(QWidget* control, const QString& text);

    AppState* state_;
    QPlainTextEdit* textBox_;
    int intTipTime;

    QCheckBox* int_chkTipTime = nullptr;
    TipTimeSpinBox* ctrl_spbRange = nullptr;
    QCheckBox* int_chkAutoStart = nullptr;
    QCheckBox* int_chkCapture = nullptr;
    QCheckBox* int_chkEditEnable = nullptr;
    QCheckBox* int_chkAutoSave = nullptr;
    QComboBox* ctrl_comCode = nullptr;
    QPushButton* ctrl_butOK = nullptr;
    QPushButton* ctrl_butCancel = nullptr;
};
