// The 3D stage window, created hidden at start.
#pragma once

#include <QWidget>

class Tform3Dorva : public QWidget {
    Q_OBJECT
public:
    explicit Tform3Dorva(QWidget* parent = nullptr);
};
