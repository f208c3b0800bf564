#pragma once
// Every question box, error box and save dialog of the program goes through this seam, so that
// widget tests answer them with a script instead of blocking on a real modal window.

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

class Dialogs {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;
    /// A yes/no question; true for yes.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
    /// A yes/no/cancel question.
    virtual Answer askYesNoCancel(QWidget* parent, const QString& title, const QString& text) = 0;
    /// An information box with one button.
    virtual void info(QWidget* parent, const QString& title, const QString& text) = 0;
    /// An error box with one button.
    virtual void error(QWidget* parent, const QString& title, const QString& text) = 0;
    /// A save-as dialog; filters in Qt's form ("文本文件 (*.txt)"). Empty when cancelled.
    virtual QString savePath(QWidget* parent, const QString& title, const QString& initialName,
                             const QStringList& filters, const QString& defaultSuffix) = 0;
};

/// The question box the real dialogs show, before it runs.
std::unique_ptr<QMessageBox> questionBox(QWidget* parent, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons);

/// The real boxes (QMessageBox, QFileDialog).
class WidgetDialogs final : public Dialogs {
public:
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;
    Answer askYesNoCancel(QWidget* parent, const QString& title, const QString& text) override;
    void info(QWidget* parent, const QString& title, const QString& text) override;
    void error(QWidget* parent, const QString& title, const QString& text) override;
    QString savePath(QWidget* parent, const QString& title, const QString& initialName, const QStringList& filters,
                     const QString& defaultSuffix) override;
};
