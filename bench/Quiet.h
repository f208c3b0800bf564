#pragma once
// Status line, capture control and dialogs for the widget benchmarks: nothing is shown, every
// question is answered yes and the save dialog is cancelled.

#include "common/ui/AppContext.h"
#include "common/ui/Dialogs.h"

struct Quiet final : StatusLine, CaptureControl, Dialogs {
    void setStatusContent(const QString&, QWidget*, bool) override {}
    void start(int) override {}
    void stop(int) override {}
    bool askYesNo(QWidget*, const QString&, const QString&) override { return true; }
    Answer askYesNoCancel(QWidget*, const QString&, const QString&) override { return Answer::Yes; }
    void info(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString&, const QString&) override {}
    QString savePath(QWidget*, const QString&, const QString&, const QStringList&, const QString&) override {
        return {};
    }
};
