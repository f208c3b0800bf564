#pragma once
// The About window: name, version and date, the support frame with the QR code, and the download
// link that opens in the web browser.

#include <QDialog>

class QTextBrowser;
class QUrl;

class AboutWindow final : public QDialog {
    Q_OBJECT
public:
    /// Built over the main window `parent` (at 50, 20 from its top-left corner; at 0, 0 without one).
    explicit AboutWindow(QWidget* parent = nullptr);

    /// Shows the window modally and returns when it has been closed.
    void showWindow();

    QTextBrowser* supportText() const { return ctrl_textSupport; }

private:
    void initUI();
    void initUI_support(QWidget* frame);
    void onClickLink(const QUrl& url);

    QTextBrowser* ctrl_textSupport = nullptr;
};
