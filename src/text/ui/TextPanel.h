#pragma once
// The text-mode tab: the cleanup, interception and numbering options, and the group "捕获内容" with
// its four buttons and the text box ctrl_textDatas. The algorithms are core functions
// (text/TextCleanup.h, text/TextAssembly.h); the panel gathers its controls into their options
// and applies the assembly plan to the box.

#include "text/TextOptions.h"

#include <QTextCursor>
#include <QWidget>

#include <functional>
#include <memory>

namespace clipboard {
class ClipboardBackend;
}
struct AppContext;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QPlainTextEdit;
class HeldTextLayout;

class TextPanel final : public QWidget {
    Q_OBJECT
public:
    using BackendFactory = std::function<std::unique_ptr<clipboard::ClipboardBackend>()>;

    TextPanel(AppContext& context, QWidget* parent = nullptr);
    ~TextPanel() override;

    /// The text-mode result of a capture: cleaned, intercepted and numbered.
    QString getTextContent(const QString& text);
    std::u32string getTextContent(std::u32string_view text);
    /// Why the last getTextContent skipped interception (a keyword or line length that is not
    /// valid), for the status line; empty when it did not.
    QString interceptWarning() const { return interceptWarning_; }
    /// The status-line warning for why interception was skipped; empty when it was not.
    static QString interceptWarningFor(text::InterceptError error);
    /// A piece of an append as the box was given it, and whether it is shaded.
    struct Appended {
        QString text;
        bool odd = false;
    };
    /// Appends the text with the chosen joiner; false (nothing appended) for an empty text.
    /// `appended`, when given, receives the pieces that went in.
    bool insertTextContent(const QString& text);
    bool insertTextContent(std::u32string text, std::vector<Appended>* appended = nullptr);
    /// The text box's whole content (auto-save, export).
    QString textContent() const;
    bool isEmpty() const;
    /// Empties the text box and its undo history (new task).
    void clearAll();
    /// Around captures that go in back to back: the text box is laid out once, at the release,
    /// instead of after each of them. Holds nest.
    void holdLayout();
    void releaseLayout();
    QPlainTextEdit* textBox() const { return ctrl_textDatas; }
    /// Takes the stored check buttons and joiner from the state / hands them back to it.
    void applySettings();
    void storeSettings();
    /// Where "复制" gets its clipboard from (the platform's when never set).
    void setClipboardFactory(BackendFactory factory);

    /// What the controls hold now.
    text::CleanupOptions cleanupOptions() const;
    text::InterceptOptions interceptOptions() const;
    text::IndexOptions indexOptions() const;

    void undoTextBox();
    void copyTextBox();
    void cleanTextBox();
    void exportTextBox();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initUI();
    void initUI_Options();
    void initUI_Datas();
    void initUI_Tips();
    void createToolTip(QWidget* control, const QString& text);
    void status(const QString& text);
    /// Runs `change` on the box with writing allowed, read-only again afterwards if it was.
    template <typename F> void writable(F change);

    void onSetState_Connect(int index);
    void onSetState_Intercept(int index);
    void onSetState_Index(int index);
    void onCheckeyFormat(QLineEdit* field);
    void onCheckIndexFomat();

    AppContext& context_;
    BackendFactory clipboardFactory_;
    std::unique_ptr<clipboard::ClipboardBackend> clipboard_;
    QString interceptWarning_;

    QCheckBox* ctrl_chkBlankLink = nullptr;
    QCheckBox* ctrl_chkBlankIndent = nullptr;
    QCheckBox* ctrl_chkHtml = nullptr;
    QComboBox* ctrl_comConnectModel = nullptr;
    QLineEdit* ctrl_textSeparator = nullptr;
    QComboBox* ctrl_comIndexModel = nullptr;
    QCheckBox* ctrl_chkIndexEnter = nullptr;
    QSpinBox* ctrl_spbStartIndex = nullptr;
    QComboBox* ctrl_comInterceptModel = nullptr;
    QComboBox* ctrl_comInterceptHandle = nullptr;
    QComboBox* ctrl_comIncludeHandle = nullptr;
    QLineEdit* ctrl_textKey1 = nullptr;
    QLineEdit* ctrl_textKey2 = nullptr;
    QSpinBox* ctrl_spbLenght1 = nullptr;
    QSpinBox* ctrl_spbLenght2 = nullptr;
    QPushButton* ctrl_butUndo = nullptr;
    QPushButton* ctrl_butCopy2 = nullptr;
    QPushButton* ctrl_butClean = nullptr;
    QPushButton* ctrl_butText2 = nullptr;
    QPlainTextEdit* ctrl_textDatas = nullptr;
    HeldTextLayout* layout_ = nullptr;
    QTextCursor endCursor_;
};
