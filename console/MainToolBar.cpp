/*
 * Creates the window's fixed tool bar and returns pointers to its buttons. buildMainToolBar() adds
 * the buttons from left to right through addButton(), taking standard pictures from the window's
 * style and drawing the rest with glyphIcon() and copyIcon(). The buttons get no text, shortcut or
 * connection, so the hint is what explains each one and the caller has to connect the clicks.
 */
#include "console/MainToolBar.h"

#include <QMainWindow>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// A small picture drawn from a symbol, for commands without a standard icon.
QIcon glyphIcon(const QString& glyph, const QColor& colour) {
    // The same 20 by 20 as the bar's icon size, so the drawing need not be scaled down to fit.
    QPixmap pm(20, 20);
    // A new pixmap's contents are undefined; without this fill, stray pixels could show around the
    // symbol.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    // In pixels, not points, so the symbol keeps its proportion to the 20-pixel picture whatever
    // the screen's resolution.
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

// Two overlapping sheets: copy.
QIcon copyIcon() {
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::darkBlue, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(3, 3, 10, 11);
    // Drawn second, so its white fill hides the first sheet's lower right corner and it looks like
    // the front one. It reaches x = 17 and y = 17, inside the picture.
    p.drawRect(7, 6, 10, 11);
    return QIcon(pm);
}

QToolButton* addButton(QToolBar* bar, const char* name, const QString& hint, const QIcon& icon) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setIcon(icon);
    b->setAutoRaise(true);
    // The bar takes ownership of the button here; the returned pointer is only for access.
    bar->addWidget(b);
    return b;
}

}  // namespace

MainToolBar buildMainToolBar(QMainWindow& w) {
    QToolBar* bar = w.addToolBar(QStringLiteral("Tools"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setIconSize(QSize(20, 20));
    // The standard icons are fetched once from the style in use now; a later change of style does
    // not replace them.
    QStyle* s = w.style();
    MainToolBar t;
    bar->addSeparator();
    t.SpeedButtonNEW = addButton(bar, "SpeedButtonNEW", QStringLiteral("Новое Шоу"), s->standardIcon(QStyle::SP_FileIcon));
    t.SpeedButtonOPEN =
        addButton(bar, "SpeedButtonOPEN", QStringLiteral("Открыть Шоу"), s->standardIcon(QStyle::SP_DirOpenIcon));
    t.SpeedButtonSAVEAS = addButton(bar, "SpeedButtonSAVEAS", QStringLiteral("Записать Шоу под новым Именем "),
                                    s->standardIcon(QStyle::SP_DriveFDIcon));
    t.SpeedButtonSAVE = addButton(bar, "SpeedButtonSAVE", QStringLiteral("Сохранить существующее Шоу "),
                                  s->standardIcon(QStyle::SP_DialogSaveButton));
    bar->addSeparator();
    t.SpeedButtonCOPY =
        addButton(bar, "SpeedButtonCOPY", QStringLiteral("Копировать Сцену"), copyIcon());
    t.SpeedButtonCOPYPREDSCEN = addButton(bar, "SpeedButtonCOPYPREDSCEN", QStringLiteral("Копировать предыдущую Сцену"),
                                          glyphIcon(QStringLiteral("◀"), Qt::darkBlue));
    t.SpeedButtonCLEAR =
        addButton(bar, "SpeedButtonCLEAR", QStringLiteral("Новая сцена"), glyphIcon(QStringLiteral("□"), Qt::darkBlue));
    t.SpeedButtonDELSCEN =
        addButton(bar, "SpeedButtonDELSCEN", QStringLiteral("Удалить сцену"), s->standardIcon(QStyle::SP_TrashIcon));
    bar->addSeparator();
    t.SpeedButtonAREA = addButton(bar, "SpeedButtonAREA", QStringLiteral("Окно ручного управления сканера "),
                                  glyphIcon(QStringLiteral("✥"), Qt::darkGreen));
    t.SpeedButtonRECORD = addButton(bar, "SpeedButtonRECORD", QStringLiteral("Запись статических картинок "),
                                    glyphIcon(QStringLiteral("●"), Qt::red));
    t.SpeedButtonAVTOPLUS = addButton(bar, "SpeedButtonAVTOPLUS", QStringLiteral("Автодобавление сцен "),
                                      glyphIcon(QStringLiteral("+"), Qt::darkGreen));
    // Stays down when clicked, to show that the option is on. It is not tied here to the checkable
    // menu item for the same option.
    t.SpeedButtonAVTOPLUS->setCheckable(true);
    bar->addSeparator();
    t.SpeedButtonHELP =
        addButton(bar, "SpeedButtonHELP", QStringLiteral("Help "), s->standardIcon(QStyle::SP_DialogHelpButton));
    t.SpeedButtonABOUT = addButton(bar, "SpeedButtonABOUT", QStringLiteral("О программе "),
                                   s->standardIcon(QStyle::SP_MessageBoxInformation));
    bar->addSeparator();
    return t;
}
