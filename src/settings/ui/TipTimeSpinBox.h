#pragma once
// The settings dialog's tooltip-time spin box. Unlike a plain QSpinBox it lets any text stand
// while the user types and hands it to the dialog for correction (focus out, pointer leave, Enter)
// before Qt's own fix-up would put the previous value back.

#include <QSpinBox>

class TipTimeSpinBox final : public QSpinBox {
    Q_OBJECT
public:
    explicit TipTimeSpinBox(QWidget* parent = nullptr);

    /// The text as typed (str_spbTipTime).
    QString rawText() const;
    /// Shows `value`, replacing whatever text is there.
    void setLegalValue(int value);

signals:
    /// The text is about to be read: correct it now.
    void legalizeRequested();

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
