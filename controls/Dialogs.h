// Every message box, file dialog, modal window and the help viewer goes
// through this interface, so tests can answer them and nothing modal is ever
// left open.
#pragma once

#include <QString>

class QDialog;
class QWidget;

struct FileDialogSpec {
    QString filter;         // "Description|*.ext", as the console writes its filters
    QString defaultSuffix;  // "orv"
    QString directory;
    QString fileName;       // suggested name
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void error(QWidget* parent, const QString& text) = 0;
    // Yes/No question; true only for Yes.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
    // The chosen path, or empty when cancelled.
    virtual QString openFile(QWidget* parent, const FileDialogSpec& spec) = 0;
    virtual QString saveFile(QWidget* parent, const FileDialogSpec& spec) = 0;
    virtual void runModal(QDialog& dialog) = 0;
    virtual void openHelp(const QString& path) = 0;
};

// The real thing: Qt's message boxes and file dialogs, the help in a window of our own.
class QtDialogs final : public Dialogs {
public:
    void error(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    QString openFile(QWidget* parent, const FileDialogSpec& spec) override;
    QString saveFile(QWidget* parent, const FileDialogSpec& spec) override;
    void runModal(QDialog& dialog) override;
    void openHelp(const QString& path) override;
};

// Rejects every dialog and message box that is open, innermost first, so
// that a program told to end is not held by a question nobody answers.
void dismissOpenDialogs();

// "Файлы DMX Orvantis  (*.orv)|*.orv" → "Файлы DMX Orvantis  (*.orv)".
QString qtFilter(const QString& consoleFilter);

// Qt's own texts ("&Да"/"&Нет", the file dialogs) in Russian, from the
// translations Debian ships; false where they are not installed. The
// application's default locale becomes the console's language too.
bool installRussianQtTexts();
// Before the application is made: the dates in Qt's own dialogs read in the
// console's language, whatever the system's locale (LANG=C.UTF-8 under
// systemd and on many installs). Only the dates' category is set: numbers
// the program reads and writes keep the C locale.
void useConsoleLanguageForDates();
