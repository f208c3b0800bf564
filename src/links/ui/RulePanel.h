#pragma once
// The rule selection panel of link mode: the single rule (ctrl_comScreen and its fields) and the
// composite panel of ticked rules, in the inner tabs ctrl_multiScreen.

#include "links/LinkRule.h"

#include <QWidget>

#include <vector>

struct AppContext;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;

class RulePanel final : public QWidget {
    Q_OBJECT
public:
    RulePanel(AppContext& context, QWidget* parent = nullptr);

    /// Fills the single-rule fields from the selected rule.
    void onChangeScreen();
    /// Takes the rule list, its selection and the ticked rules from the context's state.
    void applySettings();
    /// Hands the selection back to the state for the save at close.
    void storeSettings();

    /// The checks run when a field loses the focus; they only report.
    void onCheckExpression();
    void onCheckDomain();
    void onCheckCode(const QLineEdit* entry);
    /// The inner tab changed: 0 single rule, 1 composite.
    void onChangedScreenModel(int index);
    /// Rebuilds the composite panel's check boxes from the `screen` table.
    void refreshMultipleScreen();
    /// The check box at `position` (display order) for rule `id` was clicked.
    void modifyScreenSelecte(int position, int id);

    /// The single rule as the fields stand now (temporary edits included).
    links::LinkRule currentRule() const;
    /// The id behind the selected entry of the rule list; 0 for the custom rule.
    int selectedId() const;
    /// The check boxes of the composite panel, in display order.
    const std::vector<QCheckBox*>& listChkVariable() const { return boxes_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initUI();
    QWidget* initUI_Single();
    QWidget* initUI_Multiple();
    void initUI_Tips();
    void status(const QString& text);
    /// The note label shows `note` in lines close enough for three of them to fit its box; a
    /// note that still does not fit is shown whole in a tip.
    void showNote(const QString& note);
    void updateNoteTip();
    /// Whether the note needs more lines than its box shows.
    bool noteCut() const;
    QString note_;

    AppContext& context_;
    QTabWidget* ctrl_multiScreen = nullptr;
    QComboBox* ctrl_comScreen = nullptr;
    QLineEdit* ctrl_textExpression = nullptr;
    QLineEdit* ctrl_textDomain = nullptr;
    QComboBox* ctrl_comRemarks = nullptr;
    QLabel* ctrl_labelNote = nullptr;
    QLineEdit* ctrl_textExtractionCode = nullptr;
    QComboBox* ctrl_comLocatCode = nullptr;
    QLineEdit* ctrl_textPassword = nullptr;
    QComboBox* ctrl_comLocatWord = nullptr;
    QScrollArea* ctrl_textMultipleScreen = nullptr;
    QWidget* boxArea_ = nullptr;
    std::vector<QCheckBox*> boxes_;
};
