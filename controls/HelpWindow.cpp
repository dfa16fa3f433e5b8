/*
 * Keeps one help window behind a guarded pointer: closing deletes the window, the pointer turns
 * null, and the next call builds a new one.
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

HelpWindow* HelpWindow::showPage(const QString& page) {
    static QPointer<HelpWindow> window;
    if (!window) window = new HelpWindow;
    // "file.html#section": the file, opened at its section.
    const qsizetype hash = page.lastIndexOf(QLatin1Char('#'));
    // A file whose own name holds a # is taken whole; otherwise "keys.html#faders" splits into
    // "keys.html" and "faders".
    const QString path = hash >= 0 && !QFileInfo(page).isFile() ? page.left(hash) : page;
    const QString section = path.size() < page.size() ? page.mid(hash + 1) : QString();
    if (QFileInfo(path).isFile()) {
        // Relative images and links in the page are looked up in its own folder.
        window->setSearchPaths({QFileInfo(path).absolutePath()});
        QUrl url = QUrl::fromLocalFile(path);
        if (!section.isEmpty()) url.setFragment(section);
        window->setSource(url);
        if (!section.isEmpty()) window->scrollToAnchor(section);
    } else {
        // Escaped, so that a < in the path shows as text.
        window->setHtml(QStringLiteral("<h2>Справка не найдена</h2><p>Нет файла %1</p>").arg(path.toHtmlEscaped()));
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
