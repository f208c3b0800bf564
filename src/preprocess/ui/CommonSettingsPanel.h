#pragma once
// The common-settings panel ("公共设置"): noise filter, character conversion and find/replace,
// each placed before capture, after capture or off; and "支持格式文本". The steps themselves are
// core functions (preprocess/Stages.h); the panel holds their settings and the two histories,
// which live in the context's AppState.

#include "preprocess/StageRunner.h"
#include "preprocess/Stages.h"

#include <QWidget>

#include <memory>
#include <optional>

struct AppContext;
class QCheckBox;
class QComboBox;

class CommonSettingsPanel final : public QWidget {
    Q_OBJECT
public:
    CommonSettingsPanel(AppContext& context, QWidget* parent = nullptr);

    /// The text after the steps whose stage selector stands at `stage` (1 before, 2 after capture).
    /// A step whose box holds an invalid pattern or template is skipped and reported in the status line.
    QString baseSetupChange(const QString& text, int stage);
    std::u32string baseSetupChange(std::u32string_view text, int stage);
    /// The same, handing the text itself back when no step stands at that stage.
    std::u32string baseSetupChange(std::u32string&& text, int stage);
    /// True when some step's stage selector stands at `stage`.
    bool hasStage(int stage) const;
    /// True when the filter step is on, whichever its stage (filterText acts then).
    bool hasFilter() const;
    /// The filter step alone, whatever its stage (link extraction runs it on the text around links).
    std::u32string filterText(std::u32string_view text);
    /// StageFault bits of the last baseSetupChange call (0 when every step ran).
    unsigned lastFaults() const { return lastFaults_; }
    /// The status-line message for a set of StageFault bits (empty for none).
    static QString faultMessage(unsigned faults);
    /// While a capture is dispatched, faults are gathered instead of written at once, so that the
    /// capture's own message cannot replace them; endCapture gives the message for all of them.
    void beginCapture();
    QString endCapture();

    /// What the controls hold now.
    preprocess::StageSettings stageSettings() const;
    /// "支持格式文本": prefer the HTML fragment of the clipboard.
    bool isFormatText() const;
    /// Put the current filter entry / find-and-replace entry at the head of its history.
    void recordFilterLog();
    void recordReplaceLog();
    /// Show the histories of the context's state in the drop-downs / make the state's history lists
    /// ready to be saved (the controls themselves are never saved).
    void applySettings();
    void storeSettings();

signals:
    void formatTextChanged(bool on);

private:
    void initUI();
    void initUI_Tips();
    void createToolTip(QWidget* control, const QString& text);
    void status(const QString& text);
    const preprocess::StageRunner& runner();
    void fillFilterEntries();
    void fillFindEntries();

    void onSetState_Filter(int index);
    void onSetState_Convert(int index);
    void onSetState_Replace(int index);
    void onSeletedConvert(int index);
    void onChooseFilter(int index);
    void onChooseFind(int index);

    AppContext& context_;
    QComboBox* filterState_ = nullptr;
    QComboBox* filter_ = nullptr;
    QComboBox* relation_ = nullptr;
    QComboBox* convertState_ = nullptr;
    QComboBox* convert_ = nullptr;
    QComboBox* replaceState_ = nullptr;
    QComboBox* find_ = nullptr;
    QComboBox* replace_ = nullptr;
    QCheckBox* regular_ = nullptr;
    QCheckBox* case_ = nullptr;
    QCheckBox* formatText_ = nullptr;

    std::optional<preprocess::StageRunner> runner_; // rebuilt when the controls change
    unsigned lastFaults_ = 0;
    unsigned reportedFaults_ = 0; // after-capture faults already reported for the current runner
    bool inCapture_ = false;
    unsigned captureFaults_ = 0;
};
