#pragma once
// The text-mode tab: cleanup, interception and numbering options, and the text box ctrl_textDatas.

#include <QWidget>

struct AppContext;
class QTextEdit;

class TextPanel final : public QWidget {
    Q_OBJECT
public:
    TextPanel(AppContext& context, QWidget* parent = nullptr);

    /// The text-mode result of a capture: cleaned, intercepted and numbered.
    QString getTextContent(const QString& text);
    /// Appends the text with the chosen joiner; false (nothing appended) for an empty text.
    bool insertTextContent(const QString& text);
    /// The text box's whole content (auto-save, export).
    QString textContent() const;
    bool isEmpty() const;
    /// Empties the text box and its undo history (new task).
    void clearAll();
    QTextEdit* textBox() const { return ctrl_textDatas; }
    void applySettings();
    void storeSettings();

private:
    AppContext& context_;
    QTextEdit* ctrl_textDatas;
};
