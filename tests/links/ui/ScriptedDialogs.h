#pragma once
// A Dialogs that answers questions from a script and records every box it was asked to show.

#include "common/ui/Dialogs.h"

#include <deque>
#include <vector>

class ScriptedDialogs final : public Dialogs {
public:
    struct Box {
        QString title, text;
    };

    std::deque<Answer> answers; // used in order; Cancel when empty
    std::vector<Box> questions;
    std::vector<Box> errors;

    bool askYesNo(QWidget*, const QString& title, const QString& text) override {
        return ask(title, text) == Answer::Yes;
    }
    Answer askYesNoCancel(QWidget*, const QString& title, const QString& text) override { return ask(title, text); }
    void info(QWidget*, const QString&, const QString&) override {}
    void error(QWidget*, const QString& title, const QString& text) override { errors.push_back({title, text}); }
    QString savePath(QWidget*, const QString&, const QString&, const QStringList&, const QString&) override {
        return {};
    }

private:
    Answer ask(const QString& title, const QString& text) {
        questions.push_back({title, text});
        if (answers.empty()) return Answer::Cancel;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
};
