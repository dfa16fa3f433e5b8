#include "editors/HandScan.h"

THandScanForm::THandScanForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("HandScanForm"));
    setWindowTitle(QStringLiteral("Ручное управление лучем сканера "));
}
