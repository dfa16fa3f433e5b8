// Answers the console's questions and file dialogs from a script and keeps
// what was asked, so no test ever waits on a modal window.
#pragma once

#include <QDialog>
#include <QStringList>
#include <deque>

#include "controls/Dialogs.h"

class ScriptedDialogs final : public Dialogs {
public:
    // Answers handed out in order; when a queue is empty: No, and Cancel.
    std::deque<bool> confirmAnswers;
    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;

    QStringList errors;
    QStringList questions;
    QList<FileDialogSpec> openAsked;
    QList<FileDialogSpec> saveAsked;
    QStringList modalTitles;
    QStringList helpOpened;

    void error(QWidget*, const QString& text) override { errors << text; }
    bool confirm(QWidget*, const QString& text) override {
        questions << text;
        return take(confirmAnswers, false);
    }
    QString openFile(QWidget*, const FileDialogSpec& spec) override {
        openAsked << spec;
        return take(openAnswers, QString());
    }
    QString saveFile(QWidget*, const FileDialogSpec& spec) override {
        saveAsked << spec;
        return take(saveAnswers, QString());
    }
    void runModal(QDialog& dialog) override {
        modalTitles << dialog.windowTitle();
        if (onModal) onModal(dialog);
    }
    void openHelp(const QString& path) override { helpOpened << path; }

    std::function<void(QDialog&)> onModal;

private:
    template <typename T>
    static T take(std::deque<T>& queue, T fallback) {
        if (queue.empty()) return fallback;
        T v = queue.front();
        queue.pop_front();
        return v;
    }
};
