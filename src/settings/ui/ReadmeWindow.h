#pragma once
// The read-me window shown at start, before the main window, when readme.txt lies in the
// program's folder. "不再显示本窗口" retires the file (it becomes meread.txt) when the window closes.

#include <QDialog>

class QCheckBox;
class QTextEdit;

class ReadmeWindow final : public QDialog {
    Q_OBJECT
public:
    /// Builds the window and fills it from readme.txt.
    explicit ReadmeWindow(QWidget* parent = nullptr);

    /// False when readme.txt was not there (any more): the window has nothing to show.
    bool hasReadme() const { return hasReadme_; }
    QTextEdit* textArea() const { return ctrl_textReadme; }
    QCheckBox* notAgainBox() const { return int_chkNotAgain; }

public slots:
    /// Closes the window ("关闭", the close button, Escape), renaming readme.txt first when
    /// "不再显示本窗口" is ticked.
    void reject() override;

private:
    void initUI();
    void initUI_datas();

    bool hasReadme_ = false;
    QTextEdit* ctrl_textReadme = nullptr;
    QCheckBox* int_chkNotAgain = nullptr;
};

/// The start-up read-me: shows the window when readme.txt is a file in the program's folder and
/// returns when it has been closed; returns at once otherwise.
void readme();
