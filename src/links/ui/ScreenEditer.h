#pragma once
// The rule editor: one link rule's fields, "添加链接筛选规则" for a new rule (id 0) or
// "编辑链接筛选规则" for a stored one. " 确 定 " checks the input, writes the `screen` table and
// updates the manager's list; " 取 消 " and the close button leave everything as it was.

#include "links/ScreenStore.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ScreenManager;

class ScreenEditer final : public QDialog {
    Q_OBJECT
public:
    /// Over the manager `parent`, with its tooltip time `time` (seconds), for the rule `id`
    /// (0: a new rule). Call initDatas() before showing it.
    ScreenEditer(ScreenManager* parent, int time = 8, std::int64_t id = 0);

    /// Fills the controls: empty for a new rule, the stored values otherwise. False (after an
    /// error box) when the stored rule cannot be read; the editor should not be shown then.
    bool initDatas();
    /// The domain check: an error box and false when a domain is given and not acceptable.
    bool onCheckDomain();
    /// Checks the input and saves it; the editor closes unless a check or the write failed.
    void OK();

    /// What the controls hold now, as it would be stored.
    links::ScreenInfo currentInfo() const;
    std::int64_t screenId() const { return screenId_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initUI();
    void initUI_Tips();
    void createToolTip(QWidget* control, const QString& text);
    void error(const QString& title, const QString& text);

    ScreenManager* parent_;
    std::int64_t screenId_;
    int intTipTime;

    QLineEdit* str_textName = nullptr;
    QLineEdit* ctrl_textDomain = nullptr;
    QLineEdit* ctrl_textExpression = nullptr;
    QComboBox* ctrl_comExtractionCode = nullptr;
    QComboBox* ctrl_comLocatCode = nullptr;
    QComboBox* ctrl_comPassword = nullptr;
    QComboBox* ctrl_comLocatWord = nullptr;
    QComboBox* ctrl_comRemarks = nullptr;
    QPlainTextEdit* ctrl_textNote = nullptr;
    QPushButton* ctrl_butOK = nullptr;
    QPushButton* ctrl_butCancel = nullptr;
};
