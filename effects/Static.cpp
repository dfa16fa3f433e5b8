#include "effects/Static.h"

TStaticForm::TStaticForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("StaticForm"));
    setWindowTitle(QStringLiteral("Статические картинки"));
}
