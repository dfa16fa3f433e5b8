/*
 * Keeps at most one help window alive and loads the asked page into it, or a notice naming the
 * path when there is no such file.
 */
#include "controls/HelpWindow.h"

#include <QFileInfo>
#include <QPointer>
#include <QUrl>

HelpWindow::HelpWindow() {
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Orvantis — Справка"));
    setOpenExternalLinks(true);  // a web address goes to the browser; the page's own links stay here
    resize(820, 640);
}

HelpWindow* HelpWindow::showPage(const QString& path) {
    // Closing deletes the window (WA_DeleteOnClose), which turns this pointer null, so the next
    // call makes a new one.
    static QPointer<HelpWindow> window;
    if (!window) window = new HelpWindow;
    if (QFileInfo(path).isFile()) {
        window->setSearchPaths({QFileInfo(path).absolutePath()});
        window->setSource(QUrl::fromLocalFile(path));
    } else {
        window->setHtml(QStringLiteral("<h2>Справка не найдена</h2><p>Нет файла %1</p>").arg(path.toHtmlEscaped()));
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
