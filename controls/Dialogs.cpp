/*
 * Shows Qt's modal dialogs and turns their results into plain values: a bool for a question, a
 * path or an empty string for a file. Opening and saving share one routine and differ only by
 * mode. These calls block in nested event loops, which dismissOpenDialogs ends by rejecting the
 * open windows. The date setting belongs before the application object is made, the Qt translator
 * after it.
 */
#include "controls/Dialogs.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "controls/HelpWindow.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>
#include <algorithm>

// "Shows|*.orv" gives "Shows (*.orv)"; text with no bar is returned as it came.
QString qtFilter(const QString& consoleFilter) {
    const auto parts = consoleFilter.split(QLatin1Char('|'));
    if (parts.size() < 2) return consoleFilter;
    const QString& description = parts[0];
    // Qt reads the patterns from the parentheses; add them if the text has none.
    if (description.contains(QLatin1Char('('))) return description;
    return description + QStringLiteral(" (") + parts[1] + QLatin1Char(')');
}

void QtDialogs::error(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QApplication::applicationName(), text, QMessageBox::Ok);
}

bool QtDialogs::confirm(QWidget* parent, const QString& text) {
    return QMessageBox::question(parent, QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

namespace {
QString runFileDialog(QWidget* parent, const FileDialogSpec& spec, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilter(qtFilter(spec.filter));
    // Added to a typed name that has no suffix: "tour" with "orv" gives "tour.orv".
    dialog.setDefaultSuffix(spec.defaultSuffix);
    if (!spec.directory.isEmpty()) dialog.setDirectory(spec.directory);
    if (!spec.fileName.isEmpty()) dialog.selectFile(spec.fileName);
    // Room for the name, size, type and date columns, within a laptop's screen.
    dialog.resize(std::max(dialog.width(), 820), std::max(dialog.height(), 500));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}
}  // namespace

QString QtDialogs::openFile(QWidget* parent, const FileDialogSpec& spec) {
    return runFileDialog(parent, spec, QFileDialog::AcceptOpen);
}

QString QtDialogs::saveFile(QWidget* parent, const FileDialogSpec& spec) {
    return runFileDialog(parent, spec, QFileDialog::AcceptSave);
}

void QtDialogs::runModal(QDialog& dialog) { dialog.exec(); }

void dismissOpenDialogs() {
    // Asks again after each one, since closing the innermost uncovers the next.
    while (QWidget* modal = QApplication::activeModalWidget()) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog) {
            modal->close();
            if (QApplication::activeModalWidget() == modal) break;  // refused to close: leave it to the exit
            continue;
        }
        // A dialog may override reject and stay open; hiding it ends its exec loop as well. If it
        // is still the active one after that, the loop stops rather than spin forever.
        dialog->reject();
        if (QApplication::activeModalWidget() == modal) dialog->hide();
        if (QApplication::activeModalWidget() == modal) break;
    }
}

void QtDialogs::openHelp(const QString& path) { HelpWindow::showPage(path); }

bool installRussianQtTexts() {
    // Static, because installTranslator keeps only the pointer: the translator must live as long
    // as texts are looked up in it.
    static QTranslator russian;
    if (!russian.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    return QCoreApplication::installTranslator(&russian);
}

void useConsoleLanguageForDates() {
    // LC_ALL, when set, is the user's word for every category.
    if (qEnvironmentVariableIsSet("LC_ALL")) return;
    // Replaces an LC_TIME already set, for this process and those it starts.
    qputenv("LC_TIME", "ru_RU.UTF-8");
}
