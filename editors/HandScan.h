// The hand-scan window, created hidden at start.
#pragma once

#include <QWidget>

class THandScanForm : public QWidget {
    Q_OBJECT
public:
    explicit THandScanForm(QWidget* parent = nullptr);
};
