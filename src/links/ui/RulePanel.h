#pragma once
// The rule selection panel of link mode: the single rule (ctrl_comScreen and its fields) and the
// composite panel of ticked rules, in the inner tabs ctrl_multiScreen.

#include <QWidget>

struct AppContext;

class RulePanel final : public QWidget {
    Q_OBJECT
public:
    RulePanel(AppContext& context, QWidget* parent = nullptr);

    /// Fills the single-rule fields from the selected rule.
    void onChangeScreen();
    void applySettings();
    void storeSettings();

private:
    AppContext& context_;
};
