#include "view3d/f3Dorva.h"

Tform3Dorva::Tform3Dorva(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("form3Dorva"));
    setWindowTitle(QStringLiteral("3D сцена"));
}
