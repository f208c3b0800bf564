#pragma once
// The common-settings panel ("公共设置"): noise filter, character conversion and find/replace,
// each placed before capture, after capture or off; and "支持格式文本".

#include <QWidget>

struct AppContext;

class CommonSettingsPanel final : public QWidget {
    Q_OBJECT
public:
    CommonSettingsPanel(AppContext& context, QWidget* parent = nullptr);

    /// The text after the steps whose stage selector stands at `stage` (1 before, 2 after capture).
    QString baseSetupChange(const QString& text, int stage);
    /// "支持格式文本": prefer the HTML fragment of the clipboard.
    bool isFormatText() const;
    /// Put the current filter entry / find-and-replace entry at the head of its history.
    void recordFilterLog();
    void recordReplaceLog();
    /// Show the stored values of the context's state in the controls / write them back.
    void applySettings();
    void storeSettings();

signals:
    void formatTextChanged(bool on);

private:
    AppContext& context_;
};
