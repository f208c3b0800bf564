#pragma once
// A Dialogs for widget tests that do not look at the boxes: every question gets the same answer,
// the other boxes show nothing and the save dialog is cancelled.

#include "common/ui/Dialogs.h"

#include <QStringList>

class FixedDialogs final : public Dialogs {
public:
    explicit FixedDialogs(Answer answer = Answer::Cancel) : answer_(answer) {}

    bool askYesNo(QWidget*, const QString&, const QString&) override { return answer_ == Answer::Yes; }
    Answer askYesNoCancel(QWidget*, const QString&, const QString&) override { return answer_; }
    void info(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString& title, const QString& text) override { errors.append(title + '|' + text); }
    QString savePath(QWidget*, const QString&, const QString&, const QStringList&, const QString&) override {
        return {};
    }

    QStringList errors; ///< "title|text" of every error box, in order

private:
    Answer answer_;
};
